// What QV_GetLastError and the debugger's output say when loading fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

#include "bromix.h"
#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// Provokes failures of loading, of switching language and of the stored setting, and checks the
// code and the wording the library then reports. The fixture writes a catalogue in which languages
// 0 and 1 have their files and language 2 points to one that is not there; a test adds or spoils
// what it needs, chooses a language through the registry setting or QV_SetLanguage, and reads the
// result through the local GetLastError. The library keeps one failure, and the next load or
// switch replaces or clears it, so each is read before another such call. The last tests compare
// that record with what reaches the debugger.
const wchar_t kSettingKey[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVAN\\ORVANSTUDIO";

// The count is exact, which the limit tests rely on: 257 copies of an opening tag followed by 257
// of its end tag nest 257 elements.
std::string Repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// The attribute names are numbered because XML forbids the same name twice on one element, and a
// duplicate would fail for a different reason. A count of 2 gives a0="x" a1="x" on the Module
// element.
std::string WithAttributes(int count) {
    std::string attributes;
    for (int i = 0; i < count; ++i) {
        attributes += " a" + std::to_string(i) + "=\"x\"";
    }
    return "<Language><Module" + attributes + "/></Language>";
}

struct LastError {
    int code;
    std::wstring text;
};

// Copies the text into a string, so the result stays as it was when later calls change or clear
// the library's error. A null text fails the test but does not end it, and L"(null)" takes its
// place because a std::wstring must not be built from a null pointer.
LastError GetLastError() {
    const wchar_t* text = nullptr;
    const int code = QV_GetLastError(&text);
    EXPECT_NE(text, nullptr);
    return {code, text != nullptr ? text : L"(null)"};
}

// Language 2 is in the catalogue but Failing.xml is left unwritten, so choosing it fails with "not
// found" until a test puts something in its place.
class DiagnosticsTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        app_.writeCatalogue(XmlDocument("Languages",
                                        "<Type ID=\"0\" File=\"English.xml\"/>"
                                        "<Type ID=\"1\" File=\"Deutsch.xml\"/>"
                                        "<Type ID=\"2\" File=\"Failing.xml\"/>"));
        app_.writeLanguageFile("English.xml", OneStringLanguageFile("English"));
        app_.writeLanguageFile("Deutsch.xml", OneStringLanguageFile("Deutsch"));
    }

    // Messages are compared as whole strings, so this has to match the path as the library spells
    // it, backslashes included. Nothing is inserted after widePath(), which therefore has to end
    // in a separator.
    std::wstring languageFile(const std::wstring& name) const {
        return app_.widePath() + L"Language\\ORVAN\\" + name;
    }
    std::wstring catalogue() const { return app_.widePath() + L"Language\\Language.xml"; }
};

// ---- The file that failed, and why.

struct FileCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // nothing but letters, digits and underscores.
    const char* name;
    std::string contents;  // empty: the file is missing
    // Looked at before contents, which is ignored when this is true.
    bool folder;           // a folder in the file's place
    int expectedCode;
    // Appended directly to the file's path, so it starts with its own punctuation: a colon, or a
    // comma where a line and column follow.
    std::wstring expectedReason;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name on failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const FileCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LanguageFileFailureTest : public DiagnosticsTest,
                                public ::testing::WithParamInterface<FileCase> {};

// With neither a folder nor contents nothing is created, and the fixture's missing file is the
// case under test. The whole text is compared, so the path, the position and the reason must each
// be right.
TEST_P(LanguageFileFailureTest, NamesTheFileAndTheReason) {
    const FileCase& file = GetParam();
    if (file.folder) {
        std::filesystem::create_directory(app_.path() / "Language" / "ORVAN" / "Failing.xml");
    } else if (!file.contents.empty()) {
        app_.writeLanguageFile("Failing.xml", file.contents);
    }
    registry_.setLanguage(2);
    EXPECT_EQ(QV_LoadQarvel(), 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, file.expectedCode);
    EXPECT_EQ(error.text, languageFile(L"Failing.xml") + file.expectedReason);
}

// The column of the malformed attribute can be counted: two spaces, "<" in column 3, the element
// name in 4 to 9, a space, the attribute name in 11 to 16, and the slash found instead of "=" in
// 17. The last two cases exceed their limit of 256 by exactly one.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageFileFailureTest,
    ::testing::Values(
        FileCase{"Missing", "", false, QV_ERROR_FILE_NOT_FOUND, L": not found"},
        FileCase{"Folder", "", true, QV_ERROR_NOT_A_REGULAR_FILE, L": not a regular file"},
        // TinyXML counts rows and columns from 1 and places this error where the attribute's
        // "=" should have been.
        FileCase{"MalformedAttribute",
                 "<?xml version=\"1.0\"?>\n<Language>\n  <Module Module/>\n</Language>\n", false,
                 QV_ERROR_MALFORMED_XML, L", line 3, column 17: Error reading Attributes."},
        // The missing end tag is noticed where the text ends, after its last line break.
        FileCase{"Unterminated", "<Language>\n<Module Module=\"Main\">\n", false,
                 QV_ERROR_MALFORMED_XML, L", line 3, column 1: Error reading end tag."},
        FileCase{"NestedTooDeep", Repeated("<a>", 257) + Repeated("</a>", 257), false,
                 QV_ERROR_NESTED_TOO_DEEP, L": nested deeper than 256 elements"},
        FileCase{"TooManyAttributes", WithAttributes(257), false, QV_ERROR_TOO_MANY_ATTRIBUTES,
                 L": more than 256 attributes on one element"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

#if defined(_WIN32)
// A file that another handle holds without sharing opens for no one else; POSIX has no such
// refusal for a test running as any user.
TEST_F(DiagnosticsTest, FileHeldWithoutSharingCouldNotBeRead) {
    // The contents are valid, so the sharing refusal is the one thing that can make this load
    // fail.
    app_.writeLanguageFile("Failing.xml", OneStringLanguageFile("Held"));
    const std::wstring path = languageFile(L"Failing.xml");
    // The third argument, a share mode of 0, refuses every other open of the file while this
    // handle lives.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    registry_.setLanguage(2);
    const int loaded = QV_LoadQarvel();
    // Released right after the load, before anything is checked, so the handle does not outlast
    // the step that needs it.
    CloseHandle(held);
    EXPECT_EQ(loaded, 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_FILE_UNREADABLE);
    EXPECT_EQ(error.text, path + L": could not be read");
}
#endif

// The counterpart of the 257 cases: exactly 256 is still accepted. Neither file holds a text, and
// the first has no Language root, yet both load, so success here depends on the markup alone.
TEST_F(DiagnosticsTest, LimitsThemselvesLoad) {
    app_.writeLanguageFile("Failing.xml", Repeated("<a>", 256) + Repeated("</a>", 256));
    registry_.setLanguage(2);
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE);
    app_.writeLanguageFile("Failing.xml", WithAttributes(256));
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE);
}

TEST_F(DiagnosticsTest, APathTooLongToOpenIsNamedAsSuch) {
    // The file name alone has 1104 characters, 1100 plus ".xml", so the path is over 1023 wherever
    // the test folder lies. No setting is written, which makes language 0 the one loaded.
    app_.writeCatalogue(
        XmlDocument("Languages", "<Type ID=\"0\" File=\"" + std::string(1100, 'x') + ".xml\"/>"));
    EXPECT_EQ(QV_LoadQarvel(), 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error.text, L"a path longer than 1023 characters: not found");
}

TEST_F(DiagnosticsTest, MissingCatalogue) {
    std::filesystem::remove(app_.path() / "Language" / "Language.xml");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error.text, catalogue() + L": not found");

    // The language list reports it too, clearing nothing before.
    app_.writeCatalogue("<Languages>");
    // The failed load has still told the library where the catalogue is, so the list gets as far
    // as reading the new, unterminated file and reports malformed XML instead of a missing one.
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_EQ(GetLastError().code, QV_ERROR_MALFORMED_XML);
}

// ---- Languages and the setting.

TEST_F(DiagnosticsTest, UnknownLanguage) {
    // Language 0 is loaded and persisted first, so that the refused switch to 7 has something to
    // return to. Reloading it succeeds, but must not wipe out the error of the switch.
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetLanguage(7), 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_UNKNOWN_LANGUAGE);
    EXPECT_EQ(error.text, catalogue() + L": no language 7 with a file");
    EXPECT_EQ(LoadedText(), L"English") << "the persisted language loaded again, the failure kept";

    // The same error by the other route: the unknown number comes from the setting, and the load
    // itself returns 0.
    registry_.setLanguage(9);
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(GetLastError().text, catalogue() + L": no language 9 with a file");
}

// A 0 that is no failure: the language asked for is the one in force, so nothing is loaded or
// written, and the error of the call before is cleared.
TEST_F(DiagnosticsTest, SwitchingToTheLanguageInForceReturns0WithoutAnError) {
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // Leaves an error behind on purpose; without it the check for QV_ERROR_NONE below would pass
    // even if nothing were cleared.
    ASSERT_EQ(QV_SetLanguage(7), 0);
    ASSERT_EQ(GetLastError().code, QV_ERROR_UNKNOWN_LANGUAGE);
    EXPECT_EQ(QV_SetLanguage(0), 0);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE);
    EXPECT_EQ(LoadedText(), L"English");
    EXPECT_EQ(registry_.persistedLanguage(), 0u);
}

// Nothing here creates the setting key. Reading copes with that by using language 0, whereas a
// switch has to store the new number and cannot.
TEST_F(DiagnosticsTest, WriteToAMissingSettingKeyIsRefused) {
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE) << "a missing key is the fresh install's case";
    EXPECT_EQ(QV_SetLanguage(1), 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_REGISTRY_WRITE_REFUSED);
    EXPECT_EQ(error.text, std::wstring(kSettingKey) + L": could not be opened for writing, error " +
                              std::to_wstring(ERROR_FILE_NOT_FOUND));
}

TEST_F(DiagnosticsTest, SettingTooLongToReadIsRefused) {
    // A REG_DWORD holds 4 bytes, and this value has 44. Its first byte is 1, so a reader that took
    // just the first four would choose language 1; the expected 0 shows that the value is dropped
    // whole. The load still returns 1, with the refusal kept as the error.
    std::vector<BYTE> data(44, 0);
    data[0] = 1;
    registry_.setLanguageValue(REG_DWORD, data);
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_REGISTRY_READ_REFUSED);
    EXPECT_EQ(error.text, std::wstring(kSettingKey) + L"\\Language: could not be read, error " +
                              std::to_wstring(ERROR_MORE_DATA));
}

#if !defined(_WIN32)
// With a file-size limit of 0 the stand-in's store opens the key for writing and then cannot
// store the value.
TEST_F(DiagnosticsTest, RefusedValueWrite) {
    registry_.setLanguage(0);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Lowers the soft limit and keeps the hard one, since a process may raise its soft limit again
    // up to the hard one without privileges.
    rlimit none = saved;
    none.rlim_cur = 0;
    // Must come before the limit is set: the default action of SIGXFSZ ends the process, while
    // with the signal ignored the write merely fails.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    const int switched = QV_SetLanguage(1);
    // Limit and handler are restored before the first check, because the limit covers the whole
    // process and would also stop the test runner from writing its own files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(switched, 0);
    const LastError error = GetLastError();
    EXPECT_EQ(error.code, QV_ERROR_REGISTRY_WRITE_REFUSED);
    EXPECT_EQ(error.text, std::wstring(kSettingKey) + L"\\Language: could not be written, error " +
                              std::to_wstring(ERROR_ACCESS_DENIED));
}
#endif

// ---- How long a failure is kept.

TEST_F(DiagnosticsTest, KeptThroughOtherCallsClearedByTheNextLoad) {
    // Language 2 gets a CrashFile here so that QV_GetCrashRptFilePath has a path to return, even
    // though that language's file fails to load.
    app_.writeCatalogue(XmlDocument("Languages",
                                    "<Type ID=\"0\" File=\"English.xml\"/>"
                                    "<Type ID=\"1\" File=\"Deutsch.xml\"/>"
                                    "<Type ID=\"2\" File=\"Failing.xml\" CrashFile=\"c.txt\"/>"));
    registry_.setLanguage(2);
    ASSERT_EQ(QV_LoadQarvel(), 0);
    const wchar_t* text = nullptr;
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_FILE_NOT_FOUND);
    // Keeps the library's own pointer instead of a copy, because the test is about how long that
    // memory stays intact.
    ASSERT_EQ(QV_GetLastError(&text), QV_ERROR_FILE_NOT_FOUND);
    const std::wstring expected = languageFile(L"Failing.xml") + L": not found";
    // Every result slot written over: they are not where the text lives.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(QV_GetCrashRptFilePath(), nullptr);
    }
    EXPECT_EQ(text, expected);

    registry_.setLanguage(1);
    EXPECT_EQ(QV_LoadQarvel(), 1);
    const LastError cleared = GetLastError();
    EXPECT_EQ(cleared.code, QV_ERROR_NONE);
    // Without an error the text is an empty string, not null.
    EXPECT_EQ(cleared.text, L"");

    // And a switch that succeeds clears it too.
    ASSERT_EQ(QV_SetLanguage(2), 0);
    ASSERT_NE(GetLastError().code, QV_ERROR_NONE);
    // Language 0 is neither the one loaded before nor the one just refused, so this is a real
    // switch and returns 1; asking for the language in force would return 0.
    EXPECT_EQ(QV_SetLanguage(0), 1);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE);
}

// ---- The debugger's output, when asked for.

TEST_F(DiagnosticsTest, EachFailureIsOneLineOfDebugOutput) {
    registry_.setLanguage(2);
    QV_SetDebugOutput(1);
    // Captures from here until the end of the test. Output is switched off again straight after
    // the load, so the text compared is what that one load produced.
    const CapturedDebugOutput captured;
    EXPECT_EQ(QV_LoadQarvel(), 0);
    QV_SetDebugOutput(0);
    EXPECT_EQ(captured.text(),
              "Qarvel: " + BX_Unicode2Utf8(languageFile(L"Failing.xml")) + ": not found\n");
}

// With no setting key the load succeeds on language 0. The debugger is told so, but no error is
// recorded, which separates a note from a failure.
TEST_F(DiagnosticsTest, AMissingSettingKeyIsShownButIsNoFailure) {
    QV_SetDebugOutput(1);
    const CapturedDebugOutput captured;
    EXPECT_EQ(QV_LoadQarvel(), 1);
    QV_SetDebugOutput(0);
    EXPECT_EQ(GetLastError().code, QV_ERROR_NONE);
    EXPECT_EQ(captured.text(),
              "Qarvel: " + BX_Unicode2Utf8(kSettingKey) + ": not found, language 0 is used\n");
}

TEST_F(DiagnosticsTest, SwitchedOffNothingIsShownButTheFailureIsKept) {
    registry_.setLanguage(2);
    // Set explicitly, so the result does not depend on what an earlier test or the environment
    // asked for.
    QV_SetDebugOutput(0);
    const CapturedDebugOutput captured;
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(GetLastError().code, QV_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(captured.text(), "");
}

}  // namespace
}  // namespace qarvel_test
