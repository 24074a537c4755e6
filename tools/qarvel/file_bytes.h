// A file's bytes as they are on disk, for the readers that check what a library reads from it.
#ifndef QARVEL_TOOL_FILE_BYTES_H
#define QARVEL_TOOL_FILE_BYTES_H

#include <filesystem>
#include <optional>
#include <string>

namespace qarvel::tool {

// None when the file cannot be opened or read to its end.
std::optional<std::string> FileBytes(const std::filesystem::path& file);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_FILE_BYTES_H
