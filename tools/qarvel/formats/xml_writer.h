// Rewriting language files and the catalogue so that a translator's diff shows only what
// changed: the file's own indentation, line breaks and byte-order mark are kept.
#ifndef QARVEL_TOOL_XML_WRITER_H
#define QARVEL_TOOL_XML_WRITER_H

#include <tinyxml.h>

#include <string>

namespace qarvel::tool {

struct XmlLayout {
    std::string indent = "    ";
    std::string lineBreak = "\n";
    bool byteOrderMark = false;
    // Spellings where the file and TinyXML's printer may differ in form only: "<a/>" or
    // "<a />", "?>" or " ?>" ending the declaration, "&#9;" or "&#x09;" for a control character,
    // "&gt;" or '>' in a value.
    bool spaceBeforeEmptyElementEnd = true;
    bool spaceBeforeDeclarationEnd = true;
    bool decimalCharacterReferences = false;
    bool greaterThanAsEntity = true;
};

// UTF-8's byte-order mark, with which a file may begin.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The layout of a file's bytes; the defaults for what they do not show.
XmlLayout LayoutOf(const std::string& fileBytes);

// The document as TinyXML prints it in that layout, without the byte-order mark.
std::string PrintXml(const TiXmlDocument& document, const XmlLayout& layout);

// Printed text in the file's own spellings, so that lines nobody changed stay byte for byte.
std::string SpellLikeFile(std::string printed, const XmlLayout& layout);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_XML_WRITER_H
