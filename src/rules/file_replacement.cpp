/*
 * Stages new contents in a temporary file in the target's folder, then renames it over the target.
 * Stage writes, optionally copies permissions, flushes, closes and checks, and returns an object
 * only if all of that succeeded; place then renames and syncs the folder. Readers of the target
 * therefore see the old contents until the rename. Ownership does the cleanup, since dropping a
 * StagedFile that was neither placed nor kept removes its temporary.
 */
#include "file_replacement.h"

#include <utility>

#include "unique_handle.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace qarvel {

namespace {

// Down to the disk: what the process wrote and what the system still buffers.
bool Flush(std::FILE* file) {
    // The stream's own buffer has to reach the system first; syncing the descriptor alone would
    // miss bytes still held in the process.
    if (std::fflush(file) != 0) {
        return false;
    }
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

// The permissions of an existing target; a new target keeps the umask's.
bool TakeModeOf(const NativeString& target, std::FILE* file) {
#if defined(_WIN32)
    static_cast<void>(target);
    static_cast<void>(file);
    return true;
#else
    struct stat existing {};
    // Any failure of stat, not just a missing target, is treated as nothing to copy.
    if (::stat(target.c_str(), &existing) != 0) {
        return true;
    }
    // The mask keeps the permission, set-ID and sticky bits and drops the file type, so a st_mode
    // of 0100644 becomes 0644.
    return ::fchmod(fileno(file), existing.st_mode & 07777) == 0;
#endif
}

}  // namespace

// options.names is dereferenced and must not be null; steps may be, and whatever it points to must
// live until place has run.
StagedFile::StagedFile(Key, const NativeString& target, const ReplacementOptions& options)
    : target_(target), temporary_(FolderOf(target), *options.names), steps_(options.steps) {}

std::unique_ptr<StagedFile> StagedFile::Stage(const NativeString& target,
                                              const ContentsWriter& write,
                                              const ContentsCheck& check,
                                              const ReplacementOptions& options) {
    auto staged = std::make_unique<StagedFile>(Key{}, target, options);
    UniqueFile file = staged->temporary_.openStream(options.mode);
    // The order matters: the mode is set while the stream is open and before the flush, so the
    // sync follows both changes. release gives up ownership so that the handle does not close the
    // stream again, and a failed close also rejects the file.
    if (!file || !write(file.get()) ||
        (options.keepTargetMode && !TakeModeOf(target, file.get())) || !Flush(file.get()) ||
        std::fclose(file.release()) != 0) {
        return nullptr;
    }
    if (options.steps != nullptr) {
        options.steps->reached("written");
    }
    // Runs after the close, so it reads the finished file by path. An empty function skips the
    // check.
    if (check && !check(staged->temporary_.path())) {
        return nullptr;
    }
    return staged;
}

bool StagedFile::place() {
    if (!temporary_.place(target_)) {
        return false;
    }
    // The rename has already happened here, so a false from the sync means its durability is
    // unconfirmed, not that the old contents are back.
    const bool synced = SyncFolder(FolderOf(target_));
    if (steps_ != nullptr) {
        steps_->reached("placed");
    }
    return synced;
}

bool ReplaceFile(const NativeString& target, const ContentsWriter& write,
                 const ContentsCheck& check, const ReplacementOptions& options) {
    const std::unique_ptr<StagedFile> staged = StagedFile::Stage(target, write, check, options);
    return staged && staged->place();
}

#if defined(_WIN32)

bool RenameDurably(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncFolder(const std::wstring& folder) {
    static_cast<void>(folder);
    return true;
}

#else

bool RenameDurably(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 && SyncFolder(FolderOf(to));
}

bool SyncFolder(const std::string& folder) {
    // A target without a folder part yields an empty folder, which open would reject, so the
    // current directory is named instead.
    const UniqueDescriptor descriptor(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor && ::fsync(descriptor.get()) == 0;
}

#endif

}  // namespace qarvel
