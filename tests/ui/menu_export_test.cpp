// Exporting the texts of a menu tree, and applying a language built from such an export.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The tests export a menu to a file and compare the parsed entries. An item appears there under
// one of two kinds of key: nested commands under their identifier, top-level items and items that
// open a submenu under the menu's identifier followed by their positions.
class MenuExportTest : public LanguageFixture {
protected:
    // Exports under the module Main and returns the parsed file. Calling it again with the same
    // identifier reads the same file name, so a test comparing several menus gives each its own
    // identifier.
    ExportFile exportMenu(HMENU menu, unsigned int id) {
        // ASSERT_EQ returns without a value and cannot be used in a function that returns one. A
        // failure is recorded here and the read still goes ahead.
        EXPECT_EQ(QV_GetMenuStrings(menu, id, L"Main"), 1);
        // The identifier is cast because the export writes it signed: 4294967295 gives
        // "Main_Menu__-1.xml".
        return ReadExportFile(app_.path() / "Language" /
                              ("Main_Menu__" + std::to_string(static_cast<int>(id)) + ".xml"));
    }
};

// The separator takes position 1 in File, which puts Recent at position 2 and makes its key
// "7_0_2" in menu 7.
std::vector<MenuItem> FileAndHelp() {
    return {Popup(L"File",
                  {Command(L"Open", 100), Separator(), Popup(L"Recent", {Command(L"List", 200)})}),
            Popup(L"Help", {Command(L"About", 300)})};
}

TEST_F(MenuExportTest, WorkedExampleListsEveryItemDepthFirst) {
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    // An item that opens a submenu comes before the contents of that submenu, and File is finished
    // before Help begins. The nested separator has no entry but still counts as a position.
    EXPECT_EQ(exportMenu(menu.get(), 7).entries, (Entries{{"7_0", "File"},
                                                          {"100", "Open"},
                                                          {"7_0_2", "Recent"},
                                                          {"200", "List"},
                                                          {"7_1", "Help"},
                                                          {"300", "About"}}));
}

TEST_F(MenuExportTest, SeparatorsZeroIdentifiersAndRepeatedCommands) {
    // Edit holds Copy at 0, a separator at 1, Zero at 2, Empty at 3 and Again at 4. Leaving out
    // entries for positions 1 and 2 must not shift the keys of the items behind them.
    const OwnedMenu menu = BuildMenuBar(
        {Separator(), Command(L"&Quit\tAlt+F4", 500),
         Popup(L"Edit", {Command(L"Copy", 600), Separator(), Command(L"Zero", 0),
                         Popup(L"Empty", {}), Popup(L"Again", {Command(L"Copy", 600)})})});
    // On the top level even the separator is listed, with empty text, and Quit goes under its
    // position key "-1_1" instead of 500. Further down the separator and the command with
    // identifier 0 are dropped. Copy is listed once for each place it occurs.
    EXPECT_EQ(exportMenu(menu.get(), 4294967295u).entries, (Entries{{"-1_0", ""},
                                                                    {"-1_1", "&Quit\tAlt+F4"},
                                                                    {"-1_2", "Edit"},
                                                                    {"600", "Copy"},
                                                                    {"-1_2_3", "Empty"},
                                                                    {"-1_2_4", "Again"},
                                                                    {"600", "Copy"}}));
}

// Each item is read where it stands: a search by command would give the text of the first item
// with that identifier, here one inside an earlier submenu, and the same text twice.
TEST_F(MenuExportTest, EachItemGivesItsOwnTextWhateverCarriesItsIdentifierBefore) {
    const OwnedMenu menu =
        BuildMenuBar({Popup(L"Edit", {Popup(L"Inner", {Command(L"Deep", 600)}),
                                      Command(L"Copy", 600), Command(L"Copy again", 600)}),
                      Command(L"Top", 600)});
    EXPECT_EQ(exportMenu(menu.get(), 9).entries, (Entries{{"9_0", "Edit"},
                                                          {"9_0_0", "Inner"},
                                                          {"600", "Deep"},
                                                          {"600", "Copy"},
                                                          {"600", "Copy again"},
                                                          {"9_1", "Top"}}));
}

TEST_F(MenuExportTest, AMenuWithoutItemsGivesAnEmptyModule) {
    const OwnedMenu empty = BuildMenuBar({});
    // The helper also checks for a result of 1, so a menu with nothing in it, a null menu and a
    // destroyed one each produce a readable file without entries.
    EXPECT_TRUE(exportMenu(empty.get(), 3).entries.empty());
    EXPECT_TRUE(exportMenu(nullptr, 4).entries.empty()) << "a null menu is no error here";
    HMENU destroyed = CreateMenu();
    DestroyMenu(destroyed);
    EXPECT_TRUE(exportMenu(destroyed, 5).entries.empty());
}

TEST_F(MenuExportTest, NoFileIsWrittenForARefusedModuleNameOrAMissingFolder) {
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    EXPECT_EQ(QV_GetMenuStrings(menu.get(), 7, nullptr), 0);
    // From the Language folder this name would lead one level up, to Main_Menu__7.xml beside it.
    // That is the path checked below.
    EXPECT_EQ(QV_GetMenuStrings(menu.get(), 7, L"../Main"), 0);
    EXPECT_TRUE(fs::is_empty(app_.path() / "Language" / "ORVAN"));
    EXPECT_FALSE(fs::exists(app_.path() / "Main_Menu__7.xml"));
    // With the folder gone, even a valid module name gives 0.
    fs::remove_all(app_.path() / "Language");
    EXPECT_EQ(QV_GetMenuStrings(menu.get(), 7, L"Main"), 0);
}

TEST_F(MenuExportTest, ADialogAndAMenuOfOneIdentifierGoToTwoFiles) {
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    const OwnedWindow dialog = CreateDialogWindow(L"Dialog");
    // Both exports use identifier 7 and module Main. The "_Menu" in the first file name is what
    // keeps the second from replacing it.
    ASSERT_EQ(QV_GetMenuStrings(menu.get(), 7, L"Main"), 1);
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 7, L"Main"), 1);
    EXPECT_TRUE(fs::exists(app_.path() / "Language" / "Main_Menu__7.xml"));
    EXPECT_TRUE(fs::exists(app_.path() / "Language" / "Main__7.xml"));
}

// A translator's round trip: what the export lists is exactly what the apply looks up.
TEST_F(MenuExportTest, ALanguageBuiltFromTheExportTranslatesEveryItem) {
    // The separator and the command on the top level are included because the export lists them by
    // position, so the language built from it has texts for both.
    const std::vector<MenuItem> items = {
        Separator(), Command(L"Top", 50),
        Popup(L"File", {Command(L"Open", 100), Separator(),
                        Popup(L"Recent", {Command(L"List", 200), Popup(L"Empty", {})})}),
        Popup(L"Help", {Command(L"About", 300)})};
    const OwnedMenu original = BuildMenuBar(items);
    const ExportFile file = exportMenu(original.get(), 12);
    ASSERT_FALSE(file.entries.empty());
    loadModules("");
    app_.writeLanguageFile("Strings.xml", LanguageFileFromExport(file, "T:"));
    ASSERT_EQ(QV_LoadQarvel(), 1);

    // The texts are applied to a fresh menu with the original captions, so any "T:" in the result
    // comes from the loaded language.
    const OwnedMenu copy = BuildMenuBar(items);
    ASSERT_EQ(QV_SetMenuStrings(copy.get(), 12, L"Main"), 1);
    // The top-level separator had an empty text, which became "T:", and receiving it turns the
    // separator into an ordinary item. Top-level items take their position as identifier, so Top
    // goes from 50 to 1, while the nested commands keep 100, 200 and 300.
    EXPECT_EQ(DescribeMenu(copy.get()),
              (std::vector<std::wstring>{
                  L"0 T: #0", L"1 T:Top #1", L"2 T:File popup", L"2/0 T:Open #100",
                  L"2/1 separator", L"2/2 T:Recent popup", L"2/2/0 T:List #200",
                  L"2/2/1 T:Empty popup", L"3 T:Help popup", L"3/0 T:About #300"}));
}

// GetMenuItemID gives -1 for such a command as for an item that opens a submenu; it is exported
// under its identifier, written as a signed number like every other.
TEST_F(MenuExportTest, ACommandWithIdentifier0xFFFFFFFFIsExportedUnderIt) {
    const std::vector<MenuItem> items = {
        Popup(L"File", {Command(L"All", 0xFFFFFFFF), Popup(L"Recent", {Command(L"List", 200)})}),
        Popup(L"Help", {Command(L"About", 300), Separator(), Command(L"All", 0xFFFFFFFF)})};
    // All stands at position 0 in File, so Recent moves to position 1 and its key is "7_0_1". Both
    // commands share the identifier and each gets its own "-1" entry.
    const Entries expected = {{"7_0", "File"}, {"-1", "All"},   {"7_0_1", "Recent"},
                              {"200", "List"}, {"7_1", "Help"}, {"300", "About"},
                              {"-1", "All"}};
    const OwnedMenu menu = BuildMenuBar(items);
    const ExportFile file = exportMenu(menu.get(), 7);
    EXPECT_EQ(file.entries, expected);

    // Applying a language made from that export leaves the commands where the export finds them.
    loadModules("");
    app_.writeLanguageFile("Strings.xml", LanguageFileFromExport(file, "T:"));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ASSERT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    // The second call checks that the first left identifiers and positions intact. An item that
    // had lost its identifier would now be looked up under another key.
    ASSERT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    Entries translated = expected;
    for (auto& entry : translated) {
        // One prefix is expected even after two calls, since applying replaces a text with the one
        // found and does not build on the current one.
        entry.second = "T:" + entry.second;
    }
    EXPECT_EQ(exportMenu(menu.get(), 7).entries, translated);
}

TEST_F(MenuExportTest, LongTextsAreCutTo1023CharactersWithoutSplittingACharacter) {
    // On UTF-16 the pair at 1022..1023 would be cut in half.
    const std::wstring pair = std::wstring(1022, L'y') + L"\U0001F600" + L"tail";
    const OwnedMenu menu =
        BuildMenuBar({Popup(pair, {Command(pair, 100)}), Command(std::wstring(1500, L'x'), 5)});
    const Entries entries = exportMenu(menu.get(), 2).entries;
    ASSERT_EQ(entries.size(), 3u);
    const std::wstring cut = sizeof(wchar_t) == 2 ? std::wstring(1022, L'y') : pair.substr(0, 1023);
    EXPECT_EQ(BX_Utf82Unicode(entries[0].second), cut) << "a popup";
    EXPECT_EQ(BX_Utf82Unicode(entries[1].second), cut) << "a command";
    EXPECT_EQ(entries[2].second, std::string(1023, 'x'));
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's bytes are what translators' tools and earlier exports hold: TinyXML's own print,
// four spaces a level, attributes in double quotes unless the text holds one, the five markup
// characters escaped, other text as UTF-8, and the platform's line breaks.
TEST_F(MenuExportTest, TheFileIsWrittenByteForByteAsTinyXmlPrintsIt) {
    const std::string lineBreak = sizeof(wchar_t) == 2 ? "\r\n" : "\n";
    const auto lines = [&lineBreak](std::initializer_list<const char*> all) {
        std::string text;
        for (const char* line : all) {
            text += line + lineBreak;
        }
        return text;
    };
    struct Case {
        const char* what;
        std::vector<MenuItem> items;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"no items",
         {},
         lines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<Language>",
                "    <Module Module=\"Main\" />", "</Language>"})},
        {"markup, quotes, tabs and other scripts",
         {Popup(L"&File <1> & \"2\"", {Command(L"It's\tCtrl+O", 100), Separator(),
                                       Command(L"Gr\u00FC\u00DFe \u65E5\u672C", 0xFFFFFFFF)}),
          Command(L"", 7)},
         lines({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<Language>",
                "    <Module Module=\"Main\">",
                "        <IDS ID=\"3_0\" String='&amp;File &lt;1&gt; &amp; &quot;2&quot;' />",
                "        <IDS ID=\"100\" String=\"It&apos;s&#x09;Ctrl+O\" />",
                "        <IDS ID=\"-1\" String=\"Gr\xC3\xBC\xC3\x9F"
                "e \xE6\x97\xA5\xE6\x9C\xAC\" />",
                "        <IDS ID=\"3_1\" String=\"\" />", "    </Module>", "</Language>"})},
    };
    for (const Case& c : cases) {
        const OwnedMenu menu = BuildMenuBar(c.items);
        ASSERT_EQ(QV_GetMenuStrings(menu.get(), 3, L"Main"), 1) << c.what;
        EXPECT_EQ(FileBytes(app_.path() / "Language" / "Main_Menu__3.xml"), c.bytes) << c.what;
    }
}

// Level 62 is the last of menu 1 whose key fits 127 characters.
TEST_F(MenuExportTest, AnItemWhoseKeyWouldNotFitIsLeftOutWithItsSubmenu) {
    // A key starts as "1_0", 3 characters, and grows by 2 with each level: level 62 has 3 + 124 =
    // 127 characters and level 63 would need 129.
    const OwnedMenu menu = BuildMenuBar(NestedMenu(70));
    const Entries entries = exportMenu(menu.get(), 1).entries;
    // Nothing from below level 62 is listed, not even the command at the bottom whose own
    // identifier is short: the walk does not enter the submenu of an item it leaves out.
    ASSERT_EQ(entries.size(), 63u) << "levels 0 to 62";
    EXPECT_EQ(entries.back().first.size(), 127u);
    EXPECT_EQ(entries.back().second, "level 62");
}

}  // namespace
}  // namespace qarvel_test
