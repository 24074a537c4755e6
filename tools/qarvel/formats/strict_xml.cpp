#include "formats/strict_xml.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "file_bytes.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

struct FreeParser {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser>;

}  // namespace

std::optional<StrictXmlError> StrictXmlErrorIn(std::string_view bytes) {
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
    if (status == XML_STATUS_OK || error == XML_ERROR_UNKNOWN_ENCODING) {
        return std::nullopt;
    }
    return StrictXmlError{static_cast<int>(XML_GetCurrentLineNumber(parser.get())),
                          static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1,
                          XML_ErrorString(error)};
}

void RequireStrictXml(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = FileBytes(file);
    if (!bytes) {
        throw ToolError(Utf8Path(file) + ": cannot be read");
    }
    if (const std::optional<StrictXmlError> error = StrictXmlErrorIn(*bytes)) {
        throw ToolError(Utf8Path(file) + ":" + std::to_string(error->line) +
                        ": error: not well-formed XML 1.0: " + error->reason +
                        "; nothing was written");
    }
}

}  // namespace qarvel::tool
