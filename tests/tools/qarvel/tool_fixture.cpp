/*
 * Runs the tool inside the test's process, with string streams in place of its output and error
 * streams, and gives tests the paths and file bytes they compare. CopySampleApp takes its source
 * from SampleAppSource and fills a folder of the test's own, so a command under test writes to the
 * copy and not to the sample.
 */
#include "tool_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tool.h"

namespace qarvel_test {

ToolRun RunQarvel(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = qarvel::tool::RunTool(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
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
