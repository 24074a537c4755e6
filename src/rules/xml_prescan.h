// What TinyXML would make of a text, found cheaply and without recursion before TinyXML's own
// parser, which recurses once per nesting level and compares every attribute with the ones
// before it, is let loose on it.
#ifndef QARVEL_RULES_XML_PRESCAN_H
#define QARVEL_RULES_XML_PRESCAN_H

#include <tinyxml.h>

namespace qarvel {

// Both far above any language file or catalogue (they nest four deep, with at most three
// attributes on an element), and far below what overflows a 1 MB stack or takes TinyXML
// noticeable time: 100,000 attributes on one element keep it busy for over a minute.
constexpr int kMaxXmlNesting = 256;
constexpr int kMaxXmlAttributes = 256;

struct XmlPrescan {
    // Deepest element nesting TinyXML reaches, and most attributes it reads on one element,
    // each counted up to one beyond its limit.
    int depth = 0;
    int attributes = 0;
    // The encoding to hand to TinyXML: its own detection when the text has a byte-order mark or
    // a declaration, UTF-8 otherwise (where it would fall back to its legacy mode).
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;

    bool ExceedsLimits() const { return depth > kMaxXmlNesting || attributes > kMaxXmlAttributes; }
};

// Whether text without a byte-order mark or a declaration goes to TinyXML as UTF-8: only when it
// is valid UTF-8. Otherwise TinyXML reads it byte by byte, and its ASCII stays intact.
bool UndeclaredTextIsUtf8(const char* text);

// The text must end in a NUL followed by at least four more zero bytes: TinyXML, and this scan
// with it, may step up to three bytes past the NUL on a truncated UTF-8 sequence.
XmlPrescan PrescanXml(const char* text);

}  // namespace qarvel

#endif  // QARVEL_RULES_XML_PRESCAN_H
