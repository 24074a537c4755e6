#include "store_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace win32_standin {

namespace {

const char kTemporaryPrefix[] = ".tmp-";
constexpr std::size_t kRandomLength = 6;
// Far longer than any store write takes; a writer's lock protects it longer.
constexpr int kGraceSeconds = 10 * 60;

bool IsTemporaryName(const char* name) {
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    if (std::strlen(name) != prefix + kRandomLength ||
        std::strncmp(name, kTemporaryPrefix, prefix) != 0) {
        return false;
    }
    for (const char* c = name + prefix; *c != '\0'; ++c) {
        const bool letterOrDigit =
            (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

class UniqueDescriptor {
public:
    explicit UniqueDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~UniqueDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool IsStale(const struct stat& info, std::time_t cutoff) {
    return S_ISREG(info.st_mode) && info.st_mtime <= cutoff;
}

// What is checked is the file that was opened and locked, and the name must still lead to it,
// so a file that took the name since the directory was listed is kept.
void RemoveIfStale(int directory, const char* name, std::time_t cutoff) {
    struct stat seen {};
    if (::fstatat(directory, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsStale(seen, cutoff)) {
        return;
    }
    const UniqueDescriptor file(
        ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    struct stat held {};
    struct stat current {};
    if (::fstat(file.get(), &held) != 0 || !IsStale(held, cutoff) ||
        ::fstatat(directory, name, &current, AT_SYMLINK_NOFOLLOW) != 0 ||
        current.st_dev != held.st_dev || current.st_ino != held.st_ino) {
        return;
    }
    ::unlinkat(directory, name, 0);
}

}  // namespace

std::string TemporaryTemplate(const std::filesystem::path& directory) {
    return (directory / (std::string(kTemporaryPrefix) + std::string(kRandomLength, 'X'))).string();
}

void RemoveStaleTemporaries(const std::filesystem::path& directory) {
    const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.c_str()));
    if (!listing) {
        return;
    }
    const int descriptor = ::dirfd(listing.get());
    const std::time_t cutoff = std::time(nullptr) - kGraceSeconds;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (IsTemporaryName(entry->d_name)) {
            RemoveIfStale(descriptor, entry->d_name, cutoff);
        }
    }
}

}  // namespace win32_standin
