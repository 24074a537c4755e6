/*
 * Opens a file by its wide path and has TinyXML parse it, treating a failed open and a failed
 * parse alike: the document is cleared and false returned.
 */
#include <tinyxml.h>

#include <cstdio>
#include <memory>

#include "core/native_path.h"
#include "core/xml_file.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace qarvel {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

UniqueFile OpenForReading(const wchar_t* path) {
#if defined(_WIN32)
    return UniqueFile(_wfopen(path, L"rb"));
#else
    UniqueFile file(std::fopen(NativePath(path).c_str(), "rb"));
    // A directory opens here too, and TinyXML would size its buffer by its bogus length.
    struct stat status {};
    // Checking the open descriptor rather than the path examines the very file that will be read.
    // The reset closes it and leaves null, which LoadXmlFile takes as a failed open.
    if (file && (::fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))) {
        file.reset();
    }
    return file;
#endif
}

}  // namespace

bool LoadXmlFile(TiXmlDocument& document, const wchar_t* path) {
    const UniqueFile file = OpenForReading(path);
    if (file && document.LoadFile(file.get(), TIXML_DEFAULT_ENCODING)) {
        return true;
    }
    document.Clear();
    return false;
}

}  // namespace qarvel
