// Unicode CLDR's cardinal plural rules for integer counts (compiled in from Debian's
// unicode-cldr-core at build time): which form of a text a count takes in a language, and
// gettext's Plural-Forms header that numbers those forms alike.
#ifndef QARVEL_RULES_PLURAL_RULES_H
#define QARVEL_RULES_PLURAL_RULES_H

#include <string>
#include <string_view>
#include <vector>

namespace qarvel {

enum class PluralCategory { kZero, kOne, kTwo, kFew, kMany, kOther };

// CLDR's name, "zero" ... "other"; and the attribute a language file uses for it: "Zero", "One",
// "Two", "Few", "Many" (kOther's text is the String attribute itself: "String").
const char* PluralCategoryName(PluralCategory category);
const char* PluralAttributeName(PluralCategory category);

// The language's rules, found from its BCP 47 tag (the language subtag; CLDR's rule set for the
// tag as written first where CLDR has one for a longer locale, e.g. pt-PT); null when the tag
// is not well-formed, empty, or CLDR has no rules for it.
class PluralRules;  // opaque, static tables
const PluralRules* PluralRulesFor(std::string_view tag);

// The category of integer `count`.
PluralCategory IntegerCategory(const PluralRules& rules, unsigned long long count);

// The categories some integer falls in, in the order above (zero, one, two, few, many, other):
// German {one, other}, Polish {one, few, many}, Japanese {other}, Arabic all six.
std::vector<PluralCategory> IntegerCategories(const PluralRules& rules);

// gettext's header for it: "nplurals=2; plural=(n != 1);", where form k of msgstr[k] is
// IntegerCategories(rules)[k]; a C expression over n that gettext's own parser takes.
std::string GettextPluralForms(const PluralRules& rules);

}  // namespace qarvel

#endif  // QARVEL_RULES_PLURAL_RULES_H
