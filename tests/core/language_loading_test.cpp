// Start-up, the persisted setting, the catalogue, loading and switching languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

#include "bromix.h"
#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// Follows a language from the persisted registry value through the catalogue entry with that ID to
// the language file it names, and checks what is in force when a step fails. Tests prepare the
// registry and files first, then load or switch, and compare the return value, the current
// language and the loaded text separately, because these can disagree. Two parameterized suites
// cover the forms of the registry value and the matching of entries; the remaining tests cover
// unusable files, switching and path lengths. Entry 2 names a file that the fixture does not
// create.
const std::string kCatalogue =
    XmlDocument("Languages",
                "<Type ID=\"0\" File=\"English.xml\" Name=\"English\"/>\n"
                "<Type ID=\"1\" File=\"Deutsch.xml\" Name=\"Deutsch\"/>\n"
                "<Type ID=\"2\" File=\"Missing.xml\" Name=\"Missing\"/>\n");

// Each language file holds one string that tells which file it came from, so LoadedText shows
// which document is loaded, and an empty text shows that none supplied the string.
class LoadingTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile("English.xml", OneStringLanguageFile("English"));
        app_.writeLanguageFile("Deutsch.xml", OneStringLanguageFile("Deutsch"));
    }
};

// ---- The persisted setting decides which language QV_LoadQarvel loads.

struct SettingCase {
    const char* name;
    // Separates a missing key from a key that exists without the value; both must lead to language
    // 0.
    bool createKey;
    // Passed on only when data is not empty, so REG_NONE in the first two cases is a mere filler.
    DWORD type;
    std::vector<BYTE> data;  // empty with createKey: a key without the value
    unsigned int expectedLanguage;
};

// Cases are shown by name, not as bytes.
void PrintTo(const SettingCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// LoadingTest is already a GoogleTest fixture, so the parameter comes in through the interface
// class; TestWithParam would bring in a second Test base.
class PersistedSettingTest : public LoadingTest,
                             public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PersistedSettingTest, SelectsLanguage) {
    const SettingCase& setting = GetParam();
    if (setting.createKey) {
        registry_.createSettingKey();
    }
    if (!setting.data.empty()) {
        registry_.setLanguageValue(setting.type, setting.data);
    }
    // Loading succeeds in each case, since a value that cannot be used falls back to language 0,
    // whose file exists.
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), setting.expectedLanguage);
    EXPECT_EQ(LoadedText(), setting.expectedLanguage == 1 ? L"Deutsch" : L"English");
}

// The leading 1 would read as language 1 if data of this length were accepted, so the expected 0
// shows that the value was turned down.
std::vector<BYTE> FortyFourBytesOfOne() {
    std::vector<BYTE> data(44, 0);
    data[0] = 1;
    return data;
}

// The longest data among these cases that is still accepted; its first four bytes, lowest first,
// give 1.
std::vector<BYTE> FortyBytesOfOne() {
    std::vector<BYTE> data(40, 0);
    data[0] = 1;
    return data;
}

// Both the type and the length decide. The binary value has the same four bytes as the plain
// DWORD, yet gives 0 because of its type. A DWORD of the single byte 1 still gives 1, so the bytes
// it lacks count as zero. 40 bytes are accepted and 44 are not.
INSTANTIATE_TEST_SUITE_P(
    Registry, PersistedSettingTest,
    ::testing::Values(SettingCase{"NoKey", false, REG_NONE, {}, 0},
                      SettingCase{"KeyWithoutValue", true, REG_NONE, {}, 0},
                      SettingCase{"Dword", true, REG_DWORD, {1, 0, 0, 0}, 1},
                      SettingCase{"StringValue", true, REG_SZ, {'1', 0, 0, 0}, 0},
                      SettingCase{"BinaryValue", true, REG_BINARY, {1, 0, 0, 0}, 0},
                      SettingCase{"DwordOfFortyBytes", true, REG_DWORD, FortyBytesOfOne(), 1},
                      SettingCase{"DwordOfOneByte", true, REG_DWORD, {1}, 1},
                      SettingCase{"DwordLongerThanFortyBytes", true, REG_DWORD,
                                  FortyFourBytesOfOne(), 0}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

// ---- Which catalogue entry matches the current language.

struct CatalogueCase {
    const char* name;
    // Only the children of the root element; the test wraps them in a root of its own.
    std::string entries;
    DWORD persisted;
    int expectedLoad;
    // Empty when no language file gets loaded.
    const wchar_t* expectedText;
};

// Cases are shown by name, not as bytes.
void PrintTo(const CatalogueCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class CatalogueEntryTest : public LoadingTest,
                           public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueEntryTest, LoadsTheFirstEntryOfTheCurrentLanguage) {
    const CatalogueCase& entry = GetParam();
    // The root's name is deliberately not the usual one: entries are found under a root of any
    // name.
    app_.writeCatalogue(XmlDocument("AnyRootName", entry.entries));
    registry_.setLanguage(entry.persisted);
    EXPECT_EQ(QV_LoadQarvel(), entry.expectedLoad);
    // The persisted number becomes the current language even when no entry leads to a file.
    EXPECT_EQ(QV_GetLanguage(), entry.persisted);
    EXPECT_EQ(LoadedText(), entry.expectedText);
}

// The first entry whose ID matches decides, even if it has no usable File. An entry without a
// readable 32-bit ID takes the ID of the entry before it, or all bits set if there is none: after
// ID 5 it counts as 5, so language 0xFFFFFFFF finds nothing. Numbers out of range must not wrap.
// 4294967296 would otherwise become 0, and -2147483649 would become 2147483647, which is
// 0x7FFFFFFF, the language the last case asks for.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueEntryTest,
    ::testing::Values(
        CatalogueCase{"FirstOfTwoWithTheSameId",
                      "<Type ID=\"1\" File=\"Deutsch.xml\"/><Type ID=\"1\" File=\"English.xml\"/>",
                      1, 1, L"Deutsch"},
        CatalogueCase{"FirstWithoutFileHidesTheSecond",
                      "<Type ID=\"1\" Name=\"x\"/><Type ID=\"1\" File=\"English.xml\"/>", 1, 0,
                      L""},
        CatalogueCase{"EmptyFile", "<Type ID=\"1\" File=\"\"/>", 1, 0, L""},
        CatalogueCase{"NoEntryForTheLanguage", "<Type ID=\"0\" File=\"English.xml\"/>", 5, 0, L""},
        CatalogueCase{"OtherElementsArePassedOver",
                      "<Other ID=\"1\" File=\"English.xml\"/><Type ID=\"1\" File=\"Deutsch.xml\"/>",
                      1, 1, L"Deutsch"},
        CatalogueCase{"NestedEntriesAreNotEntries",
                      "<Group><Type ID=\"1\" File=\"Deutsch.xml\"/></Group>", 1, 0, L""},
        CatalogueCase{"MinusOneMatchesAllBitsSet", "<Type ID=\"-1\" File=\"Deutsch.xml\"/>",
                      0xFFFFFFFF, 1, L"Deutsch"},
        CatalogueCase{"EntryWithoutIdBeforeAnyIdMatchesAllBitsSet",
                      "<Type File=\"Deutsch.xml\"/><Type ID=\"0\" File=\"English.xml\"/>",
                      0xFFFFFFFF, 1, L"Deutsch"},
        CatalogueCase{"EntryWithoutIdBeforeAnyIdIsNotLanguageZero",
                      "<Type File=\"Deutsch.xml\"/><Type ID=\"0\" File=\"English.xml\"/>", 0, 1,
                      L"English"},
        CatalogueCase{"EntryWithoutIdTakesTheIdBeforeIt",
                      "<Type ID=\"5\" File=\"English.xml\"/><Type File=\"Deutsch.xml\"/>",
                      0xFFFFFFFF, 0, L""},
        CatalogueCase{
            "UnreadableIdCountsAsAbsent",
            "<Type ID=\"abc\" File=\"Deutsch.xml\"/><Type ID=\"1\" File=\"English.xml\"/>",
            0xFFFFFFFF, 1, L"Deutsch"},
        CatalogueCase{"AllBitsSetReadsAsItsUnsignedValue",
                      "<Type ID=\"4294967295\" File=\"Deutsch.xml\"/>", 0xFFFFFFFF, 1, L"Deutsch"},
        CatalogueCase{
            "IdBeyondThirtyTwoBitsCountsAsAbsent",
            "<Type ID=\"4294967296\" File=\"Deutsch.xml\"/><Type ID=\"0\" File=\"English.xml\"/>",
            0xFFFFFFFF, 1, L"Deutsch"},
        CatalogueCase{
            "IdBeyondThirtyTwoBitsIsNotLanguageZero",
            "<Type ID=\"4294967296\" File=\"Deutsch.xml\"/><Type ID=\"0\" File=\"English.xml\"/>",
            0, 1, L"English"},
        CatalogueCase{"IdBeyondThirtyTwoBitsTakesTheIdBeforeIt",
                      "<Type ID=\"5\" File=\"English.xml\"/>"
                      "<Type ID=\"-2147483649\" File=\"Deutsch.xml\"/>",
                      0xFFFFFFFF, 0, L""},
        CatalogueCase{"IdBeyondThirtyTwoBitsIsNotWrapped",
                      "<Type ID=\"5\" File=\"English.xml\"/>"
                      "<Type ID=\"-2147483649\" File=\"Deutsch.xml\"/>",
                      0x7FFFFFFF, 0, L""}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

// ---- Catalogue and language files that cannot be used.

TEST_F(LoadingTest, UnusableCatalogueLoadsNothing) {
    // An empty file, a tag that is not closed, and a document that parses but has no root element
    // to hold entries.
    const std::vector<std::string> catalogues = {
        "",
        "<Languages><Type ID=\"0\" File=\"English.xml\"></Languages>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
    };
    for (const std::string& catalogue : catalogues) {
        SCOPED_TRACE(catalogue);
        app_.writeCatalogue(catalogue);
        EXPECT_EQ(QV_LoadQarvel(), 0);
        EXPECT_EQ(QV_GetLanguage(), 0u);
        EXPECT_EQ(LoadedText(), L"");
    }
}

TEST_F(LoadingTest, MissingCatalogueLoadsNothing) {
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");
}

TEST_F(LoadingTest, FoldersWhereFilesShouldBeLoadNothing) {
    app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Folder\"/>"));
    std::filesystem::create_directory(app_.path() / "Language" / "ORVAN" / "Folder");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");

    // The file has to go first, since a folder cannot be created under a name that is taken.
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    std::filesystem::create_directory(app_.path() / "Language" / "Language.xml");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
}

TEST_F(LoadingTest, LanguageFileThatDoesNotLoadReplacesTheLoadedOne) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ASSERT_EQ(LoadedText(), L"English");
    // The part before the error holds the string, yet a failed document holds nothing.
    app_.writeLanguageFile(
        "English.xml",
        "<Language><Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Half\"/>"
        "</Sub></Module><Module Module=\"Broken\"");
    // The failed load gives up the English document too, so neither the old text nor the half-read
    // one is found.
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");

    std::filesystem::remove(app_.path() / "Language" / "ORVAN" / "English.xml");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");
}

TEST_F(LoadingTest, LanguageFileWithoutElementsLoadsButHoldsNoStrings) {
    app_.writeLanguageFile("English.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Unlike a catalogue of the same content, a language file without a root element counts as
    // loaded; lookups in it give empty strings.
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(LoadedText(), L"");
    EXPECT_EQ(QV_GetString(L"1", L"Main"), std::wstring());
    EXPECT_EQ(QV_GetString(L"Num_1"), std::wstring());
}

TEST_F(LoadingTest, RepeatedLoadWithoutCatalogueEntryKeepsTheLoadedDocument) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    registry_.setLanguage(9);
    // Without an entry there is no file to open, so the loaded document is not touched. Language 9
    // is then current while the English texts remain, in contrast to a file that is named but does
    // not load.
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(QV_GetLanguage(), 9u);
    EXPECT_EQ(LoadedText(), L"English");
}

TEST_F(LoadingTest, UnloadKeepsLanguageAndReturnedTexts) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // Kept across the unloads below to show that a returned text does not live in the document it
    // came from.
    const wchar_t* text = QV_GetString(1u, L"Main");
    QV_UnloadQarvel();
    EXPECT_EQ(LoadedText(), L"");
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_STREQ(text, L"Deutsch");

    // Twice is harmless: the state is the same, and the library loads again afterwards.
    QV_UnloadQarvel();
    EXPECT_EQ(LoadedText(), L"");
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_STREQ(text, L"Deutsch");
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(LoadedText(), L"Deutsch");
}

// ---- QV_SetLanguage.

TEST_F(LoadingTest, SwitchPersistsTheNewLanguage) {
    // Switching does not create the key, so it must exist for the new language to be stored and
    // for the call to return 1.
    registry_.createSettingKey();
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetLanguage(1), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"Deutsch");
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(1));
}

TEST_F(LoadingTest, SwitchToTheCurrentLanguageDoesNothing) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // A second load of this file would show the new text, so the old one proves that nothing was
    // read again.
    app_.writeLanguageFile("Deutsch.xml", OneStringLanguageFile("Changed"));
    registry_.setLanguage(0);  // changed behind the library's back: it must not write again
    EXPECT_EQ(QV_SetLanguage(1), 0);
    EXPECT_EQ(LoadedText(), L"Deutsch");
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(0));

    // Not even after unloading: nothing is loaded again.
    QV_UnloadQarvel();
    EXPECT_EQ(QV_SetLanguage(1), 0);
    EXPECT_EQ(LoadedText(), L"");
}

TEST_F(LoadingTest, SwitchWithoutSettingKeyTakesEffectButReportsFailure) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetLanguage(1), 0);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"Deutsch");
    EXPECT_FALSE(registry_.settingKeyExists());
}

TEST_F(LoadingTest, FailedSwitchReloadsThePersistedLanguage) {
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // Changed on disk: seeing the new text proves that the file was loaded again.
    app_.writeLanguageFile("English.xml", OneStringLanguageFile("English again"));
    // Neither language can be loaded, one for want of an entry, the other for want of its file.
    // Both end in the persisted language 0, read afresh.
    for (const unsigned int unusable : {7u, 2u}) {  // no entry; file missing
        SCOPED_TRACE(unusable);
        EXPECT_EQ(QV_SetLanguage(unusable), 0);
        EXPECT_EQ(QV_GetLanguage(), 0u);
        EXPECT_EQ(LoadedText(), L"English again");
    }
    // A switch that fails must leave the stored value as it was.
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(0));
}

TEST_F(LoadingTest, FailedSwitchFallsBackToThePersistedNotThePreviousLanguage) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ASSERT_EQ(QV_SetLanguage(1), 0);  // in force, but not persisted: there is no key
    ASSERT_EQ(LoadedText(), L"Deutsch");
    // With no key the persisted language counts as 0, so the fallback is English although German
    // was in force just before.
    EXPECT_EQ(QV_SetLanguage(7), 0);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(LoadedText(), L"English");
}

#if !defined(_WIN32)
// A store that opens the key for writing and then cannot take the value: with a file-size limit
// of 0 every write into a file fails. Win32 offers a test no such refusal, since it checks the
// right to write when the key is opened.
class RefusedFileWrites {
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, whereas
    // ignored it lets the write return an error.
    RefusedFileWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        none.rlim_cur = 0;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undone in reverse order, so that the signal is still ignored for as long as the limit of 0
    // is in force.
    ~RefusedFileWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, when its own life ends.
    RefusedFileWrites(const RefusedFileWrites&) = delete;
    RefusedFileWrites& operator=(const RefusedFileWrites&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(LoadingTest, SwitchWhoseValueWriteIsRefusedTakesEffectButReportsFailure) {
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    {
        // The limit holds for the whole process, so the guard is confined to this block; the
        // checks after it run with the old limit. A failed assertion inside also leaves through
        // the destructor.
        const RefusedFileWrites refused;
        HKEY key = nullptr;
        // Proves the set-up before the library is tried: the key opens and only the write fails,
        // so the 0 below comes from storing the value and not from a missing key.
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, KEY_WRITE, &key),
            ERROR_SUCCESS);
        const BYTE data[4] = {1, 0, 0, 0};
        EXPECT_EQ(RegSetValueExW(key, L"Language", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED)
            << "the key opens for writing, the value cannot be stored";
        RegCloseKey(key);

        EXPECT_EQ(QV_SetLanguage(1), 0);
    }
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"Deutsch");
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(0));
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), 0) << "the persisted language is still the old one";
}
#endif

// ---- Paths.

TEST_F(LanguageFixture, NonAsciiApplicationFolderAndFileNames) {
    // Once this folder exists the library loads from it instead of the fixture's own folder.
    const TempAppDir app("qarvel-\xC3\x84pp-\xE6\x97\xA5\xE6\x9C\xAC");  // "Äpp-日本"
    // The literal is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the "a" of "ais" is one.
    app.writeCatalogue(XmlDocument("Languages",
                                   "<Type ID=\"0\" File=\"Fran\xC3\xA7"
                                   "ais.xml\"/>"));
    app.writeLanguageFile(
        "Fran\xC3\xA7"
        "ais.xml",
        OneStringLanguageFile("Fran\xC3\xA7"
                              "ais"));
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(LoadedText(), L"Fran\u00E7ais");
}

// Separators that the file system passes over, so that a path of any length names one file.
std::wstring Padding(std::size_t length) {
    // An odd length starts with a single separator and the rest grows in pairs, so the result is
    // exact: 5 gives one backslash and two ".\" pairs.
    std::wstring padding(length % 2, L'\\');
    while (padding.size() < length) {
        padding += L".\\";
    }
    return padding;
}

TEST_F(LoadingTest, OverlongPathsOpenNothing) {
    // Each overlong path below, cut to 1023 characters, would name a file that loads; nothing
    // is opened instead, and nothing written past a buffer. Each control shows first that the
    // padded name of exactly 1023 characters does open.
    app_.writeLanguageFile("Cut.xml", OneStringLanguageFile("cut"));
    const std::size_t languageFolder = app_.widePath().size() + 15;  // "Language\\ORVAN\\"
    // "Cut.xml" has 7 characters, so the padding fills the path up to 1023. With an application
    // path of 40 the language folder is 55, the padding 961, and 55 + 961 + 7 = 1023.
    const std::string fileFits = BX_Unicode2Utf8(Padding(1023 - languageFolder - 7)) + "Cut.xml";
    for (const std::string& file : {fileFits, fileFits + std::string(1500, 'x')}) {
        SCOPED_TRACE(file.size());
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"" + file + "\"/>"));
        const bool fits = languageFolder + file.size() <= 1023;
        EXPECT_EQ(QV_LoadQarvel(), fits ? 1 : 0);
        // In the second round the text loaded by the first is gone as well, not kept.
        EXPECT_EQ(LoadedText(), fits ? L"cut" : L"");
    }

    // An application folder too long for the catalogue's path, whose first 1023 characters name
    // a catalogue.
    app_.writeCatalogue(kCatalogue);
    // One entry here against three in the real catalogue, so the number of names tells which of
    // the two was read.
    app_.writeFile("Cut.xml", XmlDocument("Languages", "<Type ID=\"0\" Name=\"cut\"/>"));
    const std::wstring app = app_.widePath();
    // The catalogue's 21 characters end exactly at 1023. "Language\ORVAN\English.xml" has 26,
    // which makes 1028, so the catalogue opens but the language file does not.
    BX_SetAppPath(app + Padding(1023 - app.size() - 21));  // "Language\\Language.xml"
    EXPECT_EQ(QV_LoadQarvel(), 0) << "the language file's path is too long";
    ovix::DList<std::wstring> names;
    ASSERT_EQ(QV_GetAllLangType(names), 0) << "the catalogue's path of 1023 characters opens";
    EXPECT_EQ(names.size(), 3);

    BX_SetAppPath(app + Padding(1023 - app.size() - 7) + L"Cut.xml" + std::wstring(1500, L'y'));
    EXPECT_EQ(QV_LoadQarvel(), 0);
    // The three names from the call above would otherwise still be in the list, since the call
    // appends.
    names.clear();
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_TRUE(names.isEmpty());
}

// Windows limits paths to 260 characters unless the host opts in to long paths, so these folders
// cannot be made there; the limit below is the library's own.
#if !defined(_WIN32)
TEST_F(LoadingTest, APathTooLongIsNotCutDownToAnotherFile) {
    std::filesystem::path deep = app_.path();
    // A single name may usually have at most 255 bytes, so most of the length has to come from
    // nested folders, which leaves a short enough file name for the rest.
    for (char letter : std::string("abcd")) {
        deep /= std::string(200, letter);
    }
    std::filesystem::create_directories(deep / "Language" / "ORVAN");
    BX_SetAppPath(WidePath(deep));
    // "<app>Language\\ORVAN\\<file>" cut to 1023 characters would name this file exactly.
    const std::size_t room = 1023 - BX_GetAppPath().size() - 15;
    const std::string fileName(room, 'f');
    std::ofstream(deep / "Language" / "ORVAN" / fileName) << OneStringLanguageFile("cut");
    // The catalogue names a file five characters longer than the one on disk, which makes a path
    // of 1028 characters. Loading "cut" would mean the path had been shortened.
    std::ofstream(deep / "Language" / "Language.xml")
        << XmlDocument("Languages", "<Type ID=\"0\" File=\"" + fileName + "f.xml\"/>");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");
}
#endif

}  // namespace
}  // namespace qarvel_test
