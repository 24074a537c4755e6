// The rest of a loaded document's root child elements, parsed by TinyXML on first use. The load
// (xml_file.h) leaves each of them holding its name and attributes only, where the prescan
// proved the whole file well-formed as TinyXML reads it; this keeps the file's text and parses
// an element's content into it, node by node as TinyXML's own parse of the whole file would.
#ifndef QARVEL_RULES_XML_DEFERRED_CONTENT_H
#define QARVEL_RULES_XML_DEFERRED_CONTENT_H

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <vector>

#include "xml_prescan.h"

namespace qarvel {

class DeferredXmlContent {
public:
    // `text` is the text the outline was scanned in; `elements` the root's child elements, in
    // the outline's order. Each that has content to come is marked through its user data.
    DeferredXmlContent(std::string text, const XmlOutline& outline,
                       const std::vector<TiXmlElement*>& elements);
    DeferredXmlContent(const DeferredXmlContent&) = delete;
    DeferredXmlContent& operator=(const DeferredXmlContent&) = delete;

    // Parses the element's content if it is one of this document's root child elements not yet
    // parsed; anything else is left alone. Out of memory, the element is left as it was, to be
    // parsed on a later call, and std::bad_alloc propagates.
    void Complete(const TiXmlElement& element);

    // Every element's content, as a whole-file parse has it.
    void CompleteAll();

    // Whether some element's content is still to be parsed, and the file's text kept for it.
    bool pending() const { return unparsed_ > 0; }

private:
    struct Pending {
        TiXmlElement* element;
        std::size_t contentStart;
        std::size_t end;
    };

    void Parse(Pending& pending);

    // Freed once every element is parsed: it costs a byte per file byte.
    std::string text_;
    std::size_t unparsed_ = 0;
    TiXmlEncoding encoding_;
    // TinyXML's white-space mode at the load, a setting of the whole process.
    bool condenseWhiteSpace_;
    std::vector<Pending> pending_;
};

}  // namespace qarvel

#endif  // QARVEL_RULES_XML_DEFERRED_CONTENT_H
