/*
 * Finds texts in a parsed TinyXML tree by walking it afresh on every call, so the cost grows with
 * how far along the wanted element lies. A lookup narrows from Module to Sub to IDS, and a step
 * that finds nothing passes on a null pointer, which ends the search with null. The returned text
 * belongs to the document or is an empty literal, so the caller must not free it and may use it
 * only while the document lives unchanged.
 */
#include "bare_walks.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qarvel_bench {

namespace {

bool AttributeIs(const TiXmlElement& element, const char* name, const char* value) {
    const char* text = element.Attribute(name);
    return text != nullptr && std::strcmp(text, value) == 0;
}

// An IDS without a String attribute gives an empty text, so null keeps its one meaning of no
// matching element.
const char* StringOf(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return text != nullptr ? text : "";
}

const TiXmlElement* BareModule(const TiXmlDocument& document, const char* name) {
    const TiXmlElement* root = document.RootElement();
    // Only the starting element is chosen by its tag. The steps after it take siblings of any tag,
    // and the Module attribute alone decides the match.
    for (const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr;
         module != nullptr; module = module->NextSiblingElement()) {
        if (AttributeIs(*module, "Module", name)) {
            return module;
        }
    }
    return nullptr;
}

const TiXmlElement* BareSub(const TiXmlElement& module, const char* name) {
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (AttributeIs(*sub, "Sub", name)) {
            return sub;
        }
    }
    return nullptr;
}

const TiXmlElement* BareIdsByKey(const TiXmlElement& sub, const char* key) {
    for (const TiXmlElement* ids = sub.FirstChildElement("IDS"); ids != nullptr;
         ids = ids->NextSiblingElement()) {
        if (AttributeIs(*ids, "ID", key)) {
            return ids;
        }
    }
    return nullptr;
}

}  // namespace

const char* BareStringById(const TiXmlDocument& document, const char* moduleName, unsigned int id) {
    const TiXmlElement* module = BareModule(document, moduleName);
    const TiXmlElement* sub = module ? BareSub(*module, "Num") : nullptr;
    for (const TiXmlElement* ids = sub ? sub->FirstChildElement("IDS") : nullptr; ids != nullptr;
         ids = ids->NextSiblingElement()) {
        int value = 0;
        // An ID that does not start as a number fails the query and is skipped. The cast lets
        // identifiers above the int range match by bit pattern: an ID of "-1" equals 4294967295.
        if (ids->QueryIntAttribute("ID", &value) == TIXML_SUCCESS &&
            static_cast<std::uint32_t>(value) == id) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

// never converts the attribute would.
const char* BareStringByIdText(const TiXmlDocument& document, const char* moduleName,
                               unsigned int id) {
    // A 32-bit number has at most ten digits, so it fits. to_chars writes no terminator, which is
    // why the last byte is held back from it and the end pointer it returns receives the zero.
    char idText[16];
    *std::to_chars(idText, idText + sizeof idText - 1, id).ptr = '\0';
    const TiXmlElement* module = BareModule(document, moduleName);
    const TiXmlElement* sub = module ? BareSub(*module, "Num") : nullptr;
    for (const TiXmlElement* ids = sub ? sub->FirstChildElement("IDS") : nullptr; ids != nullptr;
         ids = ids->NextSiblingElement()) {
        // The match is exact text: an ID of "007" is not found for 7 here, while BareStringById
        // would find it.
        if (AttributeIs(*ids, "ID", idText)) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

const char* BareStringByKey(const TiXmlDocument& document, const char* key,
                            const char* moduleName) {
    const TiXmlElement* module = BareModule(document, moduleName);
    // Subs are tried in document order and the first one holding the key wins, so a miss costs a
    // walk over all the module's Subs.
    for (const TiXmlElement* sub = module ? module->FirstChildElement("Sub") : nullptr;
         sub != nullptr; sub = sub->NextSiblingElement("Sub")) {
        if (const TiXmlElement* ids = BareIdsByKey(*sub, key)) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

const char* BareStringByCompositeKey(const TiXmlDocument& document, const char* key) {
    // The last underscore splits the key, so the prefix may contain others: "A_B_12" gives "A_B"
    // and 12. A key that ends in its underscore has no number and is a miss.
    const char* underscore = std::strrchr(key, '_');
    const TiXmlElement* root = document.RootElement();
    if (underscore == nullptr || underscore[1] == '\0' || root == nullptr) {
        return nullptr;
    }
    char prefix[64];
    const auto prefixLength = static_cast<std::size_t>(underscore - key);
    // At most 63 bytes fit beside the terminator; a longer prefix is a miss rather than a cut-off
    // name.
    if (prefixLength >= sizeof prefix) {
        return nullptr;
    }
    std::memcpy(prefix, key, prefixLength);
    prefix[prefixLength] = '\0';
    const long number = std::strtol(underscore + 1, nullptr, 10);
    for (const TiXmlElement* module = root->FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        // A module lacking either bound cannot own a number and is passed over.
        if (module->QueryIntAttribute("Max", &max) != TIXML_SUCCESS ||
            module->QueryIntAttribute("Min", &min) != TIXML_SUCCESS) {
            continue;
        }
        // The first module whose range, both ends included, holds the number settles the result.
        // If its Sub or the key is absent there, the answer is null and later modules are not
        // tried. The IDS is compared with the whole key, not just its number.
        if (min <= number && number <= max) {
            const TiXmlElement* sub = BareSub(*module, prefix);
            const TiXmlElement* ids = sub ? BareIdsByKey(*sub, key) : nullptr;
            return ids ? StringOf(*ids) : nullptr;
        }
    }
    return nullptr;
}

}  // namespace qarvel_bench
