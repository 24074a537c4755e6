// `qarvel review`: marks cleared by key or all at once, every key checked before anything is
// written, and only the lines of the cleared entries changed.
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

// Both files hold the same four entries. In Deutsch 101, 102 and 128_0 carry a review mark and 103
// does not, so one key can be asked for that exists but has nothing to clear.
class ReviewCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml",
                               MainLanguageFile({"Num 101=Open file", "Num 102=Save all",
                                                 "Num 103=Close", "Menu 128_0=File"}));
        app_.writeLanguageFile(
            "Deutsch.xml",
            MainLanguageFile({Marked("Num 101=Oeffnen", "Open"),
                              Marked("Num 102=Speichern", "Save"), "Num 103=Schliessen",
                              Marked("Menu 128_0=Datei", "Files")}));
    }
    // Puts the command and the app folder in front, so a case lists only the arguments that vary.
    ToolRun review(const Lines& rest) {
        Lines arguments{"review", ArgumentPath(app_.path())};
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        return RunQarvel(arguments);
    }
    fs::path deutsch() const { return app_.path() / "Language" / "ORVAN" / "Deutsch.xml"; }

    TempAppDir app_{"qarvel-review"};
};

// The output is compared as a whole. In marksAfter a line names module, sub and ID, then the
// reference text kept in the mark, so "Save" stands there although English.xml now says "Save
// all".
struct AcceptCase {
    const char* name;
    Lines arguments;
    std::string out;
    Lines marksAfter;
};

TEST_F(ReviewCommandTest, ClearsTheNamedMarksOrAll) {
    // In the second case the keys asked are 128_0, 103, 102 and 128_0 again. The accepted ones are
    // printed in the order asked, the repeated key once, and the unmarked 103 after them; the
    // count of 2 leaves out both the repeat and 103. Only the mark of 101 is left.
    const AcceptCase cases[] = {
        {"one key",
         {"--language", "1", "--accept", "Main 101"},
         "accepted: Main 101\n1 accepted in Deutsch\n",
         {"Main/Num 102<-Save", "Main/Menu 128_0<-Files"}},
        {"several keys, one twice, one not marked",
         {"--language", "1", "--accept", "Main 128_0", "Main 103", "Main 102", "Main 128_0"},
         "accepted: Main 128_0\naccepted: Main 102\nnot marked: Main 103\n2 accepted in Deutsch\n",
         {"Main/Num 101<-Open"}},
        {"all",
         {"--language", "1", "--all"},
         "accepted: Main 101\naccepted: Main 102\naccepted: Main 128_0\n3 accepted in Deutsch\n",
         {}},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once for the test, but a case clears marks in the
        // file. Writing the files anew gives the next case its three marks back; without it 101
        // would already be cleared when the second case expects it still marked.
        SetUp();
        const Lines entries = EntriesOf(deutsch());
        const ToolRun run = review(c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(ReviewMarksOf(deutsch()), c.marksAfter);
        EXPECT_EQ(EntriesOf(deutsch()), entries);  // the texts stay
    }
}

// A known key without a mark is no error: the run exits with 0 and reports it, and the snapshot
// shows that the folder is left as it was.
TEST_F(ReviewCommandTest, NothingMarkedAmongTheKeysWritesNothing) {
    const auto before = Snapshot(app_.path());
    const ToolRun run = review({"--language", "1", "--accept", "Main 103"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "not marked: Main 103\n0 accepted in Deutsch\n");
    EXPECT_EQ(Snapshot(app_.path()), before);
}

TEST_F(ReviewCommandTest, BadUsageOrAnUnknownKeyWritesNothing) {
    // In turn: neither keys nor --all, both together, no language, an ID outside the catalogue, an
    // ID that is no number, an unknown ID, an unknown module, a key without a space, and a key
    // with nothing after the space. The unknown ID and module come after the valid, marked "Main
    // 101", so a tool that wrote key by key would already have changed Deutsch.xml.
    const std::vector<Lines> cases{
        {"--language", "1"},
        {"--language", "1", "--all", "--accept", "Main 101"},
        {"--accept", "Main 101"},
        {"--language", "7", "--all"},
        {"--language", "one", "--all"},
        {"--language", "1", "--accept", "Main 101", "Main 999"},
        {"--language", "1", "--accept", "Main 101", "Other 101"},
        {"--language", "1", "--accept", "Main101"},
        {"--language", "1", "--accept", "Main "},
    };
    // One snapshot serves the whole loop, since no case may change the folder.
    const auto before = Snapshot(app_.path());
    for (const Lines& arguments : cases) {
        const ToolRun run = review(arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty()) << ::testing::PrintToString(arguments);
        EXPECT_EQ(Snapshot(app_.path()), before) << ::testing::PrintToString(arguments);
    }
}

// "Main Frame 101" must give the module "Main Frame" and the ID 101. Split at the first space it
// would give "Main" and "Frame 101", which the file does not have.
TEST(ReviewKeyTest, AModuleNameWithASpaceIsSplitAtTheLastOne) {
    TempAppDir app("qarvel-review-space");
    app.writeCatalogue(kEnglishAndDeutschCatalogue);
    const std::string file = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main Frame">
        <Sub Sub="Num">
            <IDS ID="101" String="Oeffnen" Review="needed" ReviewReference="Open"/>
        </Sub>
    </Module>
</Language>
)";
    app.writeLanguageFile("English.xml", file);
    app.writeLanguageFile("Deutsch.xml", file);
    const ToolRun run = RunQarvel(
        {"review", ArgumentPath(app.path()), "--language", "1", "--accept", "Main Frame 101"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "accepted: Main Frame 101\n1 accepted in Deutsch\n");
    EXPECT_EQ(ReviewMarksOf(app.path() / "Language" / "ORVAN" / "Deutsch.xml"), Lines{});
}

}  // namespace
}  // namespace qarvel_test
