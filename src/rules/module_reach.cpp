/*
 * Passes over a module once and files each element that has an ID in up to three tables, one per
 * kind of lookup. try_emplace keeps the element already stored, so the first in document order
 * wins, as in the walks.
 */
#include "module_reach.h"

#include <tinyxml.h>

#include "lookup_walk.h"
#include "xml_integer.h"

namespace qarvel {

namespace {

template <typename Table, typename Key>
const TiXmlElement* Find(const Table& table, const Key& key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : nullptr;
}

}  // namespace

ModuleReach::ModuleReach(const TiXmlElement& module) {
    ForEachWalkedElement(module, [this](const WalkedElement& walked) {
        const char* id = walked.element.Attribute("ID");
        if (id == nullptr) {
            return;
        }
        // The key is a view of the attribute's own text, so the document must outlive the tables
        // unchanged.
        byKey_.try_emplace(id, &walked.element);
        int value = 0;
        if (SearchedById(walked) && ReadXmlInteger(id, value)) {
            // An ID of -1 is stored under 4294967295, the pattern FindIdsById compares.
            byId_.try_emplace(static_cast<std::uint32_t>(value), &walked.element);
        }
        if (SearchedByCompositeKey(walked, id)) {
            byCompositeKey_.try_emplace(id, &walked.element);
        }
    });
}

const TiXmlElement* ModuleReach::byId(std::uint32_t id) const {
    return Find(byId_, id);
}

const TiXmlElement* ModuleReach::byKey(std::string_view key) const {
    return Find(byKey_, key);
}

const TiXmlElement* ModuleReach::byCompositeKey(std::string_view key) const {
    return Find(byCompositeKey_, key);
}

}  // namespace qarvel
