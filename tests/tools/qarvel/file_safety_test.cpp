// The tool reads and writes language files only in Language/ORVAN of the folder it was given:
// a catalogue's File that names anything but a plain file there is refused before any language
// file is read (check reports it), and no command writes through a symbolic link.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "file_links.h"
#include "running_under_wine.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

// What a file-system entry is, down to its bytes and permissions; a link by its own kind.
using Tree = std::map<std::string, std::tuple<fs::file_type, fs::perms, std::string>>;

Tree TreeOf(const fs::path& folder) {
    Tree tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = fs::symlink_status(item.path());
        const std::string bytes =
            status.type() == fs::file_type::regular ? ReadFileText(item.path()) : "";
        tree[ArgumentPath(item.path().lexically_relative(folder))] = {status.type(),
                                                                      status.permissions(), bytes};
    }
    return tree;
}

void Write(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

const std::string kEnglish = MainLanguageFile({"Num 101=Open"});
const std::string kDeutsch = MainLanguageFile({"Num 101=Oeffnen"});
// What a write that reached the victim would have to load and would change.
const std::string kVictim = MainLanguageFile({"Num 101=Secret"});

// The Type entries start on line 3 at column 5.
std::string Catalogue(const std::string& englishFile, const std::string& deutschFile) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n"
           "    <Type ID=\"0\" Name=\"English\" File=\"" +
           englishFile + "\" Locale=\"en\"/>\n    <Type ID=\"1\" Name=\"Deutsch\" File=\"" +
           deutschFile + "\" Locale=\"de\"/>\n</Languages>\n";
}

// An application folder "app" and, beside it, a "victim" folder that no command may touch.
class FileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(victim() / "settings.xml", kVictim);
        fs::permissions(victim() / "settings.xml", fs::perms::owner_read | fs::perms::owner_write);
        // Windows keeps only whether a file is read-only.
        victimMode_ = fs::status(victim() / "settings.xml").permissions();
        writeApp(Catalogue("English.xml", "Deutsch.xml"));
        Write(app() / "Language" / "Main_Menu__128.xml",
              ExportXml("Main", {"101=Open", "103=Print"}));
    }

    void writeApp(const std::string& catalogue) const {
        Write(app() / "Language" / "Language.xml", catalogue);
        Write(orvan() / "English.xml", kEnglish);
        Write(orvan() / "Deutsch.xml", kDeutsch);
    }

    fs::path app() const { return root_.path() / "app"; }
    fs::path orvan() const { return app() / "Language" / "ORVAN"; }
    fs::path victim() const { return root_.path() / "victim"; }
    std::string catalogueAt(int line) const {
        return ArgumentPath(app() / "Language" / "Language.xml") + ":" + std::to_string(line) +
               ":5: ";
    }

    ToolRun merge() const {
        return RunQarvel({"merge", ArgumentPath(app()),
                          ArgumentPath(app() / "Language" / "Main_Menu__128.xml")});
    }
    ToolRun status() const { return RunQarvel({"status", ArgumentPath(app())}); }
    ToolRun create() const {
        return RunQarvel(
            {"new", ArgumentPath(app()), "--id", "5", "--name", "X", "--file", "X.xml"});
    }
    ToolRun retag() const {
        return RunQarvel({"locale", ArgumentPath(app()), "--language", "1", "de-AT"});
    }
    nlohmann::json check() const {
        const ToolRun run = RunQarvel({"check", ArgumentPath(app()), "--format", "json"});
        EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
        return nlohmann::json::parse(run.out);
    }

    TempDir root_{"qarvel-safety"};
    fs::perms victimMode_ = fs::perms::none;
};

// The victim as each platform's absolute forms name it.
std::string DrivePath(const fs::path& path) {
#if defined(_WIN32)
    return ArgumentPath(path);
#else
    // As Wine names the Unix root.
    std::string text = "Z:" + ArgumentPath(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
#endif
}

std::string RootedPath(const fs::path& path) {
    std::string text = ArgumentPath(path);
    const std::size_t root = text.find_first_of("/\\");
    return text.substr(root);
}

struct HostileFile {
    const char* name;
    std::string file;  // Deutsch's File
};

std::vector<HostileFile> HostileFiles(const fs::path& victim) {
    return {
        {"up and out", "../../../victim/settings.xml"},
        {"up and out, Windows separators", "..\\..\\..\\victim\\settings.xml"},
        {"read one file, write another", "..\\..\\x.xml"},
        {"a drive", DrivePath(victim / "settings.xml")},
        {"absolute", RootedPath(victim / "settings.xml")},
        {"a device path", "\\\\.\\pipe\\x"},
        {"a network path", "\\\\server\\share\\x.xml"},
        {"a device name", "NUL.xml"},
        {"not UTF-8", "Lat\x80.xml"},
        {"a folder part", "sub/Deutsch.xml"},
    };
}

TEST_F(FileSafetyTest, EveryCommandButCheckRefusesAnUnsafeFileAndTouchesNothing) {
    // What the hostile names would reach if they were followed.
    Write(app() / "x.xml", kVictim);
    Write(orvan() / "sub" / "Deutsch.xml", kVictim);
    Write(orvan() / "Lat\xEF\xBF\xBD.xml", kVictim);
#if !defined(_WIN32)
    Write(orvan() / fs::path(std::string("Lat\x80.xml")), kVictim);
#endif
    for (const HostileFile& hostile : HostileFiles(victim())) {
        SCOPED_TRACE(hostile.name);
        Write(app() / "Language" / "Language.xml", Catalogue("English.xml", hostile.file));
        const Tree before = TreeOf(root_.path());
        const std::vector<std::pair<const char*, ToolRun>> runs = {
            {"merge", merge()}, {"status", status()}, {"new", create()}, {"locale", retag()}};
        for (const auto& [command, run] : runs) {
            SCOPED_TRACE(command);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.empty()) << run.out;
            EXPECT_EQ(run.err.rfind("qarvel: " + catalogueAt(4) + "File \"", 0), 0u) << run.err;
            EXPECT_NE(run.err.find("no plain file name"), std::string::npos) << run.err;
            EXPECT_EQ(TreeOf(root_.path()), before);
        }
        // The victim keeps its bytes and its mode.
        EXPECT_EQ(ReadFileText(victim() / "settings.xml"), kVictim);
        EXPECT_EQ(fs::status(victim() / "settings.xml").permissions(), victimMode_);
    }
}

// The library loads nothing for an empty File; a command that went on without that language
// would count, merge and copy as if it were not in the catalogue.
TEST_F(FileSafetyTest, AnEmptyFileStopsEveryCommandButCheck) {
    Write(app() / "Language" / "Language.xml", Catalogue("English.xml", ""));
    const std::string work = ArgumentPath(root_.path() / "de.po");
    const std::vector<std::pair<const char*, std::vector<std::string>>> commands = {
        {"status", {"status", ArgumentPath(app())}},
        {"merge",
         {"merge", ArgumentPath(app()), ArgumentPath(app() / "Language" / "Main_Menu__128.xml")}},
        {"new", {"new", ArgumentPath(app()), "--id", "5", "--name", "X", "--file", "X.xml"}},
        {"pseudo", {"pseudo", ArgumentPath(app()), "--id", "5", "--name", "P", "--file", "P.xml"}},
        {"review", {"review", ArgumentPath(app()), "--language", "0", "--all"}},
        {"convert", {"convert", ArgumentPath(app()), "--language", "0", "--to", work}},
        {"locale", {"locale", ArgumentPath(app()), "--language", "0", "en-GB"}},
    };
    const Tree before = TreeOf(root_.path());
    for (const auto& [name, arguments] : commands) {
        SCOPED_TRACE(name);
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("qarvel: " + catalogueAt(4) + "File \"\" is no plain file name", 0),
                  0u)
            << run.err;
        EXPECT_NE(run.err.find("empty file name"), std::string::npos) << run.err;
        EXPECT_EQ(TreeOf(root_.path()), before);
    }
    // check reports it once, as an entry that names no file.
    const nlohmann::json report = check();
    ASSERT_EQ(report.at("diagnostics").size(), 1u) << report.dump(2);
    EXPECT_EQ(report.at("diagnostics")[0].at("check"), "missing-file");
    EXPECT_EQ(report.at("diagnostics")[0].at("line"), 4);
}

TEST_F(FileSafetyTest, NewCopiesNoSecretThatTheReferenceNames) {
    const fs::path secret = victim() / "settings.xml";
    for (const std::string& file : {RootedPath(secret), DrivePath(secret)}) {
        SCOPED_TRACE(file);
        Write(app() / "Language" / "Language.xml", Catalogue(file, "Deutsch.xml"));
        const Tree before = TreeOf(root_.path());
        const ToolRun run = create();
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("qarvel: " + catalogueAt(3), 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(orvan() / "X.xml"));
        EXPECT_EQ(TreeOf(root_.path()), before);
    }
}

TEST_F(FileSafetyTest, CheckReportsAnUnsafeFileAndNeverReadsIt) {
    // A file that check would report as not well-formed, had it read it.
    const std::string broken = "<Language><Module>";
    Write(victim() / "broken.xml", broken);
    Write(app() / "broken.xml", broken);
    Write(orvan() / "Lat\xEF\xBF\xBD.xml", broken);
#if !defined(_WIN32)
    Write(orvan() / fs::path(std::string("Lat\x80.xml")), broken);
#endif
    const std::string cases[] = {"../../../victim/broken.xml", "..\\..\\broken.xml",
                                 DrivePath(victim() / "broken.xml"), "Lat\x80.xml"};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        Write(app() / "Language" / "Language.xml", Catalogue("English.xml", file));
        const nlohmann::json report = check();
        // A name that is not UTF-8 makes the catalogue itself no XML to a strict parser.
        const bool notUtf8 = file == "Lat\x80.xml";
        ASSERT_EQ(report.at("diagnostics").size(), notUtf8 ? 2u : 1u) << report.dump(2);
        const nlohmann::json& found = report.at("diagnostics")[0];
        EXPECT_EQ(found.at("file"), ArgumentPath(app() / "Language" / "Language.xml"));
        EXPECT_EQ(found.at("line"), 4);
        EXPECT_EQ(found.at("column"), 5);
        EXPECT_EQ(found.at("severity"), "error");
        EXPECT_EQ(found.at("check"), "unsafe-file-name");
        EXPECT_EQ(report.at("errors"), notUtf8 ? 2 : 1);
        if (notUtf8) {
            EXPECT_EQ(report.at("diagnostics")[1].at("check"), "xml");
        }
    }
    // The text form names the catalogue's line, shows bytes that are no UTF-8 escaped and says
    // why.
    const ToolRun run = RunQarvel({"check", ArgumentPath(app())});
    EXPECT_EQ(run.status, 1);
    const std::string unsafe = catalogueAt(4) +
                               "error: File \"Lat\\x80.xml\" is no plain file name in "
                               "Language/ORVAN (not valid UTF-8): qarvel reads and writes nothing "
                               "through it [unsafe-file-name]\n";
    EXPECT_EQ(run.err.substr(0, unsafe.size()), unsafe);
    EXPECT_EQ(run.err.rfind("[xml]\n"), run.err.size() - 6) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(FileSafetyTest, AnUnusedEntryIsNoReason) {
    // A second entry of ID 1 is never used, so its File is never followed.
    Write(app() / "Language" / "Language.xml",
          "<Languages>\n    <Type ID=\"0\" Name=\"English\" File=\"English.xml\"/>\n"
          "    <Type ID=\"1\" Name=\"Deutsch\" File=\"Deutsch.xml\"/>\n"
          "    <Type ID=\"1\" Name=\"Ghost\" File=\"../../../victim/settings.xml\"/>\n"
          "</Languages>\n");
    const ToolRun run = merge();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileText(victim() / "settings.xml"), kVictim);
}

// Links in the way of a write: the folders the tool writes in and the files it replaces.
struct LinkCase {
    const char* name;
    fs::path link;  // relative to the application folder
    fs::path target;
    std::vector<std::string> commands;  // those that would write through it
};

class LinkTest : public FileSafetyTest {
protected:
    void SetUp() override {
        FileSafetyTest::SetUp();
        // What the links lead to: a Language folder of the victim's own, and its settings.
        Write(victim() / "Language" / "Language.xml", Catalogue("English.xml", "Deutsch.xml"));
        Write(victim() / "Language" / "ORVAN" / "English.xml", kEnglish);
        Write(victim() / "Language" / "ORVAN" / "Deutsch.xml", kDeutsch);
        Write(victim() / "Language" / "Main_Menu__128.xml",
              ExportXml("Main", {"101=Open", "103=Print"}));
    }

    void expectRefusals(const LinkCase& test, LinkTo kind) {
        SCOPED_TRACE(test.name);
        for (const std::string& command : test.commands) {
            SCOPED_TRACE(command);
            fs::remove_all(app());
            writeApp(Catalogue("English.xml", "Deutsch.xml"));
            Write(app() / "Language" / "Main_Menu__128.xml",
                  ExportXml("Main", {"101=Open", "103=Print"}));
            fs::remove_all(app() / test.link);
            const SymbolicLink link(test.target, app() / test.link, kind);
            ASSERT_TRUE(link.made());
            const Tree before = TreeOf(root_.path());
            const Tree victimBefore = TreeOf(victim());
            const ToolRun run = command == "merge" ? merge()
                                : command == "new" ? create()
                                                   : retag();
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.empty()) << run.out;
            EXPECT_NE(run.err.find(ArgumentPath(app() / test.link) + ": is a symbolic link"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(TreeOf(root_.path()), before);
            EXPECT_EQ(TreeOf(victim()), victimBefore);
            EXPECT_EQ(ReadFileText(victim() / "settings.xml"), kVictim);
        }
    }
};

TEST_F(LinkTest, NoCommandWritesIntoALinkedFolder) {
    const LinkCase cases[] = {
        {"ORVAN",
         fs::path("Language") / "ORVAN",
         victim() / "Language" / "ORVAN",
         {"merge", "new", "locale"}},
        {"Language", "Language", victim() / "Language", {"merge", "new", "locale"}},
    };
    for (const LinkCase& test : cases) {
        expectRefusals(test, LinkTo::kFolder);
    }
}

TEST_F(LinkTest, NoCommandReplacesALinkedFile) {
    const LinkCase cases[] = {
        {"a language file",
         fs::path("Language") / "ORVAN" / "Deutsch.xml",
         victim() / "settings.xml",
         {"merge"}},
        {"the catalogue",
         fs::path("Language") / "Language.xml",
         victim() / "Language" / "Language.xml",
         {"new", "locale"}},
    };
    for (const LinkCase& test : cases) {
        if (!RunningUnderWine()) {
            expectRefusals(test, LinkTo::kFile);
            continue;
        }
        // Wine 8 shows a POSIX link to a file as the file itself, without
        // FILE_ATTRIBUTE_REPARSE_POINT (and its CreateSymbolicLinkW makes nothing), so no Windows
        // program there can see one: the command reads through it and replaces the link itself,
        // never what it leads to.
        SCOPED_TRACE(test.name);
        fs::remove_all(app());
        writeApp(Catalogue("English.xml", "Deutsch.xml"));
        Write(app() / "Language" / "Main_Menu__128.xml",
              ExportXml("Main", {"101=Open", "103=Print"}));
        fs::remove_all(app() / test.link);
        const SymbolicLink link(test.target, app() / test.link, LinkTo::kFile);
        ASSERT_TRUE(link.made());
        const Tree victimBefore = TreeOf(victim());
        const ToolRun run = test.commands.front() == "merge" ? merge() : create();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TreeOf(victim()), victimBefore);
        EXPECT_EQ(fs::symlink_status(app() / test.link).type(), fs::file_type::regular);
    }
}

TEST_F(FileSafetyTest, CheckAndStatusReadThroughLinks) {
    Write(victim() / "ORVAN" / "English.xml", kEnglish);
    Write(victim() / "ORVAN" / "Deutsch.xml", kDeutsch);
    fs::remove_all(orvan());
    const SymbolicLink link(victim() / "ORVAN", orvan(), LinkTo::kFolder);
    ASSERT_TRUE(link.made());
    const ToolRun run = status();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Deutsch (ID 1, de, Deutsch.xml): 1 translated"), std::string::npos)
        << run.out;
    EXPECT_EQ(check().at("errors"), 0);
}

}  // namespace
}  // namespace qarvel_test
