// Several files replaced as one: the tool's commands write every new file beside its target
// first, then the journal Language/.qarvel-journal naming each of them and its target, then
// rename them and remove the journal. The journal is itself renamed into place once flushed, so
// that it is there only whole: from then on the change is made, by this command or, after a
// crash, by the next one that writes.
#ifndef QARVEL_TOOL_COMMIT_JOURNAL_H
#define QARVEL_TOOL_COMMIT_JOURNAL_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_replacement.h"
#include "held_folder.h"

namespace qarvel::tool {

// Where the tool replaces files: Language/ itself or Language/ORVAN/.
enum class ToolFolder { kLanguage, kFiles };

// A temporary file and its target, plain names in the same folder.
struct JournalEntry {
    ToolFolder folder;
    std::string temporary;  // UTF-8
    std::string target;
};

// Throws ToolError when the journal cannot be written; then nothing has changed.
void WriteJournal(const std::shared_ptr<const HeldFolder>& languageFolder,
                  const std::vector<JournalEntry>& entries, ReplacementSteps* steps);

// Throws ToolError when the journal cannot be removed; the next command removes it.
void RemoveJournal(const HeldFolder& languageFolder, ReplacementSteps* steps);

// What every writing command does first, holding the lock on `languageFolder`, held as
// `language`: completes the
// change of a journal that a killed command left, then removes the tool's temporary files in
// Language/ and Language/ORVAN/, which no command is writing, unless ORVAN is a link. True when
// it completed a change. Throws ToolError, and changes nothing, when the journal names anything
// but the files a command of the tool could have written (a temporary file of the tool and a
// language file's name beside it, in Language/ or Language/ORVAN/), or when ORVAN is a link;
// throws, leaving the journal, when a rename fails.
bool CompleteInterruptedChange(const std::filesystem::path& languageFolder,
                               const HeldFolder& language);

// What every reading command does first: throws ToolError, saying which command completes it,
// when a killed command's change is unfinished, so that nothing half-replaced is read.
void RequireNoInterruptedChange(const std::filesystem::path& languageFolder);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMIT_JOURNAL_H
