// Files and directories planted in a folder to see which of them a cleanup of stale temporary
// files removes: matching and near-matching names, old and new, held by a writer or not.
#ifndef QARVEL_TESTS_PLANTED_TEMPORARIES_H
#define QARVEL_TESTS_PLANTED_TEMPORARIES_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qarvel_test {

struct PlantedEntry {
    enum Kind {
        kStaleFile,        // last written an hour ago
        kRecentFile,       // last written five minutes ago
        kHeldStaleFile,    // stale, and held open by a live writer
        kStaleDirectory,   // stale, holding a stale file of the same name
        kRecentDirectory,  // last written five minutes ago, holding a stale file of the same name
        kSymlink,          // leads to a stale file of the same name outside the folder
    };
    std::string name;  // UTF-8
    Kind kind;
    bool removed;  // what the cleanup must do with it
};

// A file held as a writer holds its temporary file: locked with flock on POSIX, open without
// FILE_SHARE_DELETE on Windows.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
#if defined(_WIN32)
    void* handle_;
#else
    int descriptor_;
#endif
};

// Plants the entries into `folder`; symlinks lead into `elsewhere`. Held files stay held for the
// object's lifetime.
class PlantedTemporaries {
public:
    PlantedTemporaries(const std::filesystem::path& folder, const std::filesystem::path& elsewhere,
                       const std::vector<PlantedEntry>& entries);

    // What the folder must list after a cleanup: what it listed once planted, without the
    // entries to be removed. Sorted.
    std::vector<std::string> namesAfterCleanup() const { return after_; }
    // What must survive beyond the folder's own entries: the files in planted directories and
    // the targets of planted symlinks.
    std::vector<std::filesystem::path> beyondTheFolder() const { return beyond_; }

private:
    std::vector<std::string> after_;
    std::vector<std::filesystem::path> beyond_;
    std::vector<std::unique_ptr<HeldFile>> held_;
};

// The names in a folder, UTF-8, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_PLANTED_TEMPORARIES_H
