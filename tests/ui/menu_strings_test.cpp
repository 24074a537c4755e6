// Applying the current language to a whole menu tree.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>
#include <vector>

#include "language_fixture.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

using Lines = std::vector<std::wstring>;

// Menu 7: File (Open 100, separator, Recent (List 200)) and Help (About 300).
std::vector<MenuItem> FileAndHelp() {
    // The ampersands mark access keys and the tab separates the shortcut, so applying a text has
    // to replace these parts as well. The separator occupies position 1, which is why Recent is
    // item 2 of File.
    return {Popup(L"&File", {Command(L"&Open\tCtrl+O", 100), Separator(),
                             Popup(L"Recent", {Command(L"List", 200)})}),
            Popup(L"&Help", {Command(L"&About", 300)})};
}

// Sub Num holds the texts found by command identifier, Sub Menu those found by position key. The
// tab is written as &#9; because XML turns a raw tab inside an attribute into a space.
const char kGermanMain[] =
    "<Module Module=\"Main\"><Sub Sub=\"Num\">"
    "<IDS ID=\"100\" String=\"\u00D6&amp;ffnen&#9;Strg+O\"/>"
    "<IDS ID=\"200\" String=\"Liste\"/>"
    "<IDS ID=\"300\" String=\"\u00DC&amp;ber\"/>"
    "</Sub><Sub Sub=\"Menu\">"
    "<IDS ID=\"7_0\" String=\"&amp;Datei\"/>"
    "<IDS ID=\"7_0_2\" String=\"Zuletzt\"/>"
    "<IDS ID=\"7_1\" String=\"&amp;Hilfe\"/>"
    "</Sub></Module>";

// There is no shared SetUp with texts, unlike in the dialog tests: each test loads the module it
// needs, and one of them depends on nothing being loaded.
class MenuStringsTest : public LanguageFixture {};

TEST_F(MenuStringsTest, WorkedExampleChangesEveryItemButTheSeparator) {
    loadModules(kGermanMain);
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    // The handle is taken before the apply, so the last check can tell a kept submenu from a new
    // one with the same contents.
    HMENU fileMenu = GetSubMenu(menu.get(), 0);
    EXPECT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    // DescribeMenu gives one line for each item: the path of positions, the text, and then
    // "popup", "separator" or "#" with the identifier. An item without text shows no text between
    // the path and the ending.
    EXPECT_EQ(DescribeMenu(menu.get()),
              (Lines{L"0 &Datei popup", L"0/0 \u00D6&ffnen\tStrg+O #100", L"0/1 separator",
                     L"0/2 Zuletzt popup", L"0/2/0 Liste #200", L"1 &Hilfe popup",
                     L"1/0 \u00DC&ber #300"}));
    EXPECT_EQ(GetSubMenu(menu.get(), 0), fileMenu) << "an item keeps the submenu it opens";
}

TEST_F(MenuStringsTest, TopLevelItemsOfEveryKindAreLookedUpByKey) {
    // Identifier 500 has a text of its own here. If the top-level command were looked up like a
    // nested one, it would come out as "by id" instead of "Beenden".
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"500\" String=\"by id\"/></Sub>"
        "<Sub Sub=\"Menu\"><IDS ID=\"9_0\" String=\"Beenden\"/><IDS ID=\"9_1\" "
        "String=\"Strich\"/></Sub></Module>");
    const OwnedMenu menu = BuildMenuBar({Command(L"Quit", 500), Separator()});
    QV_SetMenuStrings(menu.get(), 9, L"Main");
    // The separator has a text under "9_1" and turns into an ordinary item. Quit's identifier 500
    // is replaced by its position 0.
    EXPECT_EQ(DescribeMenu(menu.get()), (Lines{L"0 Beenden #0", L"1 Strich #1"}))
        << "a top-level item carries its position as its identifier afterwards";
}

TEST_F(MenuStringsTest, ItemsWithoutTextBecomeEmptyAtEveryLevel) {
    // The entries cover several ways of having no text: 100 has an empty String, "7_0" has no
    // String at all, and 200, "7_0_2" and "7_1" have no entry. About is the one item that gets a
    // text.
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"300\" String=\"\u00DCber\"/>"
        "<IDS ID=\"100\" String=\"\"/></Sub><Sub Sub=\"Menu\"><IDS ID=\"7_0\"/></Sub></Module>");
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    // Missing texts clear the item here, whereas a dialog keeps its caption in the same case. The
    // nested commands keep their identifiers, so a later apply can still find them.
    const Lines allButAboutEmpty = {L"0 popup",    L"0/0 #100", L"0/1 separator",     L"0/2 popup",
                                    L"0/2/0 #200", L"1 popup",  L"1/0 \u00DCber #300"};
    EXPECT_EQ(DescribeMenu(menu.get()), allButAboutEmpty) << "empty, absent and missing texts";

    // A new menu is needed because the first one has lost its captions and could no longer show
    // that this call clears them.
    const OwnedMenu again = BuildMenuBar(FileAndHelp());
    QV_SetMenuStrings(again.get(), 7, nullptr);
    EXPECT_EQ(DescribeMenu(again.get()),
              (Lines{L"0 popup", L"0/0 #100", L"0/1 separator", L"0/2 popup", L"0/2/0 #200",
                     L"1 popup", L"1/0 #300"}))
        << "a null module finds no text";
}

TEST_F(MenuStringsTest, WithNothingLoadedEveryItemButSeparatorsBecomesEmpty) {
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    // Having nothing loaded is no error for the result, which is 1, yet the captions are cleared
    // all the same.
    EXPECT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    EXPECT_EQ(DescribeMenu(menu.get()),
              (Lines{L"0 popup", L"0/0 #100", L"0/1 separator", L"0/2 popup", L"0/2/0 #200",
                     L"1 popup", L"1/0 #300"}));
}

TEST_F(MenuStringsTest, NestedKeysFollowPositionsAndCommandsTheirIdentifiers) {
    // Help is item 1 and More is item 3 in it, which gives "7_1_3", and Empty as the first item of
    // More gives "7_1_3_0". Identifier 0 has a text as well, to show that it is not used.
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"302\" String=\"Befehl\"/>"
        "<IDS ID=\"0\" String=\"never asked for\"/></Sub>"
        "<Sub Sub=\"Menu\"><IDS ID=\"7_1_3\" String=\"Mehr\"/>"
        "<IDS ID=\"7_1_3_0\" String=\"Leer\"/></Sub></Module>");
    const OwnedMenu menu = BuildMenuBar(
        {Popup(L"File", {}),
         Popup(L"Help", {Command(L"About", 300), Separator(), Command(L"Zero", 0),
                         Popup(L"More", {Popup(L"Empty", {}), Command(L"Command", 302)})})});
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    // The command with identifier 0 keeps "Zero": it is passed over, neither looked up nor
    // cleared. About has no text for 300 and becomes empty. Command is found by 302 however deep
    // it lies.
    EXPECT_EQ(DescribeMenu(menu.get()),
              (Lines{L"0 popup", L"1 popup", L"1/0 #300", L"1/1 separator", L"1/2 Zero #0",
                     L"1/3 Mehr popup", L"1/3/0 Leer popup", L"1/3/1 Befehl #302"}));
}

TEST_F(MenuStringsTest, MenuHandles) {
    // A null menu is the one refused handle here. A destroyed menu gives 1, as does an empty one,
    // which stays without items.
    EXPECT_EQ(QV_SetMenuStrings(nullptr, 7, L"Main"), 0);
    const OwnedMenu empty = BuildMenuBar({});
    EXPECT_EQ(QV_SetMenuStrings(empty.get(), 7, L"Main"), 1);
    EXPECT_EQ(GetMenuItemCount(empty.get()), 0);
    HMENU destroyed = CreateMenu();
    DestroyMenu(destroyed);
    EXPECT_EQ(QV_SetMenuStrings(destroyed, 7, L"Main"), 1);
}

TEST_F(MenuStringsTest, ApplyingAgainAfterASwitchReachesTheSameItems) {
    loadModules(kGermanMain);
    addLanguageOne(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"100\" String=\"Open\"/>"
        "<IDS ID=\"200\" String=\"List\"/><IDS ID=\"300\" String=\"About\"/></Sub>"
        "<Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"File\"/><IDS ID=\"7_0_2\" "
        "String=\"Recent\"/><IDS ID=\"7_1\" String=\"Help\"/></Sub></Module>");
    // The second apply works on items whose captions are already German. It reaches them because
    // identifiers and positions are unchanged, and those alone form the keys.
    const OwnedMenu menu = BuildMenuBar(FileAndHelp());
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    ASSERT_EQ(QV_SetLanguage(1), 1);
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    EXPECT_EQ(DescribeMenu(menu.get()),
              (Lines{L"0 File popup", L"0/0 Open #100", L"0/1 separator", L"0/2 Recent popup",
                     L"0/2/0 List #200", L"1 Help popup", L"1/0 About #300"}));
}

// Items that open a submenu take only their text: were they given their position as identifier,
// a command whose identifier equals a position would find such an item instead of itself.
TEST_F(MenuStringsTest, ACommandWhoseIdentifierEqualsAPositionGetsItsOwnText) {
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Beenden\"/>"
        "<IDS ID=\"100\" String=\"\u00D6ffnen\"/><IDS ID=\"200\" String=\"Leeren\"/>"
        "<IDS ID=\"300\" String=\"Eintrag\"/></Sub><Sub Sub=\"Menu\">"
        "<IDS ID=\"7_0\" String=\"Datei\"/><IDS ID=\"7_0_1\" String=\"Zuletzt\"/>"
        "<IDS ID=\"7_0_1_1\" String=\"Mehr\"/></Sub></Module>");
    // Exit has identifier 1, and both Recent and More stand at position 1 of their menus. They are
    // the items a search for command 1 could hit if they had been given their position as
    // identifier.
    const OwnedMenu menu = BuildMenuBar(
        {Popup(L"File",
               {Command(L"Open", 100),
                Popup(L"Recent", {Command(L"Clear", 200), Popup(L"More", {Command(L"Item", 300)})}),
                Command(L"Exit", 1)})});
    const Lines german = {L"0 Datei popup",     L"0/0 \u00D6ffnen #100", L"0/1 Zuletzt popup",
                          L"0/1/0 Leeren #200", L"0/1/1 Mehr popup",     L"0/1/1/0 Eintrag #300",
                          L"0/2 Beenden #1"};
    // Applying twice matters because a wrong identifier set by the first call would show its
    // effect in the second, when command 1 is searched for again.
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    EXPECT_EQ(DescribeMenu(menu.get()), german);
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    EXPECT_EQ(DescribeMenu(menu.get()), german) << "applied twice";

    // The host's own search by command still reaches its command.
    wchar_t text[32] = {};
    // MF_BYCOMMAND searches the submenus as well. The result is the number of characters copied
    // without the final null, 7 for "Beenden".
    EXPECT_EQ(GetMenuStringW(menu.get(), 1, text, 32, MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, L"Beenden");
}

// GetMenuItemID gives -1 for these commands as for an item that opens a submenu.
std::vector<MenuItem> CommandsWithAllBits() {
    // The two commands stand at positions 0 and 2 of their menus, so treating them as items that
    // open a submenu would produce the keys "7_0_0" and "7_1_2".
    return {Popup(L"File", {Command(L"All", 0xFFFFFFFF), Command(L"Open", 100),
                            Popup(L"Recent", {Command(L"List", 200)})}),
            Popup(L"Help", {Command(L"About", 300), Separator(), Command(L"Also", 0xFFFFFFFF)})};
}

TEST_F(MenuStringsTest, ACommandWithIdentifier0xFFFFFFFFIsLookedUpAndFoundByIt) {
    // The entries "7_0_0" and "7_1_2" with the text "by key" are decoys: they would appear in the
    // menu if these commands were looked up by position. The right text is stored under the signed
    // form, "-1".
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"-1\" String=\"Alle\"/>"
        "<IDS ID=\"100\" String=\"\u00D6ffnen\"/><IDS ID=\"200\" String=\"Liste\"/>"
        "<IDS ID=\"300\" String=\"\u00DCber\"/></Sub>"
        "<Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"Datei\"/><IDS ID=\"7_0_0\" "
        "String=\"by key\"/><IDS ID=\"7_0_2\" String=\"Zuletzt\"/><IDS ID=\"7_1\" "
        "String=\"Hilfe\"/><IDS ID=\"7_1_2\" String=\"by key\"/></Sub></Module>");
    // The second language has no texts for 200, 300, "7_0" and "7_1", so after the switch those
    // items must become empty instead of keeping their German text.
    addLanguageOne(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"-1\" String=\"Every\"/>"
        "<IDS ID=\"100\" String=\"Open\"/></Sub><Sub Sub=\"Menu\"><IDS ID=\"7_0_2\" "
        "String=\"Recent\"/></Sub></Module>");
    const OwnedMenu menu = BuildMenuBar(CommandsWithAllBits());
    // Recent is at position 2 of File. Its handle is kept to check that the submenu is still
    // attached to the same item afterwards.
    HMENU recent = GetSubMenu(GetSubMenu(menu.get(), 0), 2);

    EXPECT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    // Both commands read "Alle" and still have identifier 4294967295, which is what allows them to
    // be found again by the calls below.
    const Lines german = {L"0 Datei popup",      L"0/0 Alle #4294967295", L"0/1 \u00D6ffnen #100",
                          L"0/2 Zuletzt popup",  L"0/2/0 Liste #200",     L"1 Hilfe popup",
                          L"1/0 \u00DCber #300", L"1/1 separator",        L"1/2 Alle #4294967295"};
    EXPECT_EQ(DescribeMenu(menu.get()), german);
    EXPECT_EQ(GetSubMenu(GetSubMenu(menu.get(), 0), 2), recent);
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    EXPECT_EQ(DescribeMenu(menu.get()), german) << "applied twice";

    ASSERT_EQ(QV_SetLanguage(1), 1);
    QV_SetMenuStrings(menu.get(), 7, L"Main");
    // The commands with all bits set change from "Alle" to "Every", so they were found a third
    // time, while the items without a text in this language lose theirs.
    EXPECT_EQ(DescribeMenu(menu.get()),
              (Lines{L"0 popup", L"0/0 Every #4294967295", L"0/1 Open #100", L"0/2 Recent popup",
                     L"0/2/0 #200", L"1 popup", L"1/0 #300", L"1/1 separator",
                     L"1/2 Every #4294967295"}));
}

// Menu 1 nested 70 deep: the key of level n (0 on top) is "1_0" and n times "_0", 3 + 2n
// characters. Level 62 is the last whose key fits 127 characters.

std::string KeyOfLevel(int level) {
    // Builds the key of the first item on each level, since the nested menu is descended through
    // position 0 throughout. Level 2, for example, gives "1_0_0_0" with 3 + 2 * 2 = 7 characters.
    std::string key = "1_0";
    for (int i = 0; i < level; ++i) {
        key += "_0";
    }
    return key;
}

TEST_F(MenuStringsTest, AnItemWhoseKeyWouldNotFitIsLeftAloneWithItsSubmenu) {
    // Level 63 and the command 900 at the bottom both have texts in the language. Their unchanged
    // captions therefore show that the walk stopped at the key length and not that nothing was
    // found.
    loadModules(
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"900\" String=\"Boden\"/></Sub>"
        "<Sub Sub=\"Menu\"><IDS ID=\"" +
        KeyOfLevel(62) + "\" String=\"Ebene 62\"/><IDS ID=\"" + KeyOfLevel(63) +
        "\" String=\"Ebene 63\"/></Sub></Module>");
    // Fixes the boundary used by the test: 127 characters fit, and the 129 of level 63 do not.
    ASSERT_EQ(KeyOfLevel(62).size(), 127u);
    const OwnedMenu menu = BuildMenuBar(NestedMenu(70));
    EXPECT_EQ(QV_SetMenuStrings(menu.get(), 1, L"Main"), 1);
    const Lines lines = DescribeMenu(menu.get());
    // Line n describes level n, as each level holds one item: levels 0 to 70 give 71 lines and the
    // command at the bottom is the last, at index 71.
    ASSERT_EQ(lines.size(), 72u);
    // The line begins with a long path of positions, so the test searches for the part behind it.
    // Levels 62 and 63 are the two sides of the limit.
    EXPECT_NE(lines[62].find(L" Ebene 62 popup"), std::wstring::npos) << lines[62];
    EXPECT_NE(lines[63].find(L" level 63 popup"), std::wstring::npos) << lines[63];
    // The bottom command keeps its caption although its own key, 900, is short. It lies inside the
    // submenu of level 63, which is left alone along with its item, and the call still returns 1.
    EXPECT_NE(lines[71].find(L" bottom #900"), std::wstring::npos) << lines[71];
}

}  // namespace
}  // namespace qarvel_test
