// The tool's writer on any text TinyXML reads: values changed to ones full of markup, attributes
// added and removed, elements added and removed, as the first byte chooses for each element. Where
// the writer splices the edits into the text's bytes, the bytes it gives must read back as the
// edited document, unless the edit changed how TinyXML reads an undeclared file (UTF-8 only when
// all of it is). Where it splices nothing, the tool prints the document whole: no finding either.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml_equal.h"
#include "formats/xml_splice.h"
#include "xml_file.h"
#include "xml_prescan.h"

namespace {

std::string Printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.Str();
}

[[noreturn]] void Fail(const char* what, const std::string& spliced, const TiXmlDocument& edited,
                       const TiXmlDocument& back) {
    std::fprintf(stderr,
                 "check failed: %s\n--- spliced:\n%s\n--- edited:\n%s\n--- read back:\n%s\n", what,
                 spliced.c_str(), Printed(edited).c_str(), Printed(back).c_str());
    std::abort();
}

// Parsed as the loader parses a file's bytes; the text cut at its NUL.
bool Parse(const std::string& bytes, TiXmlDocument& document, std::string& text) {
    text = qarvel::XmlTextOf(bytes);
    const qarvel::XmlPrescan scan = qarvel::PrescanXml(text.c_str());
    if (scan.ExceedsLimits()) {
        return false;
    }
    document.Parse(text.c_str(), nullptr, scan.encoding);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return !document.Error();
}

void Elements(TiXmlNode& node, std::vector<TiXmlElement*>& elements) {
    for (TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (TiXmlElement* element = child->ToElement()) {
            elements.push_back(element);
        }
        Elements(*child, elements);
    }
}

void Edit(TiXmlDocument& document, unsigned choice) {
    std::vector<TiXmlElement*> elements;
    Elements(document, elements);
    std::vector<TiXmlElement*> removed;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        TiXmlElement& element = *elements[i];
        switch ((choice + i * (choice | 1)) % 7) {
            case 1:
                element.SetAttribute("String", "a&b <c> \"d\" 'e' &#x41; \t\r\n\x01 \xC3\xA4");
                break;
            case 2:
                if (const TiXmlAttribute* first = element.FirstAttribute()) {
                    element.RemoveAttribute(first->Name());
                }
                break;
            case 3:
                element.SetAttribute("Review", "needed");
                element.SetAttribute("ReviewReference", "x'\"y");
                break;
            case 4: {
                TiXmlElement added("IDS");
                added.SetAttribute("ID", static_cast<int>(i));
                added.SetAttribute("String", ">'\"<");
                element.InsertEndChild(added);
                break;
            }
            case 5:
                if (element.Parent() != &document) {
                    removed.push_back(&element);
                }
                break;
            case 6:
                if (const TiXmlAttribute* last = element.LastAttribute()) {
                    element.SetAttribute(last->Name(), std::string(last->Value()) + "&");
                }
                break;
            default:
                break;
        }
    }
    // Children before parents, so that no element is removed twice. Two texts that an element
    // no longer separates would read back as one, however the file is written.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        const TiXmlNode* before = (*it)->PreviousSibling();
        const TiXmlNode* after = (*it)->NextSibling();
        if (before == nullptr || after == nullptr || before->ToText() == nullptr ||
            after->ToText() == nullptr) {
            (*it)->Parent()->RemoveChild(*it);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TiXmlDocument original;
    std::string text;
    if (!Parse(bytes, original, text)) {
        return 0;
    }
    TiXmlDocument edited;
    std::string editedText;
    Parse(bytes, edited, editedText);
    Edit(edited, data[0]);

    const std::optional<std::string> spliced =
        qarvel::tool::SpliceXml(bytes, text, original, edited);
    if (!spliced) {
        return 0;
    }
    // An undeclared file is read as UTF-8 only when all of it is: an edit may change that, and
    // then no spelling reads back alike, which the tool's read-back refuses.
    if (qarvel::PrescanXml(qarvel::XmlTextOf(*spliced).c_str()).encoding !=
        qarvel::PrescanXml(qarvel::XmlTextOf(bytes).c_str()).encoding) {
        return 0;
    }
    TiXmlDocument back;
    std::string backText;
    if (!Parse(*spliced, back, backText)) {
        // Elements added under the deepest may take it past the loader's limits.
        const qarvel::XmlPrescan scan = qarvel::PrescanXml(qarvel::XmlTextOf(*spliced).c_str());
        if (!scan.ExceedsLimits()) {
            Fail("the spliced text parses", *spliced, edited, back);
        }
        return 0;
    }
    if (!qarvel::tool::SameXml(back, edited)) {
        Fail("the spliced text reads back as the edited document", *spliced, edited, back);
    }
    return 0;
}
