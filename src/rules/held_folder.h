// A folder held open while files are made, replaced and removed in it, so that every name is
// resolved in the very folder that was checked. On POSIX each step goes through the folder's
// descriptor (openat, renameat, unlinkat); on Windows through a path whose every folder is held
// open without sharing deletion, so that none of them can be renamed away or replaced by a
// junction while it is held. A link planted between a check and a write is never followed.
#ifndef QARVEL_RULES_HELD_FOLDER_H
#define QARVEL_RULES_HELD_FOLDER_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "native_path.h"
#include "unique_handle.h"

namespace qarvel {

class HeldFolder {
public:
    // Why Open failed, and at which of the folders: 0 is `base`, 1 the first of `below`.
    struct Failure {
        enum Kind { kMissing, kNotAFolder, kLink } kind = kMissing;
        std::size_t at = 0;
    };

    // `base` as named (links there are the caller's choice), then each plain name of `below` in
    // turn, none of which may be a symbolic link or reparse point. Null on failure, which
    // `failure` then describes.
    static std::unique_ptr<HeldFolder> Open(const NativeString& base,
                                            const std::vector<NativeString>& below = {},
                                            Failure* failure = nullptr);

    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder's path ending in a separator (empty for the current folder), for messages.
    const NativeString& path() const { return path_; }

    // Every `name` below is a plain name in this folder.
    // True when `name` is a symbolic link or reparse point, looked at without following it.
    bool isLink(const NativeString& name) const;
    // True when `name` is there, as whatever it is.
    bool exists(const NativeString& name) const;
    // Renames `from` over `to`, replacing what `to` names without following it, and flushes the
    // folder so that the rename outlives a power loss.
    bool rename(const NativeString& from, const NativeString& to) const;
    // Removes the file `name` (a link itself, never what it leads to).
    bool remove(const NativeString& name) const;
    // Flushes the folder's entries to the disk; POSIX only, as Windows writes renames through.
    bool sync() const;
    // The bytes of the regular file `name`, never read through a link; false when it cannot be
    // or holds more than `limit` bytes.
    bool read(const NativeString& name, std::string& bytes,
              std::size_t limit = std::string().max_size()) const;

#if defined(_WIN32)
    // A new file, created exclusively and not shared for deletion; invalid when `name` exists.
    UniqueWin32Handle createNew(const NativeString& name) const;
#else
    // A new file, created exclusively (never through a link) for writing; invalid on failure.
    UniqueDescriptor createNew(const NativeString& name, int mode) const;
    int descriptor() const {
        return folder_.get();
    }
#endif

private:
    struct Key {};

public:
    explicit HeldFolder(Key) {}

private:
    NativeString path_;
#if defined(_WIN32)
    std::vector<UniqueWin32Handle> chain_;  // from the base down, each held
#else
    UniqueDescriptor folder_;
#endif
};

}  // namespace qarvel

#endif  // QARVEL_RULES_HELD_FOLDER_H
