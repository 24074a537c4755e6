// The three lookups of QV_GetString. Names and keys are compared with the attribute texts as
// UTF-8, encoded while comparing: a walk allocates nothing, whatever their length. With the
// lookup index switched on, the index answers instead, once its module is indexed without
// allocating either.
#include <tinyxml.h>

#include <cstddef>
#include <string_view>

#include "core/language_state.h"
#include "core/lookup_index.h"
#include "lookup_walk.h"
#include "qarvel.h"
#include "wide_utf8.h"

namespace qarvel {

namespace {

const TiXmlElement* RootElement() {
    const TiXmlDocument* document = g_languageState.loadedDocument;
    return document ? document->RootElement() : nullptr;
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
    const TiXmlElement* element =
        module ? qarvel::FindIdsById(qarvel::ParsedModule(*module), id) : nullptr;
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
    const TiXmlElement* element =
        module ? qarvel::FindIdsByKey(qarvel::ParsedModule(*module), wideKey) : nullptr;
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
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
    qarvel::CompositeKey parts{};
    if (!qarvel::SplitCompositeKey(key, parts)) {
        return kEmptyString;
    }
    const TiXmlElement* module = qarvel::FindModuleServing(*root, parts.number);
    const TiXmlElement* element =
        module ? qarvel::FindIdsInServingModule(qarvel::ParsedModule(*module), parts, key)
               : nullptr;
    return element ? qarvel::GetStringAttr(*element) : kEmptyString;
}
