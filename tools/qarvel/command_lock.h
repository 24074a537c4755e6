// One command at a time in an application folder: every command holds the lock file
// Language/.qarvel-lock while it runs, reading commands too, since they may complete what a
// killed command began.
#ifndef QARVEL_TOOL_COMMAND_LOCK_H
#define QARVEL_TOOL_COMMAND_LOCK_H

#include <chrono>
#include <filesystem>

#include "unique_handle.h"

namespace qarvel::tool {

class CommandLock {
public:
    // Waits up to `wait` for another command to finish, then throws ToolError. Without a
    // Language folder, or with a link in its place, nothing is locked: the command finds nothing
    // to work on, or writes nothing through the link. Where the lock file cannot be made, a
    // command that only reads goes on unlocked and one that writes throws ToolError.
    CommandLock(const std::filesystem::path& languageFolder, std::chrono::milliseconds wait,
                bool writes);

    bool held() const { return static_cast<bool>(file_); }

private:
#if defined(_WIN32)
    UniqueWin32Handle file_;
#else
    UniqueDescriptor file_;
#endif
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_LOCK_H
