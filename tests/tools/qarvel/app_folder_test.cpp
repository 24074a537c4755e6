// The documents a command keeps of an application folder, and the refusals it keeps without them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app_folder.h"
#include "temp_app_dir.h"
#include "tool_error.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

using qarvel::tool::AppFolder;
using qarvel::tool::KeptDocuments;
using qarvel::tool::Language;
using qarvel::tool::ParsedText;
using qarvel::tool::ToolError;
using qarvel::tool::UnsafeFileNames;

// The cases name languages by these IDs. With no reference given they expect ID 0, the first
// entry, to be the reference, and they list IDs in the order of these entries.
constexpr char kThreeLanguages[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
    <Type ID="2" Name="Francais" File="Francais.xml"/>
</Languages>
)";

// The text goes into the attribute unescaped, so it must hold no quote, '&' or '<'. The splice
// test looks for the start of the IDS element, and the length of the opening lines decides where
// substr(0, 60) cuts in the refusal test.
std::string LanguageFile(const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n    <Module Name=\"Main\">\n"
           "        <Sub Name=\"Num\"><IDS ID=\"100\" String=\"" +
           text + "\"/></Sub>\n    </Module>\n</Language>\n";
}

void WriteThreeLanguages(const TempAppDir& app) {
    app.writeCatalogue(kThreeLanguages);
    app.writeLanguageFile("English.xml", LanguageFile("Main window"));
    app.writeLanguageFile("Deutsch.xml", LanguageFile("Hauptfenster"));
    app.writeLanguageFile("Francais.xml", LanguageFile("Fenetre principale"));
}

// The IDs of the languages whose documents hold their file, in the catalogue's order.
std::vector<int> WithDocuments(const AppFolder& app) {
    // A document that was not kept is told by its missing root element, not by a null pointer or a
    // failed load: loaded() is expected of each language, kept or not, and the document pointer is
    // followed in both cases.
    std::vector<int> ids;
    for (const Language& language : app.languages()) {
        EXPECT_TRUE(language.file.loaded()) << language.fileName;
        if (language.file.document->RootElement() != nullptr) {
            ids.push_back(language.id);
        }
    }
    return ids;
}

TEST(KeptDocumentsTest, OnlyTheReferenceAndTheNamedLanguageKeepTheirDocuments) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> reference;
        KeptDocuments kept;
        std::vector<int> withDocuments;
    };
    // KeptDocuments::Reference(n) keeps n beside whichever language is the reference, which the
    // second column chooses. So reference 2 with Reference(1) gives {1, 2}, in catalogue order
    // rather than the order of naming, and Reference(0) beside reference 0 gives 0 once, not
    // twice.
    const std::vector<Case> cases = {
        {"all", std::nullopt, KeptDocuments::All(), {0, 1, 2}},
        {"reference", std::nullopt, KeptDocuments::Reference(), {0}},
        {"reference and 2", std::nullopt, KeptDocuments::Reference(2), {0, 2}},
        {"reference 1", 1, KeptDocuments::Reference(), {1}},
        {"reference 2 and 1", 2, KeptDocuments::Reference(1), {1, 2}},
        {"the reference named again", std::nullopt, KeptDocuments::Reference(0), {0}},
    };
    const TempAppDir dir;
    WriteThreeLanguages(dir);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const AppFolder app = AppFolder::Open(dir.path(), test.reference, UnsafeFileNames::kRefuse,
                                              ParsedText::kDropped, test.kept);
        EXPECT_EQ(WithDocuments(app), test.withDocuments);
        EXPECT_NO_THROW(app.requireLoaded());
    }
}

// A command that splices an edit of the reference into a file gets the reference loaded a second
// time, unedited, as the file's bytes, text and document; no other file gets one, however the
// files only judged take turns.
TEST(KeptDocumentsTest, OnlyTheReferenceHasItsSourceForTheSpliceAndOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool referenceSource;
        std::size_t lanes;
        std::vector<int> withSources;
    };
    const std::vector<Case> cases = {
        {"asked, each judged file on its own", true, 0, {0}},
        {"asked, the judged files in turn", true, 1, {0}},
        {"not asked", false, 1, {}},
    };
    const TempAppDir dir;
    WriteThreeLanguages(dir);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Keeps 0 and 2, which leaves ID 1 as the file that is only judged and ID 2 as one that is
        // kept but is not the reference: neither may have a source.
        KeptDocuments kept = KeptDocuments::Reference(2);
        kept.referenceSource = test.referenceSource;
        kept.lanes = test.lanes;
        AppFolder app = AppFolder::Open(dir.path(), std::nullopt, UnsafeFileNames::kRefuse,
                                        ParsedText::kDropped, kept);
        EXPECT_EQ(WithDocuments(app), (std::vector<int>{0, 2}));
        std::vector<int> withSources;
        for (Language& language : app.languages()) {
            if (language.file.source == nullptr) {
                continue;
            }
            withSources.push_back(language.id);
            SCOPED_TRACE(language.fileName);
            const qarvel::tool::SpliceSource& source = *language.file.source;
            EXPECT_TRUE(source.loaded);
            // The edit below touches only a document in memory, so the file on disk still holds
            // what was loaded.
            EXPECT_EQ(source.bytes, ReadFileText(language.file.path));
            // Its own document, not the one the command edits.
            language.file.document->RootElement()->SetAttribute("Edited", "yes");
            ASSERT_NE(source.document.RootElement(), nullptr);
            EXPECT_EQ(source.document.RootElement()->Attribute("Edited"), nullptr);
            EXPECT_NE(source.text.find("<IDS ID=\"100\""), std::string::npos);
        }
        EXPECT_EQ(withSources, test.withSources);
    }
}

// A file a command does not keep still has to load, and says why not as it did when kept.
TEST(KeptDocumentsTest, AnOtherLanguagesFileThatDoesNotLoadIsRefusedAsBefore) {
    struct Case {
        const char* name;
        const char* file;
        std::optional<std::string> content;  // none: the file is missing
    };
    // The first 60 characters of the language file end in the middle of the Module tag: the
    // declaration and its line break take 39, "<Language>" and its break 11, and the last 10 are
    // four blanks and "<Modul".
    const std::vector<Case> cases = {
        {"not well-formed", "Francais.xml", LanguageFile("a").substr(0, 60)},
        {"missing", "Francais.xml", std::nullopt},
        {"no XML at all", "Francais.xml", std::string("\x01\x02", 2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TempAppDir dir;
        WriteThreeLanguages(dir);
        const std::filesystem::path file = dir.path() / "Language" / "ORVAN" / test.file;
        std::filesystem::remove(file);
        if (test.content) {
            dir.writeLanguageFile(test.file, *test.content);
        }
        // Gives the text of the refusal, or an empty string when nothing is refused. Open stands
        // outside the try, so a ToolError thrown there is not taken for the refusal, which must
        // come from requireLoaded.
        const auto refusal = [&](KeptDocuments kept) {
            const AppFolder app = AppFolder::Open(
                dir.path(), std::nullopt, UnsafeFileNames::kRefuse, ParsedText::kDropped, kept);
            try {
                app.requireLoaded();
            } catch (const ToolError& error) {
                return std::string(error.what());
            }
            return std::string();
        };
        const std::string whenKept = refusal(KeptDocuments::All());
        // Guards the comparisons below: two empty strings would be equal as well, and so would two
        // refusals about another file.
        EXPECT_NE(whenKept.find("Francais.xml"), std::string::npos) << whenKept;
        // Keeps 0 and 1, so Francais.xml, ID 2, is only judged.
        EXPECT_EQ(refusal(KeptDocuments::Reference(1)), whenKept);
        // The same choice once more with one lane and a source for the reference, as the message
        // must not depend on how the judged files are worked through.
        KeptDocuments inTurn = KeptDocuments::Reference(1);
        inTurn.referenceSource = true;
        inTurn.lanes = 1;
        EXPECT_EQ(refusal(inTurn), whenKept);
    }
}

}  // namespace
}  // namespace qarvel_test
