// Temporary files on POSIX: created exclusively and held with flock while written.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "temporary_file.h"
#include "temporary_file_name.h"

namespace qarvel {

TemporaryFile::TemporaryFile(const std::string& folder, const TemporaryNames& names) {
    TemporaryNameSource source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string candidate = source.next(folder, names);
        // The umask applies as to any new file: an export is an ordinary file for translators.
        held_.reset(::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (held_) {
            path_ = candidate;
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
        ::unlink(path_.c_str());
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
    placed_ = held_ && ::rename(path_.c_str(), target.c_str()) == 0;
    return placed_;
}

}  // namespace qarvel
