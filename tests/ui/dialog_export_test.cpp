// Exporting the captions of a dialog and its direct child windows.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "bromix.h"
#include "export_reader.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Each test lets QV_GetDlgStrings write a dialog's texts to a file under the Language folder of
// app_, the fixture's application folder, and then reads that file back with ReadExportFile.
// Comparing the parsed entries rather than the raw XML keeps the tests independent of how the file
// is laid out and escaped.
class DialogExportTest : public LanguageFixture {
protected:
    // The name is taken as UTF-8 and converted by PathFromUtf8, so a test can name a file whose
    // module contains letters outside ASCII.
    fs::path exported(const std::string& name) const {
        return app_.path() / "Language" / PathFromUtf8(name);
    }
    // The names are sorted because directory_iterator gives entries in no particular order.
    // Subfolders are listed too, which is why ORVAN appears in the expected lists beside the
    // files.
    std::vector<std::string> languageFolder() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(app_.path() / "Language")) {
            names.push_back(entry.path().filename().u8string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The dialog mixes the cases that could upset the list: two controls with one identifier, an
// identifier of -1, an identifier of 0 with an empty caption, and a control inside another
// control.
TEST_F(DialogExportTest, CaptionThenDirectChildrenInOrderUnderTheirIdentifiers) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateControl(dialog.get(), 201, L"&Apply\tAlt+A");
    CreateControl(dialog.get(), 201, L"Same id <twice> & \"quoted\"");
    HWND frame = CreateControl(dialog.get(), -1, L"Frame");
    CreateControl(frame, 204, L"Inner");
    CreateControl(dialog.get(), 0, L"");
    CreateControl(dialog.get(), 202, L"\u00DCbernehmen \u65E5\u672C");

    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 102, L"Main"), 1);
    const ExportFile file = ReadExportFile(exported("Main__102.xml"));
    EXPECT_EQ(file.moduleName, "Main");
    // Both controls 201 keep their own entry, the one with identifier 0 is listed although its
    // caption is empty, and Inner is absent because its parent is the frame. The last literal is
    // split because a hex escape takes as many hex digits as follow: written in one piece, \x9C
    // would swallow the "be" of "bernehmen".
    EXPECT_EQ(file.entries, (Entries{{"102", "Options"},
                                     {"201", "&Apply\tAlt+A"},
                                     {"201", "Same id <twice> & \"quoted\""},
                                     {"-1", "Frame"},
                                     {"0", ""},
                                     {"202",
                                      "\xC3\x9C"
                                      "bernehmen \xE6\x97\xA5\xE6\x9C\xAC"}}));
}

TEST_F(DialogExportTest, ADialogWithoutChildrenGivesOneElement) {
    const OwnedWindow dialog = CreateDialogWindow(L"About");
    // 4294967295 is 2^32 - 1, which read as a signed 32-bit number is -1. The file name and the
    // entry both use the signed form.
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 4294967295u, L"Main"), 1);
    EXPECT_EQ(ReadExportFile(exported("Main__-1.xml")).entries, (Entries{{"-1", "About"}}));
}

TEST_F(DialogExportTest, AnInvalidDialogGivesItsIdentifierWithAnEmptyCaption) {
    // A null dialog still counts as success: the caption's entry is written under the identifier
    // passed in, with empty text and no children after it.
    EXPECT_EQ(QV_GetDlgStrings(nullptr, 5, L"Main"), 1);
    EXPECT_EQ(ReadExportFile(exported("Main__5.xml")).entries, (Entries{{"5", ""}}));
    // The temporary owner ends with this statement, so the handle refers to a window that is
    // already gone when it is exported.
    HWND destroyed = CreateDialogWindow(L"gone").get();
    EXPECT_EQ(QV_GetDlgStrings(destroyed, 6, L"Main"), 1);
    EXPECT_EQ(ReadExportFile(exported("Main__6.xml")).entries, (Entries{{"6", ""}}));
}

// Identifiers of 2^31 and more are written as negative numbers and still find their texts.
TEST_F(DialogExportTest, ALanguageBuiltFromTheExportTranslatesEveryControl) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    // INT_MIN has the bits 0x80000000, the lowest signed identifier, so it covers the end of the
    // range written with a minus sign.
    HWND lowest = CreateControl(dialog.get(), INT_MIN, L"lowest");
    HWND apply = CreateControl(dialog.get(), 202, L"&Apply");
    // 0x80000001 is 2147483649; less 2^32 it is -2147483647, the number in the file name and in
    // the first entry.
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 0x80000001u, L"Main"), 1);
    const ExportFile file = ReadExportFile(exported("Main__-2147483647.xml"));
    EXPECT_EQ(file.entries,
              (Entries{{"-2147483647", "Options"}, {"-2147483648", "lowest"}, {"202", "&Apply"}}));
    loadModules("");
    // The exported entries become a language file in which each text carries the prefix "T:". It
    // has to be written before QV_LoadQarvel, or the apply below would have no such texts to find.
    app_.writeLanguageFile("Strings.xml", LanguageFileFromExport(file, "T:"));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 0x80000001u, L"Main"), 1);
    // The prefix shows that the apply looked up the same key the export wrote, for the caption as
    // well as for both controls.
    EXPECT_EQ(WindowText(dialog.get()), L"T:Options");
    EXPECT_EQ(WindowText(lowest), L"T:lowest");
    EXPECT_EQ(WindowText(apply), L"T:&Apply");
}

// Windows limits paths to 260 characters unless the host opts in to long paths, so these folders
// cannot be made there; the limit below is the library's own.
#if !defined(_WIN32)
TEST_F(DialogExportTest, AnExportPathOfMoreThan1023CharactersIsRefusedNotCut) {
    fs::path deep = app_.path();
    // Four folders of 200 letters and their separators add 804 characters to the path. That leaves
    // the module name at most 1023 - 16 - 804 = 203 characters, so with "__5.xml" the file name
    // stays under the 255 bytes that common file systems allow for one name, and the refusal below
    // comes from the whole path.
    for (char letter : std::string("abcd")) {
        deep /= std::string(200, letter);
    }
    fs::create_directories(deep / "Language");
    BX_SetAppPath(WidePath(deep));
    // The length is asked of the library instead of taken from deep, because the limit applies to
    // the path as the library holds it. The 16 are 9 for "Language\" and 7 for "__5.xml".
    const std::size_t appPathLength = BX_GetAppPath().size();
    // "<app>Language\<module>__5.xml" is the application path, the module and 16 more.
    const std::wstring fits(1023 - 16 - appPathLength, L'm');
    const OwnedWindow dialog = CreateDialogWindow(L"Caption");
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 5, fits.c_str()), 1);
    // One more letter makes the path 1024 characters long, and the call returns 0.
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 5, (fits + L"m").c_str()), 0);
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(deep / "Language")) {
        written.push_back(entry.path().filename().u8string());
    }
    // A shortened name would show up here as a second file.
    EXPECT_EQ(written, (std::vector<std::string>{std::string(fits.size(), 'm') + "__5.xml"}));
}
#endif

TEST_F(DialogExportTest, ExportingAgainReplacesTheFileWhole) {
    const OwnedWindow dialog = CreateDialogWindow(L"First");
    CreateControl(dialog.get(), 1, L"one");
    CreateControl(dialog.get(), 2, L"two");
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 9, L"Main"), 1);
    // The dialog now has another caption and one child fewer: GW_CHILD gives the first child, here
    // control 1. Anything kept from the first export would appear as "First" or "one".
    SetWindowTextW(dialog.get(), L"Second");
    DestroyWindow(GetWindow(dialog.get(), GW_CHILD));
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 9, L"Main"), 1);
    EXPECT_EQ(ReadExportFile(exported("Main__9.xml")).entries,
              (Entries{{"9", "Second"}, {"2", "two"}}));
    EXPECT_EQ(languageFolder(), (std::vector<std::string>{"Main__9.xml", "ORVAN"}))
        << "no temporary file is left behind";
}

TEST_F(DialogExportTest, ModuleNamesThatNameTheFile) {
    app_.writeCatalogue("<Languages/>");
    const OwnedWindow dialog = CreateDialogWindow(L"Caption");
    // An empty module name is accepted, unlike a null one; the file name then starts with the two
    // underscores.
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, L""), 1);
    EXPECT_EQ(ReadExportFile(exported("__3.xml")).moduleName, "");
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, L"\u00C4nderung"), 1);
    EXPECT_EQ(ReadExportFile(exported("\xC3\x84nderung__3.xml")).moduleName, "\xC3\x84nderung");
}

TEST_F(DialogExportTest, NoFileIsWrittenForARefusedModuleNameOrAMissingFolder) {
    app_.writeCatalogue("<Languages/>");
    const OwnedWindow dialog = CreateDialogWindow(L"Caption");
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, nullptr), 0);
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, L"..\\..\\Escaped"), 0);
    // ORVAN exists inside the Language folder, so this path could be written to. The 0 therefore
    // comes from the separator in the name and not from a missing folder.
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, L"ORVAN/Inside"), 0);
    EXPECT_EQ(languageFolder(), (std::vector<std::string>{"Language.xml", "ORVAN"}));
    EXPECT_TRUE(fs::is_empty(app_.path() / "Language" / "ORVAN"));

    // The module name is valid this time, so the missing folder is the reason for the 0.
    fs::remove_all(app_.path() / "Language");
    EXPECT_EQ(QV_GetDlgStrings(dialog.get(), 3, L"Main"), 0) << "the folder is not created";
    EXPECT_FALSE(fs::exists(app_.path() / "Language"));
}

TEST_F(DialogExportTest, ALongCaptionIsCutTo1023CharactersWithoutSplittingACharacter) {
    // 1500 characters of one unit each are simply cut at 1023.
    const std::wstring plain(1500, L'x');
    // On UTF-16 the pair at 1022..1023 would be cut in half.
    const std::wstring pair = std::wstring(1022, L'y') + L"\U0001F600" + L"tail";
    const OwnedWindow dialog = CreateDialogWindow(plain);
    CreateControl(dialog.get(), 1, pair);
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 1, L"Main"), 1);
    const Entries entries = ReadExportFile(exported("Main__1.xml")).entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, std::string(1023, 'x'));
    // The text is turned back into wide characters because the limit counts those and not the
    // bytes of the UTF-8 file.
    const std::wstring cut = BX_Utf82Unicode(entries[1].second);
    // With a 2-byte wchar_t the emoji takes units 1022 and 1023, so a cut at 1023 would keep half
    // of it and the text ends at 1022 instead. With a 4-byte wchar_t it is the single unit 1022
    // and is kept as the last of 1023.
    EXPECT_EQ(cut, sizeof(wchar_t) == 2 ? std::wstring(1022, L'y') : pair.substr(0, 1023));
}

}  // namespace
}  // namespace qarvel_test
