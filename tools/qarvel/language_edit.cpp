#include "language_edit.h"

#include <algorithm>
#include <cstring>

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

// TinyXML inserts a copy of the element, so callers may pass a local one and must go on with the
// reference returned. A non-null `after` has to be a child of `parent`: otherwise TinyXML inserts
// nothing and returns null, which is dereferenced here.
TiXmlElement& AddAfter(TiXmlElement& parent, TiXmlElement* after, const TiXmlElement& element) {
    TiXmlNode* added =
        after != nullptr ? parent.InsertAfterChild(after, element) : parent.InsertEndChild(element);
    return *added->ToElement();
}

// The walks compare a caller's wide text with attribute texts as UTF-8: a name or key from a
// file matches what its wide form encodes to, so text that is no valid UTF-8 matches only
// attributes spelled with replacement characters.
std::string AsTheWalksCompare(const std::string& utf8) {
    return wide_utf8::Utf8ThroughWide(utf8.data(), utf8.data() + utf8.size());
}

template <typename Table, typename Key>
TiXmlElement* FirstOf(const Table& table, const Key& key) {
    const auto found = table.find(key);
    // Forget can leave a key with an empty list, so finding the key does not yet mean there is an
    // element.
    return found != table.end() && !found->second.empty() ? found->second.front() : nullptr;
}

template <typename Table, typename Key>
void Forget(Table& table, const Key& key, const TiXmlElement* element) {
    const auto found = table.find(key);
    if (found != table.end()) {
        auto& elements = found->second;
        // The remaining elements keep their order, so the next one the walk passes moves to the
        // front and becomes the answer.
        elements.erase(std::remove(elements.begin(), elements.end(), element), elements.end());
    }
}

bool IsIdsWithMenuKey(const TiXmlElement& element) {
    const char* id = element.Attribute("ID");
    return std::strcmp(element.Value(), "IDS") == 0 && id != nullptr && IsMenuKey(id);
}

}  // namespace

bool IsNumericId(const std::string& id) {
    int value = 0;
    // The menu key test comes first: an ID of that shape is looked up as a key even if it also
    // reads as an integer.
    return !IsMenuKey(id) && ReadXmlInteger(id.c_str(), value);
}

LanguageEdit::LanguageEdit(TiXmlDocument& document) : document_(document) {}

ModuleTable& LanguageEdit::modules() {
    if (!modules_) {
        modules_.emplace(document_.RootElement());
    }
    return *modules_;
}

TiXmlElement* LanguageEdit::moduleNamed(const std::string& module) {
    return Editable(modules().named(AsTheWalksCompare(module)));
}

// The reference returned survives the indexing of other modules, since an unordered_map does not
// move its elements when it grows. It ends when forget drops this module's tables.
LanguageEdit::ModuleTables& LanguageEdit::tablesOf(TiXmlElement& module) {
    const auto found = tables_.find(&module);
    if (found != tables_.end()) {
        return found->second;
    }
    ModuleTables& tables = tables_[&module];
    tables.idSub = Editable(FindSub(module, Measured(L"Num")));
    ForEachWalkedElement(module, [&tables](const WalkedElement& walked) {
        const char* id = walked.element.Attribute("ID");
        if (id == nullptr) {
            return;
        }
        TiXmlElement* element = Editable(&walked.element);
        tables.byKey[id].push_back(element);
        int value = 0;
        if (SearchedById(walked) && ReadXmlInteger(id, value)) {
            // The cast gives negative numbers a key too: -1 is filed under 4294967295. reached,
            // insertEntry and removeEntry cast the same way and so meet the same list.
            tables.byId[static_cast<std::uint32_t>(value)].push_back(element);
        }
    });
    for (TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        tables.subPosition[sub] = tables.subs.size();
        tables.subs.push_back(sub);
        for (TiXmlElement* ids = sub->FirstChildElement("IDS"); ids != nullptr;
             ids = ids->NextSiblingElement("IDS")) {
            if (IsIdsWithMenuKey(*ids)) {
                countMenuKey(tables, *sub, +1);
            }
        }
    }
    return tables;
}

// Keeps menuKeySub the first Sub in document order whose count is above zero. The Sub must already
// be in `subs` and `subPosition`, because operator[] would give an unknown one position 0. Take
// three Subs with counts 0, 0 and 3: a menu key added to the second moves menuKeySub there, as 1 <
// 2. When that key is removed the count falls back to 0, and the scan passes the first two and
// settles on the third again.
void LanguageEdit::countMenuKey(ModuleTables& tables, TiXmlElement& sub, int change) {
    std::size_t& count = tables.menuKeys[&sub];
    count = change > 0 ? count + 1 : count - 1;
    if (change > 0 && (tables.menuKeySub == nullptr ||
                       tables.subPosition[&sub] < tables.subPosition[tables.menuKeySub])) {
        tables.menuKeySub = &sub;
    }
    if (change < 0 && count == 0 && tables.menuKeySub == &sub) {
        tables.menuKeySub = nullptr;
        for (TiXmlElement* candidate : tables.subs) {
            if (tables.menuKeys[candidate] > 0) {
                tables.menuKeySub = candidate;
                break;
            }
        }
    }
}

TiXmlElement* LanguageEdit::reached(const std::string& module, const std::string& id) {
    TiXmlElement* found = moduleNamed(module);
    if (found == nullptr) {
        return nullptr;
    }
    ModuleTables& tables = tablesOf(*found);
    int number = 0;
    // A numeric ID is answered from byId alone: if no element has the number, the result is null,
    // with no second try by text.
    if (IsNumericId(id) && ReadXmlInteger(id.c_str(), number)) {
        return FirstOf(tables.byId, static_cast<std::uint32_t>(number));
    }
    return FirstOf(tables.byKey, AsTheWalksCompare(id));
}

TiXmlElement& LanguageEdit::moduleFor(const std::string& module) {
    if (TiXmlElement* found = moduleNamed(module)) {
        return *found;
    }
    TiXmlElement& root = *document_.RootElement();
    TiXmlElement element("Module");
    element.SetAttribute("Module", module.c_str());
    TiXmlElement& added = AddAfter(root, LastChildNamed(root, "Module"), element);
    // After the last Module, so the walk by name passes it, and no earlier one has its name.
    modules().appended(added);
    return added;
}

TiXmlElement& LanguageEdit::subFor(TiXmlElement& module, const std::string& id) {
    ModuleTables& tables = tablesOf(module);
    TiXmlElement* sub = nullptr;
    const char* name = "Num";
    // IsMenuKey alone decides, so an ID that is no menu key goes to "Num". The Sub already holding
    // menu keys wins over one named "Menu", whatever its own name is. A newly added "Menu" becomes
    // menuKeySub when insertEntry puts the first menu key into it.
    if (IsMenuKey(id)) {
        name = "Menu";
        sub = tables.menuKeySub;
    }
    if (sub == nullptr) {
        sub = std::strcmp(name, "Num") == 0 ? tables.idSub
                                            : Editable(FindSub(module, Measured(L"Menu")));
    }
    return sub != nullptr ? *sub : addSub(module, tables, name);
}

TiXmlElement& LanguageEdit::subNamed(TiXmlElement& module, const std::string& name) {
    if (name == "Num") {
        // "0" stands for an ID that is no menu key, which leads subFor to the "Num" it has on
        // record.
        return subFor(module, "0");
    }
    ModuleTables& tables = tablesOf(module);
    for (TiXmlElement* sub : tables.subs) {
        const char* subName = sub->Attribute("Sub");
        if (subName != nullptr && name == subName) {
            return *sub;
        }
    }
    return addSub(module, tables, name.c_str());
}

TiXmlElement& LanguageEdit::addSub(TiXmlElement& module, ModuleTables& tables, const char* name) {
    TiXmlElement element("Sub");
    element.SetAttribute("Sub", name);
    TiXmlElement& added = AddAfter(module, LastChildNamed(module, "Sub"), element);
    // The module's last Sub; the first "Num" when there was none.
    tables.subPosition[&added] = tables.subs.size();
    tables.subs.push_back(&added);
    if (tables.idSub == nullptr && std::strcmp(name, "Num") == 0) {
        tables.idSub = &added;
    }
    return added;
}

TiXmlElement& LanguageEdit::insertEntry(TiXmlElement& sub, const TiXmlElement* after,
                                        const std::string& id, const std::string& text) {
    TiXmlElement element("IDS");
    element.SetAttribute("ID", id.c_str());
    element.SetAttribute("String", text.c_str());
    // An `after` from another Sub is dropped here, which meets AddAfter's condition and sends the
    // entry to the end of `sub`.
    TiXmlElement* place = after != nullptr && after->Parent() == &sub ? Editable(after) : nullptr;
    TiXmlElement& added = AddAfter(sub, place, element);
    TiXmlElement& module = *sub.Parent()->ToElement();
    if (tables_.count(&module) == 0) {
        return added;  // indexed with the rest when first asked
    }
    ModuleTables& tables = tables_[&module];
    // The new IDS comes after its Sub's first IDS or is that Sub's only one, so the walks pass
    // it. Where an earlier answer stands for its ID, whether it comes first takes a new count.
    std::vector<TiXmlElement*>& sameKey = tables.byKey[id];
    int value = 0;
    const bool byId = &sub == tables.idSub && ReadXmlInteger(id.c_str(), value);
    std::vector<TiXmlElement*>* sameId =
        byId ? &tables.byId[static_cast<std::uint32_t>(value)] : nullptr;
    if (!sameKey.empty() || (sameId != nullptr && !sameId->empty())) {
        // Erasing the tables also destroys the lists that sameKey and sameId refer to, so neither
        // may be used after this call.
        forget(module);
        return added;
    }
    sameKey.push_back(&added);
    if (sameId != nullptr) {
        sameId->push_back(&added);
    }
    if (IsMenuKey(id)) {
        countMenuKey(tables, sub, +1);
    }
    return added;
}

void LanguageEdit::removeEntry(TiXmlElement& entry) {
    TiXmlNode& sub = *entry.Parent();
    TiXmlElement* module = sub.Parent() ? sub.Parent()->ToElement() : nullptr;
    const auto found = module ? tables_.find(module) : tables_.end();
    if (found != tables_.end()) {
        ModuleTables& tables = found->second;
        // `next` may have any name. With children IDS a, X, IDS b the walk starts at a and passes
        // X; without a it starts at b, and X is no longer reached.
        const TiXmlElement* next = entry.NextSiblingElement();
        const bool firstIds = sub.FirstChildElement("IDS") == &entry;
        if (firstIds && next != nullptr && std::strcmp(next->Value(), "IDS") != 0) {
            // The walk of this Sub will start at a later IDS and pass fewer elements.
            forget(*module);
        } else if (const char* id = entry.Attribute("ID")) {
            Forget(tables.byKey, std::string(id), &entry);
            int value = 0;
            if (&sub == tables.idSub && ReadXmlInteger(id, value)) {
                Forget(tables.byId, static_cast<std::uint32_t>(value), &entry);
            }
            if (IsIdsWithMenuKey(entry)) {
                countMenuKey(tables, *sub.ToElement(), -1);
            }
        }
    }
    // TinyXML deletes the element here, so the tables have to let go of it first, and the caller's
    // reference is dead afterwards.
    sub.RemoveChild(&entry);
}

void LanguageEdit::forget(const TiXmlElement& module) {
    tables_.erase(&module);
    ++answersChanged_;
}

bool SetEntryText(TiXmlElement& ids, const std::string& text) {
    const char* old = ids.Attribute("String");
    // A missing String differs from an empty one: setting "" on an IDS without the attribute adds
    // it and returns true.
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
