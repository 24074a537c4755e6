/*
 * Holds an exclusive lock on a file inside a language folder, so that commands working on the same
 * folder take turns. The constructor opens or creates the file, then retries TryLock until it
 * succeeds, fails for good or the wait runs out. The lock belongs to the open handle in file_ and
 * lasts no longer than that.
 */
#include "command_lock.h"

#include <system_error>
#include <thread>

#include "file_link.h"
#include "tool_error.h"
#include "tool_paths.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#endif

namespace qarvel::tool {

namespace {

constexpr char kLockName[] = ".qarvel-lock";
constexpr std::chrono::milliseconds kRetry{20};

#if defined(_WIN32)

bool TryLock(HANDLE file, bool& failed) {
    OVERLAPPED whole{};
    // Locks one byte at offset 0; Windows allows this beyond the end of an empty file.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        return true;
    }
    failed = GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING;
    return false;
}

#else

bool TryLock(int file, bool& failed) {
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    // EINTR is only an interrupted call, so it is retried like a lock held elsewhere.
    failed = errno != EWOULDBLOCK && errno != EINTR;
    return false;
}

#endif

}  // namespace

CommandLock::CommandLock(const std::filesystem::path& languageFolder,
                         std::chrono::milliseconds wait, bool writes) {
    std::error_code error;
    // A missing folder or a link is left unlocked, without an error.
    if (!std::filesystem::is_directory(languageFolder, error) || IsFileLink(languageFolder)) {
        return;
    }
    const std::filesystem::path path = languageFolder / kLockName;
#if defined(_WIN32)
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
#else
    file_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666));
#endif
    if (!file_) {
        // A command that only reads goes on unlocked, for instance in a read-only folder.
        if (writes) {
            throw ToolError(Utf8Path(path) + ": could not be made to lock the folder");
        }
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool failed = false;
    while (!TryLock(file_.get(), failed)) {
        if (failed) {
            throw ToolError(Utf8Path(path) + ": could not be locked");
        }
        // Tested after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            throw ToolError(Utf8Path(languageFolder) +
                            ": another qarvel command is still working on this folder; run this "
                            "one again once it is done");
        }
        std::this_thread::sleep_for(kRetry);
    }
}

}  // namespace qarvel::tool
