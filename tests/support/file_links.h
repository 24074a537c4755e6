// Symbolic links for the tests of what follows them and what does not.
#ifndef QARVEL_TESTS_FILE_LINKS_H
#define QARVEL_TESTS_FILE_LINKS_H

#include <filesystem>

namespace qarvel_test {

enum class LinkTo { kFile, kFolder };

// Makes `link` a symbolic link to `target` and removes the link, never what it leads to, on
// destruction. On Windows through CreateSymbolicLinkW. Wine's CreateSymbolicLinkW reports
// success and makes nothing, and Wine cannot remove a POSIX link to a folder (it removes the
// folder's contents instead), so there the system's `ln` and `rm` make and remove a POSIX link,
// as a translator's folder would hold one.
class SymbolicLink {
public:
    SymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link,
                 LinkTo kind);
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

    // False when no link could be made.
    bool made() const { return made_; }

private:
    std::filesystem::path link_;
    bool made_ = false;
#if defined(_WIN32)
    bool byWine_ = false;  // made by the system's ln, so removed by its rm
#endif
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_FILE_LINKS_H
