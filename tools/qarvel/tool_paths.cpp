/*
 * Converts paths to and from UTF-8, so names don't depend on the platform's encoding.
 */
#include "tool_paths.h"

namespace qarvel::tool {

std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string Utf8Path(const std::filesystem::path& path) {
    return path.u8string();
}

}  // namespace qarvel::tool
