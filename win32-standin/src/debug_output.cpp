// The debugger's output: standard error when asked for, since no debugger listens here.
#include <utf8.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "win32_standin.h"

namespace {

bool DebugOutputWanted() {
    const char* setting = std::getenv("WIN32_STANDIN_DEBUG_OUTPUT");
    return setting != nullptr && std::strcmp(setting, "1") == 0;
}

bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// wchar_t is UTF-32 here; what is no code point becomes U+FFFD.
void AppendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        codePoint = 0xFFFD;
    }
    utf8::append(codePoint, std::back_inserter(out));
}

}  // namespace

void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr || !DebugOutputWanted()) {
        return;
    }
    std::string utf8;
    for (const wchar_t* it = text; *it != L'\0'; ++it) {
        AppendUtf8(static_cast<char32_t>(*it), utf8);
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}
