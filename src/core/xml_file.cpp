/*
 * Opens a file by its wide path and parses it into a TinyXML document, which is cleared if either
 * step fails.
 */
#include "core/xml_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bromix.h"

namespace qarvel {

namespace {

struct FileCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

UniqueFile OpenForReading(const wchar_t* path) {
#if defined(_WIN32)
    // Binary mode hands TinyXML the bytes as stored, without translating line breaks.
    return UniqueFile(_wfopen(path, L"rb"));
#else
    // The library's paths keep Windows separators; the file system here wants UTF-8 and '/'.
    std::string nativePath = BX_Unicode2Utf8(path);
    std::replace(nativePath.begin(), nativePath.end(), '\\', '/');
    return UniqueFile(std::fopen(nativePath.c_str(), "rb"));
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
