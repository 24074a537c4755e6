/*
 * Writes new contents into a temporary in the target's folder and puts it in place by a rename.
 * Both Stage overloads end in the folder-based one, which writes, optionally copies the mode,
 * flushes, closes and then checks. A failure at any of these steps returns null and destroys the
 * StagedFile. The ReplaceFile overloads call place() only on a file that came through staging.
 */
#include "file_replacement.h"

#include <string>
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
    // The stdio buffer must reach the system first, as the disk flush below covers only what the
    // system already holds.
    if (std::fflush(file) != 0) {
        return false;
    }
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

// The permissions of an existing target; a new target, or a link, keeps the umask's.
bool TakeModeOf(const HeldFolder& folder, const NativeString& target, std::FILE* file) {
#if defined(_WIN32)
    static_cast<void>(folder);
    static_cast<void>(target);
    static_cast<void>(file);
    return true;
#else
    // A failed lookup counts as success, since there is then no mode to copy.
    struct stat existing {};
    if (::fstatat(folder.descriptor(), target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(existing.st_mode)) {
        return true;
    }
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644. fchmod, unlike file creation, is not narrowed by the umask.
    return ::fchmod(fileno(file), existing.st_mode & 07777) == 0;
#endif
}

// Relies on FolderOf returning the leading part of the path with its separator: if that is "out/"
// for "out/a.po", substr(4) leaves "a.po".
NativeString NameOf(const NativeString& path) {
    return path.substr(FolderOf(path).size());
}

}  // namespace

// The order of the members matters: target_ reads folder->path() before temporary_ takes the
// pointer by move. options.names must not be null, and steps must outlive this object, which keeps
// only the raw pointer.
StagedFile::StagedFile(Key, std::shared_ptr<const HeldFolder> folder,
                       const NativeString& targetName, const ReplacementOptions& options)
    : folder_(folder),
      targetName_(targetName),
      target_(folder->path() + targetName),
      temporary_(std::move(folder), *options.names),
      steps_(options.steps) {}

std::unique_ptr<StagedFile> StagedFile::Stage(const NativeString& target,
                                              const ContentsWriter& write,
                                              const ContentsCheck& check,
                                              const ReplacementOptions& options) {
    std::shared_ptr<const HeldFolder> folder = HeldFolder::Open(FolderOf(target));
    if (!folder) {
        return nullptr;
    }
    return Stage(std::move(folder), NameOf(target), write, check, options);
}

std::unique_ptr<StagedFile> StagedFile::Stage(std::shared_ptr<const HeldFolder> folder,
                                              const NativeString& targetName,
                                              const ContentsWriter& write,
                                              const ContentsCheck& check,
                                              const ReplacementOptions& options) {
    if (options.steps != nullptr) {
        options.steps->reached("staging");
    }
    auto staged = std::make_unique<StagedFile>(Key{}, std::move(folder), targetName, options);
    UniqueFile file = staged->temporary_.openStream(options.mode);
    // The mode is set before Flush so that the flush comes after the last change to the file.
    // release() gives up the stream before fclose, which ends it even when it fails, so it is not
    // closed twice. On an early return `file`, declared after `staged`, is destroyed first.
    if (!file || !write(file.get()) ||
        (options.keepTargetMode && !TakeModeOf(*staged->folder_, targetName, file.get())) ||
        !Flush(file.get()) || std::fclose(file.release()) != 0) {
        return nullptr;
    }
    if (options.steps != nullptr) {
        options.steps->reached("written");
    }
    std::string written;
    // Runs after fclose, so the check sees the finished file; an empty `check` skips the reading
    // as well.
    if (check && (!staged->folder_->read(staged->temporary_.name(), written) || !check(written))) {
        return nullptr;
    }
    return staged;
}

bool StagedFile::place() {
    if (!temporary_.place(targetName_)) {
        return false;
    }
    if (steps_ != nullptr) {
        steps_->reached("placed");
    }
    return true;
}

bool ReplaceFile(const NativeString& target, const ContentsWriter& write,
                 const ContentsCheck& check, const ReplacementOptions& options) {
    const std::unique_ptr<StagedFile> staged = StagedFile::Stage(target, write, check, options);
    return staged && staged->place();
}

bool ReplaceFile(std::shared_ptr<const HeldFolder> folder, const NativeString& targetName,
                 const ContentsWriter& write, const ContentsCheck& check,
                 const ReplacementOptions& options) {
    const std::unique_ptr<StagedFile> staged =
        StagedFile::Stage(std::move(folder), targetName, write, check, options);
    return staged && staged->place();
}

}  // namespace qarvel
