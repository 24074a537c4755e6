#include "language_entries.h"

#include <algorithm>

namespace qarvel::tool {

namespace {

// `present` tells a missing attribute from an empty one, since both return "".
std::string AttributeOr(const TiXmlElement& element, const char* name, bool* present = nullptr) {
    const char* text = element.Attribute(name);
    if (present != nullptr) {
        *present = text != nullptr;
    }
    return text ? text : "";
}

}  // namespace

// Every IDS in a Sub in a Module, in document order.
template <typename Visit>
void ForEachIds(const TiXmlElement& root, Visit&& visit) {
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
             sub = sub->NextSiblingElement("Sub")) {
            for (const TiXmlElement* ids = sub->FirstChildElement("IDS"); ids != nullptr;
                 ids = ids->NextSiblingElement("IDS")) {
                visit(*module, *sub, *ids);
            }
        }
    }
}

std::size_t LanguageFileEntryCount(const TiXmlDocument& document) {
    std::size_t count = 0;
    if (const TiXmlElement* root = document.RootElement()) {
        ForEachIds(*root,
                   [&](const TiXmlElement&, const TiXmlElement&, const TiXmlElement&) { ++count; });
    }
    return count;
}

std::vector<Entry> LanguageFileEntries(const TiXmlDocument& document) {
    std::vector<Entry> entries;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return entries;
    }
    // Counted first, so the entries take no more room than they need.
    entries.reserve(LanguageFileEntryCount(document));
    ForEachIds(*root,
               [&](const TiXmlElement& module, const TiXmlElement& sub, const TiXmlElement& ids) {
                   Entry entry;
                   entry.element = &ids;
                   entry.module = &module;
                   entry.sub = &sub;
                   entry.moduleName = AttributeOr(module, "Module");
                   entry.subName = AttributeOr(sub, "Sub");
                   entry.id = AttributeOr(ids, "ID", &entry.hasId);
                   entry.text = AttributeOr(ids, "String", &entry.hasText);
                   entries.push_back(std::move(entry));
               });
    return entries;
}

namespace {

bool EntryBeforeKey(const Entry* entry, const EntryKey& key) {
    return entry->moduleName != key.module ? entry->moduleName < key.module : entry->id < key.id;
}

bool SameKey(const Entry* a, const Entry* b) {
    return a->moduleName == b->moduleName && a->id == b->id;
}

}  // namespace

bool KeyBefore(const Entry& a, const Entry& b) {
    return a.moduleName != b.moduleName ? a.moduleName < b.moduleName : a.id < b.id;
}

FirstEntries::FirstEntries(const std::vector<Entry>& entries) {
    first_.reserve(entries.size());
    for (const Entry& entry : entries) {
        if (entry.hasId) {
            first_.push_back(&entry);
        }
    }
    // Stable, so the first in document order leads each run of a key.
    std::stable_sort(first_.begin(), first_.end(),
                     [](const Entry* a, const Entry* b) { return KeyBefore(*a, *b); });
    first_.erase(std::unique(first_.begin(), first_.end(), SameKey), first_.end());
    first_.shrink_to_fit();
}

const Entry* FirstEntries::find(const EntryKey& key) const {
    const auto found = std::lower_bound(first_.begin(), first_.end(), key, EntryBeforeKey);
    return found != first_.end() && (*found)->moduleName == key.module && (*found)->id == key.id
               ? *found
               : nullptr;
}

std::string KeyText(const EntryKey& key) {
    return key.module + ' ' + key.id;
}

std::optional<EntryKey> KeyFromText(const std::string& text) {
    const std::size_t space = text.rfind(' ');
    // "Main Menu 12" gives module "Main Menu" and ID "12"; "Main " ends in its last space and
    // gives none. A leading space, as in " 12", is accepted with an empty module name.
    if (space == std::string::npos || space + 1 == text.size()) {
        return std::nullopt;
    }
    return EntryKey{text.substr(0, space), text.substr(space + 1)};
}

}  // namespace qarvel::tool
