// Where the lookups look in a language file: the root's Module children, their Sub children,
// and the IDS elements in those. What stands elsewhere is never found.
#include <cstring>

#include "checks/check_rules.h"

namespace qarvel::tool {

namespace {

// Accepts null, so the rules below can pass a parent that may not exist. The comparison is exact,
// case included.
bool Named(const TiXmlElement* element, const char* name) {
    return element != nullptr && std::strcmp(element->Value(), name) == 0;
}

// Null for the root, whose parent is the document and not an element.
const TiXmlElement* ParentElement(const TiXmlElement& element) {
    const TiXmlNode* parent = element.Parent();
    return parent ? parent->ToElement() : nullptr;
}

// Every element under `parent`, depth first, without recursion: files may nest deep.
template <typename Visit>
void ForEachElement(const TiXmlElement& top, Visit visit) {
    const TiXmlElement* element = &top;
    while (element != nullptr) {
        visit(*element);
        if (const TiXmlElement* child = element->FirstChildElement()) {
            element = child;
            continue;
        }
        // At the end of a branch, climbs until an ancestor has a next sibling or `top` is reached.
        // With A (holding A1) and B under `top`, the visits run top, A, A1; then the climb from A1
        // stops at A and goes on to B.
        while (element != nullptr && element != &top && element->NextSiblingElement() == nullptr) {
            element = ParentElement(*element);
        }
        // Ending at `top` without taking its sibling keeps the walk inside the subtree.
        element = (element == nullptr || element == &top) ? nullptr : element->NextSiblingElement();
    }
}

}  // namespace

void CheckStructure(const LoadedXmlFile& file, std::vector<Diagnostic>& found) {
    const TiXmlElement* root = file.document->RootElement();
    if (root == nullptr) {
        // TinyXML loads text without any element as an empty document.
        found.push_back(DiagnosticOf(file.path, 0, 0, "no-modules",
                                     "no root element: no text of this file is ever found"));
        // Everything below dereferences the root.
        return;
    }
    // A wrong root name does not end the check, as the layout beneath it still counts.
    if (!Named(root, "Language")) {
        found.push_back(DiagnosticAt(file, *root, "root-name",
                                     "root element is " + Quoted(root->Value()) +
                                         ", not \"Language\": the library reads it all the same, "
                                         "but exports and tools name it \"Language\""));
    }
    if (root->FirstChildElement("Module") == nullptr) {
        found.push_back(DiagnosticAt(file, *root, "no-modules",
                                     "no Module element under the root: no text of this file "
                                     "is ever found"));
    }
    ForEachElement(*root, [&](const TiXmlElement& element) {
        const TiXmlElement* parent = ParentElement(element);
        if (Named(&element, "IDS") && !Named(parent, "Sub")) {
            // `parent` is known to be non-null once Named has accepted it. The pointer comparison
            // demands a Module that is a child of the root; an IDS in a deeper Module gets the
            // general message instead.
            if (Named(parent, "Module") && ParentElement(*parent) == root) {
                found.push_back(DiagnosticAt(file, element, "ids-outside-sub",
                                             "IDS directly under a Module is never found: texts "
                                             "stand in a Sub (an export file's layout is not a "
                                             "language file's)"));
            } else {
                found.push_back(DiagnosticAt(file, element, "ids-outside-sub",
                                             "IDS outside a Sub is never found"));
            }
        }
        // An IDS inside such a Sub gets no finding of its own, since its parent's name is right:
        // for a Sub directly under the root, only the Sub is reported, however many entries it
        // holds.
        if (Named(&element, "Sub") &&
            !(Named(parent, "Module") && ParentElement(*parent) == root)) {
            found.push_back(DiagnosticAt(file, element, "sub-outside-module",
                                         "Sub outside a Module of the root is never searched"));
        }
    });
}

}  // namespace qarvel::tool
