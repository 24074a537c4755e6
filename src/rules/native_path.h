// The file-system form of a path that the library keeps in Windows form.
#ifndef QARVEL_RULES_NATIVE_PATH_H
#define QARVEL_RULES_NATIVE_PATH_H

#if !defined(_WIN32)
#include <string>

namespace qarvel {

// UTF-8 with '/' for every '\'.
std::string NativePath(const wchar_t* path);

}  // namespace qarvel
#endif

#endif  // QARVEL_RULES_NATIVE_PATH_H
