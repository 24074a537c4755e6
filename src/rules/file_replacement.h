// Replacing a file whole or not at all, durably: the new contents go to a temporary file beside
// the target, are flushed to the disk and checked by reading them back, and only then is the
// temporary renamed over the target and the rename flushed too. The library's exports and the
// translators' tool both replace files this way.
#ifndef QARVEL_RULES_FILE_REPLACEMENT_H
#define QARVEL_RULES_FILE_REPLACEMENT_H

#include <cstdio>
#include <functional>
#include <memory>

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
// Reads the written file back and tells whether it holds what was meant.
using ContentsCheck = std::function<bool(const NativeString& writtenFile)>;

// A new file beside its target, written, flushed and checked, waiting to be renamed over it.
// Removed on destruction unless placed or kept.
class StagedFile {
public:
    // Null when the file could not be written, flushed or given its mode, or failed the check.
    static std::unique_ptr<StagedFile> Stage(const NativeString& target,
                                             const ContentsWriter& write,
                                             const ContentsCheck& check,
                                             const ReplacementOptions& options);

    const NativeString& target() const { return target_; }
    const NativeString& temporaryPath() const { return temporary_.path(); }
    // Renames it over the target and flushes the folder.
    bool place();
    // Leaves the file for whatever now names it.
    void keep() { temporary_.keep(); }

private:
    struct Key {};

public:
    StagedFile(Key, const NativeString& target, const ReplacementOptions& options);

private:
    NativeString target_;
    TemporaryFile temporary_;
    ReplacementSteps* steps_;
};

// Stage and place in one; false when the target was left as it was.
bool ReplaceFile(const NativeString& target, const ContentsWriter& write,
                 const ContentsCheck& check, const ReplacementOptions& options);

// Renames `from` over `to` and flushes the folder of `to`, so the rename outlives a power loss.
bool RenameDurably(const NativeString& from, const NativeString& to);

// Flushes a folder's entries (created, renamed or removed files) to the disk; POSIX only, as
// Windows writes renames through.
bool SyncFolder(const NativeString& folder);

}  // namespace qarvel

#endif  // QARVEL_RULES_FILE_REPLACEMENT_H
