// The language catalogue as the library reads it: the root's Type children in document order,
// each one language. An entry without a readable ID takes the ID of the nearest entry before it
// that had one (-1 before any), and the first entry of an ID is the one that serves it.
#ifndef QARVEL_RULES_LANGUAGE_CATALOGUE_READER_H
#define QARVEL_RULES_LANGUAGE_CATALOGUE_READER_H

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qarvel {

// One Type element. The texts point into the document; null when the attribute is missing.
struct CatalogueEntry {
    TiXmlElement* element = nullptr;
    std::int32_t id = -1;  // the ID this entry is compared with, its own or the one it took
    bool hasOwnId = false;
    const char* name = nullptr;
    const char* file = nullptr;
    const char* crashFile = nullptr;
    const char* locale = nullptr;  // the language's tag, as it stands
};

// The entries of a loaded catalogue document, which must outlive them.
class CatalogueEntries {
public:
    explicit CatalogueEntries(TiXmlDocument& catalogue);

    const std::vector<CatalogueEntry>& all() const { return entries_; }

    // The entry that serves language `id`: the first of that ID. Null when there is none.
    const CatalogueEntry* entryFor(std::int32_t id) const;

    // Whether the entry is the one that serves its ID, rather than a later one never used.
    bool serves(const CatalogueEntry& entry) const { return entryFor(entry.id) == &entry; }

private:
    std::vector<CatalogueEntry> entries_;
    std::unordered_map<std::int32_t, std::size_t> firstOfId_;
};

}  // namespace qarvel

#endif  // QARVEL_RULES_LANGUAGE_CATALOGUE_READER_H
