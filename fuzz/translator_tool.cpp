// The translators' tool on a hostile copy of the sample application. The first byte says what the
// rest of the input is: the reference, a translation, the catalogue, a menu export, a PO or XLIFF
// file to import, or a journal of a killed command. The second says what else the folder brings:
// links to a "victim" folder beside it (in Language/, in ORVAN/, in ORVAN's place, in a language
// file's place), temporary files of the tool and a journal naming them. The third picks the
// command. Whatever it is, nothing outside the application folder changes, nothing is written
// beside it, a reading command writes nothing at all, and no command leaves a file of its own
// behind that was not there before; what a command writes, the library loads.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app_folder.h"
#include "fuzz_support.h"
#include "temp_app_dir.h"
#include "tool.h"

namespace {

namespace fs = std::filesystem;
using qarvel_fuzz::Check;
using Tree = std::map<std::string, std::string>;

struct Run {
    int status;
    std::string out;
};

Run RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = qarvel::tool::RunTool(arguments, out, err);
    Check(status == 0 || status == 1 || status == 2, "the exit status is 0, 1 or 2");
    Check(status != 2 || !err.str().empty(), "a refusal says why");
    return {status, out.str()};
}

void Write(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Every name under the folder with the bytes of its files; links as links, not followed.
Tree TreeOf(const fs::path& folder) {
    Tree tree;
    std::error_code error;
    for (auto item = fs::recursive_directory_iterator(folder, error);
         item != fs::recursive_directory_iterator(); item.increment(error)) {
        std::string& contents = tree[item->path().lexically_relative(folder).u8string()];
        if (item->is_symlink()) {
            contents = "link to " + fs::read_symlink(item->path()).u8string();
        } else if (item->is_regular_file()) {
            std::ifstream stream(item->path(), std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

// The names of the tool's own files: its temporary files, the journal and the lock.
std::set<std::string> OwnFiles(const Tree& tree) {
    std::set<std::string> own;
    for (const auto& [name, contents] : tree) {
        const std::string file = fs::u8path(name).filename().u8string();
        if (file.rfind(".qarvel-tool-", 0) == 0 || file == ".qarvel-journal" ||
            file == ".qarvel-lock") {
            own.insert(name);
        }
    }
    return own;
}

// What the folder brings besides its files, one bit each.
enum Shape : std::uint8_t {
    kLinkInLanguage = 1,  // Language/cfg -> victim
    kLinkInFiles = 2,     // Language/ORVAN/cfg -> victim
    kFileIsLink = 4,      // Language/ORVAN/Deutsch.xml -> victim/settings.xml
    kFilesAreLink = 8,    // Language/ORVAN -> victim/Language/ORVAN
    kTemporaries = 16,    // a planted temporary file of the tool in Language/ and ORVAN/
    kJournal = 32,        // a journal naming the planted files, through the links too
};

// Entries a journal may bring, good and hostile.
const char* const kJournalEntries[] = {
    R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/Deutsch.xml"])",
    R"([".qarvel-tool-zzzzzzzz.tmp", "Language.xml"])",
    R"([".qarvel-tool-zzzzzzzz.tmp", "cfg/.bashrc"])",
    R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/cfg/settings.xml"])",
    R"(["ORVAN/cfg/.qarvel-tool-zzzzzzzz.tmp", "ORVAN/English.xml"])",
    R"(["ORVAN/.qarvel-tool-zzzzzzzz.tmp", "../../victim/settings.xml"])",
    R"([".qarvel-tool-zzzzzzzz.tmp", "ORVAN/English.xml"])",
};

struct Folder {
    fs::path app;
    fs::path language;
    fs::path victim;
    fs::path exported;
    fs::path po;
    fs::path xliff;
};

void Plant(const Folder& folder, std::uint8_t shape, std::uint8_t journalEntries) {
    const fs::path files = folder.language / "ORVAN";
    if (shape & kLinkInLanguage) {
        fs::create_directory_symlink(folder.victim, folder.language / "cfg");
    }
    if (shape & kFilesAreLink) {
        fs::remove_all(files);
        fs::create_directory_symlink(folder.victim / "Language" / "ORVAN", files);
    } else {
        if (shape & kLinkInFiles) {
            fs::create_directory_symlink(folder.victim, files / "cfg");
        }
        if (shape & kFileIsLink) {
            fs::remove(files / "Deutsch.xml");
            fs::create_symlink(folder.victim / "settings.xml", files / "Deutsch.xml");
        }
    }
    if (shape & kTemporaries) {
        Write(folder.language / ".qarvel-tool-zzzzzzzz.tmp", "echo pwned\n");
        Write(files / ".qarvel-tool-zzzzzzzz.tmp",
              "<Language><Module Module=\"MainFrame\"/></Language>");
    }
    if (shape & kJournal) {
        std::string journal = R"({"replace": [)";
        const char* separator = "";
        for (std::size_t i = 0; i < std::size(kJournalEntries); ++i) {
            if (journalEntries & (1u << i)) {
                journal += separator;
                journal += kJournalEntries[i];
                separator = ", ";
            }
        }
        Write(folder.language / ".qarvel-journal", journal + "]}");
    }
}

// Throws, and so ends the run as a crash, unless the library would load every file.
void RequireLoaded(const Folder& folder) {
    qarvel::tool::AppFolder::Open(folder.app).requireLoaded();
}

// A command with what must hold after it beyond what holds after every command.
struct Command {
    bool reads;
    std::function<void(const Folder&)> run;
};

void CheckReport(const Folder& folder) {
    const Run check = RunTool({"check", folder.app.u8string(), "--format", "json"});
    if (check.status == 2) {
        return;
    }
    const nlohmann::json report = nlohmann::json::parse(check.out, nullptr, false);
    Check(!report.is_discarded(), "check's report is JSON");
    Check((report.at("errors").get<int>() > 0) == (check.status == 1),
          "check fails exactly when it reports errors");
    for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
        Check(diagnostic.at("code") != "QV000", "every finding's check has its number");
    }
}

void RoundTrip(const Folder& folder, const fs::path& file) {
    const std::string app = folder.app.u8string();
    if (RunTool({"convert", app, "--language", "1", "--to", file.u8string()}).status != 0) {
        return;
    }
    const Tree before = TreeOf(folder.language);
    const Run back = RunTool({"convert", app, "--from", file.u8string()});
    Check(back.status != 0 || TreeOf(folder.language) == before,
          "a round trip without edits leaves every file as it was");
}

void Pseudo(const Folder& folder) {
    const std::string app = folder.app.u8string();
    if (RunTool({"pseudo", app, "--id", "78", "--name", "Pseudo", "--file", "Pseudo.xml"}).status !=
        0) {
        return;
    }
    RequireLoaded(folder);
    const Run pseudoCheck = RunTool({"check", app, "--format", "json"});
    Check(pseudoCheck.status != 2, "check reads what pseudo wrote");
    const nlohmann::json report = nlohmann::json::parse(pseudoCheck.out, nullptr, false);
    Check(!report.is_discarded(), "check's report is JSON");
    const std::set<std::string> compared = {"access-key", "shortcut", "placeholder", "whitespace",
                                            "end-punctuation"};
    for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
        const fs::path file = fs::u8path(diagnostic.at("file").get<std::string>());
        Check(file.filename() != "Pseudo.xml" ||
                  compared.count(diagnostic.at("check").get<std::string>()) == 0,
              "a pseudo-language keeps what check compares with the reference");
    }
}

// A tag set or removed reads back as such from the entry that serves the language.
void Retag(const Folder& folder, const std::optional<std::string>& tag) {
    std::vector<std::string> arguments{"locale", folder.app.u8string(), "--language", "1"};
    arguments.push_back(tag ? *tag : "--clear");
    if (RunTool(arguments).status != 0) {
        return;
    }
    RequireLoaded(folder);
    const qarvel::tool::AppFolder app = qarvel::tool::AppFolder::Open(folder.app);
    const qarvel::CatalogueEntry* entry = app.catalogueEntries().entryFor(1);
    Check(entry != nullptr &&
              (tag ? entry->locale != nullptr && *tag == entry->locale : entry->locale == nullptr),
          "the language's tag is the one locale wrote");
}

// Writes and, on success, leaves files the library loads.
std::function<void(const Folder&)> Writing(std::vector<std::string> arguments) {
    return [arguments](const Folder& folder) {
        std::vector<std::string> all = arguments;
        all.insert(all.begin() + 1, folder.app.u8string());
        if (RunTool(all).status == 0) {
            RequireLoaded(folder);
        }
    };
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {true, CheckReport},
        {true,
         [](const Folder& folder) {
             RunTool({"check", folder.app.u8string(), "--diagnostics-format", "msvc", "--werror"});
         }},
        {true,
         [](const Folder& folder) {
             const Run status = RunTool({"status", folder.app.u8string(), "--format", "json"});
             Check(status.status != 0 ||
                       !nlohmann::json::parse(status.out, nullptr, false).is_discarded(),
                   "status's report is JSON");
         }},
        {true,
         [](const Folder& folder) {
             RunTool({"merge", folder.app.u8string(), "--dry-run", folder.exported.u8string()});
         }},
        {false, [](const Folder& folder) { RoundTrip(folder, folder.po); }},
        {false, [](const Folder& folder) { RoundTrip(folder, folder.xliff); }},
        {false,
         [](const Folder& folder) {
             Writing({"merge", folder.exported.u8string()})(folder);
         }},
        {false, Writing({"review", "--language", "1", "--all"})},
        {false, Writing({"new", "--id", "77", "--name", "Fuzz", "--file", "Fuzz.xml"})},
        {false, Pseudo},
        // Completing touches only what a journal names, whatever the rest holds.
        {false,
         [](const Folder& folder) {
             RunTool({"complete", folder.app.u8string()});
         }},
        {false, [](const Folder& folder) { Retag(folder, "de-AT"); }},
        {false, [](const Folder& folder) { Retag(folder, std::nullopt); }},
        {true,
         [](const Folder& folder) {
             RunTool({"locale", folder.app.u8string(), "--language", "1", "de-AT", "--dry-run"});
         }},
    };
    return commands;
}

// libFuzzer's timer signal can interrupt a copy, which the library then gives up: the setup is
// not what runs under test, so it starts again.
void CopyUninterrupted(const fs::path& from, const fs::path& to) {
    for (;;) {
        std::error_code error;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        if (error != std::errc::interrupted) {
            if (error) {
                throw fs::filesystem_error("copying the sample", from, to, error);
            }
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint8_t kind = data[0] % 7;
    const std::uint8_t shape = data[1];
    const std::uint8_t journalEntries = data[2];
    const std::uint8_t choice = data[3];
    const std::string input = qarvel_fuzz::AsString(data + 4, size - 4);

    const qarvel_test::TempDir root("qarvel-fuzz-tool");
    Folder folder;
    folder.app = root.path() / "app";
    folder.language = folder.app / "Language";
    folder.victim = root.path() / "victim";
    folder.exported = folder.language / "MainFrame_Menu__128.xml";
    folder.po = folder.app / "units.po";
    folder.xliff = folder.app / "units.xlf";
    const fs::path sample = fs::u8path(QARVEL_SAMPLE_APP_DIR);
    fs::create_directory(folder.app);
    CopyUninterrupted(sample / "Language", folder.language);
    fs::create_directory(folder.victim);
    CopyUninterrupted(sample / "Language", folder.victim / "Language");
    CopyUninterrupted(sample / "Language" / "ORVAN" / "Deutsch.xml",
                      folder.victim / "settings.xml");
    Write(folder.victim / ".bashrc", "ORIGINAL\n");
    // An export with a new text, so that merge writes every language file unless it is the input.
    Write(folder.exported,
          "<Language><Module Module=\"MainFrame\"><IDS ID=\"199\" String=\"Fuzz\"/></Module>"
          "</Language>");
    const fs::path files = folder.language / "ORVAN";
    const fs::path targets[] = {files / "Deutsch.xml",
                                files / "English.xml",
                                folder.language / "Language.xml",
                                folder.exported,
                                folder.po,
                                folder.xliff,
                                folder.language / ".qarvel-journal"};
    Write(targets[kind], input);
    Plant(folder, kind == 6 ? shape & ~kJournal : shape, journalEntries);
    const Tree outside = TreeOf(folder.victim);
    const Tree before = TreeOf(folder.language);

    bool reads = false;
    if (kind == 4 || kind == 5) {
        const std::vector<std::string> arguments{"convert", folder.app.u8string(), "--from",
                                                 targets[kind].u8string()};
        Writing({arguments[0], arguments[2], arguments[3]})(folder);
        Writing({arguments[0], arguments[2], arguments[3], "--language", "1"})(folder);
    } else {
        const Command& command = Commands()[choice % Commands().size()];
        reads = command.reads;
        command.run(folder);
    }

    Check(TreeOf(folder.victim) == outside, "nothing outside the application folder changes");
    std::size_t beside = 0;
    for (const auto& item : fs::directory_iterator(root.path())) {
        beside += item.path() != folder.app && item.path() != folder.victim ? 1 : 0;
    }
    Check(beside == 0, "nothing is written beside the application folder");
    const Tree after = TreeOf(folder.language);
    Check(!reads || after == before, "a reading command writes nothing in the folder");
    for (const std::string& own : OwnFiles(after)) {
        const auto planted = before.find(own);
        Check(planted != before.end() && planted->second == after.at(own),
              "no command leaves a file of its own behind");
    }
    return 0;
}
