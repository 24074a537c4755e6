#include "temporary_file.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qarvel {

namespace {

constexpr int kAttempts = 100;

void AppendAscii(NativeString& out, std::string_view ascii) {
    out.append(ascii.begin(), ascii.end());
}

unsigned int ProcessId() {
#if defined(_WIN32)
    return static_cast<unsigned int>(_getpid());
#else
    return static_cast<unsigned int>(::getpid());
#endif
}

// Names only need to differ between writers, which creating them exclusively checks; the clock,
// process and thread tell concurrent writers apart without a source that might be missing.
std::mt19937 NameGenerator() {
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto thread =
        static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Folded into one seed: seed_seq and the distributions would leave template code exported
    // from the library in builds that do not inline it.
    const std::uint64_t seed = now ^ (thread * 0x9e3779b97f4a7c15ULL) ^ ProcessId();
    return std::mt19937(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

NativeString CandidatePath(const NativeString& folder, const TemporaryNames& names,
                           std::mt19937& generator) {
    NativeString path = folder;
    AppendAscii(path, names.prefix);
    for (std::size_t i = 0; i < names.randomLength; ++i) {
        path.push_back(
            static_cast<NativeChar>(names.alphabet[generator() % names.alphabet.size()]));
    }
    AppendAscii(path, names.suffix);
    return path;
}

}  // namespace

NativeString FolderOf(const NativeString& path) {
#if defined(_WIN32)
    const std::size_t separator = path.find_last_of(L"\\/");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == NativeString::npos ? NativeString() : path.substr(0, separator + 1);
}

#if defined(_WIN32)

TemporaryFile::TemporaryFile(const std::wstring& folder, const TemporaryNames& names) {
    std::mt19937 generator = NameGenerator();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::wstring candidate = CandidatePath(folder, names, generator);
        // Not shared for deletion: a cleaner cannot take the file while it is being written.
        handle_.reset(CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle_) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    handle_.reset();
    if (!path_.empty() && !placed_ && !kept_) {
        DeleteFileW(path_.c_str());
    }
}

UniqueFile TemporaryFile::openStream(Mode mode) {
    if (!handle_) {
        return UniqueFile();
    }
    // Text mode, as TinyXML's own SaveFile writes: line breaks are CRLF on Windows.
    const bool text = mode == Mode::kText;
    UniqueDescriptor descriptor(_open_osfhandle(reinterpret_cast<std::intptr_t>(handle_.get()),
                                                _O_WRONLY | (text ? _O_TEXT : _O_BINARY)));
    if (!descriptor) {
        return UniqueFile();
    }
    handle_.release();  // the descriptor closes it now
    UniqueFile file(_fdopen(descriptor.get(), text ? "wt" : "wb"));
    if (file) {
        descriptor.release();  // and the stream the descriptor
    }
    return file;
}

bool TemporaryFile::place(const std::wstring& target) {
    placed_ = !path_.empty() && MoveFileExW(path_.c_str(), target.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return placed_;
}

#else

TemporaryFile::TemporaryFile(const std::string& folder, const TemporaryNames& names) {
    std::mt19937 generator = NameGenerator();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string candidate = CandidatePath(folder, names, generator);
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

#endif

}  // namespace qarvel
