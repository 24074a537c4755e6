/*
 * Converts a path kept in Windows form to the platform's own string type.
 */
#include "native_path.h"

#if !defined(_WIN32)
#include <algorithm>
#include <cwchar>
#include <iterator>

#include "wide_utf8.h"
#endif

namespace qarvel {

#if defined(_WIN32)

NativeString NativePath(const wchar_t* path) {
    return path;
}

#else

NativeString NativePath(const wchar_t* path) {
    std::string nativePath;
    wide_utf8::AppendUtf8(path, std::wcslen(path), std::back_inserter(nativePath));
    // Working on bytes is sound here: in UTF-8 no byte of a multi-byte character equals '\'.
    std::replace(nativePath.begin(), nativePath.end(), '\\', '/');
    return nativePath;
}

#endif

}  // namespace qarvel
