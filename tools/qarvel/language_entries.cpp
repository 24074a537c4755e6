#include "language_entries.h"

namespace qarvel::tool {

namespace {

std::string AttributeOr(const TiXmlElement& element, const char* name, bool* present = nullptr) {
    const char* text = element.Attribute(name);
    if (present != nullptr) {
        *present = text != nullptr;
    }
    return text ? text : "";
}

}  // namespace

std::vector<Entry> LanguageFileEntries(const TiXmlDocument& document) {
    std::vector<Entry> entries;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return entries;
    }
    for (const TiXmlElement* module = root->FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
             sub = sub->NextSiblingElement("Sub")) {
            for (const TiXmlElement* ids = sub->FirstChildElement("IDS"); ids != nullptr;
                 ids = ids->NextSiblingElement("IDS")) {
                Entry entry;
                entry.element = ids;
                entry.module = module;
                entry.sub = sub;
                entry.moduleName = AttributeOr(*module, "Module");
                entry.subName = AttributeOr(*sub, "Sub");
                entry.id = AttributeOr(*ids, "ID", &entry.hasId);
                entry.text = AttributeOr(*ids, "String", &entry.hasText);
                entries.push_back(std::move(entry));
            }
        }
    }
    return entries;
}

std::map<EntryKey, const Entry*> FirstOfEachKey(const std::vector<Entry>& entries) {
    std::map<EntryKey, const Entry*> first;
    for (const Entry& entry : entries) {
        if (entry.hasId) {
            first.try_emplace(KeyOf(entry), &entry);
        }
    }
    return first;
}

}  // namespace qarvel::tool
