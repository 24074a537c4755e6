// The user's own language on a start with nothing persisted (QV_UseSystemLanguage), and the
// direction of the language in force (QV_IsRightToLeft).
//
// The preferred UI languages come from the locale variables a process starts with: natively the
// stand-in reads them on every call, so each case sets them; Wine takes LC_ALL alone, when the
// program starts, so under Wine a case runs only in the run started with its LC_ALL
// (QARVEL_WINE_LC_ALL, tests/CMakeLists.txt), and cases that need more than LC_ALL run natively.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bromix.h"
#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "qarvel_c.h"
#include "running_under_wine.h"
#include "scoped_environment.h"

namespace qarvel_test {
namespace {

// The locale variables of a case; null leaves a variable out.
struct LocaleVariables {
    // The order matters: cases fill the fields by position, and LCAll fills only the second.
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
};

// The one form of case that can also run under Wine, where LocaleEnvironment turns down a case
// that names any other variable.
LocaleVariables LcAll(const char* locale) {
    return {nullptr, locale, nullptr, nullptr};
}

// What wine-run.sh starts a program with unless a test names another.
const char kRunnersLocale[] = "C.UTF-8";

// The LC_ALL this process was started with under Wine.
std::string WineLocale() {
    // An empty QARVEL_WINE_LC_ALL counts as unset, so the run is taken to have the runner's
    // locale.
    const char* locale = std::getenv("QARVEL_WINE_LC_ALL");
    return locale != nullptr && locale[0] != '\0' ? locale : kRunnersLocale;
}

// Natively, sets the variables for its lifetime. Under Wine, only tells whether the process
// started with them.
class LocaleEnvironment {
public:
    // Callers must check available() before relying on the locale. Natively it is always true;
    // under Wine it is true only in the run started for this case.
    explicit LocaleEnvironment(const LocaleVariables& locale) {
        if (RunningUnderWine()) {
            // The comparison is on the exact text: a run started with "de_AT.UTF-8" serves the
            // cases written that way, and not one written "de_AT".
            available_ = locale.language == nullptr && locale.lcMessages == nullptr &&
                         locale.lang == nullptr && locale.lcAll != nullptr &&
                         WineLocale() == locale.lcAll;
            return;
        }
        // Names and values are paired by index, so both arrays must keep the same order. All four
        // variables are handled, including those the case leaves null, so that the caller's own
        // environment does not decide the result.
        const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {locale.language, locale.lcAll, locale.lcMessages, locale.lang};
        for (int i = 0; i < 4; ++i) {
            variables_.push_back(std::make_unique<ScopedEnvironment>(names[i], values[i]));
        }
    }

    bool available() const { return available_; }

private:
    // Changed only under Wine; the native path leaves it true.
    bool available_ = true;
    std::vector<std::unique_ptr<ScopedEnvironment>> variables_;
};

// The list the process is given now, as the library asks for it.
std::vector<std::wstring> PreferredUILanguages() {
    // The usual two calls: the first, with a null buffer, gives the size in characters,
    // terminators included, and the second fills a buffer of that size. A failure of either gives
    // an empty list, which no case expects.
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
        return {};
    }
    std::wstring list(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
        return {};
    }
    std::vector<std::wstring> tags;
    // The list is tags that each end in a NUL, with one more NUL after the last. For "de-AT",
    // "ja-JP" the starts are 0 and 6, and position 12 holds the closing NUL, which ends the loop.
    // The step relies on the NUL after each tag.
    for (std::size_t start = 0; start < list.size() && list[start] != L'\0';
         start = list.find(L'\0', start) + 1) {
        tags.emplace_back(list.c_str() + start);
    }
    return tags;
}

// Each language's file is "<ID>.xml", whose text is "L<ID>": the loaded text names the language.
std::string Type(int id, const char* locale, bool withFile = true) {
    std::string type = "<Type ID=\"" + std::to_string(id) + "\"";
    // Without a File attribute the language is listed but cannot be loaded, which the cases about
    // matching and failed switches need.
    if (withFile) {
        type += " File=\"" + std::to_string(id) + ".xml\"";
    }
    // Null leaves the attribute out, while an empty string writes Locale="". The direction cases
    // use both.
    if (locale != nullptr) {
        type += " Locale=\"" + std::string(locale) + "\"";
    }
    return type + "/>\n";
}

// The wide counterpart of the text written into each language file: language 12 gives "L12".
std::wstring TextOf(unsigned int id) {
    return L"L" + std::to_wstring(id);
}

// Holds zh-CN but no zh-TW, and a bare "ar" without a region, so that both a refused and an
// accepted match within one language can be tested.
const std::string kTagged =
    Type(0, "en-US") + Type(1, "de-DE") + Type(2, "ja-JP") + Type(3, "zh-CN") + Type(4, "ar");
// Without tags there is nothing to match, whatever the user prefers.
const std::string kUntagged = Type(0, nullptr) + Type(1, nullptr) + Type(2, nullptr);
// Both Chinese entries are present, so zh-TW must pass over the earlier zh-CN to reach language 2.
const std::string kChinese = Type(0, "en-US") + Type(1, "zh-CN") + Type(2, "zh-TW");
// English is not language 0: what the runner's en-US takes is told apart from no match.
const std::string kEnglishSecond = Type(0, "de-DE") + Type(1, "en-GB") + Type(2, "ja-JP");
// German is listed without a file; Swiss German has one.
const std::string kGermanWithoutFile =
    Type(0, "en-US") + Type(1, "de-DE", false) + Type(2, "de-CH");
// A later entry of ID 1 is never the one that serves it.
const std::string kSecondEntryOfAnId = Type(0, "en-US") + Type(1, "fr-FR") + Type(1, "de-DE");
// IDs as a catalogue may number them, none of them first.
const std::string kSparse = Type(7, "ja-JP") + Type(0, "en-US") + Type(12, "de-AT");

// Writes a file for every ID any of the catalogues uses, even where the catalogue in hand lacks
// the ID or names no file for it. A wrong choice then shows up as the wrong text instead of a
// failed load.
void WriteApp(const TempAppDir& app, const std::string& types) {
    app.writeCatalogue(XmlDocument("Languages", types));
    for (const unsigned int id : {0u, 1u, 2u, 3u, 4u, 7u, 12u}) {
        app.writeLanguageFile(std::to_string(id) + ".xml",
                              OneStringLanguageFile("L" + std::to_string(id)));
    }
}

// What the setting holds before the start.
enum class Setting { kNoKey, kKeyWithoutValue, kDword, kString };

// One start: the catalogue, the user's locale and the stored setting going in, and the language
// and direction expected to come out.
struct StartCase {
    // Also becomes part of the test's name through CaseName.
    const char* what;
    // Points to one of the catalogues above, which live as long as the process, so copies of a
    // case stay valid.
    const std::string* catalogue;
    LocaleVariables locale;
    std::vector<std::wstring> preferred;  // what the variables give, natively and under Wine
    Setting setting;
    DWORD persisted;  // with kDword
    // Whether QV_UseSystemLanguage is on for this start.
    bool enabled;
    unsigned int expected;
    bool rightToLeft;
};

// Cases are shown by what they hold to, not as bytes.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.what;
}

// The preferred tags are tried in order, and each may match by its language before the next is
// looked at. With "de_CH:ja_JP", de-CH takes de-DE, language 1, although ja-JP has an exact entry
// in language 2. With "fr:ja_JP:de", fr matches nothing, ja-JP takes language 2, and de no longer
// matters. Within one language an exact tag wins over an earlier entry, and zh-TW does not settle
// for zh-CN.
const std::vector<StartCase>& StartCases() {
    static const std::vector<StartCase> cases = {
        {"de-AT takes de-DE",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         1,
         false},
        {"an installer's key without the value is nothing persisted",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kKeyWithoutValue,
         0,
         true,
         1,
         false},
        {"the persisted choice wins",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kDword,
         2,
         true,
         2,
         false},
        {"a persisted 0 wins too",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kDword,
         0,
         true,
         0,
         false},
        {"a value that is no DWORD is persisted, as language 0",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kString,
         0,
         true,
         0,
         false},
        {"switched off: language 0",
         &kTagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         false,
         0,
         false},
        {"a catalogue without tags: language 0",
         &kUntagged,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         0,
         false},
        {"a tagged language without a file takes no part",
         &kGermanWithoutFile,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         2,
         false},
        {"a later entry of an ID takes no part",
         &kSecondEntryOfAnId,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         0,
         false},
        {"IDs as the catalogue numbers them",
         &kSparse,
         LcAll("de_AT.UTF-8"),
         {L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         12,
         false},
        {"the tag itself",
         &kTagged,
         LcAll("ja_JP.UTF-8"),
         {L"ja-JP"},
         Setting::kNoKey,
         0,
         true,
         2,
         false},
        {"no language matches: language 0",
         &kChinese,
         LcAll("ja_JP.UTF-8"),
         {L"ja-JP"},
         Setting::kNoKey,
         0,
         true,
         0,
         false},
        {"the tag itself, not the first of its language",
         &kSparse,
         LcAll("ja_JP.UTF-8"),
         {L"ja-JP"},
         Setting::kNoKey,
         0,
         true,
         7,
         false},
        {"zh-TW does not take zh-CN",
         &kTagged,
         LcAll("zh_TW.UTF-8"),
         {L"zh-TW"},
         Setting::kNoKey,
         0,
         true,
         0,
         false},
        {"zh-TW takes zh-TW beside zh-CN",
         &kChinese,
         LcAll("zh_TW.UTF-8"),
         {L"zh-TW"},
         Setting::kNoKey,
         0,
         true,
         2,
         false},
        {"ar-EG takes ar, written right to left",
         &kTagged,
         LcAll("ar_EG.UTF-8"),
         {L"ar-EG"},
         Setting::kNoKey,
         0,
         true,
         4,
         true},
        {"the runner's en-US takes en-GB",
         &kEnglishSecond,
         LcAll(kRunnersLocale),
         {L"en-US"},
         Setting::kNoKey,
         0,
         true,
         1,
         false},
        {"the runner's en-US, switched off",
         &kEnglishSecond,
         LcAll(kRunnersLocale),
         {L"en-US"},
         Setting::kNoKey,
         0,
         false,
         0,
         false},
        // Only natively: Wine reads none of these variables.
        {"LANGUAGE in order: the first that matches",
         &kTagged,
         {"fr:ja_JP:de", nullptr, nullptr, "de_AT.UTF-8"},
         {L"fr", L"ja-JP", L"de", L"de-AT"},
         Setting::kNoKey,
         0,
         true,
         2,
         false},
        {"the first preferred language's same-language match before the second's tag",
         &kTagged,
         {"de_CH:ja_JP", nullptr, nullptr, "en_US.UTF-8"},
         {L"de-CH", L"ja-JP", L"en-US"},
         Setting::kNoKey,
         0,
         true,
         1,
         false},
        {"LANG alone",
         &kTagged,
         {nullptr, nullptr, nullptr, "de_DE.UTF-8"},
         {L"de-DE"},
         Setting::kNoKey,
         0,
         true,
         1,
         false},
    };
    // The table is built once, on the first call, and shared by the parameterised tests and the
    // check that some case can run.
    return cases;
}

// Each case with a fresh registry and application folder.
class SystemLanguageTable : public LanguageFixture,
                            public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // The variables must be in place before the test body loads the library, since natively
        // they are read at each call.
        locale_ = std::make_unique<LocaleEnvironment>(GetParam().locale);
        if (!locale_->available()) {
            // Skipping in SetUp keeps the test body from running, but TearDown still runs, so it
            // must cope with a test that loaded nothing.
            GTEST_SKIP() << "runs with its own LC_ALL";
        }
    }
    void TearDown() override {
        // The switch belongs to the process and survives unloading, so it has to be turned off by
        // hand or the next test would start with it on.
        QV_UseSystemLanguage(0);
        LanguageFixture::TearDown();
        locale_.reset();
    }

    // Held by pointer so that it can be made once the parameter is known and dropped explicitly at
    // the end of TearDown.
    std::unique_ptr<LocaleEnvironment> locale_;
};

TEST_P(SystemLanguageTable, AStartWithNothingPersistedTakesTheBestMatch) {
    const StartCase& c = GetParam();
    WriteApp(app_, *c.catalogue);
    switch (c.setting) {
        case Setting::kNoKey:
            break;
        case Setting::kKeyWithoutValue:
            registry_.createSettingKey();
            break;
        case Setting::kDword:
            registry_.setLanguage(c.persisted);
            break;
        case Setting::kString:
            // These four bytes are the text "2" with its terminator in UTF-16. Read as a number
            // they would be 50, and read as text they would name language 2, while a match would
            // give language 1. The case expects 0, so each of these mistakes would show.
            registry_.setLanguageValue(REG_SZ, {'2', 0, 0, 0});
            break;
    }
    // Checks the premise first: if the system does not give the list the case was written for, the
    // expected language means nothing.
    ASSERT_EQ(PreferredUILanguages(), c.preferred);
    // Set explicitly in both directions, so a case that is switched off does not depend on what
    // ran before.
    QV_UseSystemLanguage(c.enabled ? 1 : 0);
    EXPECT_EQ(QV_LoadQarvel(), 1);
    // Finding no match, or no setting, is an ordinary start and must not be recorded as a failure.
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE);
    EXPECT_EQ(QV_GetLanguage(), c.expected);
    // The text comes from the file actually loaded, so this catches a language number that is
    // right beside the wrong strings.
    EXPECT_EQ(LoadedText(), TextOf(c.expected));
    EXPECT_EQ(QV_IsRightToLeft(), c.rightToLeft ? 1 : 0);
    // Only the kDword cases begin with a number stored. In the others a number found now would
    // mean that the start had persisted its own match, which would then pass for the user's choice
    // on later starts.
    if (c.setting != Setting::kDword) {
        EXPECT_EQ(registry_.persistedLanguage(), std::nullopt) << "nothing is persisted";
    }
}

// GoogleTest takes only letters, digits and underscores in a name and needs each one to be unique;
// the leading index gives the uniqueness. Case 5, "switched off: language 0", becomes
// "5_switched_off_language_0".
std::string CaseName(const ::testing::TestParamInfo<StartCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        const bool alphanumeric =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (alphanumeric) {
            // The name starts with the index and an underscore, so back() below always has a
            // character to look at, and a run of punctuation and spaces collapses into one
            // underscore.
            name += *c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLanguageTable, ::testing::ValuesIn(StartCases()), CaseName);

// A Wine run whose locale no case names would prove nothing.
TEST(SystemLanguageTableLocale, SomeCaseRunsInThisProcesssLocale) {
    int available = 0;
    // Natively every case counts. Each temporary LocaleEnvironment ends with its statement, so the
    // variables of one case are gone before the next is tried.
    for (const StartCase& c : StartCases()) {
        available += LocaleEnvironment(c.locale).available() ? 1 : 0;
    }
    EXPECT_GT(available, 0) << "no case runs with LC_ALL=" << WineLocale();
}

// The runner's own locale, en-US, natively and under Wine: en-GB, language 1, is the user's.
class SystemLanguageTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        if (!locale_.available()) {
            GTEST_SKIP() << "runs with LC_ALL=" << kRunnersLocale;
        }
        // The cases below rest on "C.UTF-8" being reported as en-US, so the fixture stops here if
        // it is not.
        ASSERT_EQ(PreferredUILanguages(), std::vector<std::wstring>{L"en-US"});
        // With this catalogue en-US matches en-GB, language 1. Language 0 therefore means that no
        // match was made or that it was overruled.
        WriteApp(app_, kEnglishSecond);
        QV_UseSystemLanguage(1);
    }
    void TearDown() override {
        QV_UseSystemLanguage(0);
        QV_SetDebugOutput(0);
        LanguageFixture::TearDown();
    }

    // A member with an initialiser, so the locale is set before SetUp runs and stays until after
    // TearDown.
    LocaleEnvironment locale_{LcAll(kRunnersLocale)};
};

TEST_F(SystemLanguageTest, UnloadingKeepsTheSwitchAsItKeepsTheSettingKey) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    QV_UnloadQarvel();
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"L1");
    // Back to language 0 once the switch is off, which also shows that the earlier starts
    // persisted nothing: a stored 1 would still be read here.
    QV_UseSystemLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    // The C functions act on the same switch and the same loaded language as the C++ ones.
    QVC_UseSystemLanguage(1);
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    EXPECT_EQ(QVC_GetLanguage(), 1u);
}

TEST_F(SystemLanguageTest, ASwitchPersistsTheChoiceWhichThenWins) {
    registry_.createSettingKey();  // the machine-wide key is the installer's to make
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    // Chooses the language that the match would not give, so the later start can tell the stored
    // choice from the user's preference.
    ASSERT_EQ(QV_SetLanguage(0), 1);
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(0));
    QV_UnloadQarvel();
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // A stored 0 counts as a choice; were it treated as nothing persisted, en-GB would be taken
    // again.
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(LoadedText(), L"L0");
}

TEST_F(SystemLanguageTest, AFailedSwitchGoesBackToTheUsersLanguage) {
    // Adds a language that is listed without a file, so that switching to it fails.
    app_.writeCatalogue(XmlDocument("Languages", kEnglishSecond + Type(5, "fr-FR", false)));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetLanguage(5), 0);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_UNKNOWN_LANGUAGE);
    // Language 1 came from the match and not from the registry, so going back to it cannot mean
    // going back to a stored value or to language 0.
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"L1");
    EXPECT_EQ(registry_.persistedLanguage(), std::nullopt);
}

TEST_F(SystemLanguageTest, TheCrashReportFileIsTheUsersLanguages) {
    app_.writeCatalogue(XmlDocument("Languages",
                                    "<Type ID=\"0\" File=\"0.xml\" Locale=\"de-DE\" "
                                    "CrashFile=\"crash-de.txt\"/>"
                                    "<Type ID=\"1\" File=\"1.xml\" Locale=\"en-GB\" "
                                    "CrashFile=\"crash-en.txt\"/>"));
    // Nothing has been loaded in this test: asking for the path is itself enough to settle the
    // language, as the last check shows.
    const wchar_t* path = QV_GetCrashRptFilePath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::wstring(path), app_.widePath() + L"crash-en.txt");
    EXPECT_EQ(QV_GetLanguage(), 1u);
}

TEST_F(SystemLanguageTest, TheDebuggersOutputSaysWhatDecided) {
    QV_SetDebugOutput(1);
    {
        const CapturedDebugOutput captured;
        ASSERT_EQ(QV_LoadQarvel(), 1);
        // Compared as a whole, so the load must write exactly this one line. The key itself is
        // missing here, so the line names the key.
        EXPECT_EQ(captured.text(),
                  "Qarvel: HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVAN\\ORVANSTUDIO: not found; the user's "
                  "preferred UI languages (en-US) take language 1 (en-GB)\n");
    }
    // Neither entry is English, so en-US has nothing to match.
    WriteApp(app_, Type(0, "ja-JP") + Type(1, "de-DE"));
    // With the key present but empty, the line must name the missing value, ending in "\Language",
    // instead of the key.
    registry_.createSettingKey();
    {
        const CapturedDebugOutput captured;
        ASSERT_EQ(QV_LoadQarvel(), 1);
        EXPECT_EQ(captured.text(),
                  "Qarvel: HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVAN\\ORVANSTUDIO\\Language: not found; "
                  "no catalogue language matches the user's preferred UI languages (en-US), "
                  "language 0 is used\n");
    }
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE) << "neither is a failure";
}

TEST_F(SystemLanguageTest, ACatalogueThatDoesNotLoadIsReportedOnce) {
    // Only the catalogue goes; the language files stay, so the failure can come from nothing else.
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    QV_SetDebugOutput(1);
    const CapturedDebugOutput captured;
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_FILE_NOT_FOUND);
    const std::string text = captured.text();
    // The captured output is compared in UTF-8, so the wide path is converted before the search.
    const std::string catalogue = BX_Unicode2Utf8(app_.widePath() + L"Language\\Language.xml");
    // Equal first and last positions mean that the path occurs at most once. Both would also be
    // equal if it were absent, which the next check rules out.
    EXPECT_EQ(text.find(catalogue), text.rfind(catalogue)) << text;
    EXPECT_NE(text.find(catalogue + ": not found"), std::string::npos) << text;
}

// ---- The direction of the language in force.

struct DirectionCase {
    // Serves as the catalogue ID, the name of the language file and the text in it.
    unsigned int language;
    const char* locale;  // null: none
    int rightToLeft;
};

// The script can decide as well as the language: "pa-Arab" is right to left while plain "pa" is
// not. A missing, empty or malformed tag gives left to right.
const DirectionCase kDirections[] = {
    {0, "en-US", 0}, {1, "ar", 1},     {2, "he-IL", 1}, {3, "fa", 1},      {4, "ur-PK", 1},
    {5, "yi", 1},    {6, nullptr, 0},  {7, "de", 0},    {8, "pa-Arab", 1}, {9, "pa", 0},
    {10, "", 0},     {11, "ar_EG", 0},  // not a tag: read as left to right
};

class RightToLeftTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        std::string types;
        for (const DirectionCase& c : kDirections) {
            types += Type(static_cast<int>(c.language), c.locale);
            app_.writeLanguageFile(std::to_string(c.language) + ".xml",
                                   OneStringLanguageFile("L" + std::to_string(c.language)));
        }
        // Language 20 is Arabic without a file: a switch to it must fail, and its direction
        // differs from that of the left-to-right language in force before.
        app_.writeCatalogue(XmlDocument("Languages", types + Type(20, "ar", false)));
        // A switch does not create the machine-wide key, so without this each QV_SetLanguage here
        // would be refused.
        registry_.createSettingKey();
    }
};

TEST_F(RightToLeftTest, EachLanguageSwitchedToHasItsTagsDirection) {
    EXPECT_EQ(QV_IsRightToLeft(), 0) << "nothing loaded";
    EXPECT_EQ(QVC_IsRightToLeft(), 0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    for (const DirectionCase& c : kDirections) {
        SCOPED_TRACE(c.locale != nullptr ? c.locale : "no tag");
        // Language 0 is already in force after the load, so the first case is checked without a
        // switch.
        if (c.language != 0) {
            ASSERT_EQ(QV_SetLanguage(c.language), 1);
        }
        EXPECT_EQ(LoadedText(), TextOf(c.language));
        EXPECT_EQ(QV_IsRightToLeft(), c.rightToLeft);
        EXPECT_EQ(QVC_IsRightToLeft(), c.rightToLeft);
    }
    // Languages with no tag or a malformed one were in force along the way, and asking for their
    // direction recorded no failure.
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE);
}

TEST_F(RightToLeftTest, AFailedSwitchAnswersForTheLanguageBackInForceAndUnloadingForNone) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_IsRightToLeft(), 1);
    // The language moves from right-to-left to left-to-right, so an answer kept from the load
    // would be caught.
    ASSERT_EQ(QV_SetLanguage(7), 1);
    EXPECT_EQ(QV_IsRightToLeft(), 0) << "after a switch to German";
    EXPECT_EQ(QV_SetLanguage(20), 0) << "Arabic without a file";
    EXPECT_EQ(QV_GetLanguage(), 7u);
    // Had the failed switch left Arabic's direction behind, this would be 1.
    EXPECT_EQ(QV_IsRightToLeft(), 0);
    // Hebrew is put in force first so that the 0 after unloading is a real change and not left
    // over from German.
    ASSERT_EQ(QV_SetLanguage(2), 1);
    EXPECT_EQ(QV_IsRightToLeft(), 1);
    QV_UnloadQarvel();
    EXPECT_EQ(QV_IsRightToLeft(), 0) << "nothing loaded";
    EXPECT_EQ(QVC_IsRightToLeft(), 0);
}

TEST_F(RightToLeftTest, TheCatalogueIsReadAsForTheTag) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_IsRightToLeft(), 1);
    // A tag changed since the load answers at once.
    app_.writeCatalogue(XmlDocument("Languages", Type(1, "de-DE")));
    // No load comes between: the direction follows the catalogue on disk, though the strings
    // loaded are still those of the old entry.
    EXPECT_EQ(QV_IsRightToLeft(), 0);
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    // With no catalogue to read, the answer falls back to left to right, and unlike a missing tag
    // this is recorded as a failure.
    EXPECT_EQ(QV_IsRightToLeft(), 0);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace qarvel_test
