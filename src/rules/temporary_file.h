// Temporary files written beside the file they are to replace. Their names are short and our
// own, ".qarvel-" with eight lower-case letters or digits and ".tmp", so that a target of any
// legal name can be written beside one. A writer holds its file while writing; files that a
// killed writer left behind are removed by a later writer into the same folder.
#ifndef QARVEL_RULES_TEMPORARY_FILE_H
#define QARVEL_RULES_TEMPORARY_FILE_H

#include <cstdio>
#include <memory>
#include <string>

#if defined(_WIN32)
#include <win32_api.h>
#endif

namespace qarvel {

#if defined(_WIN32)
using NativeString = std::wstring;
#else
using NativeString = std::string;
#endif

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The folder part of a path with its trailing separator; empty for a bare name.
NativeString FolderOf(const NativeString& path);

// Removes the temporary files of ours in `folder` that are older than ten minutes and that no
// writer holds. Whatever else the folder holds is left alone, and so is anything that fails.
void RemoveStaleTemporaries(const NativeString& folder);

// A new, empty temporary file, removed again on destruction unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const NativeString& folder);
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
    // Renames the file over `target`, replacing a file of that name.
    bool place(const NativeString& target);

private:
    NativeString path_;
    bool placed_ = false;
#if defined(_WIN32)
    bool created_ = false;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int held_ = -1;
#endif
};

}  // namespace qarvel

#endif  // QARVEL_RULES_TEMPORARY_FILE_H
