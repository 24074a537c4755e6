// Replacing a file whole or not at all, durably: the new contents go to a temporary file beside
// the target, are flushed to the disk and checked by reading them back, and only then is the
// temporary renamed over the target and the rename flushed too. The library's exports and the
// translators' tool both replace files this way.
#ifndef QARVEL_RULES_FILE_REPLACEMENT_H
#define QARVEL_RULES_FILE_REPLACEMENT_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "held_folder.h"
#include "native_path.h"
#include "temporary_file.h"

namespace qarvel {

// Told of each step a replacement has taken, before the next: where a test stops the process
// to see what a crash there leaves.
class ReplacementSteps {
public:
    virtual ~ReplacementSteps() = default;
    virtual void reached(const char* step) = 0;
};

struct ReplacementOptions {
    const TemporaryNames* names = &kExportTemporaries;
    TemporaryFile::Mode mode = TemporaryFile::Mode::kText;
    // On POSIX the new file gets the permissions of the file it replaces; otherwise those of a
    // new file under the umask.
    bool keepTargetMode = false;
    ReplacementSteps* steps = nullptr;
};

// Writes the whole contents to the stream; false on failure.
using ContentsWriter = std::function<bool(std::FILE*)>;
// Tells whether the written file, read back through its folder, holds what was meant.
using ContentsCheck = std::function<bool(std::string_view writtenBytes)>;

// A new file beside its target, written, flushed and checked, waiting to be renamed over it.
// Removed on destruction unless placed or kept.
class StagedFile {
public:
    // Null when the file could not be written, flushed or given its mode, or failed the check.
    // `targetName` is a plain name in `folder`.
    static std::unique_ptr<StagedFile> Stage(std::shared_ptr<const HeldFolder> folder,
                                             const NativeString& targetName,
                                             const ContentsWriter& write,
                                             const ContentsCheck& check,
                                             const ReplacementOptions& options);
    // The same in the target's folder as named; null also when that folder cannot be opened.
    static std::unique_ptr<StagedFile> Stage(const NativeString& target,
                                             const ContentsWriter& write,
                                             const ContentsCheck& check,
                                             const ReplacementOptions& options);

    const NativeString& target() const { return target_; }  // its whole path, for messages
    const NativeString& targetName() const { return targetName_; }
    const NativeString& temporaryPath() const { return temporary_.path(); }
    const NativeString& temporaryName() const { return temporary_.name(); }
    // Renames it over the target and flushes the folder.
    bool place();
    // Leaves the file for whatever now names it.
    void keep() { temporary_.keep(); }

private:
    struct Key {};

public:
    StagedFile(Key, std::shared_ptr<const HeldFolder> folder, const NativeString& targetName,
               const ReplacementOptions& options);

private:
    std::shared_ptr<const HeldFolder> folder_;
    NativeString targetName_;
    NativeString target_;
    TemporaryFile temporary_;
    ReplacementSteps* steps_;
};

// Stage and place in one; false when the target was left as it was.
bool ReplaceFile(const NativeString& target, const ContentsWriter& write,
                 const ContentsCheck& check, const ReplacementOptions& options);
bool ReplaceFile(std::shared_ptr<const HeldFolder> folder, const NativeString& targetName,
                 const ContentsWriter& write, const ContentsCheck& check,
                 const ReplacementOptions& options);

}  // namespace qarvel

#endif  // QARVEL_RULES_FILE_REPLACEMENT_H
