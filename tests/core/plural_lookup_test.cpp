// QV_GetPluralString and its C forms: the entry QV_GetString finds, in the form a count takes by
// the CLDR rules of the answering language's catalogue Locale, through all three lookups, with the
// index as without, and in the fallback language by the fallback's rules.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "language_fixture.h"
#include "qarvel.h"
#include "qarvel_c.h"

namespace qarvel_test {
namespace {

// An entry with every form, each naming its language and attribute, so an answer shows which was
// taken; attributes a language never uses are there too, and must never answer.
std::string EveryForm(const std::string& id, const std::string& language) {
    std::string entry = "<IDS ID=\"" + id + "\" String=\"" + language + ":other\"";
    for (const char* form : {"Zero", "One", "Two", "Few", "Many"})
        entry += std::string(" ") + form + "=\"" + language + ":" + form + "\"";
    return entry + "/>";
}

// Module Main: by identifier 160, by key 7_0, by composite key Msg_160; then the other entries.
std::string LanguageFile(const std::string& language, const std::string& moreNum = "") {
    return XmlDocument("Language",
                       "<Module Module=\"Main\" Min=\"100\" Max=\"199\">"
                       "<Sub Sub=\"Num\">" +
                           EveryForm("160", language) + moreNum +
                           "</Sub>"
                           "<Sub Sub=\"Menu\">" +
                           EveryForm("7_0", language) +
                           "</Sub>"
                           "<Sub Sub=\"Msg\">" +
                           EveryForm("Msg_160", language) + "</Sub></Module>\n");
}

const std::string kCatalogue =
    XmlDocument("Languages",
                "<Type ID=\"0\" File=\"en.xml\" Locale=\"en-US\"/>"
                "<Type ID=\"1\" File=\"de.xml\" Locale=\"de-DE\"/>"
                "<Type ID=\"2\" File=\"pl.xml\" Locale=\"pl\"/>"
                "<Type ID=\"3\" File=\"ja.xml\" Locale=\"ja-JP\"/>"
                "<Type ID=\"4\" File=\"untagged.xml\"/>"
                "<Type ID=\"5\" File=\"tlh.xml\" Locale=\"tlh\"/>"
                "<Type ID=\"6\" File=\"malformed.xml\" Locale=\"pl_PL\"/>");

struct Lookup {
    const char* what;
    std::function<const wchar_t*(unsigned long long count)> call;
};

const std::vector<Lookup>& Lookups() {
    static const std::vector<Lookup> lookups = {
        {"by id", [](unsigned long long n) { return QV_GetPluralString(160u, L"Main", n); }},
        {"by key", [](unsigned long long n) { return QV_GetPluralString(L"7_0", L"Main", n); }},
        {"by composite key",
         [](unsigned long long n) { return QV_GetPluralString(L"Msg_160", n); }},
        {"C, by id",
         [](unsigned long long n) { return QVC_GetPluralStringById(160u, L"Main", n); }},
        {"C, by key",
         [](unsigned long long n) { return QVC_GetPluralStringByKey(L"7_0", L"Main", n); }},
        {"C, by composite key",
         [](unsigned long long n) { return QVC_GetPluralStringByCompositeKey(L"Msg_160", n); }},
    };
    return lookups;
}

class PluralLookupTest : public LanguageFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        QV_UseLookupIndex(GetParam() ? 1 : 0);
        app_.writeCatalogue(kCatalogue);
        for (const char* language : {"en", "de", "ja", "untagged", "tlh", "malformed"})
            app_.writeLanguageFile(std::string(language) + ".xml", LanguageFile(language));
        // Forms missing or empty, an untranslated String beside a form, and a file of today.
        app_.writeLanguageFile("pl.xml",
                               LanguageFile("pl",
                                            "<IDS ID=\"161\" String=\"pl:other\" One=\"\"/>"
                                            "<IDS ID=\"162\" String=\"\" One=\"pl:One\"/>"
                                            "<IDS ID=\"163\" String=\"pl:only\"/>"
                                            "<IDS ID=\"164\" String=\"\"/>"));
        registry_.createSettingKey();
        registry_.setLanguage(2);
        ASSERT_EQ(QV_LoadQarvel(), 1);
    }
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }
};

struct LanguageCase {
    unsigned int id;
    const char* prefix;
    // The form each of kCounts takes: "other" is String.
    std::vector<const char*> forms;
};

const unsigned long long kCounts[] = {0, 1, 2, 5, 22, 112};

TEST_P(PluralLookupTest, EachCountTakesItsLanguagesForm) {
    const std::vector<const char*> english = {"other", "One", "other", "other", "other", "other"};
    const std::vector<const char*> none(6, "other");
    const LanguageCase cases[] = {
        {0, "en", english},
        {1, "de", english},
        {2, "pl", {"Many", "One", "Few", "Many", "Few", "Many"}},
        {3, "ja", none},
        // No tag, one CLDR has no rules for, a malformed one: String alone.
        {4, "untagged", none},
        {5, "tlh", none},
        {6, "malformed", none},
    };
    for (const LanguageCase& c : cases) {
        if (QV_GetLanguage() != c.id) {
            ASSERT_EQ(QV_SetLanguage(c.id), 1) << c.id;
        }
        for (const Lookup& lookup : Lookups()) {
            for (std::size_t k = 0; k < std::size(kCounts); ++k) {
                const std::string expected = std::string(c.prefix) + ":" + c.forms[k];
                EXPECT_EQ(std::wstring(lookup.call(kCounts[k])),
                          std::wstring(expected.begin(), expected.end()))
                    << c.prefix << ", " << lookup.what << ", " << kCounts[k];
            }
        }
        // QV_GetString sees String alone.
        const std::string other = std::string(c.prefix) + ":other";
        EXPECT_EQ(std::wstring(QV_GetString(160u, L"Main")),
                  std::wstring(other.begin(), other.end()));
    }
}

// What QV_GetPluralString(id, L"Main", count) answers.
struct FormCase {
    unsigned int id;
    unsigned long long count;
    const wchar_t* text;
};

void ExpectForms(const std::vector<FormCase>& cases) {
    for (const FormCase& c : cases) {
        EXPECT_EQ(std::wstring(QV_GetPluralString(c.id, L"Main", c.count)), c.text)
            << c.id << " " << c.count;
    }
}

TEST_P(PluralLookupTest, AMissingOrEmptyFormIsString) {
    ExpectForms({
        {161, 1, L"pl:other"},  // One is empty
        {161, 2, L"pl:other"},  // no Few
        {162, 1, L"pl:One"},
        {162, 5, L""},  // String not yet translated, no fallback
        {163, 1, L"pl:only"},
        {163, 22, L"pl:only"},
        {163, ULLONG_MAX, L"pl:only"},
        {164, 1, L""},
        {165, 1, L""},  // no such entry
    });
    EXPECT_EQ(std::wstring(QV_GetPluralString(160u, L"Main", ULLONG_MAX)), L"pl:Many");
}

TEST_P(PluralLookupTest, TheFallbackAnswersByItsOwnRules) {
    app_.writeLanguageFile("en.xml",
                           LanguageFile("en", EveryForm("162", "en") + EveryForm("164", "en")));
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    ExpectForms({
        {160, 5, L"pl:Many"},  // the current language's entry, its rules
        {162, 1, L"pl:One"},
        // Polish's String is empty: English's entry, by English's rules (Many would be Polish).
        {162, 5, L"en:other"},
        {162, 2, L"en:other"},
        {164, 1, L"en:One"},
        {164, 3, L"en:other"},
        {165, 1, L""},
    });
    // An entry only the fallback has, by key and composite key as by identifier.
    app_.writeLanguageFile("pl.xml", XmlDocument("Language",
                                                 "<Module Module=\"Main\" Min=\"100\" "
                                                 "Max=\"199\"/>"));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    for (const Lookup& lookup : Lookups()) {
        EXPECT_EQ(std::wstring(lookup.call(1)), L"en:One") << lookup.what;
        EXPECT_EQ(std::wstring(lookup.call(5)), L"en:other") << lookup.what;
    }
    QV_ClearFallbackLanguage();
    for (const Lookup& lookup : Lookups())
        EXPECT_EQ(std::wstring(lookup.call(1)), L"") << lookup.what;
}

TEST_P(PluralLookupTest, ResultSlotsMissesAndTheLastFailureAsForQvGetString) {
    const wchar_t* miss = QV_GetString(165u, L"Main");
    EXPECT_EQ(QV_GetPluralString(165u, L"Main", 1), miss);
    EXPECT_EQ(QV_GetPluralString(160u, L"Nowhere", 1), miss);
    EXPECT_EQ(QV_GetPluralString(L"Msg_", 1), miss);
    EXPECT_EQ(QV_GetPluralString(160u, nullptr, 1), miss);
    EXPECT_EQ(QV_GetPluralString(nullptr, L"Main", 1), miss);
    EXPECT_EQ(QV_GetPluralString(nullptr, 1), miss);
    EXPECT_EQ(QVC_GetPluralStringById(160u, nullptr, 1), miss);
    EXPECT_EQ(QVC_GetPluralStringByKey(nullptr, L"Main", 1), miss);
    EXPECT_EQ(QVC_GetPluralStringByCompositeKey(nullptr, 1), miss);

    // Five answers, each intact in its own slot, then the first slot again.
    const wchar_t* one = QV_GetPluralString(160u, L"Main", 1);
    const wchar_t* few = QV_GetPluralString(L"7_0", L"Main", 2);
    const wchar_t* many = QV_GetPluralString(L"Msg_160", 5);
    const wchar_t* other = QV_GetString(160u, L"Main");
    const wchar_t* only = QVC_GetPluralStringById(163u, L"Main", 3);
    EXPECT_STREQ(one, L"pl:One");
    EXPECT_STREQ(few, L"pl:Few");
    EXPECT_STREQ(many, L"pl:Many");
    EXPECT_STREQ(other, L"pl:other");
    EXPECT_STREQ(only, L"pl:only");
    EXPECT_EQ(QV_GetPluralString(160u, L"Main", 12), one);
    EXPECT_STREQ(one, L"pl:Many");

    EXPECT_EQ(QV_SetFallbackLanguage(9), 0);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_UNKNOWN_LANGUAGE);
    QV_GetPluralString(160u, L"Main", 1);
    QV_GetPluralString(165u, L"Main", 1);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_UNKNOWN_LANGUAGE) << "a lookup leaves it";
}

TEST_P(PluralLookupTest, NothingLoadedIsAMiss) {
    QV_UnloadQarvel();
    for (const Lookup& lookup : Lookups())
        EXPECT_EQ(std::wstring(lookup.call(1)), L"") << lookup.what;
}

INSTANTIATE_TEST_SUITE_P(Index, PluralLookupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithTheIndex" : "ByTheWalk";
                         });

}  // namespace
}  // namespace qarvel_test
