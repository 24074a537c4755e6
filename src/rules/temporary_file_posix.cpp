// Temporary files on POSIX: created exclusively and held with flock while written.
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "temporary_file.h"
#include "temporary_file_name.h"

namespace qarvel {

TemporaryFile::TemporaryFile(std::shared_ptr<const HeldFolder> folder, const TemporaryNames& names)
    : folder_(std::move(folder)) {
    TemporaryNameSource source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string candidate = source.next({}, names);
        // The umask applies as to any new file: an export is an ordinary file for translators.
        held_ = folder_->createNew(candidate, 0666);
        if (held_) {
            name_ = candidate;
            path_ = folder_->path() + candidate;
            // Held until renamed or removed, so that no cleaner takes it. Where the file system
            // has no locks, the grace period alone protects it.
            while (::flock(held_.get(), LOCK_EX) != 0 && errno == EINTR) {
            }
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    if (held_ && !placed_ && !kept_) {
        folder_->remove(name_);
    }
}

UniqueFile TemporaryFile::openStream(Mode mode) {
    if (!held_) {
        return UniqueFile();
    }
    // A descriptor of its own, so that closing the stream keeps the lock.
    UniqueDescriptor descriptor(::fcntl(held_.get(), F_DUPFD_CLOEXEC, 0));
    if (!descriptor) {
        return UniqueFile();
    }
    // POSIX streams write line breaks as they are in either mode.
    static_cast<void>(mode);
    UniqueFile file(::fdopen(descriptor.get(), "wb"));
    if (file) {
        descriptor.release();  // the stream closes it now
    }
    return file;
}

bool TemporaryFile::place(const std::string& target) {
    placed_ = held_ && folder_->rename(name_, target);
    return placed_;
}

}  // namespace qarvel
