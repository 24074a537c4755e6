/*
 * Tests the plural rules from the tag down to the gettext header: PluralRulesFor finds a
 * language's rules or gives null, IntegerCategory puts a count in a category, and
 * IntegerCategories and GettextPluralForms tell which categories whole numbers reach and how
 * gettext is to choose among them. The first half holds cases written by hand. The second reads
 * CLDR's own file with a separate interpreter, one shared copy for its tests, and compares both
 * readings count by count, so that an error in either one shows.
 */
#include "plural_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "cldr_plurals_file.h"

namespace qarvel {
namespace {

using C = PluralCategory;

// Each attribute is the category's name with a capital, except that of kOther, which is "String".
TEST(PluralRules, CategoryNamesAndAttributes) {
    const struct {
        PluralCategory category;
        const char* name;
        const char* attribute;
    } cases[] = {{C::kZero, "zero", "Zero"}, {C::kOne, "one", "One"},
                 {C::kTwo, "two", "Two"},    {C::kFew, "few", "Few"},
                 {C::kMany, "many", "Many"}, {C::kOther, "other", "String"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(PluralCategoryName(c.category), c.name);
        EXPECT_STREQ(PluralAttributeName(c.category), c.attribute);
    }
}

TEST(PluralRules, NoRulesForTagsCldrDoesNotName) {
    // Malformed tags, private or grandfathered ones and languages without rules all give null, not
    // some default set. So does "root", though CLDR's file lists it, and callers have to test the
    // pointer.
    for (const char* tag : {"", "de_DE", "de-", "x-private", "i-klingon", "root", "tlh", "xqq-DE",
                            "und", "qps-ploc"}) {
        EXPECT_EQ(PluralRulesFor(tag), nullptr) << tag;
    }
}

TEST(PluralRules, FoundByTheLanguageSubtagInAnyCase) {
    // The pointers themselves are compared: every tag that resolves to German must give the same
    // rule object, not merely an equal one.
    const PluralRules* german = PluralRulesFor("de");
    ASSERT_NE(german, nullptr);
    for (const char* tag : {"de-DE", "DE-at", "de-Latn-CH", "de-DE-u-nu-latn", "de-DE-x-qarvel"})
        EXPECT_EQ(PluralRulesFor(tag), german) << tag;
    // An extlang is its own language.
    EXPECT_EQ(PluralRulesFor("zh-yue-HK"), PluralRulesFor("yue"));
}

TEST(PluralRules, LongerCldrLocaleComesFirst) {
    // European Portuguese says "0 ficheiros", Brazilian "0 arquivo".
    const PluralRules* portugal = PluralRulesFor("pt-PT");
    const PluralRules* brazil = PluralRulesFor("pt-BR");
    ASSERT_NE(portugal, nullptr);
    ASSERT_NE(brazil, nullptr);
    // Only European Portuguese has an entry of its own, so Brazil falls back to the plain
    // language.
    EXPECT_EQ(brazil, PluralRulesFor("pt"));
    EXPECT_EQ(IntegerCategory(*portugal, 0), C::kOther);
    EXPECT_EQ(IntegerCategory(*brazil, 0), C::kOne);
    // Neither letter case, nor a script before the region, nor an extension after it may hide the
    // region that selects the longer locale.
    for (const char* tag : {"PT-pt", "pt-Latn-PT", "pt-PT-u-nu-latn"})
        EXPECT_EQ(PluralRulesFor(tag), portugal) << tag;
}

// What a speaker of each language expects, beside the file's own samples below.
struct CountCase {
    const char* tag;
    // As wide as the parameter of IntegerCategory needs, so that ULLONG_MAX can be a case.
    unsigned long long count;
    PluralCategory category;
};

// googletest finds this by the argument's type. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.tag << " " << c.count << " " << PluralCategoryName(c.category);
}

class PluralCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(PluralCount, FallsInItsCategory) {
    const PluralRules* rules = PluralRulesFor(GetParam().tag);
    ASSERT_NE(rules, nullptr) << GetParam().tag;
    EXPECT_EQ(IntegerCategory(*rules, GetParam().count), GetParam().category)
        << GetParam().tag << " " << GetParam().count;
}

// Many cases sit where the last digit alone misleads: Russian 21 is one but 11 is many, Polish 22
// is few but 12 and 112 are many. ULLONG_MAX ends in 15, which is many in Russian and other in
// Lithuanian. Cut to 32 bits it would end in 95, which Lithuanian counts as few, so a narrowed
// count would show.
INSTANTIATE_TEST_SUITE_P(
    PluralRules, PluralCount,
    ::testing::Values(
        CountCase{"en", 0, C::kOther}, CountCase{"en", 1, C::kOne}, CountCase{"en", 2, C::kOther},
        CountCase{"fr", 0, C::kOne}, CountCase{"fr", 2, C::kOther},
        CountCase{"fr", 1000000, C::kMany}, CountCase{"fr", 1000001, C::kOther},
        CountCase{"pl", 1, C::kOne}, CountCase{"pl", 2, C::kFew}, CountCase{"pl", 5, C::kMany},
        CountCase{"pl", 12, C::kMany}, CountCase{"pl", 22, C::kFew}, CountCase{"pl", 112, C::kMany},
        CountCase{"pl", 0, C::kMany}, CountCase{"ru", 21, C::kOne}, CountCase{"ru", 11, C::kMany},
        CountCase{"cs", 4, C::kFew}, CountCase{"cs", 5, C::kOther}, CountCase{"ar", 0, C::kZero},
        CountCase{"ar", 2, C::kTwo}, CountCase{"ar", 103, C::kFew}, CountCase{"ar", 111, C::kMany},
        CountCase{"ar", 100, C::kOther}, CountCase{"ja", 1, C::kOther},
        CountCase{"cy", 6, C::kMany}, CountCase{"ga", 7, C::kMany}, CountCase{"ga", 11, C::kOther},
        CountCase{"lv", 11, C::kZero}, CountCase{"lt", 11, C::kOther},
        CountCase{"sl", 102, C::kTwo}, CountCase{"he", 20, C::kMany}, CountCase{"he", 0, C::kOther},
        CountCase{"en", ULLONG_MAX, C::kOther}, CountCase{"ru", ULLONG_MAX, C::kMany},
        CountCase{"lt", ULLONG_MAX, C::kOther}));

struct CategoriesCase {
    const char* tag;
    // The order counts: a category's place here is the number of its gettext form.
    std::vector<PluralCategory> categories;
    // Null leaves the header's text unchecked for that language.
    const char* gettext;  // where the header is short enough to read
};

void PrintTo(const CategoriesCase& c, std::ostream* out) {
    *out << c.tag;
}

class PluralCategories : public ::testing::TestWithParam<CategoriesCase> {};

TEST_P(PluralCategories, AreTheOnesIntegersReach) {
    const PluralRules* rules = PluralRulesFor(GetParam().tag);
    ASSERT_NE(rules, nullptr) << GetParam().tag;
    EXPECT_EQ(IntegerCategories(*rules), GetParam().categories) << GetParam().tag;
    if (GetParam().gettext != nullptr) {
        EXPECT_EQ(GettextPluralForms(*rules), GetParam().gettext) << GetParam().tag;
    }
}

// In the French header 0 and 1 take form 0, 2000000 takes form 1 as a multiple of a million, and 2
// falls through to form 2. The last category never has a test of its own, so Japanese, with a
// single one, needs just plural=0.
INSTANTIATE_TEST_SUITE_P(
    PluralRules, PluralCategories,
    ::testing::Values(
        CategoriesCase{"de", {C::kOne, C::kOther}, "nplurals=2; plural=(n != 1);"},
        CategoriesCase{"ja", {C::kOther}, "nplurals=1; plural=0;"},
        CategoriesCase{"fr",
                       {C::kOne, C::kMany, C::kOther},
                       "nplurals=3; plural=(n <= 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2);"},
        // Czech "many" is for decimals only, Polish and Russian "other".
        CategoriesCase{"cs", {C::kOne, C::kFew, C::kOther}, nullptr},
        CategoriesCase{"pl", {C::kOne, C::kFew, C::kMany}, nullptr},
        CategoriesCase{"ru", {C::kOne, C::kFew, C::kMany}, nullptr},
        CategoriesCase{"ar", {C::kZero, C::kOne, C::kTwo, C::kFew, C::kMany, C::kOther}, nullptr},
        CategoriesCase{"cy",
                       {C::kZero, C::kOne, C::kTwo, C::kFew, C::kMany, C::kOther},
                       "nplurals=6; plural=(n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n == 3 ? 3 : "
                       "n == 6 ? 4 : 5);"},
        CategoriesCase{"ga", {C::kOne, C::kTwo, C::kFew, C::kMany, C::kOther}, nullptr},
        CategoriesCase{"he", {C::kOne, C::kTwo, C::kMany, C::kOther}, nullptr},
        CategoriesCase{"lt", {C::kOne, C::kFew, C::kOther}, nullptr},
        CategoriesCase{"lv", {C::kZero, C::kOne, C::kOther}, nullptr},
        CategoriesCase{"sl", {C::kOne, C::kTwo, C::kFew, C::kOther}, nullptr}));

// The compiled rules against CLDR's file, read and interpreted here apart from the generator.
const std::vector<qarvel_test::CldrPluralRuleSet>& CldrSets() {
    // Read on first use and kept for the whole run, so the tests below share one parse of the
    // file.
    static const std::vector<qarvel_test::CldrPluralRuleSet> sets = qarvel_test::ReadCldrPlurals();
    return sets;
}

TEST(CldrPlurals, EverySampleOfEveryLocaleFallsInItsCategory) {
    int locales = 0;
    for (const qarvel_test::CldrPluralRuleSet& set : CldrSets()) {
        for (const std::string& locale : set.locales) {
            if (locale == "root")
                continue;  // no tag names it
            const PluralRules* rules = PluralRulesFor(qarvel_test::CldrLocaleTag(locale));
            ASSERT_NE(rules, nullptr) << locale;
            ++locales;
            // Gathered in the order of the file's rules. The comparison after the loop therefore
            // checks the order of IntegerCategories as well as its content.
            std::vector<PluralCategory> sampled;
            for (const qarvel_test::CldrPluralRule& rule : set.rules) {
                for (const unsigned long long n : rule.integerSamples) {
                    // The interpreter used by these tests is held to the samples too. A failure
                    // here alone points to it, and one in the next check alone points to the
                    // compiled rules.
                    EXPECT_EQ(qarvel_test::CldrCategory(set, n), rule.category)
                        << locale << " " << n << ": the file read here";
                    EXPECT_EQ(IntegerCategory(*rules, n), rule.category) << locale << " " << n;
                }
                // A category sampled with decimals only, such as Czech many, must not be expected
                // of integers.
                if (!rule.integerSamples.empty())
                    sampled.push_back(rule.category);
            }
            // CLDR gives @integer samples for exactly the categories integers reach.
            EXPECT_EQ(IntegerCategories(*rules), sampled) << locale;
        }
    }
    EXPECT_GT(locales, 200);
}

// The samples cover few counts for each category. Here the two readings are compared over the
// whole table of counts, for languages whose rules differ widely.
TEST(CldrPlurals, TableOfCountsMatchesTheFile) {
    const std::vector<unsigned long long> counts = qarvel_test::PluralTableCounts();
    for (const char* locale :
         {"en", "de", "fr", "pl", "ru", "cs", "ar", "ja", "cy", "ga", "lt", "lv", "sl", "he"}) {
        const qarvel_test::CldrPluralRuleSet* set =
            qarvel_test::FindCldrRuleSet(CldrSets(), locale);
        const PluralRules* rules = PluralRulesFor(locale);
        ASSERT_NE(set, nullptr) << locale;
        ASSERT_NE(rules, nullptr) << locale;
        const std::vector<PluralCategory> reached = IntegerCategories(*rules);
        for (const unsigned long long n : counts) {
            const PluralCategory category = IntegerCategory(*rules, n);
            ASSERT_EQ(category, qarvel_test::CldrCategory(*set, n)) << locale << " " << n;
            // A category missing from the reached ones would have no gettext form, so no count may
            // fall outside them.
            EXPECT_NE(std::find(reached.begin(), reached.end(), category), reached.end())
                << locale << " " << n;
        }
    }
}

}  // namespace
}  // namespace qarvel
