// The three lookups of QV_GetString, in the current language's file and, for what it has no text
// for, in the fallback's. Names and keys are compared with the attribute texts as UTF-8, encoded
// while comparing: a walk allocates nothing, whatever their length. With the lookup index
// switched on, the index answers instead, once its module is indexed without allocating either.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/language_state.h"
#include "core/lookup_index.h"
#include "lookup_walk.h"
#include "qarvel.h"
#include "wide_utf8.h"

namespace qarvel {

namespace {

const TiXmlElement* RootElement(const LoadedFile& file) {
    return file.document ? file.document->RootElement() : nullptr;
}

// The found element's String, the empty text when it has none.
const char* StringText(const TiXmlElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    const char* text = element->Attribute("String");
    return text ? text : "";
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

// Each finds the text of one file, null for a miss; the walks allocate nothing, nor does the
// index once the module is indexed.
const char* TextById(LoadedFile& file, std::uint32_t id, WideText name) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return nullptr;
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text nameUtf8(name);
        if (nameUtf8.fits()) {
            const ModuleTexts* module = index->moduleNamed(nameUtf8.view());
            return module ? module->byId(id) : nullptr;
        }
    }
    const TiXmlElement* module = FindModule(*root, name);
    return StringText(module ? FindIdsById(ParsedModule(*module), id) : nullptr);
}

const char* TextByKey(LoadedFile& file, WideText key, WideText name) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return nullptr;
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text nameUtf8(name);
        const Utf8Text keyUtf8(key);
        if (nameUtf8.fits() && keyUtf8.fits()) {
            const ModuleTexts* module = index->moduleNamed(nameUtf8.view());
            return module ? module->byKey(keyUtf8.view()) : nullptr;
        }
    }
    const TiXmlElement* module = FindModule(*root, name);
    return StringText(module ? FindIdsByKey(ParsedModule(*module), key) : nullptr);
}

const char* TextByCompositeKey(LoadedFile& file, WideText key, const CompositeKey& parts) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return nullptr;
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text keyUtf8(key);
        if (keyUtf8.fits()) {
            // The module's table holds only IDs whose prefix names their Sub.
            const ModuleTexts* module = index->moduleServing(parts.number);
            return module ? module->byCompositeKey(keyUtf8.view()) : nullptr;
        }
    }
    const TiXmlElement* module = FindModuleServing(*root, parts.number);
    return StringText(module ? FindIdsInServingModule(ParsedModule(*module), parts, key) : nullptr);
}

// The current language's text; where it has none, or an empty one as a text not yet translated
// is, the fallback's when that has a text. Whichever answers takes one result slot.
template <typename Find>
const wchar_t* Answer(const Find& find) {
    const char* text = find(g_languageState.current);
    if ((text == nullptr || text[0] == '\0') && g_languageState.fallback.document != nullptr) {
        const char* fallbackText = find(g_languageState.fallback);
        if (fallbackText != nullptr && fallbackText[0] != '\0') {
            text = fallbackText;
        }
    }
    return text ? SaveUtf8ToResultSlot(text) : kEmptyString;
}

}  // namespace

}  // namespace qarvel

using qarvel::kEmptyString;
using qarvel::LoadedFile;

void QV_UseLookupIndex(int enable) {
    qarvel::EnableLookupIndex(enable != 0);
}

const wchar_t* QV_GetString(unsigned int id, const wchar_t* moduleName) {
    if (moduleName == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText name = qarvel::Measured(moduleName);
    return qarvel::Answer([&](LoadedFile& file) { return qarvel::TextById(file, id, name); });
}

const wchar_t* QV_GetString(const wchar_t* key, const wchar_t* moduleName) {
    if (key == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText name = qarvel::Measured(moduleName);
    const qarvel::WideText wideKey = qarvel::Measured(key);
    return qarvel::Answer([&](LoadedFile& file) { return qarvel::TextByKey(file, wideKey, name); });
}

const wchar_t* QV_GetString(const wchar_t* compositeKey) {
    if (compositeKey == nullptr) {
        return kEmptyString;
    }
    const qarvel::WideText key = qarvel::Measured(compositeKey);
    qarvel::CompositeKey parts{};
    if (!qarvel::SplitCompositeKey(key, parts)) {
        return kEmptyString;
    }
    return qarvel::Answer(
        [&](LoadedFile& file) { return qarvel::TextByCompositeKey(file, key, parts); });
}
