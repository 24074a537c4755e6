// Several files replaced as one: the tool's commands write every new file beside its target
// first, then the journal Language/.qarvel-journal naming each of them and its target, then
// rename them and remove the journal. The journal is itself renamed into place once flushed, so
// that it is there only whole: from then on the change is made, by this command or, after a
// crash, by the next one.
#ifndef QARVEL_TOOL_COMMIT_JOURNAL_H
#define QARVEL_TOOL_COMMIT_JOURNAL_H

#include <filesystem>
#include <string>
#include <vector>

#include "file_replacement.h"
#include "stale_temporaries.h"

namespace qarvel::tool {

// The tool's temporary files: ".qarvel-tool-" with eight lower-case letters or digits and
// ".tmp". A name of their own, apart from the library's exports, which write without the lock.
inline constexpr TemporaryNames kToolTemporaries{".qarvel-tool-", 8, ".tmp",
                                                 "0123456789abcdefghijklmnopqrstuvwxyz"};

// Both plain relative paths inside the Language folder.
struct JournalEntry {
    std::filesystem::path temporary;
    std::filesystem::path target;
};

// Throws ToolError when the journal cannot be written; then nothing has changed.
void WriteJournal(const std::filesystem::path& languageFolder,
                  const std::vector<JournalEntry>& entries, ReplacementSteps* steps);

// Throws ToolError when the journal cannot be removed; the next command removes it.
void RemoveJournal(const std::filesystem::path& languageFolder, ReplacementSteps* steps);

// What every command does first, holding the lock: completes the change of a journal that a
// killed command left, then removes the tool's temporary files in Language/ and Language/ORVAN/,
// which no command is writing, unless ORVAN is a link. Throws ToolError, leaving the journal,
// when the journal names anything but files inside the Language folder, ORVAN is a link or a
// rename fails.
void CompleteInterruptedChange(const std::filesystem::path& languageFolder);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMIT_JOURNAL_H
