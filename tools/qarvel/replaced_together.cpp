#include "replaced_together.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app_folder.h"
#include "commit_journal.h"
#include "language_folders.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "xml_file.h"

namespace qarvel::tool {

namespace {

std::string Utf8Name(const NativeString& name) {
    return Utf8Path(std::filesystem::path(name));
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path languageFolder, ReplacementSteps* steps)
    : languageFolder_(std::move(languageFolder)), steps_(steps) {}

std::shared_ptr<const HeldFolder> FileReplacement::held(ToolFolder folder) {
    std::shared_ptr<const HeldFolder>& held = folder == ToolFolder::kFiles ? files_ : language_;
    if (!held) {
        held = folder == ToolFolder::kFiles ? HoldFilesFolder(languageFolder_)
                                            : HoldLanguageFolder(languageFolder_);
    }
    return held;
}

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
    const auto check = [&](std::string_view written) {
        TiXmlDocument readBack;
        readBackDiffers =
            !LoadXmlBytes(readBack, written).loaded() || PrintXml(readBack, layout) != printed;
        return !readBackDiffers;
    };
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    options.mode = TemporaryFile::Mode::kBinary;
    options.keepTargetMode = true;
    options.steps = steps_;
    const std::filesystem::path folder = target.parent_path();
    if (folder != languageFolder_ && folder != languageFolder_ / kFilesFolderName) {
        throw ToolError(Utf8Path(target) + ": not in the Language folder, so not written");
    }
    const ToolFolder in = folder == languageFolder_ ? ToolFolder::kLanguage : ToolFolder::kFiles;
    std::unique_ptr<StagedFile> staged =
        StagedFile::Stage(held(in), target.filename().native(), write, check, options);
    if (!staged) {
        throw ToolError(Utf8Path(target) + (readBackDiffers
                                                ? ": the new text would not read back as written"
                                                : ": could not be written"));
    }
    staged_.push_back({in, std::move(staged)});
}

void FileReplacement::commit() {
    if (staged_.empty()) {
        return;
    }
    std::vector<JournalEntry> entries;
    for (const Staged& staged : staged_) {
        // The journal may name only temporary files that a power loss cannot take back.
        if (!held(staged.folder)->sync()) {
            throw ToolError(Utf8Path(std::filesystem::path(staged.file->target())) +
                            ": could not be written");
        }
        entries.push_back({staged.folder, Utf8Name(staged.file->temporaryName()),
                           Utf8Name(staged.file->targetName())});
    }
    WriteJournal(held(ToolFolder::kLanguage), entries, steps_);
    // The journal names them now: whatever happens, they are the next command's to place.
    for (const Staged& staged : staged_) {
        staged.file->keep();
    }
    for (const Staged& staged : staged_) {
        if (!staged.file->place()) {
            throw ToolError(Utf8Path(std::filesystem::path(staged.file->target())) +
                            ": could not be replaced; the next qarvel command that writes in "
                            "this folder completes the change");
        }
    }
    staged_.clear();
    RemoveJournal(*held(ToolFolder::kLanguage), steps_);
}

}  // namespace qarvel::tool
