#include "core/lookup_index.h"

#include <tinyxml.h>

#include <cstring>
#include <unordered_set>

#include "xml_integer.h"

namespace qarvel {

namespace {

const char* StringText(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return text ? text : "";
}

// The elements a lookup passes in a Sub: from its first IDS on over following siblings of any
// name, as the walks go.
template <typename Visit>
void ForEachText(const TiXmlElement& sub, Visit&& visit) {
    for (const TiXmlElement* element = sub.FirstChildElement("IDS"); element != nullptr;
         element = element->NextSiblingElement()) {
        visit(*element);
    }
}

// Whether a composite key could reach this ID in a Sub of this name: the key is the whole ID,
// and the part before its last '_', with something after it, names the Sub. That part is the
// same in the key's wide form, as '_' is ASCII.
bool IsCompositeKeyOf(std::string_view id, std::string_view subName) {
    const std::size_t underscore = id.rfind('_');
    return underscore != std::string_view::npos && underscore + 1 < id.size() &&
           id.substr(0, underscore) == subName;
}

}  // namespace

ModuleTexts::ModuleTexts(const TiXmlElement& module) {
    // Only the first Sub of a name is reached by a composite key's prefix.
    std::unordered_set<std::string_view> subNamesSeen;
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        const char* name = sub->Attribute("Sub");
        const bool firstOfName = name != nullptr && subNamesSeen.insert(name).second;
        const bool isNum = firstOfName && std::strcmp(name, "Num") == 0;
        ForEachText(*sub, [&](const TiXmlElement& element) {
            const char* idText = element.Attribute("ID");
            if (idText == nullptr) {
                return;
            }
            const std::string_view id(idText);
            byKey_.try_emplace(id, StringText(element));
            if (isNum) {
                int value = 0;
                if (ReadXmlInteger(idText, value)) {
                    byId_.try_emplace(static_cast<std::uint32_t>(value), StringText(element));
                }
            }
            if (firstOfName && IsCompositeKeyOf(id, name)) {
                byCompositeKey_.try_emplace(id, StringText(element));
            }
        });
    }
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

LookupIndex::LookupIndex(const TiXmlElement& root) {
    // By name from the first Module element on, over siblings of any name.
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement()) {
        if (const char* name = module->Attribute("Module")) {
            modulesByName_.try_emplace(name, module);
        }
    }
    // By number over Module elements only.
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        if (ReadXmlInteger(module->Attribute("Max"), max) &&
            ReadXmlInteger(module->Attribute("Min"), min) && min <= max) {
            ranges_.push_back({min, max, module});
        }
    }
}

const ModuleTexts* LookupIndex::moduleNamed(std::string_view name) {
    const auto found = modulesByName_.find(name);
    return found != modulesByName_.end() ? &textsOf(*found->second) : nullptr;
}

const ModuleTexts* LookupIndex::moduleServing(std::int32_t number) {
    for (const Range& range : ranges_) {
        if (range.min <= number && number <= range.max) {
            return &textsOf(*range.module);
        }
    }
    return nullptr;
}

const ModuleTexts& LookupIndex::textsOf(const TiXmlElement& module) {
    // Found without try_emplace, which need not promise to allocate nothing for a present key.
    const auto found = texts_.find(&module);
    if (found != texts_.end()) {
        return found->second;
    }
    return texts_.try_emplace(&module, module).first->second;
}

}  // namespace qarvel
