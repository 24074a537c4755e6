#include "file_link.h"

#if defined(_WIN32)
#include <win32_api.h>
#else
#include <sys/stat.h>
#endif

namespace qarvel {

bool IsFileLink(const std::filesystem::path& path) {
#if defined(_WIN32)
    // The attributes of the name itself: a reparse point's target is not opened.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
#endif
}

}  // namespace qarvel
