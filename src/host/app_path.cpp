// The application directory: where the running executable lives, unless the host chose another.
#include <string>

#include "bromix.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>

#include <vector>
#endif

namespace {

#if defined(_WIN32)
// Appended by DirectoryOf and BX_SetAppPath, so a path from BX_GetAppPath can have a file name
// joined straight onto it.
constexpr wchar_t kNativeSeparator = L'\\';
#else
constexpr wchar_t kNativeSeparator = L'/';
#endif

// Both slashes count on every platform, so a directory given as "data/" on Windows gets no second
// separator.
bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// Set by BX_SetAppPath; empty means "the executable's directory". A function-local static keeps
// the library free of work at load time.
std::wstring& ChosenAppPath() {
    static std::wstring chosen;
    return chosen;
}

std::wstring ExecutablePath() {
#if defined(_WIN32)
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::wstring();
        }
        // A path that does not fit is cut and the call returns the full buffer size, so only a
        // smaller length proves the whole path arrived: with 260 slots, 259 passes and 260 retries
        // with 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::wstring();
        }
        // readlink adds no terminator and cuts silently, so the text is built from the length, and
        // a completely filled buffer counts as cut.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return BX_Utf82Unicode(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
#endif
}

// Keeps the separator: "/opt/app/run" gives "/opt/app/". A bare name, or the empty string of a
// failed lookup, gives the current directory.
std::wstring DirectoryOf(const std::wstring& file) {
    const std::size_t separator = file.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return std::wstring(L".") + kNativeSeparator;
    }
    return file.substr(0, separator + 1);
}

}  // namespace

std::wstring BX_GetAppPath() {
    const std::wstring& chosen = ChosenAppPath();
    if (!chosen.empty()) {
        return chosen;
    }
    return DirectoryOf(ExecutablePath());
}

void BX_SetAppPath(const std::wstring& directory) {
    std::wstring& chosen = ChosenAppPath();
    chosen = directory;
    // An empty choice must stay empty: with a separator added, BX_GetAppPath would take it for a
    // chosen directory.
    if (!chosen.empty() && !EndsWithSeparator(chosen)) {
        chosen += kNativeSeparator;
    }
}
