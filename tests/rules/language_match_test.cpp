#include "language_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qarvel {
namespace {

struct MatchCase {
    std::vector<std::string> preferred;
    std::vector<std::string> available;
    std::optional<std::size_t> match;
};

class PreferredLanguage : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PreferredLanguage, TakesTheBestCatalogueLanguage) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchPreferredLanguage(c.preferred, c.available), c.match);
}

const std::vector<std::string> kSample = {"en-US", "de-DE", "ja-JP"};

INSTANTIATE_TEST_SUITE_P(
    LanguageMatch, PreferredLanguage,
    ::testing::Values(
        // Exact, case ignored.
        MatchCase{{"de-DE"}, kSample, 1}, MatchCase{{"JA-jp"}, kSample, 2},
        // Shorter by subtags: de-CH-1996 -> de-CH -> de.
        MatchCase{{"de-CH-1996"}, {"en", "de-CH"}, 1}, MatchCase{{"de-AT"}, {"en", "de"}, 1},
        // A singleton left at the end goes with its subtag.
        MatchCase{{"de-x-foo"}, {"en", "de-x", "de"}, 2},
        MatchCase{{"en-US-u-ca-gregory"}, {"de", "en-US"}, 1},
        // The same language when nothing shorter is there.
        MatchCase{{"de-AT"}, kSample, 1}, MatchCase{{"de"}, kSample, 1},
        MatchCase{{"en-GB"}, {"de-DE", "en-US", "en-AU"}, 1},
        // A shorter tag wins over a sibling listed before it.
        MatchCase{{"de-AT"}, {"de-DE", "de"}, 1},
        // Each preferred tag runs every step before the next is tried.
        MatchCase{{"de-AT", "en-US"}, kSample, 1}, MatchCase{{"fr-FR", "ja"}, kSample, 2},
        MatchCase{{"fr-CA", "fr", "de"}, {"fr-FR", "de-DE"}, 0},
        // No match at all.
        MatchCase{{"fr-FR"}, kSample, std::nullopt}, MatchCase{{}, kSample, std::nullopt},
        MatchCase{{"de-DE"}, {}, std::nullopt},
        // Another script of the same language is no match.
        MatchCase{{"zh-TW"}, {"en", "zh-CN"}, std::nullopt},
        MatchCase{{"zh-TW"}, {"zh-CN", "zh-Hant-HK"}, 1},
        MatchCase{{"sr-Latn-RS"}, {"sr-Cyrl-RS", "sr-Latn-ME"}, 1},
        MatchCase{{"sr-RS"}, {"sr-Latn", "sr"}, 1},
        // Private use and pseudo-locales match exactly only.
        MatchCase{{"qps-ploc"}, {"en-US", "qps-ploc"}, 1},
        MatchCase{{"x-qarvel-1"}, {"x-qarvel-1"}, 0},
        MatchCase{{"x-qarvel-2"}, {"x-qarvel-1"}, std::nullopt},
        // Malformed or missing tags match nothing, on either side.
        MatchCase{{"de_DE", "ja"}, {"de_DE", "ja-JP"}, 1},
        MatchCase{{"de-AT"}, {"", "de_DE", "de-DE"}, 2}, MatchCase{{""}, {""}, std::nullopt},
        MatchCase{{"de-"}, {"de"}, std::nullopt}));

}  // namespace
}  // namespace qarvel
