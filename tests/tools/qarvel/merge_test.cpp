#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class MergeTest : public ::testing::Test {
protected:
    void write(const Lines& english, const Lines& deutsch) {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", MainLanguageFile(english));
        app_.writeLanguageFile("Deutsch.xml", MainLanguageFile(deutsch));
    }
    // The module is given apart from the file name: the "new module" case puts module Tools into
    // Main_Menu__128.xml and still expects Tools entries, so merge has to go by the contents.
    fs::path writeExport(const std::string& module, const Lines& entries,
                         const std::string& name = "Main_Menu__128.xml") {
        app_.writeFile(fs::path("Language") / name, ExportXml(module, entries));
        return app_.path() / "Language" / name;
    }
    ToolRun merge(const fs::path& exported, bool prune = false) {
        std::vector<std::string> arguments{"merge", ArgumentPath(app_.path())};
        if (prune) {
            arguments.push_back("--prune");
        }
        arguments.push_back(ArgumentPath(exported));
        return RunQarvel(arguments);
    }
    // Both read the file again on each call, so after a merge they give its result, in file order.
    Lines english() const { return EntriesOf(file("English.xml")); }
    Lines deutsch() const { return EntriesOf(file("Deutsch.xml")); }
    fs::path file(const std::string& name) const {
        return app_.path() / "Language" / "ORVAN" / name;
    }

    TempAppDir app_{"qarvel-merge"};
};

struct MergeCase {
    const char* name;
    Lines english;
    Lines deutsch;
    std::string module;
    // What counts as obsolete differs by kind. A menu key is obsolete when its menu was exported
    // without it, as 128_2 is after View's removal. For a command a missing number is not enough:
    // 110 stays with 0 obsolete, but 101 is obsolete once its text is found under 105.
    Lines exported;
    bool prune;
    // The whole standard output, compared exactly. With --prune the count still says obsolete, but
    // the key's own line reads "removed".
    std::string summary;
    Lines englishAfter;  // "Module/Sub id=text"
    Lines deutschAfter;
};

// Keys are compared with the old file as a whole, not one after another, so a chain can move at
// once. In "moved chain" 128_1 turns from View to Edit; as View is found again at 128_2, View has
// moved and Edit is new. In "reworded" Open is nowhere in the export, so 101 is changed and its
// translation stays. A key that receives a moved text loses its old translation even without
// --prune: in "removed item obsolete" Hilfe replaces Ansicht at 128_1.
const MergeCase kCases[] = {
    {"kept",
     {"Num 101=Open", "Menu 128_0=File", "Menu 128_1=Help"},
     {"Num 101=Oeffnen", "Menu 128_0=Datei", "Menu 128_1=Hilfe"},
     "Main",
     {"128_0=File", "101=Open", "128_1=Help"},
     false,
     "0 new, 3 kept, 0 moved, 0 changed, 0 obsolete\n",
     {"Main/Num 101=Open", "Main/Menu 128_0=File", "Main/Menu 128_1=Help"},
     {"Main/Num 101=Oeffnen", "Main/Menu 128_0=Datei", "Main/Menu 128_1=Hilfe"}},
    // A menu inserted before View: its keys and those after it move on at once.
    {"moved chain",
     {"Menu 128_0=File", "Menu 128_1=View", "Menu 128_1_0=Zoom", "Menu 128_2=Help"},
     {"Menu 128_0=Datei", "Menu 128_1=Ansicht", "Menu 128_1_0=Zoomen", "Menu 128_2=Hilfe"},
     "Main",
     {"128_0=File", "128_1=Edit", "128_2=View", "128_2_0=Zoom", "128_3=Help"},
     false,
     "1 new, 1 kept, 3 moved, 0 changed, 1 obsolete\n"
     "moved: Main 128_1 -> 128_2\nmoved: Main 128_1_0 -> 128_2_0\nmoved: Main 128_2 -> 128_3\n"
     "obsolete: Main 128_1_0\n",
     {"Main/Menu 128_0=File", "Main/Menu 128_1=Edit", "Main/Menu 128_2=View",
      "Main/Menu 128_2_0=Zoom", "Main/Menu 128_3=Help"},
     {"Main/Menu 128_0=Datei", "Main/Menu 128_1=Edit", "Main/Menu 128_1_0=Zoomen",
      "Main/Menu 128_2=Ansicht", "Main/Menu 128_2_0=Zoomen", "Main/Menu 128_3=Hilfe"}},
    {"reworded",
     {"Num 101=Open", "Num 102=Save"},
     {"Num 101=Oeffnen", "Num 102=Speichern"},
     "Main",
     {"101=Open file", "102=Save"},
     false,
     "0 new, 1 kept, 0 moved, 1 changed, 0 obsolete\nchanged: Main 101\n"
     "marked for review: 1 in Deutsch\n",
     {"Main/Num 101=Open file", "Main/Num 102=Save"},
     {"Main/Num 101=Oeffnen", "Main/Num 102=Speichern"}},
    // New entries follow the export key before them in their Sub.
    {"new",
     {"Num 101=Open", "Num 103=Close", "Menu 128_0=File"},
     {"Num 101=Oeffnen", "Num 103=Schliessen", "Menu 128_0=Datei"},
     "Main",
     {"128_0=File", "101=Open", "102=Save", "103=Close", "128_0_2=Recent"},
     false,
     "2 new, 3 kept, 0 moved, 0 changed, 0 obsolete\n",
     {"Main/Num 101=Open", "Main/Num 102=Save", "Main/Num 103=Close", "Main/Menu 128_0=File",
      "Main/Menu 128_0_2=Recent"},
     {"Main/Num 101=Oeffnen", "Main/Num 102=Save", "Main/Num 103=Schliessen",
      "Main/Menu 128_0=Datei", "Main/Menu 128_0_2=Recent"}},
    // View removed; Help moves up. Menu 129 was not exported and stays.
    {"removed item obsolete",
     {"Menu 128_0=File", "Menu 128_1=View", "Menu 128_2=Help", "Menu 129_0=Tray"},
     {"Menu 128_0=Datei", "Menu 128_1=Ansicht", "Menu 128_2=Hilfe", "Menu 129_0=Ablage"},
     "Main",
     {"128_0=File", "128_1=Help"},
     false,
     "0 new, 1 kept, 1 moved, 0 changed, 1 obsolete\nmoved: Main 128_2 -> 128_1\n"
     "obsolete: Main 128_2\n",
     {"Main/Menu 128_0=File", "Main/Menu 128_1=Help", "Main/Menu 129_0=Tray"},
     {"Main/Menu 128_0=Datei", "Main/Menu 128_1=Hilfe", "Main/Menu 128_2=Hilfe",
      "Main/Menu 129_0=Ablage"}},
    {"removed item pruned",
     {"Menu 128_0=File", "Menu 128_1=View", "Menu 128_2=Help", "Menu 129_0=Tray"},
     {"Menu 128_0=Datei", "Menu 128_1=Ansicht", "Menu 128_2=Hilfe", "Menu 129_0=Ablage"},
     "Main",
     {"128_0=File", "128_1=Help"},
     true,
     "0 new, 1 kept, 1 moved, 0 changed, 1 obsolete\nmoved: Main 128_2 -> 128_1\n"
     "removed: Main 128_2\n",
     {"Main/Menu 128_0=File", "Main/Menu 128_1=Help", "Main/Menu 129_0=Tray"},
     {"Main/Menu 128_0=Datei", "Main/Menu 128_1=Hilfe", "Main/Menu 129_0=Ablage"}},
    // The text is still shown where it was, so the second key is a rewording, not a move.
    {"text also kept at its old key",
     {"Menu 128_0=Tools", "Menu 128_1=Extras"},
     {"Menu 128_0=Werkzeuge", "Menu 128_1=Zusatz"},
     "Main",
     {"128_0=Tools", "128_1=Tools"},
     false,
     "0 new, 1 kept, 0 moved, 1 changed, 0 obsolete\nchanged: Main 128_1\n"
     "marked for review: 1 in Deutsch\n",
     {"Main/Menu 128_0=Tools", "Main/Menu 128_1=Tools"},
     {"Main/Menu 128_0=Werkzeuge", "Main/Menu 128_1=Zusatz"}},
    // A control renumbered: its old identifier is gone from the exports, so it is obsolete.
    {"identifier moved away",
     {"Num 101=Open", "Num 102=Save"},
     {"Num 101=Oeffnen", "Num 102=Speichern"},
     "Main",
     {"102=Save", "105=Open"},
     false,
     "0 new, 1 kept, 1 moved, 0 changed, 1 obsolete\nmoved: Main 101 -> 105\n"
     "obsolete: Main 101\n",
     {"Main/Num 102=Save", "Main/Num 105=Open"},
     {"Main/Num 101=Oeffnen", "Main/Num 102=Speichern", "Main/Num 105=Oeffnen"}},
    // A command's text does not move to a menu key, nor the other way.
    {"no move across kinds",
     {"Num 110=View", "Menu 128_0=File"},
     {"Num 110=Ansicht", "Menu 128_0=Datei"},
     "Main",
     {"128_0=File", "128_1=View"},
     false,
     "1 new, 1 kept, 0 moved, 0 changed, 0 obsolete\n",
     {"Main/Num 110=View", "Main/Menu 128_0=File", "Main/Menu 128_1=View"},
     {"Main/Num 110=Ansicht", "Main/Menu 128_0=Datei", "Main/Menu 128_1=View"}},
    {"new module",
     {"Num 101=Open"},
     {"Num 101=Oeffnen"},
     "Tools",
     {"7_0=Go", "300=Run"},
     false,
     "2 new, 0 kept, 0 moved, 0 changed, 0 obsolete\n",
     {"Main/Num 101=Open", "Tools/Menu 7_0=Go", "Tools/Num 300=Run"},
     {"Main/Num 101=Oeffnen", "Tools/Menu 7_0=Go", "Tools/Num 300=Run"}},
};

TEST_F(MergeTest, EachCaseGivesItsSummaryAndFiles) {
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        write(c.english, c.deutsch);
        const ToolRun run = merge(writeExport(c.module, c.exported), c.prune);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.summary);
        EXPECT_EQ(english(), c.englishAfter);
        EXPECT_EQ(deutsch(), c.deutschAfter);
    }
}

TEST_F(MergeTest, NothingToChangeWritesNothing) {
    write({"Num 101=Open", "Menu 128_0=File"}, {"Num 101=Oeffnen", "Menu 128_0=Datei"});
    // The export lists the menu entry before the command, the reverse of the files; a different
    // order alone is no change.
    const fs::path exported = writeExport("Main", {"128_0=File", "101=Open"});
    const auto before = Snapshot(app_.path());
    ASSERT_EQ(merge(exported).status, 0);
    EXPECT_EQ(Snapshot(app_.path()), before);
}

TEST_F(MergeTest, EntriesALanguageLacksGetTheReferenceText) {
    write({"Num 101=Open", "Num 102=Save"}, {"Num 101=Oeffnen"});
    // Both texts are unchanged in English, so neither key is new or moved, yet the missing 102 is
    // still filled in for German.
    const ToolRun run = merge(writeExport("Main", {"101=Open", "102=Save"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(deutsch(), (Lines{"Main/Num 101=Oeffnen", "Main/Num 102=Save"}));
}

TEST_F(MergeTest, ExportsOfSeveralMenusAndDialogsMergeTogether) {
    write({"Num 101=Open", "Menu 128_0=File", "Menu 128_1=Help", "Menu 129_0=Tray"},
          {"Num 101=Oeffnen", "Menu 128_0=Datei", "Menu 128_1=Hilfe", "Menu 129_0=Ablage"});
    // Only Help is left of menu 128, now at position 0. Its text moves from 128_1 to 128_0, taking
    // over File's key, and 128_1 is obsolete. Menu 129 gives the kept Tray and the new Quit.
    // Command 101 is in neither export and stays as it was.
    const fs::path menu = writeExport("Main", {"128_0=Help"});
    // Needs its own file name, or it would replace the export of menu 128.
    const fs::path tray = writeExport("Main", {"129_0=Tray", "129_1=Quit"}, "Main_Menu__129.xml");
    const ToolRun run =
        RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(menu), ArgumentPath(tray)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "1 new, 1 kept, 1 moved, 0 changed, 1 obsolete\nmoved: Main 128_1 -> 128_0\n"
              "obsolete: Main 128_1\n");
    EXPECT_EQ(deutsch(),
              (Lines{"Main/Num 101=Oeffnen", "Main/Menu 128_0=Hilfe", "Main/Menu 128_1=Hilfe",
                     "Main/Menu 129_0=Ablage", "Main/Menu 129_1=Quit"}));
}

TEST_F(MergeTest, EachFileKeepsItsIndentationAndLineBreaks) {
    app_.writeCatalogue(kEnglishAndDeutschCatalogue);
    const Lines entries = {"Num 101=Open", "Menu 128_0=File", "Menu 128_1=View"};
    // The two files differ in both respects, tabs with CRLF against two spaces with LF, so a merge
    // that used one style for both would fail.
    app_.writeLanguageFile("English.xml", MainLanguageFile(entries, "\t", "\r\n"));
    app_.writeLanguageFile(
        "Deutsch.xml",
        MainLanguageFile({"Num 101=Oeffnen", "Menu 128_0=Datei", "Menu 128_1=Ansicht"}, "  "));
    const ToolRun run = merge(writeExport("Main", {"128_0=File", "128_1=Edit", "128_2=View"}));
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string englishText = ReadFileText(file("English.xml"));
    // With position 0, rfind can match only at the very start, so this checks how the text begins.
    EXPECT_EQ(englishText.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    // Three tabs, as IDS lies below Language, Module and Sub. The merge itself adds 128_2, so this
    // shows that new lines take the file's own indentation.
    EXPECT_NE(englishText.find("\r\n\t\t\t<IDS ID=\"128_2\" String=\"View\""), std::string::npos)
        << englishText;
    for (std::size_t at = englishText.find('\n'); at != std::string::npos;
         at = englishText.find('\n', at + 1)) {
        ASSERT_EQ(englishText[at - 1], '\r') << englishText;
    }
    // Single spaces between attributes are fine; two in a row would be indentation that is not
    // tabs.
    EXPECT_EQ(englishText.find("  "), std::string::npos) << englishText;

    const std::string deutschText = ReadFileText(file("Deutsch.xml"));
    EXPECT_EQ(deutschText.find('\r'), std::string::npos);
    EXPECT_EQ(deutschText.find('\t'), std::string::npos);
    EXPECT_NE(deutschText.find("\n  <Module Module=\"Main\" Min=\"100\" Max=\"199\">\n"),
              std::string::npos)
        << deutschText;
    // Six spaces are three levels of two. The added entry holds the moved Ansicht, not the
    // reference text View.
    EXPECT_NE(deutschText.find("\n      <IDS ID=\"128_2\" String=\"Ansicht\""), std::string::npos)
        << deutschText;
}

TEST_F(MergeTest, UnreadableInputWritesNothing) {
    const Lines english = {"Num 101=Open", "Menu 128_0=File"};
    struct Failure {
        const char* name;
        const char* deutsch;  // null: a good file
        // Null keeps the good export, an empty string means no file at all, and other text
        // replaces the export's contents.
        const char* exported;
    };
    const Failure failures[] = {
        {"language file malformed", "<Language><Module></Language>", nullptr},
        // TinyXML loads it, as text before the root after which it stops.
        {"language file without a root element",
         "<?xml version=\"1.0\"?>\nab>\n<Language><Module Module=\"Main\"/></Language>\n", nullptr},
        {"export malformed", nullptr, "<Language><Module Module=\"Main\">"},
        {"export without a module", nullptr, "<Language><IDS ID=\"101\" String=\"x\"/></Language>"},
        {"export missing", nullptr, ""},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        write(english, {"Num 101=Oeffnen", "Menu 128_0=Datei"});
        if (failure.deutsch != nullptr) {
            app_.writeLanguageFile("Deutsch.xml", failure.deutsch);
        }
        // This export changes both existing texts and adds 102, so if the merge wrote anything
        // before it met the unreadable file, the snapshot would show it.
        fs::path exported = writeExport("Main", {"128_0=Edit", "101=Open file", "102=New"});
        if (failure.exported != nullptr) {
            // Removed first, so that for the empty string the path names a file that does not
            // exist; otherwise the broken contents are then written to that same path.
            fs::remove(exported);
            if (*failure.exported != '\0') {
                app_.writeFile("Language/Main_Menu__128.xml", failure.exported);
            }
        }
        const auto before = Snapshot(app_.path());
        const ToolRun run = merge(exported, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(Snapshot(app_.path()), before);
    }
}

// A text the library exported from a live dialog, or one edited in, that a language file cannot
// hold: merge and new stop at it, naming the export's line, before anything is written.
TEST_F(MergeTest, AnExportTextALanguageFileCannotHoldStopsMergeAndNew) {
    struct Case {
        std::string name;
        std::string id;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"control", "101", "Open&#1;", ":5: error: the String holds U+0001"},
        {"raw control", "101", "Open\x02", ":5: error: the String holds U+0002"},
        {"nul", "101", "Open&#0; file", ":5: error: the String holds a NUL"},
        {"nul in the ID", "101&#0;7", "Open", ":5: error: the ID holds a NUL"},
        {"surrogate", "101", "&#xD800;", ":5: error: the String is not UTF-8"},
        {"beyond U+10FFFF", "101", "&#x110000;", ":5: error: the String is not UTF-8"},
        {"not UTF-8", "101", "Gr\xFC\xDF", ":5: error: "},
        {"no character at all", "101", "Open&#x7FFFFFFF;", ":5: error: not well-formed XML 1.0"},
        {"U+FFFE", "101", "&#xFFFE;", ":5: error: the String holds U+FFFE"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        write({"Num 101=Open", "Menu 128_0=File"}, {"Num 101=Oeffnen", "Menu 128_0=Datei"});
        const fs::path exported = writeExport("Main", {"128_0=Edit", test.id + "=" + test.text});
        const auto before = Snapshot(app_.path());
        for (const Lines& arguments :
             {Lines{"merge", ArgumentPath(app_.path()), ArgumentPath(exported)},
              Lines{"new", ArgumentPath(app_.path()), "--id", "5", "--name", "Neu", "--file",
                    "Neu.xml", ArgumentPath(exported)}}) {
            SCOPED_TRACE(arguments.front());
            const ToolRun run = RunQarvel(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("Main_Menu__128.xml" + test.error), std::string::npos)
                << run.err;
            EXPECT_EQ(Snapshot(app_.path()), before);
        }
    }
    // A declared Latin-1 export is refused as such, not read byte by byte.
    write({"Num 101=Open"}, {"Num 101=Oeffnen"});
    std::string latin1 = ExportXml("Main", {"101=Open"});
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    app_.writeFile("Language/Main_Menu__128.xml", latin1);
    const ToolRun run = merge(app_.path() / "Language" / "Main_Menu__128.xml");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Main_Menu__128.xml:1: error: declares encoding ISO-8859-1"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace qarvel_test
