// Running the translators' tool in the test's process, and the folders it works on.
#ifndef QARVEL_TESTS_TOOL_FIXTURE_H
#define QARVEL_TESTS_TOOL_FIXTURE_H

#include <filesystem>
#include <string>
#include <vector>

namespace qarvel_test {

// The catalogue of most of the tool's tests: the reference and one translation.
inline constexpr char kEnglishAndDeutschCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
</Languages>
)";

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `arguments` exclude the program name.
ToolRun RunQarvel(const std::vector<std::string>& arguments);

// A path as the tool takes it on the command line (UTF-8).
std::string ArgumentPath(const std::filesystem::path& path);

// The shipped sample application, as this platform names it.
std::filesystem::path SampleAppSource();

// Copies the sample application's Language folder into `folder`.
void CopySampleApp(const std::filesystem::path& folder);

std::string ReadFileText(const std::filesystem::path& path);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_TOOL_FIXTURE_H
