/*
 * Turns a module's elements into three lookup tables in a single walk, and does so only when the
 * module is first asked for. A name or number is resolved to a module element through modules_,
 * and elementsOf then finds or builds the tables kept for that element, so both routes share them
 * when they reach the same one. Pointers handed out stay valid as more modules are indexed,
 * because an unordered_map does not move its elements when it grows.
 */
#include "core/lookup_index.h"

#include <tinyxml.h>

#include <utility>
#include <vector>

#include "core/language_state.h"
#include "lookup_walk.h"
#include "xml_integer.h"

namespace qarvel {

namespace {

const char* StringText(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return text ? text : "";
}

}  // namespace

ModuleElements::ModuleElements(const TiXmlElement& module) {
    std::vector<std::pair<std::uint32_t, FoundEntry>> byId;
    std::vector<std::pair<std::string_view, FoundEntry>> byKey;
    std::vector<std::pair<std::string_view, FoundEntry>> byCompositeKey;
    ForEachWalkedElement(ParsedModule(module), [&](const WalkedElement& walked) {
        const char* idText = walked.element.Attribute("ID");
        if (idText == nullptr) {
            return;
        }
        const std::string_view id(idText);
        const FoundEntry entry{&walked.element, StringText(walked.element)};
        // Each ID is filed as text, numeric or not, so "12" answers to the key "12" and, where the
        // conditions below hold, to the number 12 too.
        byKey.emplace_back(id, entry);
        int value = 0;
        if (SearchedById(walked) && ReadXmlInteger(idText, value)) {
            // The cast wraps negative values: -1 would be filed under 4294967295.
            byId.emplace_back(static_cast<std::uint32_t>(value), entry);
        }
        if (SearchedByCompositeKey(walked, id)) {
            byCompositeKey.emplace_back(id, entry);
        }
    });
    byId_ = IdElementTable(byId);
    byKey_ = KeyElementTable(byKey);
    byCompositeKey_ = KeyElementTable(byCompositeKey);
}

FoundEntry ModuleElements::byId(std::uint32_t id) const {
    return byId_.find(id);
}

FoundEntry ModuleElements::byKey(std::string_view key) const {
    return byKey_.find(key);
}

FoundEntry ModuleElements::byCompositeKey(std::string_view key) const {
    return byCompositeKey_.find(key);
}

LookupIndex::LookupIndex(const TiXmlElement& root) : modules_(&root) {}

const ModuleElements* LookupIndex::moduleNamed(std::string_view name) {
    return elementsOf(modules_.named(name));
}

const ModuleElements* LookupIndex::moduleServing(std::int32_t number) {
    return elementsOf(modules_.serving(number));
}

const ModuleElements* LookupIndex::elementsOf(const TiXmlElement* module) {
    if (module == nullptr) {
        return nullptr;
    }
    // Found without try_emplace, which need not promise to allocate nothing for a present key.
    const auto found = modulesIndexed_.find(module);
    if (found != modulesIndexed_.end()) {
        return &found->second;
    }
    // The tables are built inside the map's own node. If that throws, nothing is inserted and the
    // next lookup starts again.
    return &modulesIndexed_.try_emplace(module, *module).first->second;
}

}  // namespace qarvel
