// Plural texts through the commands that count and write language files: status counts one as
// one entry, new gives a language the forms it counts with, merge takes a reworded form for a
// reworded text and keeps each translated form.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "changed_lines.h"
#include "plural_fixture.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PluralTextsTest : public ::testing::Test {
protected:
    void SetUp() override { WritePluralApp(app_); }

    fs::path file(const std::string& name) const {
        return app_.path() / "Language" / "ORVAN" / name;
    }
    std::string read(const std::string& name) const { return ReadFileText(file(name)); }
    fs::path writeExport(const std::string& entries) const {
        app_.writeFile("Language/Main__1.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Language>\n"
                       "    <Module Module=\"Main\">\n" +
                           entries + "    </Module>\n</Language>\n");
        return app_.path() / "Language" / "Main__1.xml";
    }
    ToolRun merge(const fs::path& exported) const {
        return RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exported)});
    }

    TempAppDir app_{"qarvel-plural-texts"};
};

// The Msg module's counts of a language.
nlohmann::json MsgCounts(const nlohmann::json& status, int id) {
    for (const nlohmann::json& language : status.at("languages")) {
        if (language.at("id") == id) {
            nlohmann::json counts = language;
            counts.erase("modules");
            for (const char* key : {"id", "name", "locale", "file", "reference"}) {
                counts.erase(key);
            }
            return counts;
        }
    }
    return nullptr;
}

TEST_F(PluralTextsTest, StatusCountsAPluralTextOnceUntranslatedWhileEveryFormIsTheReferences) {
    // German: Msg_160 the reference's copy, Msg_161 with its String the reference's but its One
    // translated.
    app_.writeLanguageFile(
        "Deutsch.xml",
        Replaced(Replaced(kPluralDeutsch, R"(String="%d Dateien gelöscht" One="%d Datei gelöscht")",
                          R"(String="%d files deleted" One="%d file deleted")"),
                 R"(String="%s: %d Einträge")", R"(String="%s: %d items")"));
    const ToolRun run = RunQarvel({"status", ArgumentPath(app_.path()), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json status = nlohmann::json::parse(run.out);
    EXPECT_EQ(MsgCounts(status, 0), nlohmann::json::parse(R"({"translated": 4, "needs_review": 0,
        "untranslated": 0, "missing": 0, "empty": 0, "obsolete": 0})"));
    EXPECT_EQ(MsgCounts(status, 1), nlohmann::json::parse(R"({"translated": 3, "needs_review": 0,
        "untranslated": 1, "missing": 0, "empty": 0, "obsolete": 0})"));
    // Polish and Arabic count each plural text once, whatever their number of forms.
    EXPECT_EQ(MsgCounts(status, 2), nlohmann::json::parse(R"({"translated": 4, "needs_review": 0,
        "untranslated": 0, "missing": 0, "empty": 0, "obsolete": 0})"));
    EXPECT_EQ(MsgCounts(status, 3), nlohmann::json::parse(R"({"translated": 3, "needs_review": 0,
        "untranslated": 0, "missing": 1, "empty": 0, "obsolete": 0})"));
}

struct NewCase {
    const char* locale;                // none: no --locale
    std::vector<std::string> changed;  // the new file's lines that are not the reference's
};

// A copy of the reference's plural text, in the forms the new language's rules give whole
// numbers: every one without rules; Japanese, with one form, none but String.
TEST_F(PluralTextsTest, NewCopiesEachPluralTextInTheFormsItsLanguageCountsWith) {
    const Lines japanese = {R"(            <IDS ID="Msg_160" String="%d files deleted"/>)",
                            R"(            <IDS ID="Msg_161" String="%s: %d items"/>)"};
    const NewCase cases[] = {
        {nullptr, {}}, {"pl-PL", {}}, {"ar", {}}, {"qps-ploc", {}}, {"ja-JP", japanese},
    };
    int id = 10;
    for (const NewCase& test : cases) {
        SCOPED_TRACE(test.locale != nullptr ? test.locale : "no tag");
        const std::string name = "New" + std::to_string(id) + ".xml";
        std::vector<std::string> arguments{"new",    ArgumentPath(app_.path()),
                                           "--id",   std::to_string(id++),
                                           "--name", "New",
                                           "--file", name};
        if (test.locale != nullptr) {
            arguments.insert(arguments.end(), {"--locale", test.locale});
        }
        const ToolRun run = RunQarvel(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string made = read(name);
        EXPECT_EQ(ChangedLines(kPluralEnglish, made), test.changed);
    }
    // An export's plural text comes with its forms.
    writeExport(R"(        <IDS ID="Msg_163" String="%d folders" One="%d folder" />
)");
    const ToolRun run =
        RunQarvel({"new", ArgumentPath(app_.path()), "--id", "20", "--name", "N", "--file", "N.xml",
                   "--locale", "de-AT", ArgumentPath(app_.path() / "Language" / "Main__1.xml")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ChangedLines(kPluralEnglish, read("N.xml")),
              Lines{R"(            <IDS ID="Msg_163" String="%d folders" One="%d folder"/>)"});
}

// An export of the new UI with One reworded: the reference takes the new forms, each translation
// keeps its own and is marked with the text and forms it was made from.
TEST_F(PluralTextsTest, MergeMarksATranslationWhoseReferenceFormChangedAndKeepsItsForms) {
    const fs::path exported = writeExport(
        R"(        <IDS ID="Msg_160" String="%d files deleted" One="%d file removed" />
        <IDS ID="Msg_161" String="%s: %d items" One="%s: one item" />
        <IDS ID="Msg_164" String="%d errors" One="%d error" />
)");
    const ToolRun run = merge(exported);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out.find("1 new, 1 kept, 0 moved, 1 changed, 0 obsolete\nchanged: Main Msg_160\n"), 0u)
        << run.out;
    EXPECT_EQ(
        ChangedLines(kPluralEnglish, read("English.xml")),
        (Lines{
            R"(            <IDS ID="Msg_164" String="%d errors" One="%d error"/>)",
            R"(            <IDS ID="Msg_160" String="%d files deleted" One="%d file removed"/>)"}));
    EXPECT_EQ(
        ChangedLines(kPluralPolski, read("Polski.xml")),
        (Lines{
            R"(            <IDS ID="Msg_164" String="%d errors" One="%d error"/>)",
            R"(            <IDS ID="Msg_160" String="Usunięto %d plików" One="Usunięto %d plik" Few="Usunięto %d pliki" Review="needed" ReviewReference="%d files deleted" ReviewReferenceOne="%d file deleted"/>)"}));
    // A new text in the forms each language counts with.
    EXPECT_EQ(
        ChangedLines(kPluralNihongo, read("Nihongo.xml")),
        (Lines{
            R"(            <IDS ID="Msg_164" String="%d errors"/>)",
            R"(            <IDS ID="Msg_160" String="%d 個のファイルを削除しました" Review="needed" ReviewReference="%d files deleted" ReviewReferenceOne="%d file deleted"/>)"}));

    // The same forms again change nothing; the old One again clears the marks.
    const auto marked = Snapshot(app_.path() / "Language" / "ORVAN");
    ASSERT_EQ(merge(exported).status, 0);
    EXPECT_EQ(Snapshot(app_.path() / "Language" / "ORVAN"), marked);
    const ToolRun back = merge(writeExport(
        R"(        <IDS ID="Msg_160" String="%d files deleted" One="%d file deleted" />
)"));
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ChangedLines(kPluralPolski, read("Polski.xml")),
              Lines{R"(            <IDS ID="Msg_164" String="%d errors" One="%d error"/>)"});
}

// A form added, or one taken away, rewords the text as much as a changed String.
TEST_F(PluralTextsTest, MergeTakesAFormAddedOrRemovedForARewording) {
    struct Case {
        const char* name;
        std::string exported;
        std::string english;
        std::string markedDeutsch;
    };
    const Case cases[] = {
        {"a text that became plural", R"(<IDS ID="Msg_162" String="%d saved." One="%d saved." />)",
         R"(<IDS ID="Msg_162" String="%d saved." One="%d saved."/>)",
         R"(<IDS ID="Msg_162" String="Gespeichert." Review="needed" ReviewReference="Saved."/>)"},
        {"a plural text of one form now", R"(<IDS ID="Msg_160" String="%d files deleted" />)",
         R"(<IDS ID="Msg_160" String="%d files deleted"/>)",
         R"(<IDS ID="Msg_160" String="%d Dateien gelöscht" One="%d Datei gelöscht" Review="needed" ReviewReference="%d files deleted" ReviewReferenceOne="%d file deleted"/>)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WritePluralApp(app_);
        const ToolRun run = merge(writeExport("        " + test.exported + "\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("0 new, 0 kept, 0 moved, 1 changed"), std::string::npos) << run.out;
        EXPECT_EQ(ChangedLines(kPluralEnglish, read("English.xml")),
                  Lines{"            " + test.english});
        EXPECT_EQ(ChangedLines(kPluralDeutsch, read("Deutsch.xml")),
                  Lines{"            " + test.markedDeutsch});
    }
}

}  // namespace
}  // namespace qarvel_test
