// Removing the temporary files that killed writers left behind. Every writer here names its
// temporary files by a pattern of its own and holds each while writing it (flock on POSIX, open
// without FILE_SHARE_DELETE on Windows), so a file of that pattern that nobody holds and that is
// older than the writer's grace period is garbage. The library's exports and the translators' tool
// share this rule.
#ifndef QARVEL_RULES_STALE_TEMPORARIES_H
#define QARVEL_RULES_STALE_TEMPORARIES_H

#include <cstddef>
#include <string_view>

#include "native_path.h"

namespace qarvel {

// A prefix, a fixed number of characters out of `alphabet`, a suffix.
struct TemporaryNames {
    std::string_view prefix;
    std::size_t randomLength;
    std::string_view suffix;
    std::string_view alphabet;
};

bool IsTemporaryName(const TemporaryNames& names, std::basic_string_view<NativeChar> name);

// Removes the regular files in `folder` (empty, or ending in a separator on Windows) whose names
// follow `names`, that were last written at least `graceSeconds` ago (at any time for 0) and
// that no writer holds.
// Whatever else the folder holds is left alone, and so is anything that fails.
void RemoveStaleTemporaries(const NativeString& folder, const TemporaryNames& names,
                            int graceSeconds);
#if !defined(_WIN32)
// The same in the folder open as `folderDescriptor`, which stays open.
void RemoveStaleTemporaries(int folderDescriptor, const TemporaryNames& names, int graceSeconds);
#endif

}  // namespace qarvel

#endif  // QARVEL_RULES_STALE_TEMPORARIES_H
