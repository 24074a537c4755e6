/*
 * Turns a wide backslash path into UTF-8 with forward slashes for file calls outside Windows.
 */
#include "core/native_path.h"

#if !defined(_WIN32)
#include <algorithm>

#include "bromix.h"

namespace qarvel {

std::string NativePath(const wchar_t* path) {
    std::string nativePath = BX_Unicode2Utf8(path);
    std::replace(nativePath.begin(), nativePath.end(), '\\', '/');
    return nativePath;
}

}  // namespace qarvel
#endif
