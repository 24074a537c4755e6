// One writing command at a time in an application folder, and no reading command while one
// writes, without leaving a file behind. On POSIX the Language folder itself is locked (flock):
// exclusively by a writing command, shared by a reading one. On Windows a writing command holds
// Language/.qarvel-lock open unshared and deleted on close, which the system does for a killed
// command too; a reading command waits while one is held.
#ifndef QARVEL_TOOL_COMMAND_LOCK_H
#define QARVEL_TOOL_COMMAND_LOCK_H

#include <chrono>
#include <filesystem>
#include <memory>

#include "held_folder.h"
#include "unique_handle.h"

namespace qarvel::tool {

class CommandLock {
public:
    enum class Use { kReads, kWrites };

    // Waits up to `wait` for a writing command to finish, then throws ToolError. Without a
    // Language folder, or with a link in its place, nothing is locked: the command finds nothing
    // to work on, or writes nothing through the link. A writing command that cannot lock the
    // folder throws ToolError; a reading one goes on unlocked.
    CommandLock(const std::filesystem::path& languageFolder, std::chrono::milliseconds wait,
                Use use);

    bool held() const { return static_cast<bool>(folder_); }
    // The locked Language folder; null when nothing is locked.
    const std::shared_ptr<const HeldFolder>& folder() const { return folder_; }

private:
    std::shared_ptr<const HeldFolder> folder_;
#if defined(_WIN32)
    UniqueWin32Handle file_;
#endif
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_LOCK_H
