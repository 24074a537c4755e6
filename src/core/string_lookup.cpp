// The lookups of QV_GetString and QV_GetPluralString, in the current language's file and, for
// what it has no text for, in the fallback's. Names and keys are compared with the attribute texts
// as UTF-8, encoded while comparing: a walk allocates nothing, whatever their length. With the
// lookup index switched on, the index answers instead, once its module is indexed without
// allocating either. Both find an element; which of its texts answers is the lookup's own.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/language_state.h"
#include "core/lookup_index.h"
#include "core/lookup_index_table.h"
#include "lookup_walk.h"
#include "plural_rules.h"
#include "qarvel.h"
#include "wide_utf8.h"

namespace qarvel {

namespace {

const TiXmlElement* RootElement(const LoadedFile& file) {
    return file.document ? file.document->RootElement() : nullptr;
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

// The entry the walk found: the element's String, the empty text when it has none.
FoundEntry Walked(const TiXmlElement* element) {
    if (element == nullptr) {
        return {};
    }
    const char* text = element->Attribute("String");
    return {element, text ? text : ""};
}

// Each finds the entry of one file, a null element for a miss; the walks allocate nothing, nor
// does the index once the module is indexed.
FoundEntry EntryById(LoadedFile& file, std::uint32_t id, WideText name) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return {};
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text nameUtf8(name);
        if (nameUtf8.fits()) {
            const ModuleElements* module = index->moduleNamed(nameUtf8.view());
            return module ? module->byId(id) : FoundEntry{};
        }
    }
    const TiXmlElement* module = FindModule(*root, name);
    return Walked(module ? FindIdsById(ParsedModule(*module), id) : nullptr);
}

FoundEntry EntryByKey(LoadedFile& file, WideText key, WideText name) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return {};
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text nameUtf8(name);
        const Utf8Text keyUtf8(key);
        if (nameUtf8.fits() && keyUtf8.fits()) {
            const ModuleElements* module = index->moduleNamed(nameUtf8.view());
            return module ? module->byKey(keyUtf8.view()) : FoundEntry{};
        }
    }
    const TiXmlElement* module = FindModule(*root, name);
    return Walked(module ? FindIdsByKey(ParsedModule(*module), key) : nullptr);
}

FoundEntry EntryByCompositeKey(LoadedFile& file, WideText key, const CompositeKey& parts) {
    const TiXmlElement* root = RootElement(file);
    if (root == nullptr) {
        return {};
    }
    if (LookupIndex* index = LookupIndexOf(file)) {
        const Utf8Text keyUtf8(key);
        if (keyUtf8.fits()) {
            // The module's table holds only IDs whose prefix names their Sub.
            const ModuleElements* module = index->moduleServing(parts.number);
            return module ? module->byCompositeKey(keyUtf8.view()) : FoundEntry{};
        }
    }
    const TiXmlElement* module = FindModuleServing(*root, parts.number);
    return Walked(module ? FindIdsInServingModule(ParsedModule(*module), parts, key) : nullptr);
}

// What QV_GetString answers with: the entry's String.
struct StringText {
    const char* operator()(const FoundEntry& entry, const LoadedFile&) const {
        return entry.string;
    }
};

// What QV_GetPluralString answers with: the attribute of the category the count falls in by the
// rules of the file's language; String for other, for a language without rules, and where that
// attribute is missing or empty, as a form not yet translated is.
struct PluralText {
    unsigned long long count;

    const char* operator()(const FoundEntry& entry, const LoadedFile& file) const {
        if (file.pluralRules != nullptr) {
            const PluralCategory category = IntegerCategory(*file.pluralRules, count);
            if (category != PluralCategory::kOther) {
                const char* form = entry.element->Attribute(PluralAttributeName(category));
                if (form != nullptr && form[0] != '\0') {
                    return form;
                }
            }
        }
        return entry.string;
    }
};

// The current language's text; where it has none, or an empty one as a text not yet translated
// is, the fallback's when that has a text. Whichever answers takes one result slot.
template <typename Find, typename Text>
const wchar_t* Answer(const Find& find, const Text& textOf) {
    const auto textIn = [&](LoadedFile& file) -> const char* {
        const FoundEntry entry = find(file);
        return entry.element ? textOf(entry, file) : nullptr;
    };
    const char* text = textIn(g_languageState.current);
    if ((text == nullptr || text[0] == '\0') && g_languageState.fallback.document != nullptr) {
        const char* fallbackText = textIn(g_languageState.fallback);
        if (fallbackText != nullptr && fallbackText[0] != '\0') {
            text = fallbackText;
        }
    }
    return text ? SaveUtf8ToResultSlot(text) : kEmptyString;
}

// The three ways of finding an entry, each answering with the text `textOf` takes from it; a
// null name or key is a miss.
template <typename Text>
const wchar_t* AnswerById(unsigned int id, const wchar_t* moduleName, const Text& textOf) {
    if (moduleName == nullptr) {
        return kEmptyString;
    }
    const WideText name = Measured(moduleName);
    return Answer([&](LoadedFile& file) { return EntryById(file, id, name); }, textOf);
}

template <typename Text>
const wchar_t* AnswerByKey(const wchar_t* key, const wchar_t* moduleName, const Text& textOf) {
    if (key == nullptr || moduleName == nullptr) {
        return kEmptyString;
    }
    const WideText name = Measured(moduleName);
    const WideText wideKey = Measured(key);
    return Answer([&](LoadedFile& file) { return EntryByKey(file, wideKey, name); }, textOf);
}

template <typename Text>
const wchar_t* AnswerByCompositeKey(const wchar_t* compositeKey, const Text& textOf) {
    if (compositeKey == nullptr) {
        return kEmptyString;
    }
    const WideText key = Measured(compositeKey);
    CompositeKey parts{};
    if (!SplitCompositeKey(key, parts)) {
        return kEmptyString;
    }
    return Answer([&](LoadedFile& file) { return EntryByCompositeKey(file, key, parts); }, textOf);
}

}  // namespace

}  // namespace qarvel

void QV_UseLookupIndex(int enable) {
    qarvel::EnableLookupIndex(enable != 0);
}

const wchar_t* QV_GetString(unsigned int id, const wchar_t* moduleName) {
    return qarvel::AnswerById(id, moduleName, qarvel::StringText());
}

const wchar_t* QV_GetString(const wchar_t* key, const wchar_t* moduleName) {
    return qarvel::AnswerByKey(key, moduleName, qarvel::StringText());
}

const wchar_t* QV_GetString(const wchar_t* compositeKey) {
    return qarvel::AnswerByCompositeKey(compositeKey, qarvel::StringText());
}

const wchar_t* QV_GetPluralString(unsigned int id, const wchar_t* moduleName,
                                  unsigned long long count) {
    return qarvel::AnswerById(id, moduleName, qarvel::PluralText{count});
}

const wchar_t* QV_GetPluralString(const wchar_t* key, const wchar_t* moduleName,
                                  unsigned long long count) {
    return qarvel::AnswerByKey(key, moduleName, qarvel::PluralText{count});
}

const wchar_t* QV_GetPluralString(const wchar_t* compositeKey, unsigned long long count) {
    return qarvel::AnswerByCompositeKey(compositeKey, qarvel::PluralText{count});
}
