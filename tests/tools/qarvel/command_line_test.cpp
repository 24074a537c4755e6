// The command line of `qarvel`: names it does not know, and how `check` is told what to run and
// how to print it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "checks/check_list.h"
#include "command_line_names.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

// Each case runs the tool with one misspelt or unsuitable name and expects status 2, nothing on
// standard output and the message as the first line of standard error. The folder holds a clean
// English-only language set, so the runs at the end, which use known names, can reach status 0.
TEST(CommandLineTest, UnknownNamesGetTheNearestValidOne) {
    TempAppDir app("qarvel-command-line");
    app.writeCatalogue(kOnlyEnglish);
    app.writeLanguageFile("English.xml", kCleanFile);
    const std::string folder = ArgumentPath(app.path());
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A near miss gets a single suggestion; a name with nothing near gets the whole list, in the
    // order written here. Adding or reordering commands, or the options of `status`, therefore
    // changes these strings. `--werror` is refused for `status` although `check` takes it: options
    // are looked up per command. `--formt=json` is reported without its value, and in
    // `xml,whitespaces` only the bad item is named.
    const Case cases[] = {
        {{"chek", folder}, "unknown command `chek`: did you mean `check`?"},
        {{"stauts", folder}, "unknown command `stauts`: did you mean `status`?"},
        {{"mrege", folder, "export.xml"}, "unknown command `mrege`: did you mean `merge`?"},
        {{"translate", folder},
         "unknown command `translate`; the commands are `check`, `status`, `new`, `merge`, "
         "`review`, `convert`, `pseudo`, `locale`, `complete`"},
        {{"locle", folder, "--language", "0", "en"},
         "unknown command `locle`: did you mean `locale`?"},
        {{"locale", folder, "--langauge", "0", "en"},
         "unknown option `--langauge` of `locale`: did you mean `--language`?"},
        {{"convrt", folder, "--to", "x.po"}, "unknown command `convrt`: did you mean `convert`?"},
        {{"check", "--formt", "json", folder},
         "unknown option `--formt` of `check`: did you mean `--format`?"},
        {{"check", folder, "--formt=json"},
         "unknown option `--formt` of `check`: did you mean `--format`?"},
        {{"check", folder, "--werorr"},
         "unknown option `--werorr` of `check`: did you mean `--werror`?"},
        {{"status", folder, "--werror"},
         "unknown option `--werror` of `status`; the options are `--help`, `-h`, `--reference`, "
         "`--format`"},
        {{"--verison"}, "unknown option `--verison`: did you mean `--version`?"},
        {{"check", folder, "--only", "placehodler"},
         "unknown check `placehodler`: did you mean `placeholder`?"},
        {{"check", folder, "--skip", "xml,whitespaces"},
         "unknown check `whitespaces`: did you mean `whitespace`?"},
    };
    for (const Case& test : cases) {
        const ToolRun run = RunQarvel(test.arguments);
        SCOPED_TRACE(test.arguments[0] + " " + test.arguments.back());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 tests for a prefix. The newline is part of that prefix, so the
        // message has to fill the first line exactly, while further lines may follow it.
        EXPECT_EQ(run.err.rfind(std::string("qarvel: ") + test.message + "\n", 0), 0u) << run.err;
    }
    // What is known still parses: a value that begins with '-', an option's value as its own
    // argument.
    EXPECT_EQ(RunQarvel({"check", folder, "--reference", "0", "--format", "json"}).status, 0);
    // Here the option and its value come before the folder, where the run above has them after it;
    // both orders must work.
    EXPECT_EQ(RunQarvel({"check", "--only", "xml", folder}).status, 0);
    EXPECT_EQ(RunQarvel({"check", folder, "--reference", "-5"}).status, 2);
}

TEST(CommandLineTest, NearestNameIsATypoAwayOrNone) {
    const std::vector<std::string> commands = {"check", "status", "new", "merge"};
    struct Case {
        const char* given;
        const char* nearest;  // null: none is near
    };
    // Dropped, added and swapped letters are all near enough, even in a name as short as `nwe`.
    // Case counts, so `CHECK` has no neighbour, and an empty name gets none either, though `new`
    // is only three letters long.
    const Case cases[] = {
        {"chek", "check"},    {"chcek", "check"}, {"checks", "check"},    {"nwe", "new"},
        {"statsu", "status"}, {"CHECK", nullptr}, {"translate", nullptr}, {"", nullptr},
    };
    for (const Case& test : cases) {
        const std::optional<std::string> nearest = qarvel::tool::NearestName(test.given, commands);
        // Both sides turn "no name" into the text "(none)", so a null `nearest` is never compared
        // as a string and a failure prints readably.
        EXPECT_EQ(nearest.value_or("(none)"), test.nearest ? test.nearest : "(none)") << test.given;
    }
}

// A reference with an access key German lost (a warning), and a second entry of an ID (an error).
void WriteFindings(const TempAppDir& app) {
    app.writeCatalogue(kEnglishAndDeutsch);
    app.writeLanguageFile("English.xml",
                          LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"1\" String=\"&amp;One\"/>\n"
                                       "<IDS ID=\"1\" String=\"Two\"/>\n</Sub>\n</Module>\n"));
    app.writeLanguageFile("Deutsch.xml", kCleanFile);
}

TEST(CommandLineTest, OnlyAndSkipChooseTheChecks) {
    TempAppDir app("qarvel-command-line");
    WriteFindings(app);
    // Runs the check with the extra options and gathers the names of the checks that reported
    // something. A multiset ignores the order of the findings but keeps repeats, so a check that
    // reports twice would not match a single expected name.
    const auto checks = [&](const std::vector<std::string>& extra) {
        std::multiset<std::string> names;
        const nlohmann::json report = CheckJson(app, extra);
        for (const nlohmann::json& found : report.at("diagnostics")) {
            names.insert(found.at("check").get<std::string>());
        }
        return names;
    };
    using Names = std::multiset<std::string>;
    EXPECT_EQ(checks({}), (Names{"access-key", "duplicate-id"}));
    EXPECT_EQ(checks({"--only", "access-key"}), (Names{"access-key"}));
    EXPECT_EQ(checks({"--only", "access-key,duplicate-id"}), (Names{"access-key", "duplicate-id"}));
    // A second `--only` counts as well as the first. Nothing is found by `xml` in these files, so
    // only the duplicate shows.
    EXPECT_EQ(checks({"--only", "xml", "--only", "duplicate-id"}), (Names{"duplicate-id"}));
    EXPECT_EQ(checks({"--skip", "duplicate-id"}), (Names{"access-key"}));
    // The exit status follows what is reported.
    EXPECT_EQ(Check(app).status, 1);
    // With the duplicate skipped only the access key warning is left, and a warning alone gives 0.
    // `--werror` in the next run turns the same finding into 1.
    EXPECT_EQ(Check(app, {"--skip", "duplicate-id"}).status, 0);
    EXPECT_EQ(Check(app, {"--skip", "duplicate-id", "--werror"}).status, 1);
    // Using `--only` and `--skip` in one run ends with 2, the status of a refused command line,
    // not with the 0 or 1 of a finished check.
    EXPECT_EQ(Check(app, {"--only", "xml", "--skip", "missing"}).status, 2);
}

TEST(CommandLineTest, DiagnosticsInGnuAndMsvcForm) {
    TempAppDir app("qarvel-command-line");
    WriteFindings(app);
    const std::string deutsch = ArgumentPath(app.path() / "Language" / "ORVAN" / "Deutsch.xml");
    const std::string english = ArgumentPath(app.path() / "Language" / "ORVAN" / "English.xml");
    const std::string german = "access key lost: the reference has \"&One\", this \"One\"";
    const std::string duplicate =
        "IDS with ID \"1\" is never found: the one at line 5 comes first "
        "in this Sub";
    const ToolRun gnu = Check(app, {"--diagnostics-format", "gnu"});
    // Deutsch comes before English. Columns count from 1: in `<IDS ID="1" String=...`, `String`
    // starts at column 13, so the warning points at the attribute, while the duplicate points at
    // column 1, where its element starts.
    EXPECT_EQ(gnu.err, deutsch + ":5:13: warning: " + german + " [access-key]\n" + english +
                           ":6:1: error: " + duplicate + " [duplicate-id]\n");
    // Without the option the output is the same text, which makes `gnu` the default.
    EXPECT_EQ(gnu.err, Check(app).err);
    const ToolRun msvc = Check(app, {"--diagnostics-format", "msvc"});
    EXPECT_EQ(msvc.err, deutsch + "(5,13): warning QV050: " + german + " [access-key]\n" + english +
                            "(6,1): error QV020: " + duplicate + " [duplicate-id]\n");
    EXPECT_EQ(msvc.out, "");
    EXPECT_EQ(msvc.status, 1);
    const nlohmann::json report = CheckJson(app);
    // The JSON report carries the same code as the msvc form, and its first entry is again the
    // German warning.
    EXPECT_EQ(report.at("diagnostics").at(0).at("code"), "QV050");
    // A finding about a whole file has no place in parentheses.
    app.writeLanguageFile("Deutsch.xml", "<Language><Module>");
    const ToolRun whole = Check(app, {"--diagnostics-format", "msvc", "--only", "unreadable"});
    EXPECT_EQ(whole.status, 0);
    app.writeLanguageFile("Deutsch.xml", std::string(300, '<'));
    EXPECT_EQ(Check(app, {"--diagnostics-format", "msvc", "--format", "text"}).status, 1);
    EXPECT_EQ(
        RunQarvel({"check", ArgumentPath(app.path()), "--diagnostics-format", "clang"}).status, 2);
}

// The folder and a file named beside it are read at once; with both wrong, what is told is what
// reading them in the command's own order would have told: the exports first for merge, the
// file to import first for convert, the catalogue's refusal first for new.
TEST(CommandLineTest, AFolderAndAFileBesideItBothWrongTellWhatReadingInTurnWould) {
    TempAppDir app("qarvel-beside");
    CopySampleApp(app.path());
    app.writeFile("bad.xml", "<Language><Module");
    // This text has a header entry with a language and one unit, `x`, but that unit has no context
    // saying which entry it belongs to. The import is therefore refused for its content, unlike
    // `absent.po`, which is never created.
    app.writeFile("bad.po",
                  "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgid \"x\"\nmsgstr \"y\"\n");
    const std::string folder = ArgumentPath(app.path());
    const std::string missing = ArgumentPath(app.path() / "missing");
    const std::string badExport = ArgumentPath(app.path() / "bad.xml");
    const std::string badImport = ArgumentPath(app.path() / "bad.po");
    const std::string absentImport = ArgumentPath(app.path() / "absent.po");
    struct Case {
        std::vector<std::string> arguments;
        std::string told;
    };
    // Each case has two things wrong where the order matters, and `told` is the one that must win.
    // For `new`, ID 1 is already taken, so the catalogue's refusal hides the bad export; with the
    // free ID 9 the same export's error comes through. A missing folder also wins for `new`, but
    // loses to the file for `merge` and `convert`.
    const std::vector<Case> cases = {
        {{"merge", missing, badExport}, badExport + ":1: error: not well-formed"},
        {{"merge", folder, badExport}, badExport + ":1: error: not well-formed"},
        {{"new", folder, "--id", "1", "--name", "X", "--file", "X.xml", badExport},
         "already has a language with ID 1"},
        {{"new", missing, "--id", "9", "--name", "X", "--file", "X.xml", badExport},
         missing + ": not a folder"},
        {{"new", folder, "--id", "9", "--name", "X", "--file", "X.xml", badExport},
         badExport + ":1: error: not well-formed"},
        {{"convert", missing, "--from", badImport}, badImport + ": no unit names its entry"},
        {{"convert", missing, "--from", absentImport}, absentImport + ": cannot be read"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments[0] + " " + test.arguments[1] + " " + test.arguments.back());
        const ToolRun run = RunQarvel(test.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("qarvel: ", 0), 0u) << run.err;
        // The text may stand anywhere after the `qarvel: ` prefix, since some messages put a path
        // before it.
        EXPECT_NE(run.err.find(test.told), std::string::npos) << run.err;
    }
}

TEST(CommandLineTest, EveryCheckHasItsOwnNumberAndIsDocumented) {
    // The guide is found relative to the sample app's source, two levels up and then into `docs`,
    // so moving either one breaks this path.
    const std::string guide =
        ReadFileText(SampleAppSource().parent_path().parent_path() / "docs" / "translators.md");
    // Stops the test at once if the guide could not be read; otherwise every check would fail for
    // want of its row.
    ASSERT_FALSE(guide.empty());
    std::set<int> numbers;
    std::set<std::string> names;
    for (const qarvel::tool::CheckInfo& check : qarvel::tool::AllChecks()) {
        const std::string name(check.name);
        // `second` is false when the value was already in the set, so a number or name used twice
        // fails here and the message gives the check's name.
        EXPECT_TRUE(numbers.insert(check.number).second) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        const std::string code = qarvel::tool::CheckCode(name);
        // The guide's table: | `name` | severity | QVnnn | meaning |
        const char* severity = check.severity == qarvel::tool::Severity::kError     ? "error"
                               : check.severity == qarvel::tool::Severity::kWarning ? "warning"
                                                                                    : "note";
        // The row has to match to the character, spaces included, up to the code; the meaning
        // after it is not compared. For a warning named `access-key` with code QV050 it is "|
        // `access-key` | warning | QV050 |". A new check, or a changed severity or number, needs
        // the guide changed with it.
        const std::string row = "| `" + name + "` | " + severity + " | " + code + " |";
        EXPECT_NE(guide.find(row), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace qarvel_test
