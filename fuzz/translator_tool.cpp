// The translators' tool on a damaged or hostile file of the sample application: the file is the
// reference, a translation, the catalogue or a menu export, as the first byte says. check and
// status must answer with a readable report or refuse; merge and review must leave every file
// loadable, merge's dry run every file as it was, and convert's round trip through PO and XLIFF
// every file as it was; a pseudo-language made of the reference must give check nothing to
// compare with it. Or the file is a PO or XLIFF file that convert imports, leaving every file
// loadable or refusing it.
// Beside the application folder lies a "victim" folder of loadable language files that a File
// climbing out would reach: no command may change anything outside the application folder.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_folder.h"
#include "fuzz_support.h"
#include "temp_app_dir.h"
#include "tool.h"

namespace {

using qarvel_fuzz::Check;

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

void Write(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Every name under the folder with the bytes of its files; links as links, not followed.
std::map<std::string, std::string> TreeOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        std::string& contents = tree[item.path().lexically_relative(folder).u8string()];
        if (item.is_symlink()) {
            contents = "link to " + std::filesystem::read_symlink(item.path()).u8string();
        } else if (item.is_regular_file()) {
            std::ifstream stream(item.path(), std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string input = qarvel_fuzz::AsString(data + 1, size - 1);
    const qarvel_test::TempDir root("qarvel-fuzz-tool");
    const std::filesystem::path folder = root.path() / "app";
    const std::filesystem::path language = folder / "Language";
    const std::filesystem::path sample = std::filesystem::u8path(QARVEL_SAMPLE_APP_DIR);
    std::filesystem::create_directory(folder);
    std::filesystem::copy(sample / "Language", language, std::filesystem::copy_options::recursive);
    const std::filesystem::path victim = root.path() / "victim";
    std::filesystem::create_directory(victim);
    std::filesystem::copy(sample / "Language", victim / "Language",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(sample / "Language" / "ORVAN" / "Deutsch.xml",
                               victim / "settings.xml");
    const std::map<std::string, std::string> outside = TreeOf(victim);
    // An export with a new text, so that merge writes every language file unless it is the input.
    const std::filesystem::path exported = language / "MainFrame_Menu__128.xml";
    Write(exported,
          "<Language><Module Module=\"MainFrame\"><IDS ID=\"199\" String=\"Fuzz\"/></Module>"
          "</Language>");
    const std::filesystem::path po = folder / "units.po";
    const std::filesystem::path xliff = folder / "units.xlf";
    switch (data[0] % 6) {
        case 0:
            Write(language / "ORVAN" / "Deutsch.xml", input);
            break;
        case 1:
            Write(language / "ORVAN" / "English.xml", input);
            break;
        case 2:
            Write(language / "Language.xml", input);
            break;
        case 3:
            Write(exported, input);
            break;
        case 4:
            Write(po, input);
            break;
        default:
            Write(xliff, input);
            break;
    }
    const std::string app = folder.u8string();
    if (data[0] % 6 >= 4) {
        const std::string file = (data[0] % 6 == 4 ? po : xliff).u8string();
        for (const bool named : {false, true}) {
            std::vector<std::string> arguments{"convert", app, "--from", file};
            if (named) {
                arguments.insert(arguments.end(), {"--language", "1"});
            }
            if (RunTool(arguments).status == 0) {
                qarvel::tool::AppFolder::Open(folder).requireLoaded();
            }
        }
        Check(TreeOf(victim) == outside, "nothing outside the application folder changes");
        return 0;
    }

    const Run check = RunTool({"check", app, "--format", "json"});
    if (check.status != 2) {
        const nlohmann::json report = nlohmann::json::parse(check.out, nullptr, false);
        Check(!report.is_discarded(), "check's report is JSON");
        Check((report.at("errors").get<int>() > 0) == (check.status == 1),
              "check fails exactly when it reports errors");
        for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
            Check(diagnostic.at("code") != "QV000", "every finding's check has its number");
        }
    }
    RunTool({"check", app});
    const std::map<std::string, std::string> before = TreeOf(language);
    for (const std::filesystem::path& file : {po, xliff}) {
        if (RunTool({"convert", app, "--language", "1", "--to", file.u8string()}).status == 0) {
            const Run back = RunTool({"convert", app, "--from", file.u8string()});
            Check(back.status != 0 || TreeOf(language) == before,
                  "a round trip without edits leaves every file as it was");
        }
    }
    RunTool({"check", app, "--diagnostics-format", "msvc", "--werror"});
    const Run status = RunTool({"status", app, "--format", "json"});
    if (status.status == 0) {
        Check(!nlohmann::json::parse(status.out, nullptr, false).is_discarded(),
              "status's report is JSON");
    }
    // A dry run writes nothing, whatever it reads.
    const std::map<std::string, std::string> beforeDryRun = TreeOf(folder);
    RunTool({"merge", app, "--dry-run", exported.u8string()});
    Check(TreeOf(folder) == beforeDryRun, "merge --dry-run writes nothing");
    if (RunTool({"merge", app, exported.u8string()}).status == 0) {
        // What merge wrote, the library loads.
        const qarvel::tool::AppFolder merged = qarvel::tool::AppFolder::Open(folder);
        merged.requireLoaded();
    }
    if (RunTool({"review", app, "--language", "1", "--all"}).status == 0) {
        const qarvel::tool::AppFolder reviewed = qarvel::tool::AppFolder::Open(folder);
        reviewed.requireLoaded();
    }
    RunTool({"new", app, "--id", "77", "--name", "Fuzz", "--file", "Fuzz.xml"});
    if (RunTool({"pseudo", app, "--id", "78", "--name", "Pseudo", "--file", "Pseudo.xml"}).status ==
        0) {
        qarvel::tool::AppFolder::Open(folder).requireLoaded();
        const Run pseudoCheck = RunTool({"check", app, "--format", "json"});
        Check(pseudoCheck.status != 2, "check reads what pseudo wrote");
        const nlohmann::json report = nlohmann::json::parse(pseudoCheck.out, nullptr, false);
        Check(!report.is_discarded(), "check's report is JSON");
        const std::set<std::string> compared = {"access-key", "shortcut", "placeholder",
                                                "whitespace", "end-punctuation"};
        for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
            const std::filesystem::path file =
                std::filesystem::u8path(diagnostic.at("file").get<std::string>());
            Check(file.filename() != "Pseudo.xml" ||
                      compared.count(diagnostic.at("check").get<std::string>()) == 0,
                  "a pseudo-language keeps what check compares with the reference");
        }
    }
    Check(TreeOf(victim) == outside, "nothing outside the application folder changes");
    std::size_t beside = 0;
    for (const auto& item : std::filesystem::directory_iterator(root.path())) {
        beside += item.path() != folder && item.path() != victim ? 1 : 0;
    }
    Check(beside == 0, "nothing is written beside the application folder");
    return 0;
}
