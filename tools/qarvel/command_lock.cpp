/*
 * Takes the lock by polling: each TryLock makes one attempt without blocking and sorts the outcome
 * into taken, busy or failed, and only busy leads to another try after a short sleep. Both
 * platforms answer in these terms, so the constructor's loop serves them alike. `folder_` is set
 * only on success, which is why held() is false both when the folder could not be opened and when
 * a reader goes on unlocked.
 */
#include "command_lock.h"

#include <thread>

#include "language_folders.h"
#include "tool_error.h"
#include "tool_paths.h"

#if !defined(_WIN32)
#include <sys/file.h>

#include <cerrno>
#endif

namespace qarvel::tool {

namespace {

constexpr std::chrono::milliseconds kRetry{20};

enum class Attempt { kTaken, kBusy, kFailed };

#if defined(_WIN32)

// Another writer holds the file unshared, or it is being deleted as one closes it.
bool Busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

Attempt TryLock(const HeldFolder& folder, CommandLock::Use use, UniqueWin32Handle& file) {
    const std::wstring path = folder.path() + std::filesystem::path(kLockName).native();
    if (use == CommandLock::Use::kWrites) {
        // Its own name, not a link's target, is what is deleted on close.
        file.reset(CreateFileW(
            path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
            nullptr));
        return file ? Attempt::kTaken : Busy(GetLastError()) ? Attempt::kBusy : Attempt::kFailed;
    }
    // A reader only looks: a file it can open is one an earlier version left.
    const UniqueWin32Handle seen(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // The handle closes on return, so a reader holds nothing afterwards. A missing file, or any
    // error that Busy does not name, counts as taken; a reader therefore never gets kFailed here.
    return seen || !Busy(GetLastError()) ? Attempt::kTaken : Attempt::kBusy;
}

#else

Attempt TryLock(const HeldFolder& folder, CommandLock::Use use) {
    const int kind = use == CommandLock::Use::kWrites ? LOCK_EX : LOCK_SH;
    if (::flock(folder.descriptor(), kind | LOCK_NB) == 0) {
        return Attempt::kTaken;
    }
    // A call interrupted by a signal says nothing about the lock, so it is tried again like a busy
    // one.
    return errno == EWOULDBLOCK || errno == EINTR ? Attempt::kBusy : Attempt::kFailed;
}

#endif

}  // namespace

CommandLock::CommandLock(const std::filesystem::path& languageFolder,
                         std::chrono::milliseconds wait, Use use) {
    std::shared_ptr<const HeldFolder> folder;
    try {
        folder = HoldLanguageFolder(languageFolder);
    } catch (const ToolError&) {
        return;  // missing or a link: found so again where it matters
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
#if defined(_WIN32)
        const Attempt attempt = TryLock(*folder, use, file_);
#else
        const Attempt attempt = TryLock(*folder, use);
#endif
        if (attempt == Attempt::kTaken) {
            // On POSIX the lock belongs to the folder's open descriptor, so the object has to keep
            // the folder for as long as the lock is to last.
            folder_ = std::move(folder);
            return;
        }
        if (attempt == Attempt::kFailed) {
            if (use == Use::kReads) {
                return;
            }
            throw ToolError(Utf8Path(languageFolder) + ": could not be locked");
        }
        // Checked after an attempt, so a `wait` of 0 still tries once. With 50 ms the tries come
        // at about 0, 20, 40 and 60 ms, and the last one throws if the folder is still busy.
        if (std::chrono::steady_clock::now() >= deadline) {
            throw ToolError(Utf8Path(languageFolder) +
                            ": another qarvel command is still working on this folder; run this "
                            "one again once it is done");
        }
        std::this_thread::sleep_for(kRetry);
    }
}

}  // namespace qarvel::tool
