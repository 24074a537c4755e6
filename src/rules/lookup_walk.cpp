/*
 * Finds elements in a TinyXML tree of Module, Sub and IDS elements by numeric ID, by text key, or
 * by a composite key of prefix, underscore and number. For a composite key the number picks the
 * module whose range holds it, the prefix picks the Sub, and the whole key is then compared with
 * the ID attributes. Each search returns the first match in document order, as a pointer into the
 * document. ForEachWalkedElement visits the elements below each Sub, and the SearchedBy functions
 * tell whether a search would look in that element's Sub.
 */
#include "lookup_walk.h"

#include <tinyxml.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <unordered_set>

#include "wide_utf8.h"
#include "xml_integer.h"

namespace qarvel {

namespace {

bool AttributeEquals(const TiXmlElement& element, const char* name, WideText value) {
    const char* text = element.Attribute(name);
    // A missing attribute equals nothing, not even an empty value.
    return text != nullptr && wide_utf8::Utf8Equals(text, value.text, value.length);
}

// From `first` on through its following siblings of any name.
const TiXmlElement* FindElementByAttr(const TiXmlElement* first, const char* attributeName,
                                      WideText value) {
    for (const TiXmlElement* element = first; element != nullptr;
         element = element->NextSiblingElement()) {
        if (AttributeEquals(*element, attributeName, value)) {
            return element;
        }
    }
    return nullptr;
}

// Compared as 32-bit patterns, so an ID of -1 is found by 4294967295.
const TiXmlElement* FindElementById(const TiXmlElement* first, std::uint32_t id) {
    for (const TiXmlElement* element = first; element != nullptr;
         element = element->NextSiblingElement()) {
        int value = 0;
        // An ID that does not read as an integer is passed over and the search goes on.
        if (ReadXmlInteger(element->Attribute("ID"), value) &&
            static_cast<std::uint32_t>(value) == id) {
            return element;
        }
    }
    return nullptr;
}

// Null is passed through, so the result of a failed FindSub can be handed straight on; the element
// searches take a null start as no match.
const TiXmlElement* FirstIds(const TiXmlElement* parent) {
    return parent ? parent->FirstChildElement("IDS") : nullptr;
}

// What wcstoul does with 32-bit results, the same on every platform: optional white space and
// sign, decimal digits; a magnitude above 4294967295 gives 4294967295, a minus sign negates
// modulo 2^32. The bits are then read as a signed number.
std::int32_t KeyNumber(const wchar_t* text) {
    while (std::iswspace(static_cast<std::wint_t>(*text))) {
        ++text;
    }
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') {
        ++text;
    }
    // wcstoull would skip white space and take a sign of its own, so text such as "- 5" or "+-5"
    // has to be stopped here; it gives 0.
    if (*text < L'0' || *text > L'9') {
        return 0;
    }
    const unsigned long long magnitude = std::wcstoull(text, nullptr, 10);
    // Stays all ones for a magnitude beyond 32 bits, whatever the sign: 5000000000 and -5000000000
    // both give -1. Within range, -5 becomes 4294967291, which reads as -5 again, and 4294967295
    // reads as -1.
    std::uint32_t bits = 0xFFFFFFFF;
    if (magnitude <= 0xFFFFFFFFull) {
        bits = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            bits = 0u - bits;
        }
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

WideText Measured(const wchar_t* text) {
    return {text, std::wcslen(text)};
}

const TiXmlElement* FindModule(const TiXmlElement& root, WideText name) {
    return FindElementByAttr(root.FirstChildElement("Module"), "Module", name);
}

// Stops at the first Sub of the name, so elements below a later Sub of the same name are out of
// reach for the searches by number and by composite key.
const TiXmlElement* FindSub(const TiXmlElement& module, WideText name) {
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (AttributeEquals(*sub, "Sub", name)) {
            return sub;
        }
    }
    return nullptr;
}

const TiXmlElement* FindIdsById(const TiXmlElement& module, std::uint32_t id) {
    return FindElementById(FirstIds(FindSub(module, Measured(L"Num"))), id);
}

const TiXmlElement* FindIdsByKey(const TiXmlElement& module, WideText key) {
    // Tries each Sub in turn instead of one chosen by name, so a key below a repeated or unnamed
    // Sub is found as well.
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (const TiXmlElement* element = FindElementByAttr(FirstIds(sub), "ID", key)) {
            return element;
        }
    }
    return nullptr;
}

bool SplitCompositeKey(WideText key, CompositeKey& parts) {
    // The last underscore divides the key: A_B_12 gives the prefix A_B and the number 12. The
    // search runs to the terminating NUL and takes no account of key.length. Text after the
    // underscore that is no number does not fail the split but gives 0.
    const wchar_t* underscore = std::wcsrchr(key.text, L'_');
    if (underscore == nullptr || underscore[1] == L'\0') {
        return false;
    }
    // '_' is ASCII and never half of a surrogate pair: the prefix's UTF-8 form is the key's up
    // to its last '_'.
    parts.prefix = {key.text, static_cast<std::size_t>(underscore - key.text)};
    parts.number = KeyNumber(underscore + 1);
    return true;
}

const TiXmlElement* FindModuleServing(const TiXmlElement& root, std::int32_t number) {
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        // A module without a readable Max and Min serves no number.
        if (!ReadXmlInteger(module->Attribute("Max"), max) ||
            !ReadXmlInteger(module->Attribute("Min"), min)) {
            continue;
        }
        // Both ends belong to the range. Where ranges overlap the earlier module wins: with 1 to
        // 100 before 50 to 200, 75 goes to the first.
        if (min <= number && number <= max) {
            return module;
        }
    }
    return nullptr;
}

const TiXmlElement* FindIdsByCompositeKey(const TiXmlElement& root, WideText key) {
    CompositeKey parts{};
    if (!SplitCompositeKey(key, parts)) {
        return nullptr;
    }
    // Only this module is searched. When the key is not in it, a later module whose range also
    // holds the number is not tried.
    const TiXmlElement* module = FindModuleServing(root, parts.number);
    return module ? FindIdsInServingModule(*module, parts, key) : nullptr;
}

const TiXmlElement* FindIdsInServingModule(const TiXmlElement& module, const CompositeKey& parts,
                                           WideText key) {
    return FindElementByAttr(FirstIds(FindSub(module, parts.prefix)), "ID", key);
}

void ForEachWalkedElement(const TiXmlElement& module,
                          const std::function<void(const WalkedElement&)>& visit) {
    // Holds views of the attribute texts, not copies, so the document must not change during the
    // walk. The set is new for each call, so names count per module.
    std::unordered_set<std::string_view> subNamesSeen;
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        const char* name = sub->Attribute("Sub");
        // insert reports true only for a name not seen before, in step with FindSub stopping at
        // the first Sub of a name. A Sub without a name is still visited but never counts as
        // first.
        const bool firstOfName = name != nullptr && subNamesSeen.insert(name).second;
        for (const TiXmlElement* element = FirstIds(sub); element != nullptr;
             element = element->NextSiblingElement()) {
            visit({*element, *sub, name, firstOfName});
        }
    }
}

bool SearchedById(const WalkedElement& walked) {
    // The flag is tested first because it is set only for a Sub with a name, which keeps a null
    // name from strcmp.
    return walked.firstSubOfName && std::strcmp(walked.subName, "Num") == 0;
}

bool SearchedByCompositeKey(const WalkedElement& walked, std::string_view id) {
    const std::size_t underscore = id.rfind('_');
    // The same split as SplitCompositeKey: the last underscore, with something after it. Only the
    // Sub is judged; whether the module's Min and Max hold the number plays no part in the answer.
    return walked.firstSubOfName && underscore != std::string_view::npos &&
           underscore + 1 < id.size() && id.substr(0, underscore) == walked.subName;
}

}  // namespace qarvel
