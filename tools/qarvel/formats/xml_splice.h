// A language file or catalogue written again as the bytes it was read from with only what an
// edit of its document changed: changed attribute values, attributes added and removed, elements
// added, spelled as their neighbours are (indentation, line break, quotes, "/>", references),
// and elements removed with their line. Comments, blank lines, the byte-order mark, line breaks,
// quotes and references everywhere else stay byte for byte, so a translator's diff shows what
// changed and nothing else.
#ifndef QARVEL_TOOL_XML_SPLICE_H
#define QARVEL_TOOL_XML_SPLICE_H

#include <tinyxml.h>

#include <memory>
#include <optional>
#include <string>

#include "xml_file.h"

namespace qarvel::tool {

// `original` was parsed from `text`, which the loader made of `bytes` (xml_file.h); `edited` is
// a copy of it changed in place: its nodes from the parse keep their rows and columns, the nodes
// added have none. Nothing when an edit is one this does not place: a text, comment or
// declaration changed, a node added at the top of the document, or text that does not read as
// TinyXML read it.
std::optional<std::string> SpliceXml(const std::string& bytes, const std::string& text,
                                     const TiXmlDocument& original, const TiXmlDocument& edited);

// What a splice is made from: a file as the library's loader read it, before any edit.
struct SpliceSource {
    TiXmlDocument document;
    std::string text;
    std::string bytes;
    bool loaded = false;
};

std::unique_ptr<SpliceSource> LoadSpliceSource(const NativeString& path);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_XML_SPLICE_H
