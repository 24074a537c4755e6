// Unicode CLDR's plurals.xml read by the tests themselves, apart from the generator that compiled
// the rules in: every cardinal rule set with its locales, each rule's condition and its @integer
// samples, and an interpreter of the conditions with a count's operands (n = i, the others 0).
#ifndef QARVEL_TESTS_CLDR_PLURALS_FILE_H
#define QARVEL_TESTS_CLDR_PLURALS_FILE_H

#include <string>
#include <vector>

#include "plural_rules.h"

namespace qarvel_test {

struct CldrPluralRule {
    qarvel::PluralCategory category;
    std::string condition;  // empty for other
    // The plain integers of @integer: ranges "2~10" expanded, "…" and exponents ("1c6", whose
    // e no count has) left out.
    std::vector<unsigned long long> integerSamples;
};

struct CldrPluralRuleSet {
    std::vector<std::string> locales;  // as CLDR writes them: "pt_PT"
    std::vector<CldrPluralRule> rules;
};

// The installed file's cardinal rule sets; empty, with a test failure added, when it cannot be
// read.
std::vector<CldrPluralRuleSet> ReadCldrPlurals();

// The rule set naming `locale`, or null.
const CldrPluralRuleSet* FindCldrRuleSet(const std::vector<CldrPluralRuleSet>& sets,
                                         const std::string& locale);

// The category of `count` by the set's conditions, interpreted as written; a condition it cannot
// read adds a test failure.
qarvel::PluralCategory CldrCategory(const CldrPluralRuleSet& set, unsigned long long count);

// The counts the tables check: 0 to 1,000, then large ones up to ULLONG_MAX.
std::vector<unsigned long long> PluralTableCounts();

// The tag a CLDR locale id stands for: "pt_PT" as "pt-PT".
std::string CldrLocaleTag(const std::string& locale);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_CLDR_PLURALS_FILE_H
