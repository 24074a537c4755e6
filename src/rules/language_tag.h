// Language tags as BCP 47 writes them (RFC 5646): whether a tag is well-formed, and its subtags.
// Catalogues and exchange files name languages by these tags, and every one of them may come from
// an attacker, so the parser accepts any bytes and only ever answers yes or no.
#ifndef QARVEL_RULES_LANGUAGE_TAG_H
#define QARVEL_RULES_LANGUAGE_TAG_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qarvel {

// A well-formed tag split into its subtags, each a view into the parsed text, in its case there.
// A private-use tag (`x-...`) has only `private_use`; a grandfathered one only `grandfathered`.
struct LanguageTagParts {
    std::string_view language;               // 2 to 8 letters
    std::vector<std::string_view> extlangs;  // up to three, 3 letters each
    std::string_view script;                 // 4 letters, or empty
    std::string_view region;                 // 2 letters or 3 digits, or empty
    std::vector<std::string_view> variants;
    std::vector<std::string_view> extensions;  // each "singleton-subtag[-subtag...]"
    std::string_view private_use;              // "x-..." or empty
    std::string_view grandfathered;            // the whole tag when it is one of RFC 5646's list
};

// The tag split into subtags, or nothing when it is not well-formed: RFC 5646's syntax, case
// ignored, plus its two checks that need no registry (no variant and no singleton twice).
std::optional<LanguageTagParts> ParseLanguageTag(std::string_view tag);

bool IsWellFormedLanguageTag(std::string_view tag);

// The language a tag is about for looking it up: the last extlang where there is one (every
// registered extlang is its own preferred language, `zh-yue` is `yue`), else the primary
// language; lower case. Empty for private-use and grandfathered tags.
std::string LookupLanguage(const LanguageTagParts& parts);

// Subtags compared as BCP 47 compares them, ASCII case ignored.
bool SameSubtag(std::string_view a, std::string_view b);

// A subtag in BCP 47's usual case, ASCII letters only: languages and variants in lower case,
// scripts in title case ("Latn"), regions in upper case.
std::string LowerCaseSubtag(std::string_view subtag);
std::string TitleCaseSubtag(std::string_view subtag);
std::string UpperCaseSubtag(std::string_view subtag);

}  // namespace qarvel

#endif  // QARVEL_RULES_LANGUAGE_TAG_H
