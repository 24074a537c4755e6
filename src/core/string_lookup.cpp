// The three lookups of QV_GetString. Names and keys are compared with the attribute texts as
// UTF-8, encoded while comparing: a walk allocates nothing, whatever their length. With the
// lookup index switched on, the index answers instead, once its module is indexed without
// allocating either.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string_view>

#include "core/language_state.h"
#include "core/lookup_index.h"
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

// A composite key is prefix "_" number, split at its last '_', with something after it.
struct CompositeKey {
    WideText prefix;
    std::int32_t number;
};

bool SplitCompositeKey(WideText key, CompositeKey& parts) {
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

// The number picks the first module whose Min..Max holds it, the prefix the Sub in that module.
// No later module is tried.
const TiXmlElement* FindSubByKey(const TiXmlElement& root, WideText key) {
    CompositeKey parts{};
    if (!SplitCompositeKey(key, parts)) {
        return nullptr;
    }
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        if (!ReadXmlInteger(module->Attribute("Max"), max) ||
            !ReadXmlInteger(module->Attribute("Min"), min)) {
            continue;
        }
        if (min <= parts.number && parts.number <= max) {
            return FindSub(*module, parts.prefix);
        }
    }
    return nullptr;
}

const wchar_t* GetStringAttr(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return SaveUtf8ToResultSlot(text ? text : "");
}

// A name or key in the UTF-8 form the walks compare with, encoded by the same rule into a buffer
// of its own: lone surrogates become U+FFFD here as there. A text of more wide units than the
// buffer is made for takes the walk instead, which answers alike.
class Utf8Text {
public:
    explicit Utf8Text(WideText text) {
        if (text.length <= kMaxUnits) {
            end_ = wide_utf8::AppendUtf8(text.text, text.length, bytes_);
        }
    }
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    bool fits() const { return end_ != nullptr; }
    std::string_view view() const { return {bytes_, static_cast<std::size_t>(end_ - bytes_)}; }

private:
    // Menu keys are at most 127 characters; a wide unit is at most four bytes of UTF-8.
    static constexpr std::size_t kMaxUnits = 256;
    char bytes_[kMaxUnits * 4];
    char* end_ = nullptr;
};

const wchar_t* IndexedText(const char* text) {
    return text ? SaveUtf8ToResultSlot(text) : kEmptyString;
}

}  // namespace

}  // namespace qarvel

using qarvel::kEmptyString;

void QV_UseLookupIndex(int enable) {
    qarvel::EnableLookupIndex(enable != 0);
}

const wchar_t* QV_GetString(unsigned int id, const wchar_t* moduleName) {
    const TiXmlElement* root = qarvel::RootElement();
    if (root == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText name = qarvel::Measured(moduleName);
    if (qarvel::LookupIndex* index = qarvel::LoadedLookupIndex()) {
        const qarvel::Utf8Text nameUtf8(name);
        if (nameUtf8.fits()) {
            const qarvel::ModuleTexts* module = index->moduleNamed(nameUtf8.view());
            return qarvel::IndexedText(module ? module->byId(id) : nullptr);
        }
    }
    const TiXmlElement* module = qarvel::FindModule(*root, name);
    const TiXmlElement* sub = module ? qarvel::FindSub(*module, qarvel::Measured(L"Num")) : nullptr;
    const TiXmlElement* element = qarvel::FindElementById(qarvel::FirstIds(sub), id);
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
}

const wchar_t* QV_GetString(const wchar_t* key, const wchar_t* moduleName) {
    const TiXmlElement* root = qarvel::RootElement();
    if (root == nullptr || key == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText name = qarvel::Measured(moduleName);
    const qarvel::WideText wideKey = qarvel::Measured(key);
    if (qarvel::LookupIndex* index = qarvel::LoadedLookupIndex()) {
        const qarvel::Utf8Text nameUtf8(name);
        const qarvel::Utf8Text keyUtf8(wideKey);
        if (nameUtf8.fits() && keyUtf8.fits()) {
            const qarvel::ModuleTexts* module = index->moduleNamed(nameUtf8.view());
            return qarvel::IndexedText(module ? module->byKey(keyUtf8.view()) : nullptr);
        }
    }
    const TiXmlElement* module = qarvel::FindModule(*root, name);
    if (module == nullptr) {
        return kEmptyString;
    }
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
    if (qarvel::LookupIndex* index = qarvel::LoadedLookupIndex()) {
        const qarvel::Utf8Text keyUtf8(key);
        if (keyUtf8.fits()) {
            qarvel::CompositeKey parts{};
            if (!qarvel::SplitCompositeKey(key, parts)) {
                return kEmptyString;
            }
            // The module's table holds only IDs whose prefix names their Sub.
            const qarvel::ModuleTexts* module = index->moduleServing(parts.number);
            return qarvel::IndexedText(module ? module->byCompositeKey(keyUtf8.view()) : nullptr);
        }
    }
    const TiXmlElement* sub = qarvel::FindSubByKey(*root, key);
    const TiXmlElement* element = qarvel::FindElementByAttr(qarvel::FirstIds(sub), "ID", key);
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
}
