// The run-time library's secure formatting, and the stand-in's own settings.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "registry_store.h"
#include "win32_standin.h"

int swprintf_s(wchar_t* buffer, std::size_t bufferCount, const wchar_t* format, ...) {
    if (buffer == nullptr || bufferCount == 0 || format == nullptr) {
        std::abort();
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vswprintf(buffer, bufferCount, format, arguments);
    va_end(arguments);
    if (written < 0) {
        // The secure CRT's default handler ends the process rather than return a cut text.
        buffer[0] = L'\0';
        std::fputs("swprintf_s: buffer too small\n", stderr);
        std::abort();
    }
    return written;
}

void Win32StandinSetRegistryRoot(const char* directory) {
    win32_standin::SetStoreRoot(directory);
}
