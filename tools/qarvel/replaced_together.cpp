#include "replaced_together.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app_folder.h"
#include "commit_journal.h"
#include "formats/xml_equal.h"
#include "formats/xml_splice.h"
#include "formats/xml_writer.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "xml_file.h"

namespace qarvel::tool {

namespace {

std::filesystem::path InLanguageFolder(const std::filesystem::path& languageFolder,
                                       const NativeString& path) {
    return std::filesystem::path(path).lexically_relative(languageFolder);
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path languageFolder, ReplacementSteps* steps)
    : languageFolder_(std::move(languageFolder)), steps_(steps) {}

void FileReplacement::add(const TiXmlDocument& document, const std::filesystem::path& original,
                          const std::filesystem::path& target) {
    std::string bytes;
    std::optional<std::string> spliced;
    {
        TiXmlDocument originalDocument;
        std::string text;
        if (LoadXmlFile(originalDocument, original.native(), &text, &bytes).loaded()) {
            spliced = SpliceXml(bytes, text, originalDocument, document);
        }
    }
    if (spliced && *spliced == bytes && original == target) {
        return;  // nothing to replace
    }
    bool readBackDiffers = false;
    if (spliced && stage(*spliced, document, target, readBackDiffers)) {
        return;
    }
    // What the splice could not place, or placed so that it would not read back, is printed
    // whole in the file's layout.
    if (!spliced || readBackDiffers) {
        const XmlLayout layout = LayoutOf(bytes);
        const std::string whole = (layout.byteOrderMark ? kByteOrderMark : "") +
                                  SpellLikeFile(PrintXml(document, layout), layout);
        readBackDiffers = false;
        if (stage(whole, document, target, readBackDiffers)) {
            return;
        }
    }
    throw ToolError(Utf8Path(target) + (readBackDiffers
                                            ? ": the new text would not read back as written"
                                            : ": could not be written"));
}

bool FileReplacement::stage(const std::string& text, const TiXmlDocument& document,
                            const std::filesystem::path& target, bool& readBackDiffers) {
    const auto write = [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    // What the library will load from it, compared with what was meant.
    const auto check = [&](const NativeString& written) {
        const LoadedXml readBack = LoadXml(std::filesystem::path(written), ParsedText::kDropped);
        readBackDiffers = !readBack.loaded() || !SameXml(*readBack.document, document);
        return !readBackDiffers;
    };
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    options.mode = TemporaryFile::Mode::kBinary;
    options.keepTargetMode = true;
    options.steps = steps_;
    std::unique_ptr<StagedFile> staged = StagedFile::Stage(target.native(), write, check, options);
    if (!staged) {
        return false;
    }
    staged_.push_back(std::move(staged));
    return true;
}

void FileReplacement::commit() {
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
    RemoveJournal(languageFolder_, steps_);
}

}  // namespace qarvel::tool
