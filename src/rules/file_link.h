// Whether a path is a link to elsewhere, so that a writer does not follow it.
#ifndef QARVEL_RULES_FILE_LINK_H
#define QARVEL_RULES_FILE_LINK_H

#include <filesystem>

namespace qarvel {

// True when the path's last component is a symbolic link, looked at without following it; on
// Windows any reparse point (a symbolic link, junction or mount point). False when nothing is
// there.
bool IsFileLink(const std::filesystem::path& path);

}  // namespace qarvel

#endif  // QARVEL_RULES_FILE_LINK_H
