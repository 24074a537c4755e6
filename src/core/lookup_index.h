// An index over the loaded document for the three lookups, which a host may switch on. Each
// table keeps, per name, key or identifier, the element that the walks of string_lookup.cpp
// reach first, so the index answers exactly as they do. Names, keys and elements point into the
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

// The entries of one module element, keyed as its lookups find them.
class ModuleElements {
public:
    explicit ModuleElements(const TiXmlElement& module);

    FoundEntry byId(std::uint32_t id) const;
    FoundEntry byKey(std::string_view key) const;
    FoundEntry byCompositeKey(std::string_view key) const;

private:
    IdElementTable byId_;
    KeyElementTable byKey_;
    KeyElementTable byCompositeKey_;
};

// The modules of a document, found by name or by number; a module's entries are indexed on its
// first lookup.
class LookupIndex {
public:
    explicit LookupIndex(const TiXmlElement& root);

    // Null when the walk finds no module.
    const ModuleElements* moduleNamed(std::string_view name);
    const ModuleElements* moduleServing(std::int32_t number);

private:
    const ModuleElements* elementsOf(const TiXmlElement* module);

    ModuleTable modules_;
    std::unordered_map<const TiXmlElement*, ModuleElements> modulesIndexed_;
};

}  // namespace qarvel

#endif  // QARVEL_CORE_LOOKUP_INDEX_H
