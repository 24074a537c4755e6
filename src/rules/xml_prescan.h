// What TinyXML would make of a text, found cheaply and without recursion before TinyXML's own
// parser, which recurses once per nesting level and compares every attribute with the ones
// before it, is let loose on it.
#ifndef QARVEL_RULES_XML_PRESCAN_H
#define QARVEL_RULES_XML_PRESCAN_H

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace qarvel {

// Both far above any language file or catalogue (they nest four deep, with at most three
// attributes on an element), and far below what overflows a 1 MB stack or takes TinyXML
// noticeable time: 100,000 attributes on one element keep it busy for over a minute.
constexpr int kMaxXmlNesting = 256;
constexpr int kMaxXmlAttributes = 256;

// A child element of the root, by offsets into the text: its '<', just past its start tag, and
// just past its end tag. An empty element ends where its start tag does.
struct XmlElementSpan {
    std::size_t start;
    std::size_t contentStart;
    std::size_t end;
};

// What a text TinyXML reads without an error is made of at its root, proved by the scan: the
// encoding TinyXML reads the root in, and where the root's child elements stand.
struct XmlOutline {
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    std::vector<XmlElementSpan> rootChildren;
};

struct XmlPrescan {
    // Deepest element nesting TinyXML reaches, and most attributes it reads on one element,
    // each counted up to one beyond its limit.
    int depth = 0;
    int attributes = 0;
    // The encoding to hand to TinyXML: its own detection when the text has a byte-order mark or
    // a declaration, UTF-8 otherwise (where it would fall back to its legacy mode).
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;

    // Set only where the scan proved that TinyXML reads the whole text without an error, and
    // the text is plain enough to be read a module at a time: at the document level nothing but
    // white space, one declaration before the root, comments and the root element; directly in
    // each of the root's child elements nothing but white space, elements and comments; no
    // unknown markup or further declaration anywhere; no attribute named twice on one element.
    // Any doubt leaves it unset.
    std::optional<XmlOutline> outline;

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
