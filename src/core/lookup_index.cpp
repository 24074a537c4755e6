#include "core/lookup_index.h"

#include <tinyxml.h>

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
    ForEachWalkedElement(ParsedModule(module), [this](const WalkedElement& walked) {
        const char* idText = walked.element.Attribute("ID");
        if (idText == nullptr) {
            return;
        }
        const std::string_view id(idText);
        const char* text = StringText(walked.element);
        byKey_.try_emplace(id, text);
        int value = 0;
        if (SearchedById(walked) && ReadXmlInteger(idText, value)) {
            byId_.try_emplace(static_cast<std::uint32_t>(value), text);
        }
        if (SearchedByCompositeKey(walked, id)) {
            byCompositeKey_.try_emplace(id, text);
        }
    });
}

const char* ModuleTexts::byId(std::uint32_t id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
}

const char* ModuleTexts::byKey(std::string_view key) const {
    const auto found = byKey_.find(key);
    return found != byKey_.end() ? found->second : nullptr;
}

const char* ModuleTexts::byCompositeKey(std::string_view key) const {
    const auto found = byCompositeKey_.find(key);
    return found != byCompositeKey_.end() ? found->second : nullptr;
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
