// The translators' tool on a damaged or hostile file of the sample application: the file is the
// reference, a translation, the catalogue or a menu export, as the first byte says. check and
// status must answer with a readable report or refuse; merge must leave every file loadable.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string input = qarvel_fuzz::AsString(data + 1, size - 1);
    const qarvel_test::TempDir folder("qarvel-fuzz-tool");
    const std::filesystem::path language = folder.path() / "Language";
    std::filesystem::copy(std::filesystem::u8path(QARVEL_SAMPLE_APP_DIR) / "Language", language,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path exported = language / "MainFrame_Menu__128.xml";
    switch (data[0] % 4) {
        case 0:
            Write(language / "ORVAN" / "Deutsch.xml", input);
            break;
        case 1:
            Write(language / "ORVAN" / "English.xml", input);
            break;
        case 2:
            Write(language / "Language.xml", input);
            break;
        default:
            Write(exported, input);
            break;
    }
    const std::string app = folder.path().u8string();

    const Run check = RunTool({"check", app, "--format", "json"});
    if (check.status != 2) {
        const nlohmann::json report = nlohmann::json::parse(check.out, nullptr, false);
        Check(!report.is_discarded(), "check's report is JSON");
        Check((report.at("errors").get<int>() > 0) == (check.status == 1),
              "check fails exactly when it reports errors");
    }
    RunTool({"check", app});
    const Run status = RunTool({"status", app, "--format", "json"});
    if (status.status == 0) {
        Check(!nlohmann::json::parse(status.out, nullptr, false).is_discarded(),
              "status's report is JSON");
    }
    if (data[0] % 4 == 3 && RunTool({"merge", app, exported.u8string()}).status == 0) {
        // What merge wrote, the library loads.
        const qarvel::tool::AppFolder merged = qarvel::tool::AppFolder::Open(folder.path());
        merged.requireLoaded();
    }
    return 0;
}
