/*
 * Replaces a group of XML files in two phases. add() prints a document, stages it in a temporary
 * file and proves that it loads again; no target is touched yet. commit() then syncs the folders,
 * writes the journal, gives up ownership of the temporaries and renames them, in that order, and
 * removes the journal last. A failed rename leaves the journal in place, from which a later
 * command can finish.
 */
#include "replaced_together.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app_folder.h"
#include "commit_journal.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

// Compares the paths as spelled, without asking the file system or resolving links, so both must
// begin with the language folder in the same form.
std::filesystem::path InLanguageFolder(const std::filesystem::path& languageFolder,
                                       const NativeString& path) {
    return std::filesystem::path(path).lexically_relative(languageFolder);
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path languageFolder, ReplacementSteps* steps)
    : languageFolder_(std::move(languageFolder)), steps_(steps) {}

void FileReplacement::add(const TiXmlDocument& document, const XmlLayout& layout,
                          const std::filesystem::path& target) {
    const std::string printed = PrintXml(document, layout);
    const std::string text = SpellLikeFile(printed, layout);
    const auto write = [&](std::FILE* file) {
        return (!layout.byteOrderMark || std::fputs(kByteOrderMark, file) >= 0) &&
               std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    // What the library will load from it, compared with what was meant.
    bool readBackDiffers = false;
    const auto check = [&](const NativeString& written) {
        const LoadedXml readBack = LoadXml(std::filesystem::path(written));
        // The comparison is with `printed`, not `text`: printing the loaded document gives the
        // form before SpellLikeFile. A file that did not load has to be caught first, before its
        // document is used.
        readBackDiffers = !readBack.loaded() || PrintXml(*readBack.document, layout) != printed;
        return !readBackDiffers;
    };
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    options.mode = TemporaryFile::Mode::kBinary;
    options.keepTargetMode = true;
    options.steps = steps_;
    std::unique_ptr<StagedFile> staged = StagedFile::Stage(target.native(), write, check, options);
    if (!staged) {
        // The flag is still false when the failure came before or after the check, which tells the
        // two messages apart.
        throw ToolError(Utf8Path(target) + (readBackDiffers
                                                ? ": the new text would not read back as written"
                                                : ": could not be written"));
    }
    staged_.push_back(std::move(staged));
}

void FileReplacement::commit() {
    // With nothing added, no journal is written or removed.
    if (staged_.empty()) {
        return;
    }
    std::vector<JournalEntry> entries;
    for (const std::unique_ptr<StagedFile>& staged : staged_) {
        // The journal may name only temporary files that a power loss cannot take back.
        if (!SyncFolder(FolderOf(staged->temporaryPath()))) {
            throw ToolError(Utf8Path(std::filesystem::path(staged->target())) +
                            ": could not be written");
        }
        entries.push_back({InLanguageFolder(languageFolder_, staged->temporaryPath()),
                           InLanguageFolder(languageFolder_, staged->target())});
    }
    WriteJournal(languageFolder_, entries, steps_);
    // The journal names them now: whatever happens, they are the next command's to place.
    for (const std::unique_ptr<StagedFile>& staged : staged_) {
        // This loop ends before the first rename, so that a failure halfway leaves the remaining
        // temporaries for the journal's entries to find.
        staged->keep();
    }
    for (const std::unique_ptr<StagedFile>& staged : staged_) {
        if (!staged->place()) {
            throw ToolError(Utf8Path(std::filesystem::path(staged->target())) +
                            ": could not be replaced; the next qarvel command in this folder "
                            "completes the change");
        }
    }
    staged_.clear();
    // Reached only when each file is in place; removed earlier, the journal could not complete a
    // change cut short.
    RemoveJournal(languageFolder_, steps_);
}

}  // namespace qarvel::tool
