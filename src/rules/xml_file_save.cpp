#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <utility>

#include "native_path.h"
#include "temporary_file.h"
#include "xml_file.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qarvel {

namespace {

bool WriteAndFlush(const TiXmlDocument& document, UniqueFile file) {
    if (!document.SaveFile(file.get()) || std::fflush(file.get()) != 0) {
        return false;
    }
#if defined(_WIN32)
    const bool durable = _commit(_fileno(file.get())) == 0;
#else
    const bool durable = ::fsync(fileno(file.get())) == 0;
#endif
    return std::fclose(file.release()) == 0 && durable;
}

NativeString NativeForm(const wchar_t* path) {
#if defined(_WIN32)
    return path;
#else
    return NativePath(path);
#endif
}

}  // namespace

bool SaveXmlFileReplacing(const TiXmlDocument& document, const wchar_t* path) {
    const NativeString target = NativeForm(path);
    const NativeString folder = FolderOf(target);
    RemoveStaleTemporaries(folder);
    TemporaryFile temporary(folder);
    UniqueFile file = temporary.openStream();
    return file && WriteAndFlush(document, std::move(file)) && temporary.place(target);
}

}  // namespace qarvel
