// The file as a strict XML 1.0 parser reads it. TinyXML reads on past much that XML forbids
// (a raw '<' in an attribute value, a '&' that begins no reference, an undeclared prefix...);
// every other tool a translator opens the file with refuses it.
#include <expat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "checks/check_rules.h"

namespace qarvel::tool {

namespace {

struct FreeParser {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser>;

}  // namespace

void CheckXml(const LoadedXml& file, std::vector<Diagnostic>& found) {
    // The bytes on disk: the text TinyXML was handed ends at a NUL, which XML forbids too.
    std::ifstream stream(file.path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>()};
    if (!stream.eof() && stream.fail()) {
        return;  // it was read a moment ago; a file that goes now is not this check's to report
    }
    const Parser parser(XML_ParserCreate(nullptr));
    if (!parser) {
        throw std::bad_alloc();
    }
    constexpr std::size_t kChunk = 1 << 20;  // XML_Parse takes an int's worth at a time
    XML_Status status = XML_STATUS_OK;
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        const bool last = at + size == bytes.size();
        status = XML_Parse(parser.get(), bytes.data() + at, static_cast<int>(size),
                           last ? XML_TRUE : XML_FALSE);
        at += size;
    } while (status == XML_STATUS_OK && at < bytes.size());
    const XML_Error error = XML_GetErrorCode(parser.get());
    // An encoding expat does not know is no fault of the file; the library reads it as bytes.
    if (status == XML_STATUS_OK || error == XML_ERROR_UNKNOWN_ENCODING) {
        return;
    }
    Diagnostic diagnostic{file.path,
                          static_cast<int>(XML_GetCurrentLineNumber(parser.get())),
                          static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1,
                          Severity::kError,
                          std::string("not well-formed XML 1.0: ") + XML_ErrorString(error) +
                              "; the library reads on, but other XML tools refuse the file",
                          "xml"};
    found.push_back(std::move(diagnostic));
}

}  // namespace qarvel::tool
