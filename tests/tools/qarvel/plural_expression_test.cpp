// Plural-Forms headers as other tools write them, against the forms a language counts with.
#include "formats/plural_expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qarvel_test {
namespace {

using qarvel::tool::LanguagePlurals;
using qarvel::tool::PluralExpression;
using qarvel::tool::PluralFormsDifference;

// Compares Plural-Forms headers with the forms a language's rules give, and tests what the header
// parser accepts. The first test feeds headers and locales to PluralFormsDifference, which returns
// nothing on agreement and a reason otherwise. The second does the same with the header
// LanguagePlurals writes itself, and the third calls PluralExpression::Parse directly, mostly with
// text it must refuse.
struct HeaderCase {
    const char* header;
    const char* locale;
    const char* difference;  // a part of the reason; null: none
};

// gettext's own table (msginit's headers), spelled as gettext spells them, gives every count the
// form CLDR does for these languages; French is where they differ.
TEST(PluralExpressionTest, AHeaderAgreesWhenItGivesEveryCountTheLanguagesForm) {
    // A header must agree in the number of forms and in the form of each count. The Polish one
    // gives 22 form 1, as 22%10 is 2 and 22%100 is at least 20, but 12 form 2, as 12 is neither
    // below 10 nor from 20 up. French has three forms here, one, many and other as 0, 1 and 2: two
    // forms are too few, and with three, 2 must give form 2 and 1000000 form 1.
    const HeaderCase cases[] = {
        {"nplurals=2; plural=(n != 1);", "de-DE", nullptr},
        {"nplurals=2; plural=n != 1;", "en", nullptr},
        {" nplurals = 2 ;plural= ( n!=1 ) ; ", "en", nullptr},
        {"plural=(n != 1); nplurals=2;", "en", nullptr},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         "pl", nullptr},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
         "n%100>=20) ? 1 : 2);",
         "ru", nullptr},
        {"nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", "cs", nullptr},
        {"nplurals=1; plural=0;", "ja", nullptr},
        {"nplurals=1; plural=0;", "x-private", nullptr},
        {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
         "n%100>=11 ? 4 : 5;",
         "ar", nullptr},
        // Every operator, in C's precedence.
        {"nplurals=2; plural=!(n == 1);", "en", nullptr},
        {"nplurals=2; plural=!!(n - 1);", "en", nullptr},
        {"nplurals=2; plural=1 + 1 == 2 ? n * 2 / 2 % 1000000 != 1 || n > 1000000 : 0;", "en",
         nullptr},
        {"nplurals=2; plural=n >= 2 || n <= 0 && 1 < 2;", "en", nullptr},
        {"nplurals=2; plural=(n > 1);", "fr", "has 2 forms"},
        {"nplurals=3; plural=(n > 1);", "fr",
         "gives 2 form 1, where the language's rules give "
         "form 2 (other)"},
        {"nplurals=3; plural=n <= 1 ? 0 : 2;", "fr",
         "gives 1000000 form 2, where the language's "
         "rules give form 1 (many)"},
        {"nplurals=2; plural=(n == 1);", "de",
         "gives 0 form 0, where the language's rules give "
         "form 1 (other)"},
        {"nplurals=2; plural=(n != 1);", "ja", "has 2 forms"},
        {"nplurals=2; plural=n % 0;", "en", "divides by zero for 0"},
    };
    for (const HeaderCase& test : cases) {
        SCOPED_TRACE(std::string(test.locale) + ": " + test.header);
        const std::optional<std::string> difference =
            PluralFormsDifference(test.header, LanguagePlurals(test.locale));
        if (test.difference == nullptr) {
            // The message is evaluated only when the expectation fails, which is when there is a
            // value to dereference.
            EXPECT_EQ(difference, std::nullopt) << *difference;
        } else {
            // Fatal, because the next line dereferences the value.
            ASSERT_TRUE(difference.has_value());
            EXPECT_NE(difference->find(test.difference), std::string::npos) << *difference;
        }
    }
}

TEST(PluralExpressionTest, TheToolsOwnHeaderReadsBackForEveryLanguage) {
    for (const char* locale : {"en", "de", "fr", "es", "it", "pt-PT", "pt-BR", "pl",      "ru",
                               "uk", "cs", "sk", "lt", "lv", "sl",    "ga",    "gd",      "he",
                               "ar", "cy", "ja", "ro", "mt", "br",    "kw",    "qps-ploc"}) {
        // One object both writes the header and judges it, so a failure means that writer and
        // parser disagree, or that the formula misses the language's own rules.
        const LanguagePlurals plurals(locale);
        EXPECT_EQ(PluralFormsDifference(plurals.gettextPluralForms(), plurals), std::nullopt)
            << locale << ": " << plurals.gettextPluralForms();
    }
}

TEST(PluralExpressionTest, WhatGettextWouldNotReadIsRefused) {
    // Valid C apart from its depth, so nothing but the nesting can have it refused; 20 levels are
    // accepted further down.
    const std::string deep = std::string(150, '(') + "n != 1" + std::string(150, ')');
    // Nests without a single parenthesis: a limit that counted only those would let it through.
    const std::string negations = std::string(150, '!') + "n";
    // A valid expression made 3006 characters long by trailing spaces, refused for its length
    // alone.
    const std::string long_ = "n != 1" + std::string(3000, ' ');
    // Besides broken syntax, this holds a variable other than n, a negative number, and twenty
    // nines, which exceed the largest 64-bit value, 18446744073709551615.
    for (const std::string& plural :
         {std::string("(n != 1"), std::string("n != 1)"), std::string("n = 1"), std::string(""),
          std::string("m != 1"), std::string("n != -1"), std::string("n ? 1"),
          std::string("n ? 1 :"), std::string("n !"), std::string("n !== 1"),
          std::string("99999999999999999999"), deep, negations, long_}) {
        SCOPED_TRACE(plural);
        // The rest of the header is well formed, so a refusal can only come from the expression.
        EXPECT_FALSE(PluralExpression::Parse("nplurals=2; plural=" + plural + ";").has_value());
    }
    // In turn: nothing at all, no nplurals, no plural, zero forms, a count that is no number, and
    // no semicolon between the two parts.
    for (const char* header : {"", "plural=n != 1;", "nplurals=2;", "nplurals=0; plural=0;",
                               "nplurals=x; plural=0;", "nplurals=2 plural=n;"}) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(PluralExpression::Parse(header).has_value());
    }
    // The placeholder header of gettext's template files, which must be reported as unreadable and
    // not pass for agreement.
    EXPECT_NE(PluralFormsDifference("nplurals=INTEGER; plural=EXPRESSION;", LanguagePlurals("en"))
                  ->find("does not read as gettext's"),
              std::string::npos);
    // Nested as deep as a real language's formula nests, it reads.
    const std::string nested = std::string(20, '(') + "n != 1" + std::string(20, ')');
    // The counterpart of the 150 levels above: a limit lowered below 20 fails here.
    const std::optional<PluralExpression> read =
        PluralExpression::Parse("nplurals=2; plural=" + nested + ";");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->forms(), 2u);
    EXPECT_EQ(read->formOf(1), 0u);
    // The largest 64-bit count, which must neither overflow nor be taken for a negative number.
    EXPECT_EQ(read->formOf(18446744073709551615ull), 1u);
}

}  // namespace
}  // namespace qarvel_test
