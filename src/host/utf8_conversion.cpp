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
    return wide_utf8::WideFromUtf8(text.data(), text.data() + text.size());
}
