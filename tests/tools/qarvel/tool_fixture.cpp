#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "tool.h"

namespace qarvel_test {

namespace {

namespace fs = std::filesystem;

// Every entry under the folder by its kind, a file with its bytes, a link with where it leads,
// none of them followed.
using Entries = std::map<std::string, std::string>;

Entries EntriesOf(const fs::path& folder) {
    Entries entries;
    std::error_code error;
    for (auto item = fs::recursive_directory_iterator(folder, error);
         !error && item != fs::recursive_directory_iterator(); item.increment(error)) {
        std::string& entry = entries[ArgumentPath(item->path().lexically_relative(folder))];
        const fs::file_status status = item->symlink_status();
        if (fs::is_symlink(status)) {
            entry = "link to " + ArgumentPath(fs::read_symlink(item->path(), error));
        } else if (fs::is_regular_file(status)) {
            entry = "file " + ReadFileText(item->path());
        } else {
            entry = "folder";
        }
    }
    return entries;
}

// What writes nothing whatever it finds: check, status, convert --to and the dry runs of merge
// and locale.
bool OnlyReads(const std::vector<std::string>& arguments) {
    const auto has = [&arguments](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    const std::string& command = arguments.front();
    return command == "check" || command == "status" || (command == "convert" && has("--to")) ||
           ((command == "merge" || command == "locale") && has("--dry-run"));
}

}  // namespace

ToolRun RunQarvel(const std::vector<std::string>& arguments) {
    // Every run of every tool test holds the tool to this: a command that refused, or that only
    // reads, leaves the application folder byte for byte as it was.
    std::optional<Entries> before;
    std::error_code error;
    if (arguments.size() >= 2 && fs::is_directory(fs::u8path(arguments[1]), error)) {
        before = EntriesOf(fs::u8path(arguments[1]));
    }
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = qarvel::tool::RunTool(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    if (before && (run.status == qarvel::tool::kBadUsage || OnlyReads(arguments))) {
        EXPECT_EQ(EntriesOf(fs::u8path(arguments[1])), *before)
            << "qarvel " << arguments.front() << " changed " << arguments[1] << " (exit status "
            << run.status << ": " << run.err << ")";
    }
    return run;
}

std::string ArgumentPath(const std::filesystem::path& path) {
    return path.u8string();
}

std::filesystem::path SampleAppSource() {
    std::string path = QARVEL_SAMPLE_APP_DIR;
#if defined(_WIN32)
    // Built on the Unix side; Wine shows the Unix root as drive Z.
    if (!path.empty() && path[0] == '/') {
        // "/src/app" becomes "Z:/src/app"; a path that does not start with a slash is kept as it
        // is.
        path = "Z:" + path;
    }
#endif
    return std::filesystem::u8path(path);
}

void CopySampleApp(const std::filesystem::path& folder) {
    // Files of the same name are replaced, but other files already in the target folder stay.
    std::filesystem::copy(SampleAppSource() / "Language", folder / "Language",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::string ReadFileText(const std::filesystem::path& path) {
    // Binary mode keeps line breaks as they are on disk, which the byte comparisons need. A file
    // that does not open reads as an empty string.
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

}  // namespace qarvel_test
