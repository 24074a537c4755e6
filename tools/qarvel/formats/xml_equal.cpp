/*
 * Walks two TinyXML trees together and stops at the first difference, comparing type and value,
 * then what each kind of node adds, then the children by recursion.
 */
#include "formats/xml_equal.h"

#include <cstring>

namespace qarvel::tool {

namespace {

// A null string counts as empty, since strcmp needs two real pointers.
bool Same(const char* a, const char* b) {
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// Looking up by name makes the order irrelevant; the count then catches extras in b. With x in a,
// and x and y in b, the count goes to 1, then to -1, so they differ.
bool SameAttributes(const TiXmlElement& a, const TiXmlElement& b) {
    int count = 0;
    for (const TiXmlAttribute* attribute = a.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next(), ++count) {
        const char* other = b.Attribute(attribute->Name());
        if (other == nullptr || !Same(attribute->Value(), other)) {
            return false;
        }
    }
    for (const TiXmlAttribute* attribute = b.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        --count;
    }
    return count == 0;
}

}  // namespace

bool SameXml(const TiXmlNode& a, const TiXmlNode& b) {
    // Equal types are what let the casts of b below be dereferenced without a null check.
    if (a.Type() != b.Type() || !Same(a.Value(), b.Value())) {
        return false;
    }
    if (const TiXmlElement* element = a.ToElement()) {
        if (!SameAttributes(*element, *b.ToElement())) {
            return false;
        }
    } else if (const TiXmlText* text = a.ToText()) {
        if (text->CDATA() != b.ToText()->CDATA()) {
            return false;
        }
    } else if (const TiXmlDeclaration* declaration = a.ToDeclaration()) {
        const TiXmlDeclaration& other = *b.ToDeclaration();
        if (!Same(declaration->Version(), other.Version()) ||
            !Same(declaration->Encoding(), other.Encoding()) ||
            !Same(declaration->Standalone(), other.Standalone())) {
            return false;
        }
    }
    const TiXmlNode* x = a.FirstChild();
    const TiXmlNode* y = b.FirstChild();
    for (; x != nullptr && y != nullptr; x = x->NextSibling(), y = y->NextSibling()) {
        if (!SameXml(*x, *y)) {
            return false;
        }
    }
    // Both lists must run out together; a node left on either side is a difference.
    return x == nullptr && y == nullptr;
}

}  // namespace qarvel::tool
