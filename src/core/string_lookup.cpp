// The three lookups of QV_GetString. Names and keys are compared with the attribute texts as
// UTF-8, encoded while comparing: a lookup allocates nothing, whatever their length.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "core/language_state.h"
#include "core/xml_integer.h"
#include "qarvel.h"
#include "wide_utf8.h"

namespace qarvel {

namespace {

// A name or key as the caller passed it; its length is measured once per call.
struct WideText {
    const wchar_t* text;
    std::size_t length;
};

WideText Measured(const wchar_t* text) {
    return {text, std::wcslen(text)};
}

bool AttributeEquals(const TiXmlElement& element, const char* name, WideText value) {
    const char* text = element.Attribute(name);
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
const TiXmlElement* FindElementById(const TiXmlElement* first, unsigned int id) {
    for (const TiXmlElement* element = first; element != nullptr;
         element = element->NextSiblingElement()) {
        int value = 0;
        if (ReadXmlInteger(element->Attribute("ID"), value) &&
            static_cast<std::uint32_t>(value) == id) {
            return element;
        }
    }
    return nullptr;
}

const TiXmlElement* FindSub(const TiXmlElement& module, WideText name) {
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (AttributeEquals(*sub, "Sub", name)) {
            return sub;
        }
    }
    return nullptr;
}

const TiXmlElement* FirstIds(const TiXmlElement* parent) {
    return parent ? parent->FirstChildElement("IDS") : nullptr;
}

const TiXmlElement* RootElement() {
    const TiXmlDocument* document = g_languageState.loadedDocument;
    return document ? document->RootElement() : nullptr;
}

const TiXmlElement* FindModule(const TiXmlElement& root, WideText moduleName) {
    return FindElementByAttr(root.FirstChildElement("Module"), "Module", moduleName);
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
    if (*text < L'0' || *text > L'9') {
        return 0;
    }
    const unsigned long long magnitude = std::wcstoull(text, nullptr, 10);
    std::uint32_t bits = 0xFFFFFFFF;
    if (magnitude <= 0xFFFFFFFFull) {
        bits = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            bits = 0u - bits;
        }
    }
    return static_cast<std::int32_t>(bits);
}

// The key is prefix "_" number: the number picks the first module whose Min..Max holds it, the
// prefix the Sub in that module. No later module is tried.
const TiXmlElement* FindSubByKey(const TiXmlElement& root, WideText key) {
    const wchar_t* underscore = std::wcsrchr(key.text, L'_');
    if (underscore == nullptr || underscore[1] == L'\0') {
        return nullptr;
    }
    const std::int32_t number = KeyNumber(underscore + 1);
    // '_' is ASCII and never half of a surrogate pair: the prefix's UTF-8 form is the key's up
    // to its last '_'.
    const WideText prefix{key.text, static_cast<std::size_t>(underscore - key.text)};
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        if (!ReadXmlInteger(module->Attribute("Max"), max) ||
            !ReadXmlInteger(module->Attribute("Min"), min)) {
            continue;
        }
        if (min <= number && number <= max) {
            return FindSub(*module, prefix);
        }
    }
    return nullptr;
}

const wchar_t* GetStringAttr(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return SaveUtf8ToResultSlot(text ? text : "");
}

}  // namespace

}  // namespace qarvel

using qarvel::kEmptyString;

const wchar_t* QV_GetString(unsigned int id, const wchar_t* moduleName) {
    const TiXmlElement* root = qarvel::RootElement();
    if (root == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const TiXmlElement* module = qarvel::FindModule(*root, qarvel::Measured(moduleName));
    const TiXmlElement* sub = module ? qarvel::FindSub(*module, qarvel::Measured(L"Num")) : nullptr;
    const TiXmlElement* element = qarvel::FindElementById(qarvel::FirstIds(sub), id);
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
}

const wchar_t* QV_GetString(const wchar_t* key, const wchar_t* moduleName) {
    const TiXmlElement* root = qarvel::RootElement();
    if (root == nullptr || key == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const TiXmlElement* module = qarvel::FindModule(*root, qarvel::Measured(moduleName));
    if (module == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText wideKey = qarvel::Measured(key);
    // Every Sub, "Num" included, in document order; the first IDS found wins.
    for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (const TiXmlElement* element =
                qarvel::FindElementByAttr(qarvel::FirstIds(sub), "ID", wideKey)) {
            return qarvel::GetStringAttr(*element);
        }
    }
    return kEmptyString;
}

const wchar_t* QV_GetString(const wchar_t* compositeKey) {
    const TiXmlElement* root = qarvel::RootElement();
    if (compositeKey == nullptr || root == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText key = qarvel::Measured(compositeKey);
    const TiXmlElement* sub = qarvel::FindSubByKey(*root, key);
    const TiXmlElement* element = qarvel::FindElementByAttr(qarvel::FirstIds(sub), "ID", key);
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
}
