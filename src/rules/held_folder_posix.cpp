// Held folders on POSIX: one descriptor, each folder below the base opened from the one above it
// with O_NOFOLLOW.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "held_folder.h"

namespace qarvel {

namespace {

// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor out
// of programs the process starts.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Looks at the entry itself after a failed openat, since the error code alone does not reliably
// tell a link from an ordinary file.
HeldFolder::Failure::Kind KindOf(int folder, const char* name, int error) {
    struct stat seen {};
    if (error == ENOENT || ::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) {
        return HeldFolder::Failure::kMissing;
    }
    return S_ISLNK(seen.st_mode) ? HeldFolder::Failure::kLink : HeldFolder::Failure::kNotAFolder;
}

}  // namespace

std::unique_ptr<HeldFolder> HeldFolder::Open(const std::string& base,
                                             const std::vector<std::string>& below,
                                             Failure* failure) {
    const auto fail = [failure](Failure::Kind kind, std::size_t at) {
        if (failure != nullptr) {
            *failure = {kind, at};
        }
        return nullptr;
    };
    auto held = std::make_unique<HeldFolder>(Key{});
    // An empty base opens "." while path_ stays empty, so names appended to it remain relative.
    held->folder_.reset(::open(base.empty() ? "." : base.c_str(), kFolderFlags));
    if (!held->folder_) {
        return fail(errno == ENOTDIR ? Failure::kNotAFolder : Failure::kMissing, 0);
    }
    held->path_ = base;
    if (!held->path_.empty() && held->path_.back() != '/') {
        held->path_ += '/';
    }
    for (std::size_t i = 0; i < below.size(); ++i) {
        // Resolved against the descriptor held so far, not against path_, so renaming a folder
        // higher up cannot redirect the walk. With base "out" and below {"de"}, path_ goes from
        // "out/" to "out/de/"; a failure at "de" is reported as 1, since 0 stands for the base.
        UniqueDescriptor next(
            ::openat(held->folder_.get(), below[i].c_str(), kFolderFlags | O_NOFOLLOW));
        if (!next) {
            return fail(KindOf(held->folder_.get(), below[i].c_str(), errno), i + 1);
        }
        held->folder_ = std::move(next);
        held->path_ += below[i] + '/';
    }
    return held;
}

bool HeldFolder::isLink(const std::string& name) const {
    struct stat seen {};
    return ::fstatat(folder_.get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(seen.st_mode);
}

bool HeldFolder::exists(const std::string& name) const {
    struct stat seen {};
    return ::fstatat(folder_.get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HeldFolder::rename(const std::string& from, const std::string& to) const {
    return ::renameat(folder_.get(), from.c_str(), folder_.get(), to.c_str()) == 0 && sync();
}

bool HeldFolder::remove(const std::string& name) const {
    // With flags 0 unlinkat refuses a folder.
    return ::unlinkat(folder_.get(), name.c_str(), 0) == 0;
}

bool HeldFolder::sync() const {
    return ::fsync(folder_.get()) == 0;
}

bool HeldFolder::read(const std::string& name, std::string& bytes, std::size_t limit) const {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test then
    // rejects it. fstat asks the open descriptor, so type and size belong to the very file being
    // read.
    const UniqueDescriptor file(
        ::openat(folder_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat seen {};
    if (!file || ::fstat(file.get(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
        static_cast<unsigned long long>(seen.st_size) > limit) {
        return false;
    }
    // The size is fixed here: bytes added later are not read, and a file that shrinks makes read
    // return 0 and the call fail. On such a failure `bytes` is left partly filled.
    bytes.assign(static_cast<std::size_t>(seen.st_size), '\0');
    std::size_t done = 0;
    // A read may return less than asked: for 10 bytes, counts of 6 and 4 take two rounds. An
    // interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

UniqueDescriptor HeldFolder::createNew(const std::string& name, int mode) const {
    // O_EXCL fails on any existing entry, even a dangling link, so an existing file is never
    // truncated. The umask still narrows `mode`.
    return UniqueDescriptor(::openat(folder_.get(), name.c_str(),
                                     O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode));
}

}  // namespace qarvel
