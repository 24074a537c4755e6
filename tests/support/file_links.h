// Symbolic links for the tests of what follows them and what does not.
#ifndef QARVEL_TESTS_FILE_LINKS_H
#define QARVEL_TESTS_FILE_LINKS_H

#include <filesystem>

namespace qarvel_test {

enum class LinkTo { kFile, kFolder };

// Makes `link` a symbolic link to `target`. On Windows through CreateSymbolicLinkW; under Wine,
// whose CreateSymbolicLinkW reports success and makes nothing, a POSIX link made by the system's
// `ln`, as a translator's folder would hold one. False when no link could be made.
bool MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link,
                      LinkTo kind);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_FILE_LINKS_H
