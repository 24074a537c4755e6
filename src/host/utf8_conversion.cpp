// Wide text <-> UTF-8. wchar_t is UTF-16 on Windows and UTF-32 elsewhere; both are handled, and
// nothing here throws for bad input: every invalid sequence becomes U+FFFD.
#include <utf8.h>

#include <iterator>

#include "bromix.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsLeadSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsTrailSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsScalarValue(char32_t codePoint) {
    return codePoint <= 0x10FFFF && !IsLeadSurrogate(codePoint) && !IsTrailSurrogate(codePoint);
}

}  // namespace

std::string BX_Unicode2Utf8(const std::wstring& text) {
    std::string utf8;
    utf8.reserve(text.size());
    auto out = std::back_inserter(utf8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = static_cast<char32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && IsLeadSurrogate(codePoint) && i + 1 < text.size() &&
            IsTrailSurrogate(static_cast<char32_t>(text[i + 1]))) {
            const char32_t trail = static_cast<char32_t>(text[++i]);
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (trail - 0xDC00);
        } else if (!IsScalarValue(codePoint)) {
            codePoint = kReplacementCharacter;  // lone surrogate or beyond U+10FFFF
        }
        out = utf8::unchecked::append(codePoint, out);
    }
    return utf8;
}

std::wstring BX_Utf82Unicode(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    auto decode = [&wide](const std::string& valid) {
        if constexpr (sizeof(wchar_t) == 2) {
            utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
        } else {
            utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(wide));
        }
    };
    if (utf8::is_valid(text.begin(), text.end())) {
        decode(text);
    } else {
        decode(utf8::replace_invalid(text));
    }
    return wide;
}
