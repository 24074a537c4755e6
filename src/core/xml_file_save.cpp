/*
 * Saves a document by writing a temporary sibling of the target, forcing it to disk, closing it
 * and only then renaming it. The sibling shares the target's directory, so the rename need not
 * cross file systems. Failures after the temporary file is made remove it again.
 */
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/native_path.h"
#include "core/xml_file.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <win32_api.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qarvel {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Takes the file over, so it is closed on return whatever the result, and before the caller
// renames or removes it.
bool WriteAndFlush(const TiXmlDocument& document, UniqueFile file) {
    if (!document.SaveFile(file.get()) || std::fflush(file.get()) != 0) {
        return false;
    }
#if defined(_WIN32)
    const bool durable = _commit(_fileno(file.get())) == 0;
#else
    const bool durable = ::fsync(fileno(file.get())) == 0;
#endif
    // Closing comes first in the expression, so it happens even when the sync failed. release()
    // keeps the deleter from closing the file again.
    return std::fclose(file.release()) == 0 && durable;
}

}  // namespace

bool SaveXmlFileReplacing(const TiXmlDocument& document, const wchar_t* path) {
#if defined(_WIN32)
    // The process identifier keeps two processes saving to the same path from sharing a temporary
    // file.
    const std::wstring temporary = std::wstring(path) + L".tmp" + std::to_wstring(_getpid());
    // Text mode, as TinyXML's own SaveFile writes: line breaks are CRLF on Windows.
    UniqueFile file(_wfopen(temporary.c_str(), L"w"));
    if (!file) {
        return false;
    }
    if (!WriteAndFlush(document, std::move(file)) ||
        !MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        _wremove(temporary.c_str());
        return false;
    }
    return true;
#else
    const std::string target = NativePath(path);
    std::string temporary = target + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    // mkstemp makes the file private; an export is an ordinary file for translators.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    // On success the stream owns the descriptor; on failure it still has to be closed by hand.
    UniqueFile file(::fdopen(descriptor, "wb"));
    if (!file) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return false;
    }
    if (!WriteAndFlush(document, std::move(file)) ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
#endif
}

}  // namespace qarvel
