/*
 * Finds a caption's access key by scanning it as wide characters, and turns such a key back into
 * UTF-8.
 */
#include "access_keys.h"

#include <iterator>

#include "wide_utf8.h"

namespace qarvel::tool {

std::optional<wchar_t> AccessKeyOf(std::string_view utf8) {
    if (utf8.find('&') == std::string_view::npos) {
        return std::nullopt;
    }
    const std::wstring text = wide_utf8::WideFromUtf8(utf8.data(), utf8.data() + utf8.size());
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') {
            continue;
        }
        if (text[i + 1] != L'&') {
            return text[i + 1];
        }
        // Skips the pair's second '&': "A&&B&C" gives C, not B.
        ++i;
    }
    return std::nullopt;
}

std::string Utf8Of(wchar_t key) {
    std::string utf8;
    wide_utf8::AppendUtf8(&key, 1, std::back_inserter(utf8));
    return utf8;
}

}  // namespace qarvel::tool
