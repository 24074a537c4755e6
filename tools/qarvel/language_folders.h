// The folders every command writes in, Language/ and Language/ORVAN/ of an application folder,
// held from the application folder on without following a link (held_folder.h), and the names
// of the tool's own files there.
#ifndef QARVEL_TOOL_LANGUAGE_FOLDERS_H
#define QARVEL_TOOL_LANGUAGE_FOLDERS_H

#include <filesystem>
#include <memory>
#include <string>

#include "held_folder.h"
#include "stale_temporaries.h"

namespace qarvel::tool {

inline constexpr char kFilesFolderName[] = "ORVAN";
inline constexpr char kJournalName[] = ".qarvel-journal";
// On Windows the lock, there only while a writing command runs; on POSIX, where the folder itself
// is locked, what earlier versions left, removed where found.
inline constexpr char kLockName[] = ".qarvel-lock";

// The tool's temporary files: ".qarvel-tool-" with eight lower-case letters or digits and
// ".tmp". A name of their own, apart from the library's exports, which write without the lock.
inline constexpr TemporaryNames kToolTemporaries{".qarvel-tool-", 8, ".tmp",
                                                 "0123456789abcdefghijklmnopqrstuvwxyz"};

// True for a name the tool or the library keeps for its own files in the Language folders:
// temporary files of either, the journal and the lock. No language file may take one.
bool IsOwnFileName(const std::string& name);

// Throws ToolError naming the folder that is a link, no folder or missing.
std::shared_ptr<const HeldFolder> HoldLanguageFolder(const std::filesystem::path& languageFolder);
std::shared_ptr<const HeldFolder> HoldFilesFolder(const std::filesystem::path& languageFolder);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_LANGUAGE_FOLDERS_H
