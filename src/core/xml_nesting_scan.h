// How deep TinyXML would nest elements in a text, found without recursion, before TinyXML's
// recursive parser is let loose on it.
#ifndef QARVEL_CORE_XML_NESTING_SCAN_H
#define QARVEL_CORE_XML_NESTING_SCAN_H

#include <tinyxml.h>

namespace qarvel {

// Far above any language file or catalogue (they nest four deep), far below what overflows a
// 1 MB stack, and low enough that TinyXML's cost per level stays small.
constexpr int kMaxXmlNesting = 256;

struct XmlNestingScan {
    // Deepest element nesting TinyXML reaches, counted up to kMaxXmlNesting + 1.
    int depth = 0;
    // The encoding to hand to TinyXML: its own detection when the text has a byte-order mark or
    // a declaration, UTF-8 otherwise (where it would fall back to its legacy mode).
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;

    bool TooDeep() const { return depth > kMaxXmlNesting; }
};

// The text must end in a NUL followed by at least four more zero bytes: TinyXML, and this scan
// with it, may step up to three bytes past the NUL on a truncated UTF-8 sequence.
XmlNestingScan ScanXmlNesting(const char* text);

}  // namespace qarvel

#endif  // QARVEL_CORE_XML_NESTING_SCAN_H
