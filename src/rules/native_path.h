// The file-system form of a path: bytes on POSIX, UTF-16 on Windows.
#ifndef QARVEL_RULES_NATIVE_PATH_H
#define QARVEL_RULES_NATIVE_PATH_H

#include <string>

namespace qarvel {

#if defined(_WIN32)
using NativeString = std::wstring;
#else
using NativeString = std::string;
#endif
using NativeChar = NativeString::value_type;

// A path the library keeps in Windows form, as the file system takes it: as it is on Windows,
// elsewhere UTF-8 with '/' for every '\'.
NativeString NativePath(const wchar_t* path);

}  // namespace qarvel

#endif  // QARVEL_RULES_NATIVE_PATH_H
