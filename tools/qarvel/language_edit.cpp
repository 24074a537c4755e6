#include "language_edit.h"

#include <cstdint>

#include "lookup_walk.h"
#include "menu_key_shape.h"
#include "wide_utf8.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

// The walks only read; the documents edited here are the tool's own copies.
TiXmlElement* Editable(const TiXmlElement* element) {
    return const_cast<TiXmlElement*>(element);
}

TiXmlElement* LastChildNamed(TiXmlElement& parent, const char* name) {
    TiXmlElement* last = nullptr;
    for (TiXmlElement* child = parent.FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        last = child;
    }
    return last;
}

TiXmlElement& AddAfter(TiXmlElement& parent, TiXmlElement* after, const TiXmlElement& element) {
    TiXmlNode* added =
        after != nullptr ? parent.InsertAfterChild(after, element) : parent.InsertEndChild(element);
    return *added->ToElement();
}

TiXmlElement* FindSubNamed(TiXmlElement& module, const char* name) {
    const std::wstring wide = wide_utf8::WideFromUtf8(name);
    return Editable(FindSub(module, Measured(wide.c_str())));
}

}  // namespace

bool IsNumericId(const std::string& id) {
    int value = 0;
    return !IsMenuKey(id) && ReadXmlInteger(id.c_str(), value);
}

TiXmlElement* FindModuleNamed(TiXmlDocument& document, const std::string& module) {
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return nullptr;
    }
    const std::wstring wide = wide_utf8::WideFromUtf8(module.c_str());
    return Editable(FindModule(*root, Measured(wide.c_str())));
}

TiXmlElement* ReachedEntry(TiXmlDocument& document, const std::string& module,
                           const std::string& id) {
    const TiXmlElement* found = FindModuleNamed(document, module);
    if (found == nullptr) {
        return nullptr;
    }
    int number = 0;
    if (IsNumericId(id) && ReadXmlInteger(id.c_str(), number)) {
        return Editable(FindIdsById(*found, static_cast<std::uint32_t>(number)));
    }
    const std::wstring wide = wide_utf8::WideFromUtf8(id.c_str());
    return Editable(FindIdsByKey(*found, Measured(wide.c_str())));
}

TiXmlElement& ModuleFor(TiXmlDocument& document, const std::string& module) {
    if (TiXmlElement* found = FindModuleNamed(document, module)) {
        return *found;
    }
    TiXmlElement& root = *document.RootElement();
    TiXmlElement element("Module");
    element.SetAttribute("Module", module.c_str());
    return AddAfter(root, LastChildNamed(root, "Module"), element);
}

TiXmlElement& SubFor(TiXmlElement& module, const std::string& id) {
    TiXmlElement* sub = nullptr;
    const char* name = "Num";
    if (IsMenuKey(id)) {
        name = "Menu";
        for (TiXmlElement* candidate = module.FirstChildElement("Sub");
             candidate != nullptr && sub == nullptr;
             candidate = candidate->NextSiblingElement("Sub")) {
            for (const TiXmlElement* ids = candidate->FirstChildElement("IDS"); ids != nullptr;
                 ids = ids->NextSiblingElement("IDS")) {
                const char* key = ids->Attribute("ID");
                if (key != nullptr && IsMenuKey(key)) {
                    sub = candidate;
                    break;
                }
            }
        }
    }
    if (sub == nullptr) {
        sub = FindSubNamed(module, name);
    }
    if (sub != nullptr) {
        return *sub;
    }
    TiXmlElement element("Sub");
    element.SetAttribute("Sub", name);
    return AddAfter(module, LastChildNamed(module, "Sub"), element);
}

TiXmlElement& InsertEntry(TiXmlElement& sub, const TiXmlElement* after, const std::string& id,
                          const std::string& text) {
    TiXmlElement element("IDS");
    element.SetAttribute("ID", id.c_str());
    element.SetAttribute("String", text.c_str());
    TiXmlElement* place = after != nullptr && after->Parent() == &sub ? Editable(after) : nullptr;
    return AddAfter(sub, place, element);
}

bool SetEntryText(TiXmlElement& ids, const std::string& text) {
    const char* old = ids.Attribute("String");
    if (old != nullptr && text == old) {
        return false;
    }
    ids.SetAttribute("String", text.c_str());
    return true;
}

std::string EntryText(const TiXmlElement& ids) {
    const char* text = ids.Attribute("String");
    return text != nullptr ? text : "";
}

}  // namespace qarvel::tool
