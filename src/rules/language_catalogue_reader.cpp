/*
 * Walks the root's Type children once, filling a vector in document order and a map from each ID
 * to the index of its first entry, from which the lookups are answered.
 */
#include "language_catalogue_reader.h"

#include "xml_integer.h"

namespace qarvel {

CatalogueEntries::CatalogueEntries(TiXmlDocument& catalogue) {
    TiXmlElement* root = catalogue.RootElement();
    std::int32_t id = -1;
    for (TiXmlElement* element = root ? root->FirstChildElement("Type") : nullptr;
         element != nullptr; element = element->NextSiblingElement("Type")) {
        CatalogueEntry entry;
        entry.element = element;
        // A failed read leaves `id` as it was: the ID taken from the entry before.
        entry.hasOwnId = ReadXmlInteger(element->Attribute("ID"), id);
        entry.id = id;
        entry.name = element->Attribute("Name");
        entry.file = element->Attribute("File");
        entry.crashFile = element->Attribute("CrashFile");
        entry.locale = element->Attribute("Locale");
        // emplace leaves an existing key alone, so a repeated or taken-over ID stays with its
        // first entry. The size is read before the push_back and is therefore this entry's index.
        firstOfId_.emplace(id, entries_.size());
        entries_.push_back(entry);
    }
}

const CatalogueEntry* CatalogueEntries::entryFor(std::int32_t id) const {
    const auto first = firstOfId_.find(id);
    return first != firstOfId_.end() ? &entries_[first->second] : nullptr;
}

}  // namespace qarvel
