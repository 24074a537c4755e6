// An index over the loaded document for the three lookups, which a host may switch on. Each
// table keeps, per name, key or identifier, the element that the walks of string_lookup.cpp
// reach first, so the index answers exactly as they do. Names, keys and texts point into the
// document: the index must go before the document does.
#ifndef QARVEL_CORE_LOOKUP_INDEX_H
#define QARVEL_CORE_LOOKUP_INDEX_H

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "core/lookup_index_table.h"
#include "module_table.h"

class TiXmlElement;

namespace qarvel {

// The texts of one module element, keyed as its lookups find them. A text is the found
// element's `String` attribute, or an empty text when it has none; null is a miss.
class ModuleTexts {
public:
    explicit ModuleTexts(const TiXmlElement& module);

    const char* byId(std::uint32_t id) const;
    const char* byKey(std::string_view key) const;
    const char* byCompositeKey(std::string_view key) const;

private:
    IdTextTable byId_;
    KeyTextTable byKey_;
    KeyTextTable byCompositeKey_;
};

// The modules of a document, found by name or by number; a module's texts are indexed on its
// first lookup.
class LookupIndex {
public:
    explicit LookupIndex(const TiXmlElement& root);

    // Null when the walk finds no module.
    const ModuleTexts* moduleNamed(std::string_view name);
    const ModuleTexts* moduleServing(std::int32_t number);

private:
    const ModuleTexts* textsOf(const TiXmlElement* module);

    ModuleTable modules_;
    std::unordered_map<const TiXmlElement*, ModuleTexts> texts_;
};

}  // namespace qarvel

#endif  // QARVEL_CORE_LOOKUP_INDEX_H
