// Temporary files on Windows: created exclusively and not shared for deletion while written.
#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "temporary_file.h"
#include "temporary_file_name.h"

namespace qarvel {

TemporaryFile::TemporaryFile(const std::wstring& folder, const TemporaryNames& names) {
    TemporaryNameSource source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::wstring candidate = source.next(folder, names);
        // Not shared for deletion: a cleaner cannot take the file while it is being written.
        handle_.reset(CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle_) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    handle_.reset();
    if (!path_.empty() && !placed_ && !kept_) {
        DeleteFileW(path_.c_str());
    }
}

UniqueFile TemporaryFile::openStream(Mode mode) {
    if (!handle_) {
        return UniqueFile();
    }
    // Text mode, as TinyXML's own SaveFile writes: line breaks are CRLF on Windows.
    const bool text = mode == Mode::kText;
    UniqueDescriptor descriptor(_open_osfhandle(reinterpret_cast<std::intptr_t>(handle_.get()),
                                                _O_WRONLY | (text ? _O_TEXT : _O_BINARY)));
    if (!descriptor) {
        return UniqueFile();
    }
    handle_.release();  // the descriptor closes it now
    UniqueFile file(_fdopen(descriptor.get(), text ? "wt" : "wb"));
    if (file) {
        descriptor.release();  // and the stream the descriptor
    }
    return file;
}

bool TemporaryFile::place(const std::wstring& target) {
    placed_ = !path_.empty() && MoveFileExW(path_.c_str(), target.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return placed_;
}

}  // namespace qarvel
