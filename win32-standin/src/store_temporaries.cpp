#include "store_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

#include "unique_fd.h"

namespace win32_standin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".tmp-";
constexpr std::size_t kRandomLength = 6;
// As mkstemp and mkdtemp name them.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Far longer than any store write takes; a writer's lock protects it longer.
constexpr int kGraceSeconds = 10 * 60;

bool IsTemporaryName(std::string_view name) {
    return name.size() == kPrefix.size() + kRandomLength &&
           name.substr(0, kPrefix.size()) == kPrefix &&
           std::all_of(name.begin() + kPrefix.size(), name.end(),
                       [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
}

bool IsStaleFile(const struct stat& info, std::time_t cutoff) {
    return S_ISREG(info.st_mode) && info.st_mtime <= cutoff;
}

// A writer holds its file locked until it is renamed or removed. What is checked is the file
// that was opened and locked, and the name must still lead to it, so a file that took the name
// since the folder was listed is kept.
void RemoveIfStale(int folder, const char* name, std::time_t cutoff) {
    struct stat seen {};
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsStaleFile(seen, cutoff)) {
        return;
    }
    const UniqueFd file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    struct stat held {};
    struct stat current {};
    if (::fstat(file.get(), &held) != 0 || !IsStaleFile(held, cutoff) ||
        ::fstatat(folder, name, &current, AT_SYMLINK_NOFOLLOW) != 0 ||
        current.st_dev != held.st_dev || current.st_ino != held.st_ino) {
        return;
    }
    ::unlinkat(folder, name, 0);
}

}  // namespace

std::string TemporaryTemplate(const fs::path& directory) {
    return (directory / (std::string(kPrefix) + std::string(kRandomLength, 'X'))).string();
}

void RemoveStaleTemporaries(const fs::path& directory) {
    const UniqueFd folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        return;
    }
    const std::time_t cutoff = std::time(nullptr) - kGraceSeconds;
    const auto folderCutoff =
        fs::file_time_type::clock::now() - std::chrono::seconds(kGraceSeconds);
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!IsTemporaryName(name)) {
            continue;
        }
        std::error_code ignored;
        const fs::file_type type = entry->symlink_status(ignored).type();
        if (type == fs::file_type::regular) {
            RemoveIfStale(folder.get(), name.c_str(), cutoff);
        } else if (type == fs::file_type::directory) {
            // A key folder on its way in (made, then renamed into place) or out (renamed away,
            // then removed) is held by nobody: its age alone tells a killed writer's.
            if (fs::last_write_time(entry->path(), ignored) <= folderCutoff && !ignored) {
                fs::remove_all(entry->path(), ignored);
            }
        }
    }
}

}  // namespace win32_standin
