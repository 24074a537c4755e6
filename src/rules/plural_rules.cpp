#include "plural_rules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "language_tag.h"

namespace qarvel {

// One of CLDR's rule sets as counts see it; sets that differ only for decimals are one.
class PluralRules {
public:
    PluralCategory (*category)(unsigned long long count);
    std::uint8_t categories;  // a bit per category some integer falls in
    const char* gettextForms;
};

namespace {

constexpr std::uint8_t Bit(PluralCategory category) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(category));
}

struct PluralLocale {
    const char* id;  // CLDR's: language[_Script][_REGION]
    std::uint8_t rules;
};

#include "plural_rules_table.inc"

const PluralRules* Find(const std::string& id) {
    const auto found = std::lower_bound(
        std::begin(kPluralLocales), std::end(kPluralLocales), id,
        [](const PluralLocale& locale, const std::string& key) { return locale.id < key; });
    if (found == std::end(kPluralLocales) || found->id != id)
        return nullptr;
    return &kPluralRules[found->rules];
}

}  // namespace

const char* PluralCategoryName(PluralCategory category) {
    switch (category) {
        case PluralCategory::kZero:
            return "zero";
        case PluralCategory::kOne:
            return "one";
        case PluralCategory::kTwo:
            return "two";
        case PluralCategory::kFew:
            return "few";
        case PluralCategory::kMany:
            return "many";
        case PluralCategory::kOther:
            break;
    }
    return "other";
}

const char* PluralAttributeName(PluralCategory category) {
    switch (category) {
        case PluralCategory::kZero:
            return "Zero";
        case PluralCategory::kOne:
            return "One";
        case PluralCategory::kTwo:
            return "Two";
        case PluralCategory::kFew:
            return "Few";
        case PluralCategory::kMany:
            return "Many";
        case PluralCategory::kOther:
            break;
    }
    return "String";
}

const PluralRules* PluralRulesFor(std::string_view tag) {
    const std::optional<LanguageTagParts> parts = ParseLanguageTag(tag);
    if (!parts)
        return nullptr;
    const std::string language = LookupLanguage(*parts);
    if (language.empty())
        return nullptr;
    // CLDR's ids are written as CLDR writes locales, so the tag's subtags are cased alike.
    const std::string script = parts->script.empty() ? "" : '_' + TitleCaseSubtag(parts->script);
    const std::string region = parts->region.empty() ? "" : '_' + UpperCaseSubtag(parts->region);
    for (const std::string& id :
         {language + script + region, language + region, language + script, language}) {
        if (const PluralRules* rules = Find(id))
            return rules;
    }
    return nullptr;
}

PluralCategory IntegerCategory(const PluralRules& rules, unsigned long long count) {
    return rules.category(count);
}

std::vector<PluralCategory> IntegerCategories(const PluralRules& rules) {
    std::vector<PluralCategory> categories;
    for (const PluralCategory category :
         {PluralCategory::kZero, PluralCategory::kOne, PluralCategory::kTwo, PluralCategory::kFew,
          PluralCategory::kMany, PluralCategory::kOther}) {
        if ((rules.categories & Bit(category)) != 0)
            categories.push_back(category);
    }
    return categories;
}

std::string GettextPluralForms(const PluralRules& rules) {
    return rules.gettextForms;
}

}  // namespace qarvel
