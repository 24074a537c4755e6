// The prescan against TinyXML itself: on any text within the limits, the tree TinyXML builds is
// never deeper or wider than the prescan said, and exactly as deep and wide where TinyXML read
// the whole text as UTF-8 without an error. An undercount would let a file past the limits.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml_file.h"
#include "xml_prescan.h"

namespace {

// Deep trees stay within the limit here, so recursion is safe.
void Measure(const TiXmlNode& node, int depth, int* deepest, int* widest) {
    if (const TiXmlElement* element = node.ToElement()) {
        ++depth;
        int attributes = 0;
        for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            ++attributes;
        }
        *deepest = std::max(*deepest, depth);
        *widest = std::max(*widest, attributes);
    }
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        Measure(*child, depth, deepest, widest);
    }
}

[[noreturn]] void Fail(const char* what, int tree, int scan) {
    std::fprintf(stderr, "check failed: %s: TinyXML %d, prescan %d\n", what, tree, scan);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The buffer the loader builds from a file's bytes, line breaks, NUL and zeros after it.
    const std::string text =
        qarvel::XmlTextOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const qarvel::XmlPrescan scan = qarvel::PrescanXml(text.c_str());
    if (scan.ExceedsLimits()) {
        return 0;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, scan.encoding);
    int depth = 0;
    int attributes = 0;
    Measure(document, 0, &depth, &attributes);
    if (depth > scan.depth) {
        Fail("deeper than scanned", depth, scan.depth);
    }
    if (attributes > scan.attributes) {
        Fail("more attributes than scanned", attributes, scan.attributes);
    }
    // After a declaration the prescan may read the rest both ways and count the larger.
    if (!document.Error() && scan.encoding == TIXML_ENCODING_UTF8) {
        if (depth != scan.depth) {
            Fail("depth differs", depth, scan.depth);
        }
        if (attributes != scan.attributes) {
            Fail("attributes differ", attributes, scan.attributes);
        }
    }
    return 0;
}
