// Temporary files written beside the file they are to replace. Their names are short and follow
// a pattern of their writer's own (stale_temporaries.h), so that a target of any legal name can
// be written beside one. A writer holds its file while writing; files that a killed writer left
// behind are removed by a later writer into the same folder.
#ifndef QARVEL_RULES_TEMPORARY_FILE_H
#define QARVEL_RULES_TEMPORARY_FILE_H

#include <memory>

#include "held_folder.h"
#include "native_path.h"
#include "stale_temporaries.h"
#include "unique_handle.h"

namespace qarvel {

// The library's exports: ".qarvel-" with eight lower-case letters or digits and ".tmp".
inline constexpr TemporaryNames kExportTemporaries{".qarvel-", 8, ".tmp",
                                                   "0123456789abcdefghijklmnopqrstuvwxyz"};

// The folder part of a path with its trailing separator; empty for a bare name.
NativeString FolderOf(const NativeString& path);

// A new, empty temporary file in a held folder, removed again on destruction unless it was moved
// into place or kept.
class TemporaryFile {
public:
    TemporaryFile(std::shared_ptr<const HeldFolder> folder, const TemporaryNames& names);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // A stream to write the contents through, once; null when the file could not be made. The
    // stream must be closed before place() and before destruction. A text stream writes line
    // breaks as the platform's own, a binary one byte for byte.
    enum class Mode { kText, kBinary };
    UniqueFile openStream(Mode mode = Mode::kText);
    // Where the file is until it is placed; empty when it could not be made.
    const NativeString& path() const { return path_; }
    // Its plain name in its folder; empty when it could not be made.
    const NativeString& name() const { return name_; }
    // Renames the file over `target`, a plain name in the same folder, replacing what that names
    // without following it, and flushes the folder.
    bool place(const NativeString& target);
    // Leaves the file where it is on destruction: another record names it now.
    void keep() { kept_ = true; }

private:
    std::shared_ptr<const HeldFolder> folder_;
    NativeString name_;
    NativeString path_;
    bool placed_ = false;
    bool kept_ = false;
#if defined(_WIN32)
    UniqueWin32Handle handle_;
#else
    UniqueDescriptor held_;
#endif
};

}  // namespace qarvel

#endif  // QARVEL_RULES_TEMPORARY_FILE_H
