/*
 * Compares PseudoText's results with exact strings, table by table. The first table covers which
 * parts of a text are accented, kept or left outside the brackets, the second a growth given in
 * percent, and the third the growth chosen by length when none is given. In all of them the two
 * brackets are part of the growth and '~' fills up the rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pseudo_text.h"

namespace qarvel_test {
namespace {

using qarvel::tool::PseudoText;

// Repeats a whole string, not a char, because "å" takes two bytes in UTF-8 and std::string's fill
// constructor repeats only single bytes.
std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// '~' is a single byte, so here the number of characters is also the number of bytes.
std::string Padding(std::size_t characters) {
    return std::string(characters, '~');
}

// One call and its result. An empty percent, written {} in the tables, lets the length decide the
// growth; 0 is a value of its own and adds the brackets alone.
struct Case {
    const char* name;
    std::string text;
    std::optional<int> percent;
    std::string expected;
};

// Uses EXPECT, so one wrong row does not hide those after it, and prints the row's name to tell
// which it was.
void ExpectPseudoTexts(const std::vector<Case>& cases) {
    for (const Case& test : cases) {
        EXPECT_EQ(PseudoText(test.text, test.percent), test.expected) << test.name;
    }
}

// The '~' follow from what is counted. "Fish && &Chips" has 12 characters, with "&&" as one and
// the marker as none; 80% is 9.6, rounded up to 10, less the brackets 8. End marks and outer
// spaces count although they stand outside the brackets, so "  Name " counts 7 and gets five. A
// text with nothing to put inside gets no brackets, and one that is not valid UTF-8 comes back
// unchanged.
TEST(PseudoTextTest, LettersAccentedInBracketsWhatTheChecksCompareKept) {
    ExpectPseudoTexts({
        {"plain word: 4 characters grow to 8 with the brackets", "Save", {}, "[Šåṽé~~]"},
        {"every letter in both cases", "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0,
         "[åḃçðéƒĝĥîĵķļṁñöþǫŕšţûṽŵẋýž ÅḂÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ]"},
        {"digits and punctuation inside", "Page 2, line 10", 0, "[Þåĝé 2, ļîñé 10]"},
        {"access key: the marker and the letter pressed stay", "&Open", {}, "[&Oþéñ~~]"},
        {"access key inside a word", "E&xit", {}, "[É&xîţ~~]"},
        {"&& is a literal '&', counted once", "Fish && &Chips", {}, "[Ƒîšĥ && &Cĥîþš~~~~~~~~]"},
        {"a lone '&' at the end marks nothing, outside too", "Tom &", {}, "[Ţöṁ ~~~]&"},
        {"a lone '&' before the end punctuation marks it, outside too",
         "Tom &.",
         {},
         "[Ţöṁ ~~~]&."},
        {"&& at the end stays inside", "Tom &&", {}, "[Ţöṁ &&~~~]"},
        {"the shortcut after the tab stays and does not count",
         "&Open\tCtrl+O",
         {},
         "[&Oþéñ~~]\tCtrl+O"},
        {"shortcut after end punctuation",
         "&Open...\tCtrl+Shift+O",
         {},
         "[&Oþéñ~~~~~]...\tCtrl+Shift+O"},
        {"printf conversion", "%d files", {}, "[%d ƒîļéš~~~~~~]"},
        {"numbered printf conversions", "Copy %1$s to %2$s", {}, "[Çöþý %1$s ţö %2$s~~~~~~~~~~~~]"},
        {"width, precision and %%", "%5.2f%% done", {}, "[%5.2f%% ðöñé~~~~~~~~]"},
        {"length modifier", "%ls", {}, "[%ls~]"},
        {"a '%' that begins no conversion", "100 % sure", {}, "[100 % šûŕé~~~~~~~~]"},
        {"a brace running across the tab stays whole, after the brackets",
         "Hi {0:\tx}",
         {},
         "[Ĥî~] {0:\tx}"},
        {"numbered braces with a format", "{0} of {1:N2}", {}, "[{0} öƒ {1:N2}~~~~~~~~~]"},
        {"leading and trailing spaces outside", "  Name ", {}, "  [Ñåṁé~~~~~] "},
        {"no-break and ideographic spaces outside",
         "\u00A0Name\u3000",
         {},
         "\u00A0[Ñåṁé~~~~]\u3000"},
        {"ellipsis and colon outside", " Save as...:", {}, " [Šåṽé åš~~~~~~~~]...:"},
        {"the ellipsis character", "Wait…", {}, "[Ŵåîţ~~~]…"},
        {"question mark", "Sure?", {}, "[Šûŕé~~~]?"},
        {"full-width question and exclamation marks", "Really？！", {}, "[Ŕéåļļý~~~~~~]？！"},
        {"full-width colon after a space", "Name ：", {}, "[Ñåṁé~~~~] ："},
        {"ideographic full stop", "Done。", {}, "[Ðöñé~~~]。"},
        {"a line break inside",
         "First line\nSecond line",
         {},
         "[Ƒîŕšţ ļîñé\nŠéçöñð ļîñé~~~~~~~~~~~~]"},
        {"line breaks at the ends", "\r\nDone.\r\n", {}, "\r\n[Ðöñé~~~~~~~].\r\n"},
        {"letters other than ASCII stay", "Größe", {}, "[Ĝŕößé~~~]"},
        {"web and e-mail addresses stay, which would lead nowhere accented",
         "See www.example.com or mail me@example.org.", 0,
         "[Šéé www.example.com öŕ ṁåîļ me@example.org]."},
        {"tags stay, which would be text accented", "<b>Bold</b> <a href=\"x\">", 0,
         "[<b>Ḃöļð</b> <a href=\"x\">]"},
        {"two characters leave no room for padding", "保存", {}, "[保存]"},
        {"empty", "", {}, ""},
        {"nothing but end punctuation", "...", {}, "..."},
        {"nothing but spaces", "  ", {}, "  "},
        {"only a shortcut", "\tCtrl+O", {}, "\tCtrl+O"},
        {"not UTF-8", "Gr\xF6\xDF", {}, "Gr\xF6\xDF"},
    });
}

// The brackets are added even where the percentage asks for less than two characters, so 0 and 50
// give the same result for "Save": 50% of 4 is 2, just the brackets. Above that the padding is the
// rounded-up growth less 2, as in 250% of 4 = 10, giving eight '~'.
TEST(PseudoTextTest, AFlatExpansionRoundedUpCountsTheBrackets) {
    ExpectPseudoTexts({
        {"0: the brackets only", "Save", 0, "[Šåṽé]"},
        {"50 of 4 characters is the brackets", "Save", 50, "[Šåṽé]"},
        {"250 of 4 characters", "Save", 250, "[Šåṽé" + Padding(8) + "]"},
        {"30 of 11 characters: 3.3 rounds up to 4", "Hello world", 30, "[Ĥéļļö ŵöŕļð~~]"},
        {"10 of 25 characters: 2.5 rounds up to 3", Repeated("a", 25), 10,
         "[" + Repeated("å", 25) + "~]"},
        {"1000 of 2 characters", "Go", 1000, "[Ĝö" + Padding(18) + "]"},
        {"a flat value for a long text too", Repeated("a", 80), 100,
         "[" + Repeated("å", 80) + Padding(78) + "]"},
    });
}

TEST(PseudoTextTest, ByDefaultShortTextsGrowMore) {
    struct Tier {
        std::size_t characters;
        std::size_t padding;  // the growth less the two brackets
    };
    // Takes both sides of each limit: 10, 20, 30 and 50 characters are the last of their share,
    // and beyond 50 it stays at 30%. The padding may therefore drop as a text gets longer: 10
    // characters get eight '~', 11 only seven. A single character grows by 1, less than the
    // brackets take, so its padding is 0 and not negative.
    const Tier tiers[] = {
        {1, 0},    // +100%: 1
        {10, 8},   // +100%: 10
        {11, 7},   // +80%: 8.8, 9
        {20, 14},  // +80%: 16
        {21, 11},  // +60%: 12.6, 13
        {30, 16},  // +60%: 18
        {31, 11},  // +40%: 12.4, 13
        {50, 18},  // +40%: 20
        {51, 14},  // +30%: 15.3, 16
        {70, 19},  // +30%: 21
        {71, 20},  // +30%: 21.3, 22
    };
    for (const Tier& tier : tiers) {
        // Tells a wrong limit from wrong rounding: the first fails on one side of a limit only,
        // the second on rows whose growth is a fraction, such as 11 characters with 8.8.
        EXPECT_EQ(PseudoText(Repeated("a", tier.characters), std::nullopt),
                  "[" + Repeated("å", tier.characters) + Padding(tier.padding) + "]")
            << tier.characters << " characters";
    }
    // Characters as the user sees them: no marker, no shortcut; spaces and end marks count.
    ExpectPseudoTexts({
        {"10 behind an access-key marker",
         "&" + Repeated("a", 10),
         {},
         "[&a" + Repeated("å", 9) + Padding(8) + "]"},
        {"10 before a shortcut",
         Repeated("a", 10) + "\tCtrl+A",
         {},
         "[" + Repeated("å", 10) + Padding(8) + "]\tCtrl+A"},
        {"10 with && as one",
         Repeated("a", 8) + "&&a",
         {},
         "[" + Repeated("å", 8) + "&&å" + Padding(8) + "]"},
        {"11 with the space and the colon",
         Repeated("a", 9) + " :",
         {},
         "[" + Repeated("å", 9) + Padding(7) + "] :"},
    });
}

}  // namespace
}  // namespace qarvel_test
