#include "stale_temporaries.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "unique_handle.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#endif

namespace qarvel {

namespace {

bool MatchesAscii(std::basic_string_view<NativeChar> text, std::string_view ascii) {
    // The sizes are compared first because std::equal reads as many characters of text as ascii
    // has.
    return text.size() == ascii.size() && std::equal(ascii.begin(), ascii.end(), text.begin());
}

#if defined(_WIN32)

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Opening without sharing fails while a writer still holds the file, and the handle's own view
// of the file is checked, so a file that took the name since the folder was listed is kept.
void RemoveIfStale(const std::wstring& path, std::uint64_t cutoff) {
    // With the reparse-point flag a link is opened itself, not its target, and the attribute test
    // below then keeps it.
    const UniqueWin32Handle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                             nullptr));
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
    // Deletion goes through the handle, so it hits the very file just checked; the file disappears
    // once its last handle is closed.
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

#else

bool IsStale(const struct stat& info, std::time_t cutoff) {
    return S_ISREG(info.st_mode) && info.st_mtime <= cutoff;
}

// A writer holds its file locked until it is renamed or removed. What is checked is the file
// that was opened and locked, and the name must still lead to it, so a file that took the name
// since the folder was listed is kept.
void RemoveIfStale(int folder, const char* name, std::time_t cutoff) {
    struct stat seen {};
    // Checked before opening, so that devices, pipes and links are normally not opened at all.
    // Should one take the name in between, O_NOFOLLOW refuses a link and O_NONBLOCK keeps a pipe
    // from blocking.
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsStale(seen, cutoff)) {
        return;
    }
    const UniqueDescriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // LOCK_NB gives up at once when a writer has the lock, instead of waiting for it to finish.
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    struct stat held {};
    struct stat current {};
    // Device and inode together identify a file. If the writer has renamed its file away
    // meanwhile, the name is gone or leads to another inode, and nothing is removed.
    if (::fstat(file.get(), &held) != 0 || !IsStale(held, cutoff) ||
        ::fstatat(folder, name, &current, AT_SYMLINK_NOFOLLOW) != 0 ||
        current.st_dev != held.st_dev || current.st_ino != held.st_ino) {
        return;
    }
    ::unlinkat(folder, name, 0);
}

#endif

}  // namespace

bool IsTemporaryName(const TemporaryNames& names, std::basic_string_view<NativeChar> name) {
    const std::size_t fixed = names.prefix.size() + names.suffix.size();
    // The exact length comes first: it keeps the substr calls in range and prefix and suffix from
    // overlapping. For kExportTemporaries it is 8 + 8 + 4 = 20 characters.
    if (name.size() != fixed + names.randomLength ||
        !MatchesAscii(name.substr(0, names.prefix.size()), names.prefix) ||
        !MatchesAscii(name.substr(name.size() - names.suffix.size()), names.suffix)) {
        return false;
    }
    for (NativeChar c : name.substr(names.prefix.size(), names.randomLength)) {
        // Tested before the narrowing cast, which could turn a wide character such as U+0161 into
        // 'a'.
        if (static_cast<std::uint32_t>(c) > 0x7F ||
            names.alphabet.find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

#if defined(_WIN32)

void RemoveStaleTemporaries(const std::wstring& folder, const TemporaryNames& names,
                            int graceSeconds) {
    WIN32_FIND_DATAW found{};
    const UniqueSearch search(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search) {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts steps of 100 nanoseconds, so 60 seconds are 600,000,000 ticks. Without a
    // grace period the cutoff is the maximum, and a file of any age passes.
    const std::uint64_t cutoff =
        graceSeconds > 0 ? Ticks(now) - static_cast<std::uint64_t>(graceSeconds) * 10'000'000
                         : std::numeric_limits<std::uint64_t>::max();
    // FindFirstFileW has already filled in the first entry, so it is handled before asking for the
    // next.
    do {
        if (IsTemporaryName(names, found.cFileName)) {
            RemoveIfStale(folder + found.cFileName, cutoff);
        }
    } while (FindNextFileW(search.get(), &found));
}

#else

void RemoveStaleTemporaries(const std::string& folder, const TemporaryNames& names,
                            int graceSeconds) {
    const UniqueDescriptor descriptor(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor) {
        RemoveStaleTemporaries(descriptor.get(), names, graceSeconds);
    }
}

void RemoveStaleTemporaries(int folderDescriptor, const TemporaryNames& names, int graceSeconds) {
    // A descriptor of its own for the listing, which closes it.
    const int listed = ::fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0);
    if (listed < 0) {
        return;
    }
    const UniqueDirectory directory(::fdopendir(listed));
    if (!directory) {
        ::close(listed);
        return;
    }
    ::rewinddir(directory.get());
    const std::time_t cutoff = graceSeconds > 0 ? std::time(nullptr) - graceSeconds
                                                : std::numeric_limits<std::time_t>::max();
    while (const dirent* entry = ::readdir(directory.get())) {
        if (IsTemporaryName(names, entry->d_name)) {
            RemoveIfStale(folderDescriptor, entry->d_name, cutoff);
        }
    }
}

#endif

}  // namespace qarvel
