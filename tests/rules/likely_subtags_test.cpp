/*
 * Compares the likely script and region of a tag first with hand-picked answers, then with the
 * CLDR files under QARVEL_CLDR_DIR. A tag is always parsed before it is looked up, since
 * LikelySubtagsOf takes the parsed parts. The last two tests read the CLDR files while they run
 * and ask about each entry, so a table that no longer fits those files fails here. Each also
 * requires that it saw at least one entry, because a loop over nothing would pass.
 */
#include "likely_subtags.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "language_tag.h"

namespace qarvel {
namespace {

LikelySubtags Likely(const std::string& tag) {
    const auto parts = ParseLanguageTag(tag);
    // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value. A tag
    // that doesn't parse is reported and gives empty subtags.
    EXPECT_TRUE(parts.has_value()) << tag;
    return parts ? LikelySubtagsOf(*parts) : LikelySubtags{};
}

// An empty script or region means that the lookup must leave it empty, not that it goes unchecked.
struct LikelyCase {
    const char* tag;
    const char* script;
    const char* region;
};

class LikelySubtagsOfTag : public ::testing::TestWithParam<LikelyCase> {};

TEST_P(LikelySubtagsOfTag, FillsWhatTheTagLacks) {
    const LikelySubtags likely = Likely(GetParam().tag);
    EXPECT_EQ(likely.script, GetParam().script) << GetParam().tag;
    EXPECT_EQ(likely.region, GetParam().region) << GetParam().tag;
}

// Answers come in the usual case whatever the tag's own: "DE-at" gives AT and "qps-ploc" gives
// Ploc. A given region can change the script, as pa alone is Guru but pa-PK is Arab, and an
// extlang counts too, as zh is Hans but zh-yue is Hant.
INSTANTIATE_TEST_SUITE_P(
    LikelySubtags, LikelySubtagsOfTag,
    ::testing::Values(LikelyCase{"ar", "Arab", "EG"}, LikelyCase{"he", "Hebr", "IL"},
                      LikelyCase{"fa", "Arab", "IR"}, LikelyCase{"ur", "Arab", "PK"},
                      LikelyCase{"ps", "Arab", "AF"}, LikelyCase{"yi", "Hebr", "001"},
                      LikelyCase{"dv", "Thaa", "MV"}, LikelyCase{"syr", "Syrc", "IQ"},
                      LikelyCase{"sr", "Cyrl", "RS"}, LikelyCase{"zh-TW", "Hant", "TW"},
                      LikelyCase{"zh", "Hans", "CN"}, LikelyCase{"zh-Hant", "Hant", "TW"},
                      // A subtag the tag gives is kept, whatever CLDR would guess.
                      LikelyCase{"sr-Latn", "Latn", "RS"}, LikelyCase{"ar-FR", "Arab", "FR"},
                      LikelyCase{"pa-PK", "Arab", "PK"}, LikelyCase{"pa", "Guru", "IN"},
                      LikelyCase{"DE-at", "Latn", "AT"}, LikelyCase{"und", "Latn", "US"},
                      LikelyCase{"und-Arab", "Arab", "EG"}, LikelyCase{"zh-yue", "Hant", "HK"},
                      // Unknown to CLDR: nothing is guessed.
                      LikelyCase{"qps-ploc", "Ploc", ""}, LikelyCase{"xqq", "", ""},
                      LikelyCase{"xqq-EG", "", "EG"}, LikelyCase{"x-private", "", ""},
                      LikelyCase{"i-klingon", "", ""}));

TEST(LikelySubtags, RightToLeftScriptsAnyCase) {
    EXPECT_TRUE(IsRightToLeftScript("Arab"));
    EXPECT_TRUE(IsRightToLeftScript("HEBR"));
    EXPECT_TRUE(IsRightToLeftScript("thaa"));
    EXPECT_FALSE(IsRightToLeftScript("Latn"));
    EXPECT_FALSE(IsRightToLeftScript("Zzzz"));
    EXPECT_FALSE(IsRightToLeftScript("Ploc"));
    EXPECT_FALSE(IsRightToLeftScript(""));
    // Only a whole script code matches, not a longer word that begins with one.
    EXPECT_FALSE(IsRightToLeftScript("Arabic"));
}

TEST(LikelySubtags, ScriptModifierIsTheLowerCaseEnglishName) {
    EXPECT_EQ(ScriptModifier("Latn"), "latin");
    EXPECT_EQ(ScriptModifier("cyrl"), "cyrillic");
    EXPECT_EQ(ScriptModifier("Deva"), "devanagari");
    // A script without a known name becomes its own code in lower case.
    EXPECT_EQ(ScriptModifier("Ploc"), "ploc");
}

// The compiled table against the files it was made from, read here independently.
std::string ReadWhole(const std::string& path) {
    // A file that can't be opened yields an empty string here, so the callers have to notice that
    // themselves.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CldrFile(const char* relative) {
    // No separator is put between the two, so the relative path starts with its own slash.
    return std::string(QARVEL_CLDR_DIR) + relative;
}

TEST(LikelySubtags, EveryEntryOfTheCldrFileIsAnswered) {
    const std::string text = ReadWhole(CldrFile("/common/supplemental/likelySubtags.xml"));
    ASSERT_FALSE(text.empty());
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    // The handle passes a missing element on as null, so one check after the chain covers both
    // steps.
    const TiXmlElement* list = TiXmlHandle(&document)
                                   .FirstChildElement("supplementalData")
                                   .FirstChildElement("likelySubtags")
                                   .ToElement();
    ASSERT_NE(list, nullptr);
    int entries = 0;
    for (const TiXmlElement* entry = list->FirstChildElement("likelySubtag"); entry != nullptr;
         entry = entry->NextSiblingElement("likelySubtag")) {
        std::string from = entry->Attribute("from");
        std::string to = entry->Attribute("to");
        // CLDR joins subtags with underscores, which ParseLanguageTag refuses, so both sides are
        // rewritten with hyphens first.
        for (char& c : from)
            c = c == '_' ? '-' : c;
        for (char& c : to)
            c = c == '_' ? '-' : c;
        const auto source = ParseLanguageTag(from);
        const auto target = ParseLanguageTag(to);
        ASSERT_TRUE(source.has_value()) << from;
        ASSERT_TRUE(target.has_value()) << to;
        // A subtag the source gives stays (und-002 keeps its region, CLDR's target says NG).
        const std::string_view script = source->script.empty() ? target->script : source->script;
        const std::string_view region = source->region.empty() ? target->region : source->region;
        const LikelySubtags likely = LikelySubtagsOf(*source);
        EXPECT_EQ(likely.script, script) << from << " -> " << to;
        EXPECT_EQ(likely.region, region) << from << " -> " << to;
        ++entries;
    }
    EXPECT_GT(entries, 0);
}

TEST(LikelySubtags, EveryScriptOfTheCldrMetadataHasItsDirection) {
    std::istringstream lines(ReadWhole(CldrFile("/common/properties/scriptMetadata.txt")));
    int scripts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string field;
        std::vector<std::string> values;
        while (std::getline(fields, field, ';')) {
            // Only leading spaces are cut, so " YES" becomes "YES". A field that is empty or all
            // spaces stays in the list as an empty text, which keeps the later fields at their
            // index.
            const auto first = field.find_first_not_of(' ');
            values.push_back(first == std::string::npos ? "" : field.substr(first));
        }
        // Index 6 is read below, so a shorter line has to stop the test here.
        ASSERT_GE(values.size(), 7U) << line;
        // The first field is the script code and the seventh says whether it runs right to left;
        // anything but YES there counts as no.
        EXPECT_EQ(IsRightToLeftScript(values[0]), values[6] == "YES") << values[0];
        ++scripts;
    }
    EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace qarvel
