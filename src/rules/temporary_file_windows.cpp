// Temporary files on Windows: created exclusively and not shared for deletion while written.
#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "temporary_file.h"
#include "temporary_file_name.h"

namespace qarvel {

TemporaryFile::TemporaryFile(std::shared_ptr<const HeldFolder> folder, const TemporaryNames& names)
    : folder_(std::move(folder)) {
    TemporaryNameSource source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::wstring candidate = source.next({}, names);
        // Not shared for deletion: a cleaner cannot take the file while it is being written.
        handle_ = folder_->createNew(candidate);
        if (handle_) {
            name_ = candidate;
            path_ = folder_->path() + candidate;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    handle_.reset();
    if (!name_.empty() && !placed_ && !kept_) {
        folder_->remove(name_);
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
    placed_ = !name_.empty() && folder_->rename(name_, target);
    return placed_;
}

}  // namespace qarvel
