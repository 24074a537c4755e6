// Language files and the catalogue replaced together or not at all, across a crash or a power
// loss too: each is written beside its target, flushed and read back byte for byte when it is
// added, while the library's loader loads its text to compare with what was meant; commit()
// records them all in the journal (commit_journal.h) and renames them over their targets. A
// rewritten file keeps the permissions of the file it replaces, and the bytes of the file it was
// made from wherever the edit left them as they were (xml_splice.h).
#ifndef QARVEL_TOOL_REPLACED_TOGETHER_H
#define QARVEL_TOOL_REPLACED_TOGETHER_H

#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commit_journal.h"
#include "file_replacement.h"
#include "formats/xml_splice.h"
#include "held_folder.h"

namespace qarvel::tool {

class FileReplacement {
public:
    // Every target lies in `languageFolder` or its ORVAN folder, each held from the application
    // folder on without following a link (ToolError otherwise) from the first file added.
    // `steps`, when given, hears of every step.
    explicit FileReplacement(std::filesystem::path languageFolder,
                             ReplacementSteps* steps = nullptr);

    // `document` was loaded from `original` and edited since; `target` gets the original's
    // bytes with what the edit changed, or the whole document in the original's layout where
    // those would not read back as the document. Nothing is written when the target would keep
    // its bytes. Throws ToolError when the file cannot be written or does not read back as the
    // document.
    // `source`, when given, is the original as it was loaded before the edit; its document and
    // text are given up once spliced, before the new text is written and loaded.
    void add(const TiXmlDocument& document, const std::filesystem::path& original,
             const std::filesystem::path& target, SpliceSource* source = nullptr);
    // Throws ToolError when the journal cannot be written, and then nothing changed; or when a
    // rename fails, and then the next command completes the change.
    void commit();

private:
    struct Staged {
        ToolFolder folder;
        std::unique_ptr<StagedFile> file;
    };
    std::shared_ptr<const HeldFolder> held(ToolFolder folder);
    // False, with `readBackDiffers` set when that was why, when nothing was staged.
    bool stage(const std::string& text, const TiXmlDocument& document,
               const std::filesystem::path& target, bool& readBackDiffers);

    std::filesystem::path languageFolder_;
    ReplacementSteps* steps_;
    std::shared_ptr<const HeldFolder> language_;
    std::shared_ptr<const HeldFolder> files_;
    std::vector<Staged> staged_;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_REPLACED_TOGETHER_H
