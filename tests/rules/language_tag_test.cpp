/*
 * Checks the language tag parser with tags it must accept, tags it must refuse, and tags whose
 * parts are compared one by one. Malformed tags go through both IsWellFormedLanguageTag and
 * ParseLanguageTag, so the two have to agree on a refusal. The split parts keep the letter case of
 * the input, while LookupLanguage returns lower case.
 */
#include "language_tag.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace qarvel {
namespace {

class WellFormedTag : public ::testing::TestWithParam<const char*> {};

TEST_P(WellFormedTag, IsAccepted) {
    EXPECT_TRUE(IsWellFormedLanguageTag(GetParam()));
}

// A repeat counts only within its own part of the tag: in "de-DE-1996-u-1996" the second 1996
// belongs to the extension, and in "en-u-ca-x-u-nu" the second u is private use.
INSTANTIATE_TEST_SUITE_P(LanguageTag, WellFormedTag,
                         ::testing::Values("de-DE", "pl", "zh-Hant-TW", "ar", "qps-ploc",
                                           "sr-Latn-RS", "x-private", "i-klingon", "I-KLINGON",
                                           "en-GB-oed", "en-US-u-ca-gregory", "DE-de", "es-419",
                                           "de-CH-1996", "sl-rozaj-biske", "zh-yue-HK",
                                           "zh-min-nan", "ar-aao-aeb-afb", "de-DE-x-phonebk",
                                           "en-a-bbb-x-a-ccc", "tlh", "abcd", "abcdefgh", "de-1901",
                                           "x-a", "en-x-US", "de-Latn-DE-1996-a-xx-b-yy-x-p",
                                           "de-DE-1996-u-1996", "en-u-ca-x-u-nu"));

// The parameter is a std::string because one case holds a NUL byte. As a const char* it would end
// there and be read as "de".
class MalformedTag : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedTag, IsRefused) {
    EXPECT_FALSE(IsWellFormedLanguageTag(GetParam()));
    EXPECT_FALSE(ParseLanguageTag(GetParam()).has_value());
}

// Several cases are one step past an accepted tag: a fourth extlang, a variant or singleton given
// twice, an extension without a subtag after its singleton.
INSTANTIATE_TEST_SUITE_P(
    LanguageTag, MalformedTag,
    ::testing::Values("", "de_DE", "-de", "de-", "de--DE", "toolongprimary", "de-DE-DE", "d", "1de",
                      "de-DE-u-co-phonebk-u-ca-gregory", "en-a-x-a-b", "en-u", "en-u-x", "x", "x-",
                      "x-toolongsubtag", "de-DE-1996-1996", "de-DE-u-a", "ar-aao-aeb-afb-agi",
                      "abcde-aao", "en-GB-oed-x", "i-unknown", "de DE", "de-DE\n",
                      std::string("de\0DE", 5), "déu", "en-Latn-Latn", "de-DE-u-co-toolongsub",
                      "en-US-x-a-toolongsub", "sgn-BE-FR-x"));

TEST(LanguageTag, SplitsEachKindOfSubtag) {
    // The parts are compared as string views, so the text stays in a variable that outlives them.
    const std::string tag = "zh-yue-Hant-HK-1996-rozaj-u-ca-chinese-t-ja-x-Priv-1";
    const auto parts = ParseLanguageTag(tag);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->language, "zh");
    EXPECT_EQ(parts->extlangs, (std::vector<std::string_view>{"yue"}));
    EXPECT_EQ(parts->script, "Hant");
    EXPECT_EQ(parts->region, "HK");
    EXPECT_EQ(parts->variants, (std::vector<std::string_view>{"1996", "rozaj"}));
    EXPECT_EQ(parts->extensions, (std::vector<std::string_view>{"u-ca-chinese", "t-ja"}));
    EXPECT_EQ(parts->private_use, "x-Priv-1");
    EXPECT_TRUE(parts->grandfathered.empty());
    // The extlang takes precedence over the language before it: zh-yue is looked up as yue.
    EXPECT_EQ(LookupLanguage(*parts), "yue");
}

TEST(LanguageTag, FourLettersAfterTheLanguageAreAScript) {
    // Windows' pseudo-locale: the syntax reads "ploc" as a script subtag.
    const auto parts = ParseLanguageTag("qps-ploc");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->language, "qps");
    EXPECT_EQ(parts->script, "ploc");
    EXPECT_TRUE(parts->variants.empty());
}

TEST(LanguageTag, PrivateUseAndGrandfatheredTagsHaveNoLanguage) {
    const auto private_use = ParseLanguageTag("x-qarvel-1");
    ASSERT_TRUE(private_use.has_value());
    EXPECT_EQ(private_use->private_use, "x-qarvel-1");
    EXPECT_TRUE(private_use->language.empty());
    EXPECT_EQ(LookupLanguage(*private_use), "");

    const auto grandfathered = ParseLanguageTag("EN-gb-OED");
    ASSERT_TRUE(grandfathered.has_value());
    // The grandfathered tag is recognised in any case, yet kept as it was written.
    EXPECT_EQ(grandfathered->grandfathered, "EN-gb-OED");
    EXPECT_TRUE(grandfathered->language.empty());
}

TEST(LanguageTag, LookupLanguageIsLowerCase) {
    const auto parts = ParseLanguageTag("DE-AT");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(LookupLanguage(*parts), "de");
}

TEST(LanguageTag, LongInputIsRefusedWithoutTrouble) {
    EXPECT_FALSE(IsWellFormedLanguageTag(std::string(100000, '-')));
    EXPECT_FALSE(IsWellFormedLanguageTag(std::string(100000, 'a')));
    // The loop adds the variants 1100 to 11099, a thousand different ones, so only the last check,
    // which adds 1100 again, has a duplicate.
    std::string many_variants = "de";
    for (int i = 0; i < 1000; ++i)
        many_variants += "-1" + std::to_string(100 + i);
    EXPECT_TRUE(IsWellFormedLanguageTag(many_variants));
    EXPECT_FALSE(IsWellFormedLanguageTag(many_variants + "-1100"));
}

}  // namespace
}  // namespace qarvel
