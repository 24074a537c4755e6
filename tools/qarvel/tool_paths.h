// Paths as the tool takes and shows them: UTF-8.
#ifndef QARVEL_TOOL_TOOL_PATHS_H
#define QARVEL_TOOL_TOOL_PATHS_H

#include <filesystem>
#include <string>

namespace qarvel::tool {

std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TOOL_PATHS_H
