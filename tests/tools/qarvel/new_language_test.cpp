#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "app_folder.h"
#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// IDs 0 and 1 are taken here, so the tests pass 2 or 5 as a free ID. The four-space indentation
// matters too: an added entry is expected to repeat it.
constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" CrashFile="CrashReport\English.txt"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
</Languages>
)";

// Five entries in two modules. The counts in the expected output start from this number, and both
// modules carry a range that the copy has to keep.
constexpr char kEnglish[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="101" String="Open"/>
            <IDS ID="102" String="Save"/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="File"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_150" String="Saved"/>
        </Sub>
    </Module>
    <Module Module="Options" Min="200" Max="299">
        <Sub Sub="Num">
            <IDS ID="200" String="Options"/>
        </Sub>
    </Module>
</Language>
)";

class NewLanguageTest : public ::testing::Test {
protected:
    // Unloading here and in TearDown keeps a language that one test loaded from answering in the
    // next.
    void SetUp() override {
        QV_UnloadQarvel();
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile("English.xml", kEnglish);
        app_.writeLanguageFile("Deutsch.xml", MainLanguageFile({"Num 101=Oeffnen"}));
        // 128_0 and 101 are already in the reference, 128_0_1 and 103 are not. The order of the
        // keys matters: 101 is the last Num key before 103, which puts 103 right behind 101 and
        // ahead of the reference's 102.
        app_.writeFile(
            "Language/Main_Menu__128.xml",
            ExportXml("Main", {"128_0=File", "101=Open", "128_0_1=Recent", "103=Print"}));
        // The reference has no Tools module, so this export makes the command add a module as well
        // as an entry.
        app_.writeFile("Language/Tools_Menu__7.xml", ExportXml("Tools", {"7_0=Go"}));
    }
    void TearDown() override { QV_UnloadQarvel(); }

    std::string languageFolder() const { return ArgumentPath(app_.path() / "Language"); }
    // Export paths are not part of the list; a test appends them behind the options. The name
    // holds a non-ASCII letter, so each successful run also shows that UTF-8 gets from the command
    // line into the catalogue.
    std::vector<std::string> newArguments(const std::string& id, const std::string& file) const {
        return {"new", ArgumentPath(app_.path()), "--id", id, "--name", "Français", "--file", file};
    }

    TempAppDir app_{"qarvel-new"};
    FreshRegistry registry_;
};

TEST_F(NewLanguageTest, CopiesTheReferenceAndAddsWhatOnlyTheExportsHold) {
    std::vector<std::string> arguments = newArguments("5", "Francais.xml");
    arguments.insert(arguments.end(), {"--crash-file", "CrashReport\\Francais.txt",
                                       languageFolder() + "/Main_Menu__128.xml",
                                       languageFolder() + "/Tools_Menu__7.xml"});
    const ToolRun run = RunQarvel(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Created Language/ORVAN/Francais.xml with 8 entries (3 from exports); added "
              "language 5 to Language/Language.xml\n");

    const fs::path created = app_.path() / "Language" / "ORVAN" / "Francais.xml";
    // A new entry follows the export key before it in its Sub: 103 comes after 101.
    EXPECT_EQ(EntriesOf(created),
              (Lines{"Main/Num 101=Open", "Main/Num 103=Print", "Main/Num 102=Save",
                     "Main/Menu 128_0=File", "Main/Menu 128_0_1=Recent", "Main/Msg Msg_150=Saved",
                     "Options/Num 200=Options", "Tools/Menu 7_0=Go"}));
    const qarvel::tool::LoadedXmlFile file = qarvel::tool::LoadedXmlFile::Load(created);
    ASSERT_TRUE(file.loaded());
    const TiXmlDeclaration* declaration = file.document->FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "1.0");
    EXPECT_STREQ(declaration->Encoding(), "UTF-8");
    std::vector<std::string> ranges;
    for (const TiXmlElement* module = file.document->RootElement()->FirstChildElement("Module");
         module != nullptr; module = module->NextSiblingElement("Module")) {
        const char* min = module->Attribute("Min");
        const char* max = module->Attribute("Max");
        ranges.push_back(std::string(module->Attribute("Module")) + " " + (min ? min : "-") + ".." +
                         (max ? max : "-"));
    }
    EXPECT_EQ(ranges, (Lines{"Main 100..199", "Options 200..299", "Tools -..-"}));

    const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
    EXPECT_NE(catalogue.find("    <Type ID=\"1\" Name=\"Deutsch\" File=\"Deutsch.xml\""),
              std::string::npos);
    EXPECT_NE(catalogue.find("\n    <Type ID=\"5\" Name=\"Français\" File=\"Francais.xml\" "
                             "CrashFile=\"CrashReport\\Francais.txt\""),
              std::string::npos)
        << catalogue;
    EXPECT_GT(catalogue.find("ID=\"5\""), catalogue.find("ID=\"1\""));

    // The library finds the new language and every kind of text in it.
    registry_.setLanguage(5);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 5u);
    EXPECT_STREQ(QV_GetString(101u, L"Main"), L"Open");
    EXPECT_STREQ(QV_GetString(103u, L"Main"), L"Print");
    EXPECT_STREQ(QV_GetString(L"128_0_1", L"Main"), L"Recent");
    EXPECT_STREQ(QV_GetString(L"Msg_150"), L"Saved");
    EXPECT_STREQ(QV_GetString(L"7_0", L"Tools"), L"Go");
    EXPECT_STREQ(QV_GetString(200u, L"Options"), L"Options");
}

TEST_F(NewLanguageTest, WithoutExportsTheFileIsTheReferencesEntries) {
    const ToolRun run = RunQarvel(newArguments("2", "Francais.xml"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Created Language/ORVAN/Francais.xml with 5 entries (0 from exports); added "
              "language 2 to Language/Language.xml\n");
    const fs::path folder = app_.path() / "Language" / "ORVAN";
    // Both sides are lists, so a changed order fails as well as a changed text.
    EXPECT_EQ(EntriesOf(folder / "Francais.xml"), EntriesOf(folder / "English.xml"));
    const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
    // Without --crash-file the entry closes right after File, with no CrashFile attribute.
    EXPECT_NE(catalogue.find("<Type ID=\"2\" Name=\"Français\" File=\"Francais.xml\"/>"),
              std::string::npos)
        << catalogue;
}

TEST_F(NewLanguageTest, TakesTheLanguagesTagAndRefusesOneNotWellFormed) {
    const std::vector<std::string> malformed = {"",
                                                "fr_CA",
                                                "fr-",
                                                "-fr",
                                                "fr--CA",
                                                "fr CA",
                                                "fran\xC3\xA7"
                                                "ais",
                                                "x",
                                                "fr-CA-x",
                                                "fr-CA-1994-1994"};
    for (const std::string& tag : malformed) {
        SCOPED_TRACE(tag);
        const auto before = Snapshot(app_.path());
        std::vector<std::string> arguments = newArguments("5", "Francais.xml");
        arguments.insert(arguments.end(), {"--locale", tag});
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "qarvel: not a well-formed language tag (BCP 47, such as de-DE, pt-BR, "
                  "zh-Hant-TW or qps-ploc): \"" +
                      tag + "\"\n");
        EXPECT_EQ(Snapshot(app_.path()), before);
    }

    std::vector<std::string> arguments = newArguments("5", "Francais.xml");
    arguments.insert(arguments.end(), {"--locale", "fr-CA", "--crash-file", "Crash.txt"});
    const ToolRun run = RunQarvel(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
    EXPECT_NE(catalogue.find("\n    <Type ID=\"5\" Name=\"Français\" File=\"Francais.xml\" "
                             "CrashFile=\"Crash.txt\" Locale=\"fr-CA\"/>\n</Languages>"),
              std::string::npos)
        << catalogue;
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_STREQ(QV_GetLanguageLocale(5), L"fr-CA");
    EXPECT_STREQ(QV_GetLanguageLocale(1), L"");
}

TEST_F(NewLanguageTest, TheNewFilesTakeTheLayoutOfTheFilesTheyComeFrom) {
    // Carriage returns and two spaces here, tabs in the language file below: two different layouts
    // show which source each written file follows. This catalogue lists English alone, which frees
    // ID 1 for the command.
    app_.writeCatalogue(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Languages>\r\n"
        "  <Type ID=\"0\" Name=\"English\" File=\"English.xml\"/>\r\n</Languages>\r\n");
    app_.writeLanguageFile("English.xml", MainLanguageFile({"Num 101=Open"}, "\t"));
    const ToolRun run = RunQarvel(newArguments("1", "Francais.xml"));
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string created = ReadFileText(app_.path() / "Language" / "ORVAN" / "Francais.xml");
    // An IDS element is three levels deep, below Language, Module and Sub, hence three tabs.
    EXPECT_NE(created.find("\n\t\t\t<IDS ID=\"101\" String=\"Open\""), std::string::npos)
        << created;
    // The pattern is a space followed by '<', which would turn up wherever a tag is indented with
    // spaces.
    EXPECT_EQ(created.find(' ' + std::string("<")), std::string::npos) << created;
    EXPECT_EQ(created.find('\r'), std::string::npos);

    const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
    EXPECT_NE(catalogue.find("\r\n  <Type ID=\"1\" Name=\"Français\" File=\"Francais.xml\"/>\r\n"),
              std::string::npos)
        << catalogue;
    // Looks at the character before each line feed, so one bare line feed added to the catalogue
    // fails the test. Reading at - 1 relies on the text not starting with a line feed; it starts
    // with the declaration.
    for (std::size_t at = catalogue.find('\n'); at != std::string::npos;
         at = catalogue.find('\n', at + 1)) {
        ASSERT_EQ(catalogue[at - 1], '\r') << catalogue;
    }
}

TEST_F(NewLanguageTest, RefusesAndWritesNothing) {
    // Stray.xml exists on disk but no catalogue entry names it, so it tests the check for existing
    // files alone.
    app_.writeLanguageFile("Stray.xml", MainLanguageFile({"Num 101=Alt"}));
    // A second entry of ID 1 is never loaded, but its file is still taken.
    app_.writeCatalogue(R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
    <Type ID="1" Name="Alt" File="Ghost.xml"/>
</Languages>
)");
    // The text ends before its elements are closed, which makes the export malformed.
    app_.writeFile("Language/Broken_Menu__1.xml", "<Language><Module Module=\"Main\">");
    struct Refusal {
        const char* name;
        std::string id;
        std::string file;
        std::vector<std::string> exports;
    };
    // Ghost.xml is named by an entry but not written to disk, so its refusal has to come from the
    // catalogue. The literal with \xE7 is split because a hex escape takes in all hex digits that
    // follow, and the next letter, 'a', is one.
    const Refusal refusals[] = {
        {"ID in the catalogue", "1", "Francais.xml", {}},
        {"file named by an entry", "5", "Deutsch.xml", {}},
        {"file named by an entry that is not loaded", "5", "Ghost.xml", {}},
        {"file already there", "5", "Stray.xml", {}},
        {"folder part", "5", "sub/Francais.xml", {}},
        {"backslash folder part", "5", "..\\Francais.xml", {}},
        {"parent folder", "5", "..", {}},
        {"drive", "5", "C:Francais.xml", {}},
        {"wildcard", "5", "Fr*.xml", {}},
        {"device name", "5", "CON.xml", {}},
        {"device path", "5", "\\\\.\\pipe\\x", {}},
        {"absolute", "5", "/tmp/Francais.xml", {}},
        {"dot Windows drops", "5", "Francais.xml.", {}},
        {"not UTF-8",
         "5",
         "Fran\xE7"
         "ais.xml",
         {}},
        {"empty file name", "5", "", {}},
        {"export missing", "5", "Francais.xml", {languageFolder() + "/Absent.xml"}},
        {"export malformed", "5", "Francais.xml", {languageFolder() + "/Broken_Menu__1.xml"}},
        {"a language file for an export",
         "5",
         "Francais.xml",
         {languageFolder() + "/ORVAN/Stray.xml"}},
        {"not a language identifier", "five", "Francais.xml", {}},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Taken anew in each round, before the command starts, so a difference belongs to this
        // case.
        const auto before = Snapshot(app_.path());
        std::vector<std::string> arguments = newArguments(refusal.id, refusal.file);
        arguments.insert(arguments.end(), refusal.exports.begin(), refusal.exports.end());
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(Snapshot(app_.path()), before);
    }
}

TEST_F(NewLanguageTest, ALanguageFileThatDoesNotLoadStopsIt) {
    // Module is closed by the wrong tag. The file is neither the reference nor the one to be
    // created, but the catalogue lists it, and that is enough to stop the command.
    app_.writeLanguageFile("Deutsch.xml", "<Language><Module></Language>");
    const auto before = Snapshot(app_.path());
    const ToolRun run = RunQarvel(newArguments("5", "Francais.xml"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Deutsch.xml"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(app_.path()), before);
}

}  // namespace
}  // namespace qarvel_test
