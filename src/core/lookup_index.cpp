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

ModuleTexts::ModuleTexts(const TiXmlElement& module) {
    std::vector<std::pair<std::uint32_t, const char*>> byId;
    std::vector<std::pair<std::string_view, const char*>> byKey;
    std::vector<std::pair<std::string_view, const char*>> byCompositeKey;
    ForEachWalkedElement(ParsedModule(module), [&](const WalkedElement& walked) {
        const char* idText = walked.element.Attribute("ID");
        if (idText == nullptr) {
            return;
        }
        const std::string_view id(idText);
        const char* text = StringText(walked.element);
        byKey.emplace_back(id, text);
        int value = 0;
        if (SearchedById(walked) && ReadXmlInteger(idText, value)) {
            byId.emplace_back(static_cast<std::uint32_t>(value), text);
        }
        if (SearchedByCompositeKey(walked, id)) {
            byCompositeKey.emplace_back(id, text);
        }
    });
    byId_ = IdTextTable(byId);
    byKey_ = KeyTextTable(byKey);
    byCompositeKey_ = KeyTextTable(byCompositeKey);
}

const char* ModuleTexts::byId(std::uint32_t id) const {
    return byId_.find(id);
}

const char* ModuleTexts::byKey(std::string_view key) const {
    return byKey_.find(key);
}

const char* ModuleTexts::byCompositeKey(std::string_view key) const {
    return byCompositeKey_.find(key);
}

LookupIndex::LookupIndex(const TiXmlElement& root) : modules_(&root) {}

const ModuleTexts* LookupIndex::moduleNamed(std::string_view name) {
    return textsOf(modules_.named(name));
}

const ModuleTexts* LookupIndex::moduleServing(std::int32_t number) {
    return textsOf(modules_.serving(number));
}

const ModuleTexts* LookupIndex::textsOf(const TiXmlElement* module) {
    if (module == nullptr) {
        return nullptr;
    }
    // Found without try_emplace, which need not promise to allocate nothing for a present key.
    const auto found = texts_.find(module);
    if (found != texts_.end()) {
        return &found->second;
    }
    return &texts_.try_emplace(module, *module).first->second;
}

}  // namespace qarvel
