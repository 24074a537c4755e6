// Where the nodes and attributes of a parsed document lie in the text it was parsed from: from
// TinyXML's row and column of each (text_places.h) to its end, stepped over as TinyXML's parser
// steps: its white space, its UTF-8 steps, and the first quote, '<', "-->", "]]>" or '>' it
// stops at. A writer replaces these bytes and keeps all others.
#ifndef QARVEL_TOOL_XML_SPANS_H
#define QARVEL_TOOL_XML_SPANS_H

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/text_places.h"

namespace qarvel::tool {

struct AttributeSpan {
    std::size_t start = 0;       // the name's first byte
    std::size_t valueStart = 0;  // after the opening quote
    std::size_t valueEnd = 0;    // at the closing quote
    std::size_t end = 0;         // after the closing quote
    char quote = '\0';           // '"' or '\'', or none for a value TinyXML took without quotes
};

struct StartTag {
    std::size_t attributesEnd = 0;  // after the name or the last attribute
    std::size_t end = 0;            // after its '>'
    bool empty = false;             // ends in "/>"
};

class XmlSpans {
public:
    // `text` is the parsed text of `document`, which was parsed from it, and must outlive this.
    // Nothing is found in another document. Each answer is nothing where the text does not
    // read as TinyXML read it.
    XmlSpans(const std::string& text, const TiXmlDocument& document);

    // Where the node begins: its '<', or a text's first character.
    std::optional<std::size_t> StartOf(const TiXmlNode& node);
    std::optional<AttributeSpan> SpanOf(const TiXmlAttribute& attribute);
    std::optional<StartTag> StartTagOf(const TiXmlElement& element);
    // After the node's last byte; nothing for a declaration.
    std::optional<std::size_t> EndOf(const TiXmlNode& node);

    // Whether TinyXML reads the text at `offset` as UTF-8 or byte by byte.
    bool ReadsUtf8At(std::size_t offset) const { return places_.ReadsUtf8At(offset); }

private:
    char at(std::size_t offset) const { return offset < text_.size() ? text_[offset] : '\0'; }
    bool has(std::size_t offset, std::string_view part) const {
        return text_.compare(offset, part.size(), part) == 0;
    }
    std::optional<std::size_t> placeOf(const TiXmlBase& item);
    std::size_t skipWhiteSpace(std::size_t offset) const;
    // One character, as TinyXML's reader of values and texts steps over it.
    std::size_t stepOver(std::size_t offset) const;
    std::optional<std::size_t> after(std::size_t from, std::string_view end) const;

    const std::string& text_;
    TextPlaces places_;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_XML_SPANS_H
