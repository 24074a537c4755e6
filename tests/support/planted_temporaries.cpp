/*
 * Plants files, directories and symlinks of chosen ages in a folder, then works out what a cleanup
 * must leave there. Each entry is written first and aged afterwards, since writing would renew its
 * time. Once all are planted, the folder is listed and the names marked for removal are taken out
 * to give the expected listing. Files that must survive outside that listing are gathered
 * separately, and held files stay open as long as the object lives.
 */
#include "planted_temporaries.h"

#include <win32_api.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "temp_app_dir.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace qarvel_test {

namespace {

using std::chrono::minutes;

void WriteFile(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "left behind";
    if (!out) {
        throw std::runtime_error("cannot write " + path.u8string());
    }
}

// Sets the time of the last write to `age` before now.
void SetAge(const fs::path& path, minutes age) {
#if defined(_WIN32)
    // Folders need backup semantics to be opened at all.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts units of 100 ns, ten million to a second. An age of 60 minutes subtracts 60
    // * 60 * 10,000,000 = 36,000,000,000 units from the joined 64-bit time, which is then split
    // into its halves again.
    const auto ticks =
        ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
        static_cast<std::uint64_t>(age.count()) * 60 * 10'000'000;
    const FILETIME then{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &then);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
#else
    std::error_code error;
    fs::last_write_time(path, fs::file_time_type::clock::now() - age, error);
    const bool set = !error;
#endif
    if (!set) {
        throw std::runtime_error("cannot set the time of " + path.u8string());
    }
}

}  // namespace

#if defined(_WIN32)

// Leaving out FILE_SHARE_DELETE is what holds the file: while this handle is open, others cannot
// open it for deletion. OPEN_EXISTING keeps the contents.
HeldFile::HeldFile(const fs::path& path)
    : handle_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot hold " + path.u8string());
    }
}

HeldFile::~HeldFile() {
    CloseHandle(handle_);
}

#else

// The lock belongs to this open file description, so it also conflicts with a descriptor opened
// separately in the same process. O_CLOEXEC keeps a program started meanwhile from inheriting the
// descriptor and prolonging the lock.
HeldFile::HeldFile(const fs::path& path) : descriptor_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (descriptor_ < 0 || flock(descriptor_, LOCK_EX) != 0) {
        throw std::runtime_error("cannot hold " + path.u8string());
    }
}

HeldFile::~HeldFile() {
    // Closing the descriptor releases the lock.
    close(descriptor_);
}

#endif

PlantedTemporaries::PlantedTemporaries(const fs::path& folder, const fs::path& elsewhere,
                                       const std::vector<PlantedEntry>& entries) {
    std::vector<std::string> removed;
    for (const PlantedEntry& entry : entries) {
        const fs::path path = folder / PathFromUtf8(entry.name);
        switch (entry.kind) {
            case PlantedEntry::kStaleFile:
            case PlantedEntry::kHeldStaleFile:
                WriteFile(path);
                SetAge(path, minutes(60));
                if (entry.kind == PlantedEntry::kHeldStaleFile) {
                    held_.push_back(std::make_unique<HeldFile>(path));
                }
                break;
            case PlantedEntry::kRecentFile:
                WriteFile(path);
                SetAge(path, minutes(5));
                break;
            case PlantedEntry::kStaleDirectory:
            case PlantedEntry::kRecentDirectory:
                fs::create_directory(path);
                WriteFile(path / PathFromUtf8(entry.name));
                SetAge(path / PathFromUtf8(entry.name), minutes(60));
                // The directory's time comes last, because creating the file inside it has just
                // renewed it. The inner file is always an hour old, so a recent directory differs
                // from a stale one only in its own time.
                SetAge(path, minutes(entry.kind == PlantedEntry::kStaleDirectory ? 60 : 5));
                // The inner file must survive only if its directory does.
                if (!entry.removed) {
                    beyond_.push_back(path / PathFromUtf8(entry.name));
                }
                break;
            case PlantedEntry::kSymlink:
                WriteFile(elsewhere / PathFromUtf8(entry.name));
                // The age goes to the target; the link's own time remains that of its creation.
                SetAge(elsewhere / PathFromUtf8(entry.name), minutes(60));
                fs::create_symlink(elsewhere / PathFromUtf8(entry.name), path);
                // The target must survive even where the link itself is to be removed.
                beyond_.push_back(elsewhere / PathFromUtf8(entry.name));
                break;
        }
        if (entry.removed) {
            removed.push_back(entry.name);
        }
    }
    // The listing also covers names that were in the folder before planting. If it holds a, b and
    // c, and b is to be removed, after_ becomes a, c.
    for (const std::string& name : FolderNames(folder)) {
        if (std::find(removed.begin(), removed.end(), name) == removed.end()) {
            after_.push_back(name);
        }
    }
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().u8string());
    }
    // Directory iteration has no defined order, so sorting is what makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qarvel_test
