#include "temporary_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <string_view>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qarvel {

namespace {

constexpr std::string_view kPrefix = ".qarvel-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 8;
constexpr int kAttempts = 100;
// Far longer than an export takes to be written and renamed; its writer holds it while writing
// as well.
constexpr int kGraceSeconds = 10 * 60;

using NativeChar = NativeString::value_type;

void AppendAscii(NativeString& out, std::string_view ascii) {
    out.append(ascii.begin(), ascii.end());
}

bool MatchesAscii(std::basic_string_view<NativeChar> text, std::string_view ascii) {
    return text.size() == ascii.size() && std::equal(ascii.begin(), ascii.end(), text.begin());
}

bool IsTemporaryName(std::basic_string_view<NativeChar> name) {
    if (name.size() != kPrefix.size() + kRandomLength + kSuffix.size() ||
        !MatchesAscii(name.substr(0, kPrefix.size()), kPrefix) ||
        !MatchesAscii(name.substr(name.size() - kSuffix.size()), kSuffix)) {
        return false;
    }
    for (NativeChar c : name.substr(kPrefix.size(), kRandomLength)) {
        if (static_cast<std::uint32_t>(c) > 0x7F ||
            kLetters.find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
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

NativeString CandidatePath(const NativeString& folder, std::mt19937& generator) {
    NativeString path = folder;
    AppendAscii(path, kPrefix);
    for (std::size_t i = 0; i < kRandomLength; ++i) {
        path.push_back(static_cast<NativeChar>(kLetters[generator() % kLetters.size()]));
    }
    AppendAscii(path, kSuffix);
    return path;
}

#if defined(_WIN32)

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct SearchCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using UniqueSearch = std::unique_ptr<void, SearchCloser>;

// Win32 reports failure with INVALID_HANDLE_VALUE, which unique_ptr would take for a handle.
HANDLE NullIfInvalid(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Opening without sharing fails while a writer still holds the file, and the handle's own view
// of the file is checked, so a file that took the name since the folder was listed is kept.
void RemoveIfStale(const std::wstring& path, std::uint64_t cutoff) {
    const UniqueHandle file(
        NullIfInvalid(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
    if (!file) {
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        Ticks(info.ftLastWriteTime) > cutoff) {
        return;
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

#else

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
using UniqueDirectory = std::unique_ptr<DIR, DirectoryCloser>;

bool IsStale(const struct stat& info, std::time_t cutoff) {
    return S_ISREG(info.st_mode) && info.st_mtime <= cutoff;
}

// A writer holds its file locked until it is renamed or removed. What is checked is the file
// that was opened and locked, and the name must still lead to it, so a file that took the name
// since the folder was listed is kept.
void RemoveIfStale(int folder, const char* name, std::time_t cutoff) {
    struct stat seen {};
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsStale(seen, cutoff)) {
        return;
    }
    const UniqueDescriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    struct stat held {};
    struct stat current {};
    if (::fstat(file.get(), &held) != 0 || !IsStale(held, cutoff) ||
        ::fstatat(folder, name, &current, AT_SYMLINK_NOFOLLOW) != 0 ||
        current.st_dev != held.st_dev || current.st_ino != held.st_ino) {
        return;
    }
    ::unlinkat(folder, name, 0);
}

#endif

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

void RemoveStaleTemporaries(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const UniqueSearch search(NullIfInvalid(FindFirstFileW((folder + L"*").c_str(), &found)));
    if (!search) {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t cutoff = Ticks(now) - std::uint64_t{kGraceSeconds} * 10'000'000;
    do {
        if (IsTemporaryName(found.cFileName)) {
            RemoveIfStale(folder + found.cFileName, cutoff);
        }
    } while (FindNextFileW(search.get(), &found));
}

TemporaryFile::TemporaryFile(const std::wstring& folder) {
    std::mt19937 generator = NameGenerator();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::wstring candidate = CandidatePath(folder, generator);
        // Not shared for deletion: a cleaner cannot take the file while it is being written.
        handle_ = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) {
            path_ = candidate;
            created_ = true;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
    }
    if (created_ && !placed_) {
        DeleteFileW(path_.c_str());
    }
}

UniqueFile TemporaryFile::openStream(Mode mode) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // Text mode, as TinyXML's own SaveFile writes: line breaks are CRLF on Windows.
    const bool text = mode == Mode::kText;
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle_),
                                           _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
    if (descriptor == -1) {
        return nullptr;
    }
    handle_ = INVALID_HANDLE_VALUE;  // the descriptor closes it now
    UniqueFile file(_fdopen(descriptor, text ? "wt" : "wb"));
    if (!file) {
        _close(descriptor);
    }
    return file;
}

bool TemporaryFile::place(const std::wstring& target) {
    placed_ = created_ && MoveFileExW(path_.c_str(), target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return placed_;
}

#else

void RemoveStaleTemporaries(const std::string& folder) {
    const UniqueDirectory directory(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!directory) {
        return;
    }
    const int descriptor = ::dirfd(directory.get());
    const std::time_t cutoff = std::time(nullptr) - kGraceSeconds;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (IsTemporaryName(entry->d_name)) {
            RemoveIfStale(descriptor, entry->d_name, cutoff);
        }
    }
}

TemporaryFile::TemporaryFile(const std::string& folder) {
    std::mt19937 generator = NameGenerator();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string candidate = CandidatePath(folder, generator);
        // The umask applies as to any new file: an export is an ordinary file for translators.
        held_ = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (held_ >= 0) {
            path_ = candidate;
            // Held until renamed or removed, so that no cleaner takes it. Where the file system
            // has no locks, the grace period alone protects it.
            while (::flock(held_, LOCK_EX) != 0 && errno == EINTR) {
            }
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    if (held_ < 0) {
        return;
    }
    if (!placed_) {
        ::unlink(path_.c_str());
    }
    ::close(held_);
}

UniqueFile TemporaryFile::openStream(Mode mode) {
    if (held_ < 0) {
        return nullptr;
    }
    // A descriptor of its own, so that closing the stream keeps the lock.
    const int descriptor = ::fcntl(held_, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        return nullptr;
    }
    // POSIX streams write line breaks as they are in either mode.
    static_cast<void>(mode);
    UniqueFile file(::fdopen(descriptor, "wb"));
    if (!file) {
        ::close(descriptor);
    }
    return file;
}

bool TemporaryFile::place(const std::string& target) {
    placed_ = held_ >= 0 && ::rename(path_.c_str(), target.c_str()) == 0;
    return placed_;
}

#endif

}  // namespace qarvel
