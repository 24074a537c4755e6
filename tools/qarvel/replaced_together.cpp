#include "replaced_together.h"

#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <utility>

#include "app_folder.h"
#include "commit_journal.h"
#include "formats/xml_equal.h"
#include "formats/xml_splice.h"
#include "formats/xml_writer.h"
#include "freed_memory.h"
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

void FileReplacement::add(const TiXmlDocument& document, const std::filesystem::path& original,
                          const std::filesystem::path& target, SpliceSource* source) {
    std::unique_ptr<SpliceSource> loaded;
    if (source == nullptr) {
        loaded = LoadSpliceSource(original.native());
        source = loaded.get();
    }
    const std::string& bytes = source->bytes;
    std::optional<std::string> spliced;
    if (source->loaded) {
        spliced = SpliceXml(bytes, source->text, source->document, document);
    }
    // Only the bytes are needed from here on; the rest would be held while the new text loads.
    source->document.Clear();
    std::string().swap(source->text);
    GiveBackFreedMemory();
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
    // What the library will load from the text is compared with what was meant while the text
    // is written; the read-back has then only to give the text's own bytes.
    std::future<bool> loadsAsMeant = std::async(std::launch::async, [&] {
        TiXmlDocument loaded;
        return LoadXmlBytes(loaded, text, nullptr, XmlPositions::kErrorOnly).loaded() &&
               SameXml(loaded, document);
    });
    const auto check = [&](std::string_view written) { return written == text; };
    std::unique_ptr<StagedFile> staged =
        StagedFile::Stage(held(in), target.filename().native(), write, check, options);
    readBackDiffers = !loadsAsMeant.get();
    if (!staged || readBackDiffers) {
        return false;  // a staged file not kept goes with it
    }
    staged_.push_back({in, std::move(staged)});
    return true;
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
