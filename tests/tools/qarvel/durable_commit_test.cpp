// The commands that write several files, killed at every step of their file replacement: the
// next command finds all the old files or all the new ones, no temporary file, and a rerun gives
// the answer of an uninterrupted run. Commands in one folder run one at a time, and a rewritten
// file keeps its permissions.
#include <gtest/gtest.h>

#include <algorithm>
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

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// Runs the tool as a child process on a small planted application folder and compares whole-folder
// snapshots, exit statuses and printed text. Most cases plant the folder, stop or pause a command
// at a numbered step, then run another command on what is there. Two kinds of stop are used: a
// crash, which tests what a killed command leaves, and a pause, which keeps the lock held while a
// second command tries to get it. The remaining cases plant journals, links, temporary files or
// permissions by hand and check what the commands do with them.
constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
    <Type ID="2" Name="Suomi" File="Suomi.xml"/>
</Languages>
)";

// Far more steps than any command here takes.
constexpr int kMostSteps = 40;

// Holds the planted folder, the argument lists of the three commands that get killed, and the loop
// that kills them. The argument builders are static and take the folder, so one command can be run
// alike in the clean folder and in the one where it is killed.
class DurableCommitTest : public ::testing::Test {
protected:
    // The application folder as every case starts from; an export that inserts a menu item
    // at 128_1.
    void plant(const fs::path& folder) const {
        // The whole Language folder goes first, so that a journal, a lock or a temporary file from
        // an earlier round cannot change the next one. Nothing beside Language is touched.
        std::error_code error;
        fs::remove_all(folder / "Language", error);
        fs::create_directories(folder / "Language" / "ORVAN");
        Write(folder / "Language" / "Language.xml", kCatalogue);
        Write(folder / "Language" / "ORVAN" / "English.xml",
              MainLanguageFile({"Num 101=Open", "Menu 128_0=File", "Menu 128_1=Help"}));
        Write(folder / "Language" / "ORVAN" / "Deutsch.xml",
              MainLanguageFile({"Num 101=Oeffnen", "Menu 128_0=Datei", "Menu 128_1=Hilfe"}));
        Write(folder / "Language" / "ORVAN" / "Suomi.xml",
              MainLanguageFile({"Num 101=Avaa", "Menu 128_0=Tiedosto", "Menu 128_1=Ohje"}));
        // Against the language files this export keeps 101 and 128_0, brings Edit as new at 128_1
        // and pushes Help from 128_1 to 128_2. A merge therefore has to rewrite several files and
        // has a moved item to report.
        Write(folder / "Language" / "Main_Menu__128.xml",
              ExportXml("Main", {"128_0=File", "128_1=Edit", "128_2=Help", "101=Open"}));
    }
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // a command started next reads it whole. Binary mode keeps the bytes as given on every
    // platform. The parent folder must already exist.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    static Lines MergeArguments(const fs::path& folder) {
        return {"merge", ArgumentPath(folder),
                ArgumentPath(folder / "Language" / "Main_Menu__128.xml")};
    }
    // ID 3 is the first one free after the planted 0, 1 and 2. The command adds Svenska.xml and
    // also has to enter the language in the catalogue, so a half-done run would show as one
    // without the other.
    static Lines NewArguments(const fs::path& folder) {
        return {"new",
                ArgumentPath(folder),
                "--id",
                "3",
                "--name",
                "Svenska",
                "--file",
                "Svenska.xml",
                ArgumentPath(folder / "Language" / "Main_Menu__128.xml")};
    }

    // Language 2 is Suomi in the planted catalogue.
    static Lines LocaleArguments(const fs::path& folder) {
        return {"locale", ArgumentPath(folder), "--language", "2", "fi-FI"};
    }

    // Kills the command at each of its steps in turn until it runs to its end. After each kill,
    // `next` must find the files all old or all new, and a rerun must answer as the first or the
    // second uninterrupted run did.
    void killAtEveryStep(Lines (*arguments)(const fs::path&), const Lines& next) {
        const TempDir clean("qarvel-durable-clean");
        plant(clean.path());
        // A command runs before the snapshot so that whatever a first command may add to the
        // folder is already counted as old. The loop does the same before each kill, which keeps
        // the two folders comparable.
        ASSERT_EQ(RunQarvel({"status", ArgumentPath(clean.path())}).status, 0);
        const Files before = Snapshot(clean.path());
        const ToolRun first = RunQarvel(arguments(clean.path()));
        ASSERT_EQ(first.status, 0) << first.err;
        const Files after = Snapshot(clean.path());
        // If the command changed nothing, every state would count as both old and new and the
        // rounds below would prove nothing.
        ASSERT_NE(after, before);
        // The same command on files it has already changed. Its answer differs from the first, as
        // a repeated merge reports 4 kept and 0 new, and its status is not required to be 0, only
        // to be matched by a rerun.
        const ToolRun second = RunQarvel(arguments(clean.path()));

        bool sawBefore = false;
        bool sawAfter = false;
        int step = 1;
        for (; step <= kMostSteps; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            plant(app_.path());
            ASSERT_EQ(RunQarvel({"status", ArgumentPath(app_.path())}).status, 0);
            ToolRun killed = StoppingTool(report(), {StopAt::kCrash, step}, milliseconds(10'000),
                                          arguments(app_.path()))
                                 .finish();
            // Any other status means the command had fewer steps than asked for and ran to its
            // end. It must then equal the uninterrupted run in answer and files, and the loop
            // stops with step still within kMostSteps.
            if (killed.status != kStoppedStatus) {
                ASSERT_EQ(killed.status, 0) << killed.err;
                EXPECT_EQ(killed.out, first.out);
                EXPECT_EQ(Snapshot(app_.path()), after);
                break;
            }
            // A reading command writes nothing: it refuses an unfinished change and names the
            // command that completes it.
            const Files atKill = Snapshot(app_.path());
            // The journal's presence tells the two situations apart: with it the change was
            // recorded but not finished, without it the kill came before the record or after the
            // last replacement.
            const bool unfinished = fs::exists(app_.path() / "Language" / ".qarvel-journal");
            Lines nextArguments = next;
            // The folder goes right after the command's name, so {"status"} becomes {"status",
            // folder}. The list must hold at least that name.
            nextArguments.insert(nextArguments.begin() + 1, ArgumentPath(app_.path()));
            const ToolRun reading = RunQarvel(nextArguments);
            EXPECT_EQ(reading.status, unfinished ? 2 : 0) << reading.err;
            if (unfinished) {
                EXPECT_NE(reading.err.find("`qarvel complete " + ArgumentPath(app_.path()) + "`"),
                          std::string::npos)
                    << reading.err;
            }
            EXPECT_EQ(Snapshot(app_.path()), atKill);
            // Completing must succeed in both situations, and its text must say which one it met.
            const ToolRun afterKill = RunQarvel({"complete", ArgumentPath(app_.path())});
            EXPECT_EQ(afterKill.status, 0) << afterKill.err;
            EXPECT_EQ(afterKill.out, unfinished
                                         ? "Completed the change of a qarvel command that was "
                                           "stopped\n"
                                         : "Nothing to complete\n");
            const Files found = Snapshot(app_.path());
            // Whole snapshots are compared, so one leftover file or one file of the other
            // generation makes both flags false.
            const bool old = found == before;
            const bool made = found == after;
            EXPECT_TRUE(old || made) << "a mixed set of files, or a file left behind";
            // Remembered over all rounds, to prove at the end that the kills fell on both sides of
            // the point where the change takes hold.
            sawBefore = sawBefore || old;
            sawAfter = sawAfter || made;

            const ToolRun rerun = RunQarvel(arguments(app_.path()));
            // From the old files the rerun does the full work and must answer as the first run;
            // from the new ones it repeats finished work and must answer as the second. Either way
            // the folder ends up as the new files.
            const ToolRun& expected = old ? first : second;
            EXPECT_EQ(rerun.status, expected.status) << rerun.err;
            EXPECT_EQ(rerun.out, expected.out);
            EXPECT_EQ(Snapshot(app_.path()), after);
        }
        // When no round breaks out, the loop leaves step at 41, and this check fails.
        EXPECT_LE(step, kMostSteps) << "never ran to its end";
        EXPECT_TRUE(sawBefore) << "no step was before the change";
        EXPECT_TRUE(sawAfter) << "no step was after the change";
    }

    // A path stem, not a file: names such as child.paused are built on it. It lies outside the
    // application folder, so reports never show up in a snapshot.
    fs::path report() const { return reports_.path() / "child"; }
    // Whether the child of report() paused within half a minute.
    bool waitForPause() const {
        // concat adds the suffix without a separator, giving child.paused beside child; the /
        // operator would look for a file inside child.
        const fs::path paused = fs::path(report()).concat(".paused");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(paused) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(5));
        }
        // Looks once more, so a file that appeared during the last sleep before the deadline still
        // counts.
        return fs::exists(paused);
    }

    TempAppDir app_{"qarvel-durable"};
    TempDir reports_{"qarvel-durable-reports"};
};

TEST_F(DurableCommitTest, AMergeKilledAtAnyStepLeavesAllOldOrAllNewFiles) {
    killAtEveryStep(&DurableCommitTest::MergeArguments, {"status"});
}

TEST_F(DurableCommitTest, ANewKilledAtAnyStepLeavesAllOldOrAllNewFiles) {
    killAtEveryStep(&DurableCommitTest::NewArguments, {"check"});
}

TEST_F(DurableCommitTest, ALocaleKilledAtAnyStepLeavesTheOldOrTheNewCatalogue) {
    killAtEveryStep(&DurableCommitTest::LocaleArguments, {"status"});
}

// The translator's PO or XLIFF file, wherever it lies, is replaced as the language files are:
// a convert killed at its first write leaves the old file whole and a rerun writes the new.
TEST_F(DurableCommitTest, AConvertKilledAtItsFirstWriteLeavesTheTranslatorsFileWhole) {
    // Content no convert would write, so an equal text after the kill proves the old file is
    // untouched, and a different one after the rerun proves it was replaced.
    const std::string old(5000, 'x');
    for (const char* name : {"de.po", "de.xlf"}) {
        SCOPED_TRACE(name);
        plant(app_.path());
        const fs::path target = reports_.path() / name;
        Write(target, old);
        const Lines arguments{"convert", ArgumentPath(app_.path()), "--language", "1",
                              "--to",    ArgumentPath(target)};
        // Killed once the new file is written, before it is renamed over the old one.
        const ToolRun killed =
            StoppingTool(report(), {StopAt::kCrash, 2}, milliseconds(10'000), arguments).finish();
        EXPECT_EQ(killed.status, kStoppedStatus);
        EXPECT_EQ(ReadFileText(target), old);
        const ToolRun rerun = RunQarvel(arguments);
        ASSERT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_NE(ReadFileText(target), old);
    }
}

// No lock guards a translator's folder: the next convert there removes what a killed one left,
// once it is far older than a convert takes.
TEST_F(DurableCommitTest, AConvertRemovesStaleTemporaryFilesOfTheToolBesideItsFile) {
    plant(app_.path());
    const fs::path translations = reports_.path() / "translations";
    fs::create_directories(translations);
    // The last flag of each entry says whether the cleanup must take it. Only the stale file of
    // the tool's own naming goes: a recent one or one still held may belong to a running convert,
    // and .qarvel- without tool- is the library's naming.
    const PlantedTemporaries planted(
        translations, reports_.path(),
        {{".qarvel-tool-0a1b2c3d.tmp", PlantedEntry::kStaleFile, true},
         {".qarvel-tool-0a1b2c3e.tmp", PlantedEntry::kRecentFile, false},
         {".qarvel-tool-0a1b2c3f.tmp", PlantedEntry::kHeldStaleFile, false},
         {".qarvel-0a1b2c3d.tmp", PlantedEntry::kStaleFile, false}});
    ASSERT_EQ(RunQarvel({"convert", ArgumentPath(app_.path()), "--language", "1", "--to",
                         ArgumentPath(translations / "de.po")})
                  .status,
              0);
    std::vector<std::string> expected = planted.namesAfterCleanup();
    expected.push_back("de.po");
    // The comparison depends on order, so the added name has to be sorted in among the planted
    // ones.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(translations), expected);
}

TEST_F(DurableCommitTest, ASecondCommandWaitsForTheFirstAndBothChangesStay) {
    plant(app_.path());
    const fs::path language = app_.path() / "Language";
    // Item 150 is absent from the first export, so the end state shows whether either merge
    // overwrote the other's work.
    Write(language / "Main__200.xml", ExportXml("Main", {"150=Name"}));
    // The first holds the lock for a while after writing its first file.
    StoppingTool first(report(), {StopAt::kPause, 2, 1500}, milliseconds(10'000),
                       MergeArguments(app_.path()));
    // Without this wait the second command could start before the first holds the lock, and the
    // case would test nothing.
    ASSERT_TRUE(waitForPause());
    // The pause is set at a step no command reaches, so this one never pauses. It may wait 10
    // seconds for the lock, far longer than the first's pause of 1.5 seconds, and it has its own
    // report path so as not to mix with the first's.
    StoppingTool second(
        reports_.path() / "second", {StopAt::kPause, kMostSteps}, milliseconds(10'000),
        {"merge", ArgumentPath(app_.path()), ArgumentPath(language / "Main__200.xml")});
    const ToolRun firstRun = first.finish();
    const ToolRun secondRun = second.finish();
    EXPECT_EQ(firstRun.status, 0) << firstRun.err;
    EXPECT_EQ(secondRun.status, 0) << secondRun.err;
    EXPECT_EQ(secondRun.out, "1 new, 0 kept, 0 moved, 0 changed, 0 obsolete\n");
    // Edit at 128_1 and Hilfe at 128_2 come from the first merge, Name at 150 from the second. Had
    // the second read the files before the first was done, its write would have lost Edit and the
    // move.
    EXPECT_EQ(EntriesOf(language / "ORVAN" / "Deutsch.xml"),
              (Lines{"Main/Num 101=Oeffnen", "Main/Num 150=Name", "Main/Menu 128_0=Datei",
                     "Main/Menu 128_1=Edit", "Main/Menu 128_2=Hilfe"}));
}

TEST_F(DurableCommitTest, ASecondCommandRefusesWhenTheFirstHoldsTheFolderTooLong) {
    plant(app_.path());
    const Files before = Snapshot(app_.path());
    // The pause of 3 seconds has to outlast both refused commands below, which wait 300
    // milliseconds each.
    StoppingTool first(report(), {StopAt::kPause, 2, 3000}, milliseconds(10'000),
                       MergeArguments(app_.path()));
    const fs::path orvan = app_.path() / "Language" / "ORVAN";
    ASSERT_TRUE(waitForPause());
    // One reading and one writing command, since both must respect the lock.
    for (const Lines& arguments :
         {Lines{"check", ArgumentPath(app_.path())}, NewArguments(app_.path())}) {
        SCOPED_TRACE(arguments[0]);
        const ToolRun refused =
            StoppingTool(reports_.path() / "second", {StopAt::kPause, kMostSteps},
                         milliseconds(300), arguments)
                .finish();
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.out.empty()) << refused.out;
        EXPECT_NE(refused.err.find("another qarvel command"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(first.finish().status, 0);
    // All four items of the export are found in place, which shows that the paused merge finished
    // its change in spite of the refused commands.
    const ToolRun rerun = RunQarvel(MergeArguments(app_.path()));
    EXPECT_EQ(rerun.out, "0 new, 4 kept, 0 moved, 0 changed, 0 obsolete\n");
    EXPECT_FALSE(fs::exists(orvan / "Svenska.xml"));
    EXPECT_NE(Snapshot(app_.path()), before);
}

TEST_F(DurableCommitTest, AJournalThatNamesAnythingButTheToolsFilesInTheFolderIsRefused) {
    struct Case {
        const char* name;
        std::string journal;
    };
    // The target is a real language file inside the folder, so this journal is refused for being
    // absolute and not for where it leads.
    const std::string absolute = ArgumentPath(app_.path() / "Language" / "ORVAN" / "Deutsch.xml");
    const Case cases[] = {
        {"not JSON", "replace everything"},
        {"no list", R"({"replace": "ORVAN/Deutsch.xml"})"},
        {"absolute target",
         R"({"replace": [["ORVAN/.qarvel-tool-0a1b2c3d.tmp", ")" + absolute + R"("]]})"},
        {"out of the folder", R"({"replace": [["ORVAN/.qarvel-tool-0a1b2c3d.tmp", "../x.xml"]]})"},
        {"through a parent",
         R"({"replace": [["ORVAN/../../.qarvel-tool-0a1b2c3d.tmp", "ORVAN/Deutsch.xml"]]})"},
        {"not a temporary file", R"({"replace": [["ORVAN/English.xml", "ORVAN/Deutsch.xml"]]})"},
        {"over the lock", R"({"replace": [[".qarvel-tool-0a1b2c3d.tmp", ".qarvel-lock"]]})"},
    };
    // Names in a journal are relative to Language: ../x.xml would land in the application folder,
    // and ORVAN/../../ climbs there as well. The folder is replanted for each case, so no journal
    // meets the remains of another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plant(app_.path());
        // The temporary file named by several cases really exists, so those cannot be refused
        // merely because their source is absent.
        Write(app_.path() / "Language" / "ORVAN" / ".qarvel-tool-0a1b2c3d.tmp", "planted");
        Write(app_.path() / "Language" / ".qarvel-journal", c.journal);
        const Files before = Snapshot(app_.path());
        const ToolRun run = RunQarvel({"check", ArgumentPath(app_.path())});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(".qarvel-journal"), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(app_.path()), before);
    }
}

// A journal left behind before ORVAN became a link is not completed through the link.
TEST_F(DurableCommitTest, AJournalIsNotCompletedThroughALinkedFilesFolder) {
    plant(app_.path());
    const TempDir elsewhere("qarvel-durable-elsewhere");
    const fs::path orvan = app_.path() / "Language" / "ORVAN";
    // The real folder moves away and a link takes its place, so the language files can still be
    // reached under the old path.
    fs::rename(orvan, elsewhere.path() / "ORVAN");
    const SymbolicLink link(elsewhere.path() / "ORVAN", orvan, LinkTo::kFolder);
    ASSERT_TRUE(link.made());
    Write(elsewhere.path() / "ORVAN" / ".qarvel-tool-0a1b2c3d.tmp", "planted");
    // Well formed and within the folder by its names, so the link is the only reason left to
    // refuse it.
    Write(app_.path() / "Language" / ".qarvel-journal",
          R"({"replace": [["ORVAN/.qarvel-tool-0a1b2c3d.tmp", "ORVAN/Deutsch.xml"]]})");
    const Files before = Snapshot(elsewhere.path());
    const ToolRun run = RunQarvel({"complete", ArgumentPath(app_.path())});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(elsewhere.path()), before);
    // The refused journal stays, so the unfinished change is still on record.
    EXPECT_TRUE(fs::exists(app_.path() / "Language" / ".qarvel-journal"));
}

// Unlike a convert's target folder, these folders are guarded by the lock, so a temporary file of
// the tool's own can belong to no running command and goes even when it is recent. Its name must
// have eight characters between .qarvel-tool- and .tmp: zzzzzzzz matches, 0a1b2c3 with seven does
// not, and a directory stays whatever its name.
TEST_F(DurableCommitTest, EveryWritingCommandRemovesTheToolsTemporaryFilesAndLeavesTheLibrarys) {
    plant(app_.path());
    const std::vector<PlantedEntry> entries = {
        {".qarvel-tool-0a1b2c3d.tmp", PlantedEntry::kRecentFile, true},
        {".qarvel-tool-zzzzzzzz.tmp", PlantedEntry::kStaleFile, true},
        {".qarvel-tool-0a1b2c3.tmp", PlantedEntry::kStaleFile, false},
        {".qarvel-tool-dir00000.tmp", PlantedEntry::kStaleDirectory, false},
        // An export of the library's own on its way: the library's grace period is its rule.
        {".qarvel-0a1b2c3d.tmp", PlantedEntry::kRecentFile, false},
        {".qarvel-0a1b2c3e.tmp", PlantedEntry::kStaleFile, false},
    };
    const PlantedTemporaries language(app_.path() / "Language", app_.path(), entries);
    const PlantedTemporaries orvan(app_.path() / "Language" / "ORVAN", app_.path(), entries);
    // A reading command removes nothing; a writing one the tool's own.
    const std::vector<std::string> planted = FolderNames(app_.path() / "Language");
    ASSERT_EQ(RunQarvel({"status", ArgumentPath(app_.path())}).status, 0);
    EXPECT_EQ(FolderNames(app_.path() / "Language"), planted);
    // No journal is planted, so the cleanup must happen even when there is nothing to complete.
    ASSERT_EQ(RunQarvel({"complete", ArgumentPath(app_.path())}).status, 0);
    EXPECT_EQ(FolderNames(app_.path() / "Language"), language.namesAfterCleanup());
    EXPECT_EQ(FolderNames(app_.path() / "Language" / "ORVAN"), orvan.namesAfterCleanup());
}

#if !defined(_WIN32)

TEST_F(DurableCommitTest, RewrittenFilesKeepTheirPermissions) {
    plant(app_.path());
    const fs::path language = app_.path() / "Language";
    // Three different modes, none of them the common 0644, so a replacement created with default
    // permissions would show.
    const std::map<fs::path, mode_t> modes = {{language / "ORVAN" / "Deutsch.xml", 0600},
                                              {language / "ORVAN" / "English.xml", 0640},
                                              {language / "Language.xml", 0604}};
    for (const auto& [path, mode] : modes) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    ASSERT_EQ(RunQarvel(MergeArguments(app_.path())).status, 0);
    // The merge rewrites language files; adding a language is what rewrites the catalogue, so both
    // commands are needed to cover the three paths.
    ASSERT_EQ(RunQarvel(NewArguments(app_.path())).status, 0);
    for (const auto& [path, mode] : modes) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type bits of st_mode and keeps the permission bits along with
        // set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(info.st_mode & 07777, mode) << path;
    }
    // Proves that the catalogue was really rewritten; an untouched file would keep its mode too.
    EXPECT_NE(ReadFileText(language / "Language.xml").find("Svenska"), std::string::npos);
}

// The tool reads each file by the very path it writes, whatever bytes a folder's name holds.
TEST_F(DurableCommitTest, AFolderWhoseNameHoldsABackslashIsReadAndWritten) {
    // One backslash in the name. On POSIX it is an ordinary character, on Windows a separator, so
    // the case exists only here.
    const fs::path folder = app_.path() / "back\\slash";
    plant(folder);
    const ToolRun status = RunQarvel({"status", ArgumentPath(folder)});
    EXPECT_EQ(status.status, 0) << status.err;
    const ToolRun merged = RunQarvel(MergeArguments(folder));
    EXPECT_EQ(merged.status, 0) << merged.err;
    // New is Edit, kept are 101 and 128_0, moved is Help, whose old place 128_1 is now taken by
    // Edit.
    EXPECT_EQ(merged.out,
              "1 new, 2 kept, 1 moved, 0 changed, 0 obsolete\n"
              "moved: Main 128_1 -> 128_2\n");
    EXPECT_EQ(EntriesOf(folder / "Language" / "ORVAN" / "Deutsch.xml"),
              (Lines{"Main/Num 101=Oeffnen", "Main/Menu 128_0=Datei", "Main/Menu 128_1=Edit",
                     "Main/Menu 128_2=Hilfe"}));
}

#endif

}  // namespace
}  // namespace qarvel_test
