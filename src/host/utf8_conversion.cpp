// Wide text <-> UTF-8. Nothing here throws for bad input: every invalid sequence becomes U+FFFD.
#include <utf8.h>

#include <iterator>

#include "bromix.h"
#include "wide_utf8.h"

std::string BX_Unicode2Utf8(const std::wstring& text) {
    std::string utf8;
    utf8.reserve(text.size());
    wide_utf8::AppendUtf8(text.data(), text.size(), std::back_inserter(utf8));
    return utf8;
}

std::wstring BX_Utf82Unicode(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    auto decode = [&wide](const std::string& valid) {
        for (auto it = valid.begin(); it != valid.end();) {
            wchar_t units[2];
            const wchar_t* end = wide_utf8::AppendWide(utf8::unchecked::next(it), units);
            wide.append(units, static_cast<std::size_t>(end - units));
        }
    };
    if (utf8::is_valid(text.begin(), text.end())) {
        decode(text);
    } else {
        decode(utf8::replace_invalid(text));
    }
    return wide;
}
