// What merge does to the review mark, the inputs it refuses, its dry run and --prune.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// One temporary directory serves all cases of a test. Each case calls write() first, because a
// merge changes the language files in place, and then puts its export at the same path as the last
// one.
class MergeReviewTest : public ::testing::Test {
protected:
    // Entries read "Num 101=Open", the Sub and then the key; they go into module Main, which the
    // expected results show as "Main/Num 101=Open".
    void write(const Lines& english, const Lines& deutsch) {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", MainLanguageFile(english));
        app_.writeLanguageFile("Deutsch.xml", MainLanguageFile(deutsch));
    }
    // Entries here name no Sub, just "101=Open" or "128_0=File"; the results show plain numbers
    // under Num and keys with an underscore under Menu.
    fs::path writeExport(const Lines& entries, const std::string& name = "Main_Menu__128.xml") {
        app_.writeFile(fs::path("Language") / name, ExportXml("Main", entries));
        return app_.path() / "Language" / name;
    }
    ToolRun merge(const std::vector<fs::path>& exports, const Lines& flags = {}) {
        std::vector<std::string> arguments{"merge", ArgumentPath(app_.path())};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        for (const fs::path& exported : exports) {
            arguments.push_back(ArgumentPath(exported));
        }
        return RunQarvel(arguments);
    }
    fs::path file(const std::string& name) const {
        return app_.path() / "Language" / "ORVAN" / name;
    }

    TempAppDir app_{"qarvel-merge-review"};
};

struct MarkCase {
    const char* name;
    Lines english;
    Lines deutsch;
    Lines exported;
    // The whole file in file order. An added entry can land behind a later key, as 101 does after
    // 102 in the last case.
    Lines deutschAfter;      // "Module/Sub id=text"
    // A mark keeps the reference text the translation was made from: "Main/Num 101<-Open" means
    // Oeffnen translates Open, whatever English says now. Entries without a mark are not listed.
    Lines marksAfter;        // "Module/Sub id<-previous reference"
    std::string markedLine;  // the report's line, empty when none is marked
};

// The mark is set at the first rewording and then stays: going from Open to Open file to Open the
// file leaves it at Open, with no new report line. When the reference returns to Open, the
// translation fits again and the mark goes. A move is not a rewording, so the mark follows the
// translation to its new key, as Views goes with Ansicht from 128_1 to 128_2.
const MarkCase kMarkCases[] = {
    {"reworded text keeps its translation, marked with the old text",
     {"Num 101=Open", "Num 102=Save"},
     {"Num 101=Oeffnen", "Num 102=Speichern"},
     {"101=Open file", "102=Save"},
     {"Main/Num 101=Oeffnen", "Main/Num 102=Speichern"},
     {"Main/Num 101<-Open"},
     "marked for review: 1 in Deutsch\n"},
    {"reworded again: the text it was translated from stays",
     {"Num 101=Open file"},
     {Marked("Num 101=Oeffnen", "Open")},
     {"101=Open the file"},
     {"Main/Num 101=Oeffnen"},
     {"Main/Num 101<-Open"},
     ""},
    {"reworded back to the text it was translated from: no review",
     {"Num 101=Open file"},
     {Marked("Num 101=Oeffnen", "Open")},
     {"101=Open"},
     {"Main/Num 101=Oeffnen"},
     {},
     ""},
    {"an untranslated text is marked too",
     {"Num 101=Open"},
     {"Num 101=Open"},
     {"101=Open file"},
     {"Main/Num 101=Open"},
     {"Main/Num 101<-Open"},
     "marked for review: 1 in Deutsch\n"},
    {"a moved translation takes its mark; the key it leaves is new",
     {"Menu 128_0=File", "Menu 128_1=View"},
     {"Menu 128_0=Datei", Marked("Menu 128_1=Ansicht", "Views")},
     {"128_0=File", "128_1=Edit", "128_2=View"},
     {"Main/Menu 128_0=Datei", "Main/Menu 128_1=Edit", "Main/Menu 128_2=Ansicht"},
     {"Main/Menu 128_2<-Views"},
     ""},
    {"two items swapped: each mark goes with its translation",
     {"Menu 128_0=File", "Menu 128_1=View", "Menu 128_2=Help"},
     {"Menu 128_0=Datei", "Menu 128_1=Ansicht", Marked("Menu 128_2=Hilfe", "Help me")},
     {"128_0=File", "128_1=Help", "128_2=View"},
     {"Main/Menu 128_0=Datei", "Main/Menu 128_1=Hilfe", "Main/Menu 128_2=Ansicht"},
     {"Main/Menu 128_1<-Help me"},
     ""},
    {"kept and new entries get no mark; a kept mark stays",
     {"Num 101=Open", "Num 102=Save"},
     {"Num 101=Oeffnen", Marked("Num 102=Sichern", "Store")},
     {"101=Open", "102=Save", "103=Close"},
     {"Main/Num 101=Oeffnen", "Main/Num 102=Sichern", "Main/Num 103=Close"},
     {"Main/Num 102<-Store"},
     ""},
    {"a translation the language lacks gets the new text, unmarked",
     {"Num 101=Open", "Num 102=Save"},
     {"Num 102=Speichern"},
     {"101=Open file", "102=Save"},
     {"Main/Num 102=Speichern", "Main/Num 101=Open file"},
     {},
     ""},
};

TEST_F(MergeReviewTest, MarksEachTranslationWhoseReferenceTextChanged) {
    for (const MarkCase& c : kMarkCases) {
        SCOPED_TRACE(c.name);
        write(c.english, c.deutsch);
        const ToolRun run = merge({writeExport(c.exported)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(EntriesOf(file("Deutsch.xml")), c.deutschAfter);
        EXPECT_EQ(ReviewMarksOf(file("Deutsch.xml")), c.marksAfter);
        // The reference gets no mark even when its own text changed; only a translation can fall
        // behind it.
        EXPECT_EQ(ReviewMarksOf(file("English.xml")), Lines{});
        // Takes everything from the marking line to the end of the report, so the comparison also
        // fails if anything follows that line. When the line is missing, `at` is npos and an empty
        // string is compared, as the cases with an empty markedLine expect.
        const std::size_t at = run.out.find("marked for review");
        EXPECT_EQ(at == std::string::npos ? std::string() : run.out.substr(at), c.markedLine)
            << run.out;
    }
}

struct Refusal {
    const char* name;
    Lines deutsch;
    std::string exported;  // the export's file contents
    std::string message;   // a part of it
};

TEST_F(MergeReviewTest, RefusesAnExportOfAnotherLanguageOrAFileThatIsNone) {
    const Lines english = {"Num 101=Open", "Num 102=Save", "Num 103=Close"};
    const Lines deutsch = {"Num 101=Oeffnen", "Num 102=Speichern", "Num 103=Schliessen"};
    // In the first case Oeffnen and Speichern equal the German texts, Close file equals neither
    // language's, and no text equals the English one: 2 of 3 against 0.
    const Refusal refusals[] = {
        {"taken while the UI showed German, one text reworded since", deutsch,
         ExportXml("Main", {"101=Oeffnen", "102=Speichern", "103=Close file"}),
         "taken while the UI showed Deutsch (ID 1): 2 of its 3 texts are Deutsch's, 0 the "
         "reference's (English)"},
        {"a language file given for an export", deutsch, MainLanguageFile(deutsch),
         "a language file, not an export"},
        {"an export without entries", deutsch,
         "<Language><Module Module=\"Main\"></Module></Language>\n",
         "its Module holds no IDS with an ID"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        write(english, refusal.deutsch);
        // The good export carries a real change, Save to Save as. Were it applied before the bad
        // one was noticed, the snapshot would differ.
        const fs::path good = writeExport({"101=Open", "102=Save as"}, "Main__200.xml");
        app_.writeFile("Language/Main_Menu__128.xml", refusal.exported);
        const fs::path bad = app_.path() / "Language" / "Main_Menu__128.xml";
        const auto before = Snapshot(app_.path());
        // With a good export beside it, and alone; with --prune too.
        for (const std::vector<fs::path>& exports :
             {std::vector<fs::path>{good, bad}, std::vector<fs::path>{bad}}) {
            const ToolRun run = merge(exports, {"--prune"});
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.empty()) << run.out;
            // The message must name the bad export even when the good one comes first on the
            // command line.
            EXPECT_NE(run.err.find("Main_Menu__128.xml"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
            EXPECT_EQ(Snapshot(app_.path()), before);
        }
    }
}

TEST_F(MergeReviewTest, AnUntranslatedCopyIsNoSignOfAnotherLanguage) {
    // German matches the export exactly as often as English: the export is taken as it is.
    write({"Num 101=Open", "Num 102=Save"}, {"Num 101=Open", "Num 102=Save"});
    // Open equals the text of both languages and Save as that of neither, so the count is 1 to 1.
    // A tie is not enough for a refusal.
    const ToolRun run = merge({writeExport({"101=Open", "102=Save as"})});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(EntriesOf(file("English.xml")), (Lines{"Main/Num 101=Open", "Main/Num 102=Save as"}));
}

struct DryRunCase {
    const char* name;
    Lines flags;
    Lines exported;
    Lines wouldWrite;
};

TEST_F(MergeReviewTest, ADryRunPrintsWhatTheMergeWouldDoAndWritesNothing) {
    const Lines english = {"Menu 128_0=File", "Menu 128_1=View", "Menu 128_2=Help"};
    const Lines deutsch = {"Menu 128_0=Datei", "Menu 128_1=Ansicht", "Menu 128_2=Hilfe"};
    // Deutsch.xml is written in all three cases with a change: the reworded text adds a review
    // mark there, and removing View moves Hilfe to 128_1, with or without --prune.
    const DryRunCase cases[] = {
        {"nothing to change", {}, {"128_0=File", "128_1=View", "128_2=Help"}, {}},
        {"a reworded text",
         {},
         {"128_0=File", "128_1=Views", "128_2=Help"},
         {"English.xml", "Deutsch.xml"}},
        {"a removed item, obsolete in the translation",
         {},
         {"128_0=File", "128_1=Help"},
         {"English.xml", "Deutsch.xml"}},
        {"a removed item, pruned",
         {"--prune"},
         {"128_0=File", "128_1=Help"},
         {"English.xml", "Deutsch.xml"}},
    };
    for (const DryRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        write(english, deutsch);
        const fs::path exported = writeExport(c.exported);
        const auto before = Snapshot(app_.path());
        Lines flags = c.flags;
        flags.push_back("--dry-run");
        // The dry run comes first so that both runs start from the same files; after the real
        // merge the texts would already match the export.
        const ToolRun dry = merge({exported}, flags);
        ASSERT_EQ(dry.status, 0) << dry.err;
        EXPECT_EQ(Snapshot(app_.path()), before);

        const ToolRun real = merge({exported}, c.flags);
        ASSERT_EQ(real.status, 0) << real.err;
        // The real merge's own report serves as the expected text, so the dry run must print the
        // same report between its heading and the list of files.
        std::string expected = "dry run: nothing written\n" + real.out;
        for (const std::string& name : c.wouldWrite) {
            expected += "would write: Language/ORVAN/" + name + "\n";
        }
        EXPECT_EQ(dry.out, expected);
        // The files it named are the ones the merge then wrote.
        const auto after = Snapshot(app_.path());
        // Checked both ways: a named file must differ from the first snapshot, and one not named
        // must equal it. Snapshot keys are paths relative to the app directory, such as
        // Language/ORVAN/English.xml, and at() throws if a file is gone.
        for (const std::string name : {"English.xml", "Deutsch.xml"}) {
            const std::string key = ArgumentPath(fs::path("Language") / "ORVAN" / name);
            const bool named =
                std::find(c.wouldWrite.begin(), c.wouldWrite.end(), name) != c.wouldWrite.end();
            EXPECT_EQ(after.at(key) != before.at(key), named) << name;
        }
    }
}

TEST_F(MergeReviewTest, TranslationsLoseObsoleteEntriesOnlyWithPrune) {
    // Every item of menu 128 gone but File, and a text moved from 128_2: 128_1 and 128_2 are
    // obsolete. The reference always follows the new UI.
    const Lines english = {"Num 101=Open", "Menu 128_0=File", "Menu 128_1=View", "Menu 128_2=Help",
                           "Menu 129_0=Tray"};
    const Lines deutsch = {"Num 101=Oeffnen", "Menu 128_0=Datei", "Menu 128_1=Ansicht",
                           "Menu 128_2=Hilfe", "Menu 129_0=Ablage"};
    for (const bool prune : {false, true}) {
        SCOPED_TRACE(prune ? "--prune" : "without --prune");
        write(english, deutsch);
        // A menu must be in the export for its missing keys to count as obsolete: 128 is there
        // without 128_1 and 128_2, while 129 is not there at all and keeps its entry even with
        // --prune.
        const ToolRun run =
            merge({writeExport({"128_0=File", "101=Open"})}, prune ? Lines{"--prune"} : Lines{});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(EntriesOf(file("English.xml")),
                  (Lines{"Main/Num 101=Open", "Main/Menu 128_0=File", "Main/Menu 129_0=Tray"}));
        const Lines kept = {"Main/Num 101=Oeffnen", "Main/Menu 128_0=Datei",
                            "Main/Menu 128_1=Ansicht", "Main/Menu 128_2=Hilfe",
                            "Main/Menu 129_0=Ablage"};
        const Lines pruned = {"Main/Num 101=Oeffnen", "Main/Menu 128_0=Datei",
                              "Main/Menu 129_0=Ablage"};
        EXPECT_EQ(EntriesOf(file("Deutsch.xml")), prune ? pruned : kept);
    }
}

// A translator's comment belongs to its translation: it moves with it, and the text that takes
// the old place keeps none of it.
TEST_F(MergeReviewTest, ATranslatorsCommentMovesWithItsTranslation) {
    write({"Menu 128_0=File", "Menu 128_1=Help"}, {});
    app_.writeLanguageFile("Deutsch.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Menu">
            <IDS ID="128_0" String="Datei" TranslatorComment="Kurz halten"/>
            <IDS ID="128_1" String="Hilfe" TranslatorComment="Wie im Handbuch"/>
        </Sub>
    </Module>
</Language>
)");
    // "Edit" inserted before "Help".
    const ToolRun run = merge({writeExport({"128_0=File", "128_1=Edit", "128_2=Help"})});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(EntriesOf(file("Deutsch.xml")),
              (Lines{"Main/Menu 128_0=Datei", "Main/Menu 128_1=Edit", "Main/Menu 128_2=Hilfe"}));
    const std::string deutsch = ReadFileText(file("Deutsch.xml"));
    EXPECT_NE(deutsch.find(R"(ID="128_0" String="Datei" TranslatorComment="Kurz halten")"),
              std::string::npos)
        << deutsch;
    EXPECT_NE(deutsch.find(R"(ID="128_2" String="Hilfe" TranslatorComment="Wie im Handbuch")"),
              std::string::npos)
        << deutsch;
    EXPECT_EQ(deutsch.find("TranslatorComment", deutsch.find(R"(ID="128_1")")),
              deutsch.find(R"(TranslatorComment="Wie im Handbuch")"))
        << deutsch;
}

}  // namespace
}  // namespace qarvel_test
