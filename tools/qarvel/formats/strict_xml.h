// A file as a strict XML 1.0 parser (expat) reads it. TinyXML reads on past much that XML
// forbids (a raw '<' in an attribute value, a '&' that begins no reference, a reference to a
// character that is none, which it drops); every other tool a translator opens the file with
// refuses it.
#ifndef QARVEL_TOOL_STRICT_XML_H
#define QARVEL_TOOL_STRICT_XML_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qarvel::tool {

struct StrictXmlError {
    int line = 0;
    int column = 0;  // from 1
    std::string reason;
};

// The first place the parser refuses, none when it reads the bytes whole. An encoding it does
// not know is no fault of the bytes: the library reads such a file as bytes.
std::optional<StrictXmlError> StrictXmlErrorIn(std::string_view bytes);

// The same of the file on disk, read a piece at a time, so that it is never held whole; and,
// when it cannot be opened or read to its end, not `readable`.
struct StrictXmlRead {
    bool readable = false;
    std::optional<StrictXmlError> error;
};
StrictXmlRead StrictXmlReadOf(const std::filesystem::path& file);

// Throws ToolError "FILE:LINE: error: not well-formed XML 1.0: ...; nothing was written" for a
// file that the parser refuses or that cannot be read.
void RequireStrictXml(const std::filesystem::path& file);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_STRICT_XML_H
