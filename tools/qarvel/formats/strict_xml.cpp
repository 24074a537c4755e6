/*
 * Checks with expat that XML, given as bytes or as a file, is well-formed, and tells the place and
 * reason of the first error. Both ways feed a new parser until it fails or has the last piece,
 * then read the error from the parser, which must therefore still exist.
 */
#include "formats/strict_xml.h"

#include <expat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

struct FreeParser {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser>;

// With no encoding named, expat goes by the document's own declaration or byte order mark.
Parser NewParser() {
    Parser parser(XML_ParserCreate(nullptr));
    if (!parser) {
        throw std::bad_alloc();
    }
    return parser;
}

// Hands the bytes on in pieces, as XML_Parse takes an int's worth at a time.
XML_Status Feed(XML_Parser parser, std::string_view bytes, bool last) {
    constexpr std::size_t kChunk = 1 << 20;
    XML_Status status = XML_STATUS_OK;
    std::size_t at = 0;
    // Runs once even for no bytes, because an empty last piece must still reach expat to end the
    // document.
    do {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        // Only the final chunk of the last piece ends the document: 2.5 MiB goes in three calls,
        // and just the third is marked.
        const bool end = last && at + size == bytes.size();
        status = XML_Parse(parser, bytes.data() + at, static_cast<int>(size),
                           end ? XML_TRUE : XML_FALSE);
        at += size;
    } while (status == XML_STATUS_OK && at < bytes.size());
    return status;
}

std::optional<StrictXmlError> ErrorOf(XML_Parser parser, XML_Status status) {
    const XML_Error error = XML_GetErrorCode(parser);
    // An encoding expat does not know is no verdict on the XML, so it counts as no error.
    if (status == XML_STATUS_OK || error == XML_ERROR_UNKNOWN_ENCODING) {
        return std::nullopt;
    }
    return StrictXmlError{static_cast<int>(XML_GetCurrentLineNumber(parser)),
                          static_cast<int>(XML_GetCurrentColumnNumber(parser)) + 1,
                          XML_ErrorString(error)};
}

}  // namespace

std::optional<StrictXmlError> StrictXmlErrorIn(std::string_view bytes) {
    const Parser parser = NewParser();
    return ErrorOf(parser.get(), Feed(parser.get(), bytes, true));
}

StrictXmlRead StrictXmlReadOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        return {};
    }
    const Parser parser = NewParser();
    std::vector<char> piece(1 << 16);
    XML_Status status = XML_STATUS_OK;
    bool last = false;
    while (status == XML_STATUS_OK && !last) {
        stream.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // A short read at the end of the file sets the fail state too, so only a failure without
        // end of file counts.
        if (stream.bad() || (stream.fail() && !stream.eof())) {
            return {};
        }
        // A file of exactly 65,536 bytes fills the first read without reaching the end; the second
        // gives 0 bytes and is the last.
        last = stream.eof();
        status =
            Feed(parser.get(),
                 std::string_view(piece.data(), static_cast<std::size_t>(stream.gcount())), last);
    }
    return {true, ErrorOf(parser.get(), status)};
}

void RequireStrictXml(const std::filesystem::path& file) {
    const StrictXmlRead read = StrictXmlReadOf(file);
    if (!read.readable) {
        throw ToolError(Utf8Path(file) + ": cannot be read");
    }
    if (const std::optional<StrictXmlError>& error = read.error) {
        throw ToolError(Utf8Path(file) + ":" + std::to_string(error->line) +
                        ": error: not well-formed XML 1.0: " + error->reason +
                        "; nothing was written");
    }
}

}  // namespace qarvel::tool
