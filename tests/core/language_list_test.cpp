// The language picker's list and the crash-report file of the persisted language.
#include <gtest/gtest.h>

#include <cstddef>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "bromix.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "qarvel_c.h"

namespace qarvel_test {
namespace {

// Copies the list into a vector, so that order, duplicates and empty names are all checked by one
// comparison.
std::vector<std::wstring> Elements(ovix::DList<std::wstring>& list) {
    std::vector<std::wstring> elements;
    for (ovix::ListItr<std::wstring> it = list.begin(); it != list.end(); ++it) {
        elements.push_back(*it);
    }
    return elements;
}

// One walk over these entries gives three names: ID 0, ID 2 and the empty but present name of ID
// 3. ID 1 has no Name attribute and is passed over, as is the Other element in spite of its Name.
// For crash files, 0 and 1 have one, that of 2 is empty and 3 has none.
const std::string kCatalogue = XmlDocument(
    "Languages",
    "<Type ID=\"0\" File=\"English.xml\" Name=\"English\" CrashFile=\"Crash\\en.txt\"/>\n"
    "<Type ID=\"1\" File=\"Deutsch.xml\" CrashFile=\"Crash\\de.txt\"/>\n"
    "<Other Name=\"not an entry\"/>\n"
    "<Type ID=\"2\" File=\"Nihongo.xml\" Name=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\" "
    "CrashFile=\"\"/>\n"
    "<Type ID=\"3\" Name=\"\"/>\n");

class LanguageListTest : public LanguageFixture {
protected:
    // The base comes first. Only languages 0 and 1 get a file here; 2 and 3 are there for their
    // catalogue entries and are not loaded by these tests.
    void SetUp() override {
        LanguageFixture::SetUp();
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile("English.xml", OneStringLanguageFile("English"));
        app_.writeLanguageFile("Deutsch.xml", OneStringLanguageFile("Deutsch"));
    }
    ovix::DList<std::wstring> names_;
};

TEST_F(LanguageListTest, AppendsTheNamesOfAllEntriesInOrder) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    names_.pushBack(L"already there");
    EXPECT_EQ(QV_GetAllLangType(names_), 0);
    // A second call appends after the first and does not replace it: one name already there and
    // twice three from the catalogue make the 7 below.
    EXPECT_EQ(QV_GetAllLangType(names_), 0);
    const std::vector<std::wstring> once = {L"English", L"\u65E5\u672C\u8A9E", L""};
    std::vector<std::wstring> expected = {L"already there"};
    expected.insert(expected.end(), once.begin(), once.end());
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Elements(names_), expected);
    EXPECT_EQ(names_.size(), 7);
}

TEST_F(LanguageListTest, ReturnsThePersistedNotTheCurrentLanguage) {
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ASSERT_EQ(QV_SetLanguage(1), 1);
    // From here the two differ: the list call reads 3 from the registry, while the language in
    // memory is still the 1 that was switched to.
    registry_.setLanguage(3);  // changed behind the library's back
    EXPECT_EQ(QV_GetAllLangType(names_), 3);
    EXPECT_EQ(QV_GetLanguage(), 1u);

    // All 32 bits set turn into -1 in the int returned. Only the list tells this from a failure:
    // two calls of three names each make 6.
    registry_.setLanguage(0xFFFFFFFF);
    EXPECT_EQ(QV_GetAllLangType(names_), -1);  // the same value as a failure
    EXPECT_EQ(names_.size(), 6);               // yet the walk did happen
}

TEST_F(LanguageListTest, UnreadableCatalogueLeavesTheListAlone) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    names_.pushBack(L"kept");
    // An empty file and one whose elements are never closed both fail, as does the missing file
    // below. Each time the list must keep just what it held.
    for (const std::string& catalogue : {std::string(), std::string("<Languages><Type>")}) {
        app_.writeCatalogue(catalogue);
        EXPECT_EQ(QV_GetAllLangType(names_), -1);
    }
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    EXPECT_EQ(QV_GetAllLangType(names_), -1);
    EXPECT_EQ(Elements(names_), std::vector<std::wstring>{L"kept"});
}

TEST_F(LanguageListTest, CatalogueWithoutRootElementGivesNoNames) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // A lone declaration has no root element but still counts as readable, so the call returns the
    // persisted 1 and not the -1 that an empty file gives.
    app_.writeCatalogue("<?xml version=\"1.0\"?>\n");
    EXPECT_EQ(QV_GetAllLangType(names_), 1);
    EXPECT_TRUE(names_.isEmpty());
}

TEST_F(LanguageListTest, CrashFilePathOfThePersistedLanguage) {
    registry_.setLanguage(1);
    const wchar_t* path = QV_GetCrashRptFilePath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::wstring(path), app_.widePath() + L"Crash\\de.txt");
    // It set the catalogue path and the language without loading anything.
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"");
    // Getting 1 and not -1 shows that the list can be read after the crash-file call alone, with
    // no language file loaded.
    EXPECT_EQ(QV_GetAllLangType(names_), 1);
}

TEST_F(LanguageListTest, CrashFilePathIsNullWithoutANonEmptyCrashFile) {
    for (const DWORD language : {2u, 3u, 9u}) {  // empty, absent, no entry
        SCOPED_TRACE(language);
        registry_.setLanguage(language);
        EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
        // The persisted language becomes the current one even when there is no path to return, so
        // a null result does not mean that nothing changed.
        EXPECT_EQ(QV_GetLanguage(), language);
    }
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    registry_.setLanguage(0);
    EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
}

TEST_F(LanguageListTest, CrashFilePathOfMoreThan1023CharactersIsNullNotCut) {
    registry_.setLanguage(0);
    const std::size_t appLength = app_.widePath().size();
    // Keeps the unsigned subtraction below from wrapping: with at most 1014 characters of
    // application path, the shortest name still has 3 letters.
    ASSERT_LT(appLength + 8, 1023u);
    for (const std::size_t length : {std::size_t{1023}, std::size_t{1024}, std::size_t{1500}}) {
        SCOPED_TRACE(length);
        // The folder and its backslash are 6 characters, so the full path comes to exactly the
        // length under test. With an application path of 40, a length of 1023 takes 977 letters.
        const std::string crashFile = "Crash\\" + std::string(length - appLength - 6, 'c');
        app_.writeCatalogue(XmlDocument(
            "Languages", "<Type ID=\"0\" File=\"English.xml\" CrashFile=\"" + crashFile + "\"/>"));
        const wchar_t* path = QV_GetCrashRptFilePath();
        // The limit itself still fits: 1023 characters come back whole, and 1024 already give
        // null.
        if (length <= 1023) {
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(std::wstring(path), app_.widePath() + BX_Utf82Unicode(crashFile));
            EXPECT_EQ(std::wcslen(path), length);
        } else {
            EXPECT_EQ(path, nullptr);
        }
        EXPECT_EQ(QV_GetLanguage(), 0u);
    }
}

TEST_F(LanguageListTest, CrashFilePathIsOverwrittenByTheFifthResultAfterIt) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    const wchar_t* path = QV_GetCrashRptFilePath();
    ASSERT_NE(path, nullptr);
    const std::wstring expected = path;
    // Four later results leave the path as it was; the fifth takes over its storage, and the same
    // pointer then reads that string. A caller who needs the path for longer has to copy it, as is
    // done above.
    for (int i = 0; i < 4; ++i) {
        QV_GetString(1u, L"Main");
    }
    EXPECT_EQ(std::wstring(path), expected);
    QV_GetString(1u, L"Main");
    EXPECT_STREQ(path, L"English");
}

TEST_F(LanguageListTest, UnpersistedSwitchIsUndoneByTheCrashFileCall) {
    // No key: the switch takes effect in memory only.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // A result of 0 here means not persisted, not refused: the language in memory is 1 afterwards,
    // while the list call still reports the persisted 0.
    ASSERT_EQ(QV_SetLanguage(1), 0);
    EXPECT_EQ(QV_GetAllLangType(names_), 0);
    EXPECT_EQ(QV_GetLanguage(), 1u);

    const wchar_t* path = QV_GetCrashRptFilePath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::wstring(path), app_.widePath() + L"Crash\\en.txt");
    EXPECT_EQ(QV_GetLanguage(), 0u);
    // The crash-file call sets only the language number back to 0. The loaded strings stay German,
    // so number and texts disagree until something is loaded again.
    EXPECT_EQ(LoadedText(), L"Deutsch");
}

// An empty locale is expected alike for a missing attribute, an empty one and a language that is
// not in the catalogue.
struct LocaleCase {
    unsigned int language;
    const wchar_t* locale;
};

TEST_F(LanguageListTest, TheLocaleOfEachLanguageAsTheCatalogueServesIt) {
    app_.writeCatalogue(XmlDocument(
        "Languages",
        "<Type ID=\"0\" File=\"English.xml\" Locale=\"en-US\"/>\n"
        "<Type ID=\"1\" File=\"Deutsch.xml\"/>\n"  // none
        "<Type ID=\"2\" Locale=\"\"/>\n"
        "<Type ID=\"0\" Locale=\"fr-FR\"/>\n"  // never used: ID 0 is served above
        "<Type ID=\"3\" Locale=\"zh-Hant-TW\"/>\n"
        "<Type ID=\"4294967295\" Locale=\"qps-ploc\"/>\n"
        "<Type ID=\"5\" Locale=\"sr-\xD0\x8B\"/>\n"));  // not a tag, but read as it stands
    ASSERT_EQ(QV_LoadQarvel(), 1);
    const LocaleCase cases[] = {
        {0, L"en-US"},     {1, L""}, {2, L""}, {3, L"zh-Hant-TW"}, {0xFFFFFFFFu, L"qps-ploc"},
        {5, L"sr-\u040B"}, {6, L""},  // no such language
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.language);
        const wchar_t* locale = QV_GetLanguageLocale(c.language);
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(std::wstring(locale), c.locale);
        EXPECT_EQ(std::wstring(QVC_GetLanguageLocale(c.language)), c.locale);
        // Having no locale is an answer and not an error, so the empty results leave no error code
        // either.
        EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE);
    }
    // The catalogue is read afresh: a tag added since answers at once.
    app_.writeCatalogue(
        XmlDocument("Languages", "<Type ID=\"1\" File=\"Deutsch.xml\" Locale=\"de-DE\"/>"));
    EXPECT_EQ(std::wstring(QV_GetLanguageLocale(1)), L"de-DE");
    // The new catalogue no longer lists ID 0, so its earlier tag is gone too and is not
    // remembered.
    EXPECT_EQ(std::wstring(QV_GetLanguageLocale(0)), L"");
}

TEST_F(LanguageListTest, ALocaleTakesAResultSlotAndNoneTakesNone) {
    app_.writeCatalogue(XmlDocument("Languages",
                                    "<Type ID=\"0\" File=\"English.xml\" "
                                    "Locale=\"en-US\"/><Type ID=\"1\"/>"));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    const wchar_t* locale = QV_GetLanguageLocale(0);
    const wchar_t* miss = QV_GetString(99u, L"Main");
    EXPECT_EQ(QV_GetLanguageLocale(1), miss);  // the library's one empty string
    EXPECT_EQ(QV_GetLanguageLocale(7), miss);
    // Had the miss or either empty locale above taken a slot, these four results would already
    // reach the fifth and overwrite the locale.
    for (int i = 0; i < 4; ++i) {
        QV_GetString(1u, L"Main");
    }
    EXPECT_STREQ(locale, L"en-US");
    QV_GetString(1u, L"Main");
    EXPECT_STREQ(locale, L"English");  // the fifth result after it
}

TEST_F(LanguageListTest, AnUnreadableCatalogueGivesNoLocaleAndIsReported) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // The entry asked for stands complete before the break, yet nothing is served from a file that
    // does not parse as a whole.
    app_.writeCatalogue("<Languages><Type ID=\"0\" Locale=\"en-US\">");
    const wchar_t* text = nullptr;
    EXPECT_EQ(std::wstring(QV_GetLanguageLocale(0)), L"");
    EXPECT_EQ(QV_GetLastError(&text), QV_ERROR_MALFORMED_XML);
    EXPECT_NE(std::wstring(text).find(L"Language.xml"), std::wstring::npos) << text;
    // A missing file gives the same empty locale as a malformed one; only the error code tells
    // them apart.
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    EXPECT_EQ(std::wstring(QVC_GetLanguageLocale(0)), L"");
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace qarvel_test
