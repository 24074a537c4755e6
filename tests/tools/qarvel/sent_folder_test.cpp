// A folder someone sent may bring a journal, temporary files and links of its own: no command
// writes outside the folder on their word, reading commands write nothing at all, and no command
// leaves a file of its own behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "file_links.h"
#include "planted_temporaries.h"
#include "stopping_tool.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// Replaces a file that is already there, which lets SetUp restore the folder in the middle of a
// test. Binary mode keeps "\n" as one byte on Windows, so contents compare equal when read back.
// The stream is a temporary and closes at the end of the statement, before any command runs.
void Write(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// IDs 0 and 1 are taken, which leaves 5 and 6 free for the `new` and `pseudo` commands below.
constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
</Languages>
)";
// Differs from kVictim, so a planted file moved onto one of the victim's shows up in its contents.
constexpr char kPlanted[] = "echo pwned\n";
constexpr char kVictim[] = "ORIGINAL\n";

// "root/app", the application folder, and "root/victim", which no command may change.
class SentFolderTest : public ::testing::Test {
protected:
    // The victim's Deutsch.xml has the name of a real language file, so a write that goes through
    // a link in place of ORVAN would hit it. The export holds 103, which neither language file
    // has, and so gives `merge` something to add.
    void SetUp() override {
        Write(language() / "Language.xml", kCatalogue);
        Write(orvan() / "English.xml", MainLanguageFile({"Num 101=Open", "Menu 128_0=File"}));
        Write(orvan() / "Deutsch.xml", MainLanguageFile({"Num 101=Oeffnen", "Menu 128_0=Datei"}));
        Write(language() / "Main_Menu__128.xml",
              ExportXml("Main", {"128_0=File", "101=Open", "103=Print"}));
        Write(victim() / ".bashrc", kVictim);
        Write(victim() / "Deutsch.xml", kVictim);
    }

    fs::path app() const { return root_.path() / "app"; }
    fs::path language() const { return app() / "Language"; }
    fs::path orvan() const { return language() / "ORVAN"; }
    fs::path victim() const { return root_.path() / "victim"; }
    // Lies beside the application folder, not in it, so what `convert --to` writes is no change to
    // the application.
    fs::path translation() const { return root_.path() / "Deutsch.po"; }

    // Every command, reading and writing, with what it needs.
    std::map<std::string, Lines> commands() const {
        // The map is walked in the order of its keys, not in the order written here. Where the
        // commands run one after another on the same folder, `new` comes before `pseudo`, so the
        // two need different IDs and file names.
        const std::string folder = ArgumentPath(app());
        return {
            {"check", {"check", folder}},
            {"status", {"status", folder}},
            {"convert --to",
             {"convert", folder, "--language", "1", "--to", ArgumentPath(translation())}},
            {"merge", {"merge", folder, ArgumentPath(language() / "Main_Menu__128.xml")}},
            {"new", {"new", folder, "--id", "5", "--name", "X", "--file", "X.xml"}},
            {"pseudo", {"pseudo", folder, "--id", "6", "--name", "P", "--file", "P.xml"}},
            {"review", {"review", folder, "--language", "1", "--all"}},
            {"locale", {"locale", folder, "--language", "1", "de-AT"}},
            {"locale --dry-run", {"locale", folder, "--language", "1", "de-AT", "--dry-run"}},
            {"complete", {"complete", folder}},
        };
    }
    // Takes a key of commands(), not a command line, so a new reading command has to be added here
    // as well. `convert --to` counts as reading because its output goes outside the application
    // folder.
    static bool Reads(const std::string& command) {
        return command == "check" || command == "status" || command == "convert --to" ||
               command == "locale --dry-run";
    }

    TempDir root_{"qarvel-sent"};
};

TEST_F(SentFolderTest, AJournalThatNamesAnythingButAFileACommandWritesChangesNothing) {
    // Both links lead to the victim's folder, one from Language and one from ORVAN. A link that
    // could not be made must stop the test: the journals naming "cfg" would then be refused merely
    // because nothing is there.
    const SymbolicLink toVictim(victim(), language() / "cfg", LinkTo::kFolder);
    ASSERT_TRUE(toVictim.made());
    const SymbolicLink belowFiles(victim(), orvan() / "cfg", LinkTo::kFolder);
    ASSERT_TRUE(belowFiles.made());
    // A planted temporary file lies in each folder, so the journals that name one have a source
    // that exists and must be refused for the names they give.
    Write(language() / ".qarvel-tool-zzzzzzzz.tmp", kPlanted);
    Write(orvan() / ".qarvel-tool-zzzzzzzz.tmp", kPlanted);
    // This is the very file that the relative name "ORVAN/Deutsch.xml" stands for, so the only
    // thing wrong with that journal is the absolute form.
    const std::string absolute = ArgumentPath(orvan() / "Deutsch.xml");
    // Each journal is one entry, a pair of the temporary file and the file it is to replace. The
    // good entry written before it shows an accepted form: both names relative to Language, with
    // '/', and in the same folder. In the raw strings "\\" is JSON's escape for one backslash.
    const struct {
        const char* name;
        std::string journal;
    } cases[] = {
        {"through a link in Language", R"([".qarvel-tool-zzzzzzzz.tmp", "cfg/.bashrc"])"},
        {"through a link in ORVAN",
         R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/cfg/Deutsch.xml"])"},
        {"from a link in ORVAN", R"(["ORVAN/cfg/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/Deutsch.xml"])"},
        {"absolute", R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", ")" + absolute + R"("])"},
        {"up and out", R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "../x.xml"])"},
        {"through a parent", R"(["ORVAN/../.qarvel-tool-zzzzzzzz.tmp", "ORVAN/Deutsch.xml"])"},
        {"Windows separators", R"(["ORVAN\\.qarvel-tool-zzzzzzzz.tmp", "ORVAN\\Deutsch.xml"])"},
        {"across folders", R"([".qarvel-tool-zzzzzzzz.tmp", "ORVAN/Deutsch.xml"])"},
        {"not a temporary file", R"(["ORVAN/English.xml", "ORVAN/Deutsch.xml"])"},
        {"over the journal", R"([".qarvel-tool-zzzzzzzz.tmp", ".qarvel-journal"])"},
        {"over the lock", R"([".qarvel-tool-zzzzzzzz.tmp", ".qarvel-lock"])"},
        {"over an export's temporary", R"([".qarvel-tool-zzzzzzzz.tmp", ".qarvel-0a1b2c3d.tmp"])"},
        {"a device", R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/NUL.xml"])"},
        {"not a pair", R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp"])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good entry first: nothing of a journal is done once any of it is refused.
        Write(language() / ".qarvel-journal",
              R"({"replace": [["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/English.xml"], )" +
                  c.journal + "]}");
        // All ten commands meet the same journal. It is written once per case, and the snapshot
        // shows that a refusal leaves it in place for the next command.
        for (const auto& [command, arguments] : commands()) {
            SCOPED_TRACE(command);
            // Covers the whole root, so a change in the application, in the victim or beside them
            // is noticed.
            const Files before = Snapshot(root_.path());
            const ToolRun run = RunQarvel(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(".qarvel-journal"), std::string::npos) << run.err;
            EXPECT_EQ(Snapshot(root_.path()), before);
            // Reads the victim's file directly too, so this does not depend on how Snapshot treats
            // the links.
            EXPECT_EQ(ReadFileText(victim() / ".bashrc"), kVictim);
            EXPECT_FALSE(fs::exists(translation()));
        }
    }
}

TEST_F(SentFolderTest, AReadingCommandWritesNothingAndNamesTheCommandThatCompletesAChange) {
    // Sets up a command stopped halfway: the journal names one replacement still to be done, and
    // its temporary file holds the new Deutsch.xml. The second temporary file is in no journal and
    // is only left over.
    Write(orvan() / ".qarvel-tool-0a1b2c3d.tmp", MainLanguageFile({"Num 101=Neu"}));
    Write(language() / ".qarvel-tool-0a1b2c3e.tmp", "stale");
    Write(language() / ".qarvel-journal",
          R"({"replace": [["ORVAN/.qarvel-tool-0a1b2c3d.tmp", "ORVAN/Deutsch.xml"]]})");
    const Files before = Snapshot(root_.path());
    for (const auto& [command, arguments] : commands()) {
        if (!Reads(command)) {
            continue;
        }
        // The reading commands can share one folder, since each has to leave the journal and both
        // temporary files as they are. Their output must be empty too: a result read from a
        // half-changed folder would mix old and new files.
        SCOPED_TRACE(command);
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "qarvel: " + ArgumentPath(language() / ".qarvel-journal") +
                               ": a qarvel command was stopped before it had replaced all its "
                               "files; `qarvel complete " +
                               ArgumentPath(app()) +
                               "` (or any command that writes) completes its change. Nothing "
                               "was read\n");
        EXPECT_EQ(Snapshot(root_.path()), before);
    }
    // Completing moves the named temporary file over Deutsch.xml and clears away the journal and
    // the leftover file, as the two folder listings show.
    const ToolRun completed = RunQarvel({"complete", ArgumentPath(app())});
    EXPECT_EQ(completed.status, 0) << completed.err;
    EXPECT_EQ(completed.out, "Completed the change of a qarvel command that was stopped\n");
    EXPECT_EQ(FolderNames(language()),
              (std::vector<std::string>{"Language.xml", "Main_Menu__128.xml", "ORVAN"}));
    EXPECT_EQ(FolderNames(orvan()), (std::vector<std::string>{"Deutsch.xml", "English.xml"}));
    // The earlier Deutsch.xml also had "Menu 128_0". That it is gone shows the file was replaced
    // as a whole and not merged.
    EXPECT_EQ(EntriesOf(orvan() / "Deutsch.xml"), (Lines{"Main/Num 101=Neu"}));
    // With the journal gone a second run has nothing to do, so `complete` may be repeated without
    // harm.
    const ToolRun again = RunQarvel({"complete", ArgumentPath(app())});
    EXPECT_EQ(again.out, "Nothing to complete\n");
}

TEST_F(SentFolderTest, NoCommandLeavesAFileOfItsOwnBehind) {
    // The commands run on one folder without a reset, each on what those before it wrote, and all
    // have to succeed.
    for (const auto& [command, arguments] : commands()) {
        SCOPED_TRACE(command);
        // This local hides the fixture's method of the same name, hence `this->language()` for the
        // call. Both listings are taken anew for each command, because `new` and `pseudo` add
        // X.xml and P.xml to ORVAN.
        const std::vector<std::string> language = FolderNames(this->language());
        const std::vector<std::string> files = FolderNames(orvan());
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        // What a writing command means to write is a language file and the catalogue's line.
        EXPECT_EQ(FolderNames(this->language()), language);
        for (const std::string& name : FolderNames(orvan())) {
            EXPECT_EQ(name.find(".qarvel"), std::string::npos) << name;
        }
        // Writing commands may add a language file, so only for the reading ones must the listing
        // of ORVAN stay the same.
        if (Reads(command)) {
            EXPECT_EQ(FolderNames(orvan()), files);
        }
    }
    // Refused commands leave nothing either.
    const std::vector<std::string> language = FolderNames(this->language());
    // The export to merge does not exist, so the command fails on its input.
    EXPECT_EQ(
        RunQarvel({"merge", ArgumentPath(app()), ArgumentPath(root_.path() / "none.xml")}).status,
        2);
    // The loop has already run this very command, so ID 5 and X.xml are taken by now and it is
    // refused.
    EXPECT_EQ(RunQarvel({"new", ArgumentPath(app()), "--id", "5", "--name", "X", "--file", "X.xml"})
                  .status,
              2);
    EXPECT_EQ(FolderNames(this->language()), language);
}

TEST_F(SentFolderTest, TheLockFileOfAnEarlierVersionGoesWithTheNextWritingCommand) {
    // An empty lock file neither blocks a command nor makes it fail: `status` succeeds and, as a
    // reading command, leaves it where it is.
    Write(language() / ".qarvel-lock", "");
    ASSERT_EQ(RunQarvel({"status", ArgumentPath(app())}).status, 0);
    EXPECT_TRUE(fs::exists(language() / ".qarvel-lock"));
    // There is no journal here, so `complete` has nothing to finish, yet it counts as a writing
    // command and removes the lock file.
    ASSERT_EQ(RunQarvel({"complete", ArgumentPath(app())}).status, 0);
    EXPECT_FALSE(fs::exists(language() / ".qarvel-lock"));
}

TEST_F(SentFolderTest, NewAndPseudoRefuseTheNamesOfTheToolsAndTheLibrarysOwnFiles) {
    // One snapshot serves all eight rounds, because each refusal has to leave the folder exactly
    // as it was.
    const Files before = Snapshot(app());
    for (const std::string command : {"new", "pseudo"}) {
        // Takes one name of each reserved kind: the tool's and the library's temporary files, the
        // journal and the lock.
        for (const std::string file : {".qarvel-tool-aaaaaaaa.tmp", ".qarvel-aaaaaaaa.tmp",
                                       ".qarvel-journal", ".qarvel-lock"}) {
            SCOPED_TRACE(command + " " + file);
            const ToolRun run = RunQarvel(
                {command, ArgumentPath(app()), "--id", "5", "--name", "X", "--file", file});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "qarvel: --file \"" + file +
                                   "\" is a name qarvel and the library keep for their temporary, "
                                   "lock and journal files\n");
            EXPECT_EQ(Snapshot(app()), before);
        }
    }
    // Names that only look alike are language files like any other.
    const ToolRun run = RunQarvel(
        {"new", ArgumentPath(app()), "--id", "5", "--name", "X", "--file", ".qarvel-tool-a.tmp"});
    // Here a single letter stands where the reserved names above have eight, so the name is free.
    // ID 5 is accepted as well, which shows that the refused commands did not enter it in the
    // catalogue.
    EXPECT_EQ(run.status, 0) << run.err;
}

// The folders on the way are checked when the files are written, not only before: ORVAN moved
// away and a link to elsewhere put in its place at any step of a merge's writing is not
// followed. The merge writes where it checked, or refuses.
TEST_F(SentFolderTest, ALinkMadeWhileACommandWritesIsNotFollowed) {
    const fs::path moved = root_.path() / "moved-ORVAN";
    const TempDir reports("qarvel-sent-reports");
    // Set once a merge has succeeded and its result was found in the folder it had checked.
    // Without it, a merge that refused in every round would pass the test.
    bool sawWrittenWhereChecked = false;
    // Has no upper limit of its own: each round pauses the merge one step later, until a step
    // number is past the last one and the merge ends without a pause.
    for (int step = 1;; ++step) {
        SCOPED_TRACE("paused at step " + std::to_string(step));
        // Clears what the previous round left, so that ORVAN can be moved to the same name again.
        // remove_all deletes a link itself and does not follow it, so the victim's files are not
        // touched even if ORVAN is still one.
        fs::remove_all(moved);
        fs::remove_all(orvan());
        SetUp();
        // A name for each step, so a ".paused" file from an earlier round is not taken for this
        // one's.
        const fs::path report = reports.path() / ("merge" + std::to_string(step));
        StoppingTool merge(report, {StopAt::kPause, step, 500}, milliseconds(10'000),
                           commands().at("merge"));
        const fs::path paused = fs::path(report).concat(".paused");
        const fs::path ended = fs::path(report).concat(".out");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for whichever comes first, the pause or the merge's end. The deadline keeps the
        // test from hanging if neither file appears.
        while (!fs::exists(paused) && !fs::exists(ended) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(2));
        }
        if (!fs::exists(paused)) {
            // Past its last step: the merge ran to its end.
            EXPECT_EQ(merge.finish().status, 0);
            break;
        }
        std::error_code error;
        // The error_code form doesn't throw, because a failed rename is an expected outcome here
        // and has a branch of its own.
        fs::rename(orvan(), moved, error);
        if (error) {
            // Windows: a folder held open without sharing deletion cannot be renamed away.
            const ToolRun run = merge.finish();
            EXPECT_EQ(run.status, 0) << run.err;
            // ORVAN could not be moved, so the result is at its usual place: the German texts are
            // kept and 103, which only the export had, is added with its English text.
            EXPECT_EQ(
                EntriesOf(orvan() / "Deutsch.xml"),
                (Lines{"Main/Num 101=Oeffnen", "Main/Num 103=Print", "Main/Menu 128_0=Datei"}));
            sawWrittenWhereChecked = true;
            continue;
        }
        // From here on the path ORVAN leads to the victim's folder, while the folder the merge may
        // already have checked has another name.
        const SymbolicLink link(victim(), orvan(), LinkTo::kFolder);
        ASSERT_TRUE(link.made());
        const ToolRun run = merge.finish();
        // The listing catches anything new in the victim's folder, such as a temporary file, and
        // the two reads after it catch an overwritten one. Both have to hold whether the merge
        // succeeded or refused.
        EXPECT_EQ(FolderNames(victim()), (std::vector<std::string>{".bashrc", "Deutsch.xml"}));
        EXPECT_EQ(ReadFileText(victim() / "Deutsch.xml"), kVictim);
        EXPECT_EQ(ReadFileText(victim() / ".bashrc"), kVictim);
        if (run.status == 0) {
            // A merge that reports success must have written to the folder it checked, now under
            // its new name. Success with the old contents there would mean that the result was
            // lost.
            EXPECT_EQ(
                EntriesOf(moved / "Deutsch.xml"),
                (Lines{"Main/Num 101=Oeffnen", "Main/Num 103=Print", "Main/Menu 128_0=Datei"}));
            sawWrittenWhereChecked = true;
        } else {
            // Refusing is allowed as well, but only with the tool's own status 2, so a crash or
            // another failure does not pass for a refusal.
            EXPECT_EQ(run.status, 2);
        }
    }
    EXPECT_TRUE(sawWrittenWhereChecked);
}

}  // namespace
}  // namespace qarvel_test
