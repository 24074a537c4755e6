/*
 * Reads a file whole into a string in binary mode, so line endings stay as stored, and gives none
 * when it never opened.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace qarvel::tool {

std::optional<std::string> FileBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!stream.is_open() || (!stream.eof() && stream.fail())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace qarvel::tool
