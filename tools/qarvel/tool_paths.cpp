#include "tool_paths.h"

#include "wide_utf8.h"

namespace qarvel::tool {

std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string Utf8Path(const std::filesystem::path& path) {
    return path.u8string();
}

std::wstring LibraryPath(const std::filesystem::path& path) {
#if defined(_WIN32)
    return path.wstring();
#else
    return wide_utf8::WideFromUtf8(path.c_str());
#endif
}

}  // namespace qarvel::tool
