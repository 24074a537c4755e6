// Menus as Win32 has them: the three kinds of item, finding an item by position or by command,
// changing items in place, reading their texts, and every call's answer for a handle that is
// not a menu.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "running_under_wine.h"

namespace {

// All bits set, the answer of GetMenuItemID and GetMenuState when there is no item. GetMenuItemID
// also gives it for an item that opens a submenu, and InsertMenuW takes the same value as a
// position meaning the end.
const UINT kNoItem = static_cast<UINT>(-1);

// The menu calls take a submenu's handle in the parameter that otherwise holds the identifier, so
// it has to be passed as an integer.
UINT_PTR AsItem(HMENU subMenu) {
    return reinterpret_cast<UINT_PTR>(subMenu);
}

// A menu destroyed, with its submenus, at the end of the test.
class ScopedMenu {
public:
    // Takes ownership of the handle. Null is accepted, so a failed creation can be checked with
    // get() afterwards.
    explicit ScopedMenu(HMENU menu) : menu_(menu) {}
    ~ScopedMenu() {
        if (menu_ != nullptr) {
            DestroyMenu(menu_);
        }
    }
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    HMENU get() const { return menu_; }
    // For a test that destroys the menu itself, or hands it to a menu above.
    HMENU release() {
        // Clearing the member makes the destructor do nothing. This is needed once a menu is
        // attached, because the menu above then destroys it too.
        const HMENU menu = menu_;
        menu_ = nullptr;
        return menu;
    }

private:
    HMENU menu_;
};

// Reads up to 255 characters of an item found by position or by command, as the flags say. A
// missing item, a separator and an empty text all give an empty string, so tests that must tell
// them apart also ask GetMenuState.
std::wstring TextAt(HMENU menu, UINT item, UINT flags) {
    WCHAR text[256] = {};
    GetMenuStringW(menu, item, text, 256, flags);
    return text;
}

// One line per item of the menu itself: `popup "Text"`, `separator` or `#id "Text"`.
std::vector<std::wstring> Describe(HMENU menu) {
    std::vector<std::wstring> lines;
    // A handle that is no menu gives -1, so the loop does not run and the list is empty.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const std::wstring text =
            L"\"" + TextAt(menu, static_cast<UINT>(position), MF_BYPOSITION) + L"\"";
        // A popup's state has its submenu's item count in the high byte, so ask for it first.
        if (GetSubMenu(menu, position) != nullptr) {
            lines.push_back(L"popup " + text);
        } else if ((GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) &
                    MF_SEPARATOR) != 0) {
            lines.push_back(L"separator");
        } else {
            // An item with identifier 5 and text Only becomes #5 "Only". An item with an empty
            // text still gets its quotes, which sets it apart from a separator.
            lines.push_back(L"#" + std::to_wstring(GetMenuItemID(menu, position)) + L" " + text);
        }
    }
    return lines;
}

// Every item's text, depth-first through the submenus.
void CollectTexts(HMENU menu, std::vector<std::wstring>& texts) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // An item's own text is added before those of its submenu, so File holding Open gives
        // File, Open. The tests on searching by command rely on this order.
        texts.push_back(TextAt(menu, static_cast<UINT>(position), MF_BYPOSITION));
        if (HMENU subMenu = GetSubMenu(menu, position)) {
            CollectTexts(subMenu, texts);
        }
    }
}

// Starts the recursion with an empty list, so two calls before and after a change can be compared
// as whole trees.
std::vector<std::wstring> AllTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    CollectTexts(menu, texts);
    return texts;
}

// Identifiers of the menu's own items in order, without going into submenus. An item that opens a
// submenu appears as kNoItem.
std::vector<UINT> ItemIds(HMENU menu) {
    std::vector<UINT> ids;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        ids.push_back(GetMenuItemID(menu, position));
    }
    return ids;
}

// ---- The three kinds of item.

enum class Kind { kText, kSeparator, kPopup };

// One item to append and what the menu should then report. For a popup the id is not used, since
// the submenu's handle takes its place, and expectedSeparator is not checked.
struct ItemCase {
    const char* name;
    Kind kind;
    UINT_PTR id;
    LPCWSTR text;
    UINT expectedId;
    LPCWSTR expectedText;
    bool expectedSeparator;
};

// GoogleTest finds this function through the type's namespace and prints the case by name instead
// of by its bytes.
void PrintTo(const ItemCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class MenuItemKindTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MenuItemKindTest, ReportsItsIdentifierTextAndSubMenu) {
    const ItemCase& item = GetParam();
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    // An item is placed first so that the tested one is at position 1. A call that ignored the
    // position would answer with this item's text.
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 1, L"Before"));
    HMENU subMenu = nullptr;
    switch (item.kind) {
        case Kind::kText:
            ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, item.id, item.text));
            break;
        case Kind::kSeparator:
            ASSERT_TRUE(AppendMenuW(menu.get(), MF_SEPARATOR, item.id, item.text));
            break;
        case Kind::kPopup:
            subMenu = CreatePopupMenu();
            ASSERT_NE(subMenu, nullptr);
            ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(subMenu), item.text));
            break;
    }

    EXPECT_EQ(GetMenuItemCount(menu.get()), 2);
    EXPECT_EQ(GetMenuItemID(menu.get(), 1), item.expectedId);
    // subMenu is still null for a text item or separator, so this also checks that those open
    // nothing.
    EXPECT_EQ(GetSubMenu(menu.get(), 1), subMenu);
    EXPECT_EQ(TextAt(menu.get(), 1, MF_BYPOSITION), item.expectedText);
    const bool separator = (GetMenuState(menu.get(), 1, MF_BYPOSITION) & MF_SEPARATOR) != 0;
    // A popup's state carries the submenu's item count from bit 8 up. Eight items would give 8 <<
    // 8 = 0x800, the same bit as MF_SEPARATOR, so the bit is compared for the other kinds only.
    if (item.kind != Kind::kPopup) {
        EXPECT_EQ(separator, item.expectedSeparator);
    }
}

// Null text makes a separator even with MF_STRING, while an empty text does not. The last case
// shows that -1 from GetMenuItemID does not prove a popup; only GetSubMenu tells. The lambda's
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuItemKindTest,
    ::testing::Values(
        ItemCase{"Command", Kind::kText, 42, L"&Open\tCtrl+O", 42, L"&Open\tCtrl+O", false},
        ItemCase{"CommandWithIdZero", Kind::kText, 0, L"Zero", 0, L"Zero", false},
        ItemCase{"SixteenBitId", Kind::kText, 0xFFFF, L"Last", 0xFFFF, L"Last", false},
        ItemCase{"EmptyTextIsATextItem", Kind::kText, 7, L"", 7, L"", false},
        ItemCase{"NullTextIsASeparatorWithItsId", Kind::kText, 9, nullptr, 9, L"", true},
        ItemCase{"SeparatorIsZero", Kind::kSeparator, 0, nullptr, 0, L"", true},
        ItemCase{"SeparatorKeepsItsId", Kind::kSeparator, 44, L"Text", 44, L"", true},
        ItemCase{"PopupIsMinusOne", Kind::kPopup, 0, L"&Recent", kNoItem, L"&Recent", false},
        ItemCase{"CommandWithAllBitsIdIsMinusOneToo", Kind::kText, 0xFFFFFFFF, L"All", kNoItem,
                 L"All", false}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; });

TEST(MenuContractTest, PositionsOutsideTheMenuHaveNoItem) {
    ScopedMenu menu(CreateMenu());
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 5, L"Only"));
    // One before the first item, the first position past the only item, and one far outside.
    for (int position : {-1, 1, 100}) {
        EXPECT_EQ(GetMenuItemID(menu.get(), position), kNoItem) << position;
        EXPECT_EQ(GetSubMenu(menu.get(), position), nullptr) << position;
    }
    EXPECT_EQ(GetMenuState(menu.get(), 1, MF_BYPOSITION), kNoItem);
    // Changing an item past the end fails and leaves the menu alone, whereas inserting there
    // appends, as InsertByPositionTest shows.
    EXPECT_FALSE(ModifyMenuW(menu.get(), 1, MF_BYPOSITION | MF_STRING, 1, L"No"));
    EXPECT_EQ(Describe(menu.get()), (std::vector<std::wstring>{L"#5 \"Only\""}));
}

TEST(MenuContractTest, AnEmptyMenuHasNoItems) {
    ScopedMenu bar(CreateMenu());
    ScopedMenu popup(CreatePopupMenu());
    ASSERT_NE(bar.get(), nullptr);
    ASSERT_NE(popup.get(), nullptr);
    // The handles must differ although both menus are empty, or a change to one would show in the
    // other.
    EXPECT_NE(bar.get(), popup.get());
    EXPECT_EQ(GetMenuItemCount(bar.get()), 0);
    EXPECT_EQ(GetMenuItemCount(popup.get()), 0);
    EXPECT_EQ(GetMenuItemID(bar.get(), 0), kNoItem);
}

TEST(MenuContractTest, StateTellsSeparatorsAndPopupsWithTheirItemCount) {
    ScopedMenu menu(CreatePopupMenu());
    ScopedMenu subMenu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(subMenu.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(subMenu.get(), MF_STRING, 1, L"One"));
    ASSERT_TRUE(AppendMenuW(subMenu.get(), MF_STRING, 2, L"Two"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 10, L"Command"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr));
    // Once attached, the submenu is destroyed along with menu. Releasing it keeps the two guards
    // from both destroying it.
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(subMenu.release()), L"Sub"));

    // MF_STRING is zero, so a plain enabled item has no state bit at all.
    EXPECT_EQ(GetMenuState(menu.get(), 0, MF_BYPOSITION), static_cast<UINT>(MF_STRING));
    // The separator was appended with MF_SEPARATOR alone; the grayed and disabled bits are added
    // by the menu itself.
    EXPECT_EQ(GetMenuState(menu.get(), 1, MF_BYPOSITION),
              static_cast<UINT>(MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
    // With two items in the submenu the state is 2 << 8 with MF_POPUP in the low byte, which the
    // next two checks take apart.
    const UINT popupState = GetMenuState(menu.get(), 2, MF_BYPOSITION);
    EXPECT_EQ(popupState >> 8, 2u) << "the submenu's item count";
    EXPECT_EQ(popupState & 0xFF, static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(GetMenuState(menu.get(), 10, MF_BYCOMMAND), static_cast<UINT>(MF_STRING));
    EXPECT_EQ(GetMenuState(menu.get(), 11, MF_BYCOMMAND), kNoItem);
}

// ---- Inserting.

struct InsertCase {
    const char* name;
    UINT position;
    std::vector<UINT> expectedIds;
};

void PrintTo(const InsertCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class InsertByPositionTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertByPositionTest, PutsTheItemBeforeThePositionOrAtTheEnd) {
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 10, L"Ten"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 20, L"Twenty"));
    EXPECT_TRUE(
        InsertMenuW(menu.get(), GetParam().position, MF_BYPOSITION | MF_STRING, 99, L"New"));
    // The whole order is compared, so this also catches an existing item that was lost or replaced
    // by the insertion.
    EXPECT_EQ(ItemIds(menu.get()), GetParam().expectedIds);
}

// Position 2 equals the item count and is the regular end. Position 7 and all bits set are past
// it, yet they append too instead of failing.
INSTANTIATE_TEST_SUITE_P(Menus, InsertByPositionTest,
                         ::testing::Values(InsertCase{"First", 0, {99, 10, 20}},
                                           InsertCase{"Middle", 1, {10, 99, 20}},
                                           InsertCase{"AtTheEnd", 2, {10, 20, 99}},
                                           InsertCase{"BeyondTheEndAppends", 7, {10, 20, 99}},
                                           InsertCase{"MinusOneAppends", kNoItem, {10, 20, 99}}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) {
                             return info.param.name;
                         });

TEST(MenuContractTest, InsertingByCommandPutsTheItemBeforeItInItsSubMenu) {
    ScopedMenu bar(CreateMenu());
    ScopedMenu file(CreatePopupMenu());
    ASSERT_NE(bar.get(), nullptr);
    ASSERT_NE(file.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(file.get(), MF_STRING, 100, L"Open"));
    ASSERT_TRUE(AppendMenuW(file.get(), MF_STRING, 101, L"Save"));
    // The raw handle is kept because the test still reads this menu after the bar has taken it
    // over.
    const HMENU fileMenu = file.release();
    ASSERT_TRUE(AppendMenuW(bar.get(), MF_POPUP, AsItem(fileMenu), L"File"));

    // The call is made on the bar, but 101 is found in File, so the new item goes in front of it
    // there: 100, 150, 101. The bar keeps its single item.
    EXPECT_TRUE(InsertMenuW(bar.get(), 101, MF_BYCOMMAND | MF_STRING, 150, L"Save as"));
    EXPECT_EQ(ItemIds(fileMenu), (std::vector<UINT>{100, 150, 101}));
    EXPECT_EQ(GetMenuItemCount(bar.get()), 1);
}

TEST(MenuContractTest, InsertingByACommandThatIsNowhereAppendsToTheMenuCalledOn) {
    ScopedMenu bar(CreateMenu());
    ScopedMenu file(CreatePopupMenu());
    ASSERT_NE(bar.get(), nullptr);
    ASSERT_NE(file.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(file.get(), MF_STRING, 100, L"Open"));
    const HMENU fileMenu = file.release();
    ASSERT_TRUE(AppendMenuW(bar.get(), MF_POPUP, AsItem(fileMenu), L"File"));

    // No item has 102, so there is nothing to insert before. The item goes to the end of the bar
    // and not into File, although the search went through File.
    EXPECT_TRUE(InsertMenuW(bar.get(), 102, MF_BYCOMMAND | MF_STRING, 160, L"Nowhere"));
    EXPECT_EQ(Describe(bar.get()),
              (std::vector<std::wstring>{L"popup \"File\"", L"#160 \"Nowhere\""}));
    // The same rule seen from the submenu: the fallback follows the menu in the call, not the top
    // of the tree.
    EXPECT_TRUE(InsertMenuW(fileMenu, 103, MF_BYCOMMAND | MF_STRING, 161, L"Here"));
    EXPECT_EQ(ItemIds(fileMenu), (std::vector<UINT>{100, 161}));
    const HMENU empty = CreatePopupMenu();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(InsertMenuW(empty, 5, MF_BYCOMMAND | MF_STRING, 7, L"Only"));
    EXPECT_EQ(ItemIds(empty), (std::vector<UINT>{7}));
    // This menu was not attached to another and has no guard, so it is destroyed by hand.
    DestroyMenu(empty);
}

// ---- Changing an item by position.

struct ModifyCase {
    const char* name;
    UINT position;
    UINT flags;
    LPCWSTR text;
    std::vector<std::wstring> expected;
};

void PrintTo(const ModifyCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Builds a fresh menu for each case: position 0 opens Sub, 1 is a separator, 2 is #5 "Old" and 3
// is #6 "Last". Identifiers 5 and 6 differ from the positions, so a mix-up of the two shows.
class ModifyByPositionTest : public ::testing::TestWithParam<ModifyCase> {
protected:
    void SetUp() override {
        ASSERT_NE(menu_.get(), nullptr);
        ASSERT_NE(subMenu_, nullptr);
        ASSERT_TRUE(AppendMenuW(subMenu_, MF_STRING, 1, L"Inner"));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_POPUP, AsItem(subMenu_), L"Sub"));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_STRING, 5, L"Old"));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_STRING, 6, L"Last"));
    }

    ScopedMenu menu_{CreateMenu()};
    // A plain handle, because SetUp attaches it and menu_ then destroys it. The test compares it
    // later to see that the item still opens the same submenu.
    HMENU subMenu_ = CreatePopupMenu();
};

// The identifier given is the item's position, as when a menu's texts are set position by
// position.
TEST_P(ModifyByPositionTest, ChangesOnlyThatItemAndKeepsTheSubMenu) {
    const ModifyCase& modify = GetParam();
    EXPECT_TRUE(ModifyMenuW(menu_.get(), modify.position, MF_BYPOSITION | modify.flags,
                            modify.position, modify.text));
    EXPECT_EQ(Describe(menu_.get()), modify.expected);
    EXPECT_EQ(GetSubMenu(menu_.get(), 0), subMenu_);
    // When position 0 is the one changed, it is given identifier 0, yet GetMenuItemID still
    // answers -1 because the item opens a submenu.
    EXPECT_EQ(GetMenuItemID(menu_.get(), 0), kNoItem);
    EXPECT_EQ(Describe(subMenu_), (std::vector<std::wstring>{L"#1 \"Inner\""}));
}

// The item at position 2 goes from #5 "Old" to #2 "New", since ModifyMenuW replaces the identifier
// along with the text. For the popup, MF_STRING without MF_POPUP changes the text and leaves the
// submenu attached.
INSTANTIATE_TEST_SUITE_P(
    Menus, ModifyByPositionTest,
    ::testing::Values(ModifyCase{"CommandTakesTextAndPositionAsId",
                                 2,
                                 MF_STRING,
                                 L"New",
                                 {L"popup \"Sub\"", L"separator", L"#2 \"New\"", L"#6 \"Last\""}},
                      ModifyCase{"SeparatorBecomesATextItem",
                                 1,
                                 MF_STRING,
                                 L"New",
                                 {L"popup \"Sub\"", L"#1 \"New\"", L"#5 \"Old\"", L"#6 \"Last\""}},
                      ModifyCase{"PopupTakesTextAndKeepsItsSubMenu",
                                 0,
                                 MF_STRING,
                                 L"New",
                                 {L"popup \"New\"", L"separator", L"#5 \"Old\"", L"#6 \"Last\""}},
                      ModifyCase{"EmptyTextStaysATextItem",
                                 2,
                                 MF_STRING,
                                 L"",
                                 {L"popup \"Sub\"", L"separator", L"#2 \"\"", L"#6 \"Last\""}},
                      ModifyCase{"CommandBecomesASeparator",
                                 3,
                                 MF_SEPARATOR,
                                 nullptr,
                                 {L"popup \"Sub\"", L"separator", L"#5 \"Old\"", L"separator"}}),
    [](const ::testing::TestParamInfo<ModifyCase>& info) { return info.param.name; });

TEST(MenuContractTest, GivenAnotherSubMenuAnItemOpensIt) {
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    ScopedMenu oldSubMenu(CreatePopupMenu());
    const HMENU newSubMenu = CreatePopupMenu();
    const HMENU commandSubMenu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(oldSubMenu.get(), MF_STRING, 1, L"Old"));
    // Released on attaching, because the item's submenu is replaced below and the guard must not
    // hold on to a handle that the replacement destroys.
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(oldSubMenu.release()), L"Sub"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 5, L"Command"));

    EXPECT_TRUE(ModifyMenuW(menu.get(), 0, MF_BYPOSITION | MF_POPUP, AsItem(newSubMenu), L"Other"));
    EXPECT_EQ(GetSubMenu(menu.get(), 0), newSubMenu);

    // A command can be turned into an item that opens a submenu. Its identifier 5 is then no
    // longer reported, and GetMenuItemID gives -1.
    EXPECT_TRUE(
        ModifyMenuW(menu.get(), 1, MF_BYPOSITION | MF_POPUP, AsItem(commandSubMenu), L"Now"));
    EXPECT_EQ(GetSubMenu(menu.get(), 1), commandSubMenu);
    EXPECT_EQ(GetMenuItemID(menu.get(), 1), kNoItem);
    EXPECT_EQ(Describe(menu.get()),
              (std::vector<std::wstring>{L"popup \"Other\"", L"popup \"Now\""}));
}

TEST(MenuContractTest, GivenAnotherSubMenuAnItemDestroysItsOldOne) {
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    const HMENU oldSubMenu = CreatePopupMenu();
    const HMENU newSubMenu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(oldSubMenu, MF_STRING, 1, L"Old"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(oldSubMenu), L"Sub"));

    EXPECT_TRUE(ModifyMenuW(menu.get(), 0, MF_BYPOSITION | MF_POPUP, AsItem(newSubMenu), L"Other"));
    if (qarvel_test::RunningUnderWine()) {
        // Wine's ModifyMenuW leaves the replaced submenu alive, where Win32 documents that
        // ModifyMenu destroys it; the library never hands a submenu to ModifyMenuW.
        EXPECT_EQ(GetMenuItemCount(oldSubMenu), 1);
        // Nothing refers to the old submenu any more once the item opens the new one, so here the
        // test has to destroy it.
        DestroyMenu(oldSubMenu);
        return;
    }
    // A count of -1 is how a destroyed handle answers; a living menu with its one item would give
    // 1.
    EXPECT_EQ(GetMenuItemCount(oldSubMenu), -1);
}

// ---- Nesting: a submenu is attached at most 30 levels deep, but may grow deeper afterwards.

// `levels` menus, each the only item of the one above, built from the bottom up; the top one is
// returned.
HMENU NestedFromTheBottom(int levels) {
    // The bottom menu with its command counts as the first level, so 30 levels take 29 passes of
    // the loop. Returns null if a call fails; otherwise the caller owns the top menu and, through
    // it, all the others.
    HMENU top = CreatePopupMenu();
    if (top == nullptr || !AppendMenuW(top, MF_STRING, 900, L"Bottom")) {
        return nullptr;
    }
    for (int level = 1; level < levels; ++level) {
        const HMENU above = CreatePopupMenu();
        if (above == nullptr || !AppendMenuW(above, MF_POPUP, AsItem(top), L"Level")) {
            // The two menus are not joined when attaching failed, so each is destroyed separately.
            // Destroying top takes the levels below with it. If above is null, DestroyMenu merely
            // fails.
            DestroyMenu(top);
            DestroyMenu(above);
            return nullptr;
        }
        top = above;
    }
    return top;
}

// Looks for the handle among the menu's own items, not deeper. Used after a refused call to check
// that no item was left behind opening the submenu.
bool OpensSubMenu(HMENU menu, HMENU subMenu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (GetSubMenu(menu, position) == subMenu) {
            return true;
        }
    }
    return false;
}

TEST(MenuContractTest, ASubMenuThirtyLevelsDeepIsAttached) {
    ScopedMenu menu(CreatePopupMenu());
    ScopedMenu deep(NestedFromTheBottom(30));
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(deep.get(), nullptr);
    // The guard keeps the submenu until the call has succeeded. Only then does the next line
    // release it, as menu now destroys it.
    EXPECT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(deep.get()), L"Deep"));
    EXPECT_EQ(GetSubMenu(menu.get(), 0), deep.release());
}

TEST(MenuContractTest, ASubMenuDeeperThanThirtyLevelsIsRefused) {
    ScopedMenu menu(CreatePopupMenu());
    // Building 31 levels still works, because the last pass attaches a menu that is 30 deep.
    // Attaching the result once more is what goes over the limit.
    ScopedMenu deep(NestedFromTheBottom(31));
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(deep.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 5, L"Command"));
    // Appending, inserting and modifying must all refuse the same submenu. The command appended
    // above gives ModifyMenuW a valid position, so a failure there is due to the depth.
    EXPECT_FALSE(AppendMenuW(menu.get(), MF_POPUP, AsItem(deep.get()), L"Deep"));
    EXPECT_FALSE(InsertMenuW(menu.get(), 0, MF_BYPOSITION | MF_POPUP, AsItem(deep.get()), L"Deep"));
    EXPECT_FALSE(ModifyMenuW(menu.get(), 0, MF_BYPOSITION | MF_POPUP, AsItem(deep.get()), L"Deep"));
    // After the refusals the submenu is still separate, so deep keeps its ownership and destroys
    // it.
    EXPECT_FALSE(OpensSubMenu(menu.get(), deep.get()));
}

TEST(MenuContractTest, AnAttachedSubMenuGrowsDeeperThanThirtyLevels) {
    ScopedMenu bar(CreateMenu());
    ASSERT_NE(bar.get(), nullptr);
    HMENU deepest = bar.get();
    // Built from the top down: each submenu is empty when it is attached and so only one level
    // deep. The depth of the menus above is not counted, which lets the chain reach 70.
    for (int level = 0; level < 70; ++level) {
        const HMENU subMenu = CreatePopupMenu();
        ASSERT_NE(subMenu, nullptr);
        ASSERT_TRUE(AppendMenuW(deepest, MF_POPUP, AsItem(subMenu), L"Level")) << level;
        deepest = subMenu;
    }
    EXPECT_TRUE(AppendMenuW(deepest, MF_STRING, 900, L"Bottom"));
    int levels = 0;
    // The condition steps to the submenu at position 0 and stops at the deepest menu, whose first
    // item is a command. The bar itself is not counted, so 70 steps mean 70 submenus.
    for (HMENU menu = bar.get(); (menu = GetSubMenu(menu, 0)) != nullptr;) {
        ++levels;
    }
    EXPECT_EQ(levels, 70);
    // With no buffer the call gives the text's length, 6 for Bottom. To find identifier 900 the
    // search has to go down through all 70 levels.
    EXPECT_EQ(GetMenuStringW(bar.get(), 900, nullptr, 0, MF_BYCOMMAND), 6);
}

TEST(MenuContractTest, AMenuCannotOpenItselfOrAMenuAboveIt) {
    ScopedMenu top(CreatePopupMenu());
    const HMENU middle = CreatePopupMenu();
    const HMENU bottom = CreatePopupMenu();
    ASSERT_NE(top.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(top.get(), MF_POPUP, AsItem(middle), L"Middle"));
    ASSERT_TRUE(AppendMenuW(middle, MF_POPUP, AsItem(bottom), L"Bottom"));

    // The refusal is checked for the menu itself, its parent and its grandparent. A ring of menus
    // would have no end for walks such as CollectTexts, which follow each submenu down.
    EXPECT_FALSE(AppendMenuW(top.get(), MF_POPUP, AsItem(top.get()), L"Itself"));
    EXPECT_FALSE(AppendMenuW(middle, MF_POPUP, AsItem(top.get()), L"Parent"));
    EXPECT_FALSE(AppendMenuW(bottom, MF_POPUP, AsItem(top.get()), L"Grandparent"));
    EXPECT_FALSE(OpensSubMenu(top.get(), top.get()));
    EXPECT_FALSE(OpensSubMenu(middle, top.get()));
    EXPECT_FALSE(OpensSubMenu(bottom, top.get()));
}

TEST(MenuContractTest, ASubMenuMayBeOpenedFromTwoPlaces) {
    ScopedMenu first(CreatePopupMenu());
    ScopedMenu second(CreatePopupMenu());
    // Keeps its guard although three items open it. Locals are destroyed in reverse order, so it
    // goes first, and the other two then hold items whose submenu no longer exists, which a menu
    // tolerates.
    ScopedMenu shared(CreatePopupMenu());
    ASSERT_NE(shared.get(), nullptr);
    EXPECT_TRUE(AppendMenuW(first.get(), MF_POPUP, AsItem(shared.get()), L"One"));
    EXPECT_TRUE(AppendMenuW(first.get(), MF_POPUP, AsItem(shared.get()), L"Two"));
    EXPECT_TRUE(AppendMenuW(second.get(), MF_POPUP, AsItem(shared.get()), L"Three"));
    EXPECT_EQ(GetSubMenu(first.get(), 1), shared.get());
    EXPECT_EQ(GetSubMenu(second.get(), 0), shared.get());
}

// ---- Finding an item by command, for ModifyMenuW and GetMenuStringW alike.
//
// bar:  File (popup)           More (popup):  y77  #77
//         x77   #77                           w79  #79
//         More  (popup) ---->
//         v79   #79
//       Help  #80

enum class Level { kBar, kFile, kMore };

struct CommandCase {
    const char* name;
    Level callOn;
    UINT id;
    LPCWSTR found;  // the text of the item found; null when there is none
};

void PrintTo(const CommandCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ByCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    // Identifiers 77 and 79 each occur twice, once in File and once in More, so the item found
    // reveals the search order. The last check confirms that the tree was built in the order Texts
    // lists.
    void SetUp() override {
        ASSERT_NE(bar_.get(), nullptr);
        ASSERT_NE(file_, nullptr);
        ASSERT_NE(more_, nullptr);
        ASSERT_TRUE(AppendMenuW(more_, MF_STRING, 77, L"y77"));
        ASSERT_TRUE(AppendMenuW(more_, MF_STRING, 79, L"w79"));
        ASSERT_TRUE(AppendMenuW(file_, MF_STRING, 77, L"x77"));
        ASSERT_TRUE(AppendMenuW(file_, MF_POPUP, AsItem(more_), L"More"));
        ASSERT_TRUE(AppendMenuW(file_, MF_STRING, 79, L"v79"));
        ASSERT_TRUE(AppendMenuW(bar_.get(), MF_POPUP, AsItem(file_), L"File"));
        ASSERT_TRUE(AppendMenuW(bar_.get(), MF_STRING, 80, L"Help"));
        ASSERT_EQ(AllTexts(bar_.get()), Texts());
    }

    HMENU menuCalledOn() const {
        // Each case picks its menu from the fixture, since the handles do not exist yet when the
        // cases are written down. The null after the switch covers a value outside the
        // enumeration.
        switch (GetParam().callOn) {
            case Level::kBar:
                return bar_.get();
            case Level::kFile:
                return file_;
            case Level::kMore:
                return more_;
        }
        return nullptr;
    }

    // Depth-first, as AllTexts reads them; `changed` replaces the text found.
    static std::vector<std::wstring> Texts(LPCWSTR found = nullptr, LPCWSTR changed = nullptr) {
        // The seven texts all differ, so replacing by text changes exactly one entry. With no
        // arguments the list describes the unchanged tree.
        std::vector<std::wstring> texts = {L"File", L"x77", L"More", L"y77",
                                           L"w79",  L"v79", L"Help"};
        for (std::wstring& text : texts) {
            if (found != nullptr && text == found) {
                text = changed;
            }
        }
        return texts;
    }

    ScopedMenu bar_{CreateMenu()};
    HMENU file_ = CreatePopupMenu();
    HMENU more_ = CreatePopupMenu();
};

TEST_P(ByCommandTest, ModifyChangesTheFirstItemDepthFirst) {
    const CommandCase& command = GetParam();
    // The item gets back the identifier it was found by, so only its text changes. When nothing is
    // found the call gives FALSE, and the comparison of the whole tree then shows that no item was
    // touched.
    EXPECT_EQ(
        ModifyMenuW(menuCalledOn(), command.id, MF_BYCOMMAND | MF_STRING, command.id, L"changed"),
        command.found != nullptr ? TRUE : FALSE);
    EXPECT_EQ(AllTexts(bar_.get()), Texts(command.found, L"changed"));
}

TEST_P(ByCommandTest, GetMenuStringReadsTheSameItem) {
    const CommandCase& command = GetParam();
    WCHAR text[16] = {L'#'};
    // Starts from the same menu with the same identifier as the test above, so reading and
    // changing are held to one search order.
    const int count = GetMenuStringW(menuCalledOn(), command.id, text, 16, MF_BYCOMMAND);
    if (command.found == nullptr) {
        EXPECT_EQ(count, 0);
    } else {
        EXPECT_EQ(count, static_cast<int>(std::wstring(command.found).size()));
        EXPECT_EQ(std::wstring(text), command.found);
    }
}

// From the bar, 79 goes through File, x77, More and y77 to w79, and so finds it before v79, which
// is a level higher but later. The search only goes down: Help with 80 is not found from More.
INSTANTIATE_TEST_SUITE_P(
    Menus, ByCommandTest,
    ::testing::Values(CommandCase{"OnTheSubMenuItsPositionZero", Level::kFile, 77, L"x77"},
                      CommandCase{"OnTheBarThroughItsPopup", Level::kBar, 77, L"x77"},
                      CommandCase{"OnTheDeepestMenu", Level::kMore, 77, L"y77"},
                      CommandCase{"ADeeperItemBeforeALaterOne", Level::kFile, 79, L"w79"},
                      CommandCase{"FromTheBarTwoLevelsDown", Level::kBar, 79, L"w79"},
                      CommandCase{"AnItemOfTheBarAfterItsPopup", Level::kBar, 80, L"Help"},
                      CommandCase{"NotInTheMenusAbove", Level::kMore, 80, nullptr},
                      CommandCase{"NoSuchIdentifier", Level::kBar, 81, nullptr}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// ---- Finding an item by command when items that open a submenu carry identifiers too.
//
// An item that opens a submenu keeps the identifier it was given: its submenu's handle when it
// was appended, or whatever a change by position gave it. A search by command takes such an
// item only when neither its submenu nor a later command item of its menu has the identifier:
// then the last such item of the menu is found, and a menu searched as a submenu answers for it
// before the items after that submenu.

const UINT kAllBits = 0xFFFFFFFF;

// One item of a menu described as data, with the items of its submenu nested inside. A command
// leaves items empty.
struct Entry {
    bool popup;
    UINT id;  // for a popup, given by position once its submenu is attached
    LPCWSTR text;
    std::vector<Entry> items;
};

// Shorthand for a command, so that the case table below reads like the menu it describes.
Entry Cmd(UINT id, LPCWSTR text) {
    return Entry{false, id, text, {}};
}

// Shorthand for an item that opens a submenu. The list is taken by value and moved into the entry.
Entry Pop(UINT id, LPCWSTR text, std::vector<Entry> items) {
    return Entry{true, id, text, std::move(items)};
}

// Appends the entries in order and calls itself for each submenu. Stops with false at the first
// call that fails, leaving what was appended so far to be destroyed with the menu.
bool AppendEntries(HMENU menu, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        // Read before appending, the count is the position the new item will have. The change
        // further down needs it to reach that item.
        const UINT position = static_cast<UINT>(GetMenuItemCount(menu));
        if (!entry.popup) {
            if (!AppendMenuW(menu, MF_STRING, entry.id, entry.text)) {
                return false;
            }
            continue;
        }
        const HMENU subMenu = CreatePopupMenu();
        // A popup can only be appended with its handle as identifier. So it is appended first, its
        // submenu filled, and then a change by position without MF_POPUP gives it the wanted
        // identifier and leaves the submenu attached.
        if (subMenu == nullptr || !AppendMenuW(menu, MF_POPUP, AsItem(subMenu), entry.text) ||
            !AppendEntries(subMenu, entry.items) ||
            !ModifyMenuW(menu, position, MF_BYPOSITION | MF_STRING, entry.id, entry.text)) {
            return false;
        }
    }
    return true;
}

// A menu, an identifier to search for from its top, and the text of the item that should answer.
// Texts within a case differ, so the text alone tells which item it was.
struct PopupIdCase {
    const char* name;
    std::vector<Entry> entries;
    UINT id;
    LPCWSTR found;  // null when nothing has the identifier
    bool foundOpensASubMenu;
};

void PrintTo(const PopupIdCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PopupIdTest : public ::testing::TestWithParam<PopupIdCase> {
protected:
    void SetUp() override {
        ASSERT_NE(menu_.get(), nullptr);
        ASSERT_TRUE(AppendEntries(menu_.get(), GetParam().entries));
        // Taken before the test body runs, as the tree to compare with after a change.
        before_ = AllTexts(menu_.get());
    }

    ScopedMenu menu_{CreatePopupMenu()};
    std::vector<std::wstring> before_;
};

TEST_P(PopupIdTest, GetMenuStringFindsTheItem) {
    const PopupIdCase& search = GetParam();
    WCHAR text[32] = {};
    const int count = GetMenuStringW(menu_.get(), search.id, text, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), search.found != nullptr ? search.found : L"");
    // The returned length must match what was copied; for an identifier nobody has, both are empty
    // and zero.
    EXPECT_EQ(count, static_cast<int>(std::wstring(text).size()));
}

TEST_P(PopupIdTest, GetMenuStateTellsWhetherItOpensASubMenu) {
    const PopupIdCase& search = GetParam();
    const UINT state = GetMenuState(menu_.get(), search.id, MF_BYCOMMAND);
    if (search.found == nullptr) {
        EXPECT_EQ(state, kNoItem);
    } else {
        // Must end the test if it fails: kNoItem has all bits set, MF_POPUP among them, so the
        // next check could pass for an item that was not found.
        ASSERT_NE(state, kNoItem);
        EXPECT_EQ((state & MF_POPUP) != 0, search.foundOpensASubMenu) << state;
    }
}

TEST_P(PopupIdTest, ModifyChangesTheSameItemAndKeepsItsSubMenu) {
    const PopupIdCase& search = GetParam();
    // MF_STRING without MF_POPUP keeps whatever submenu the item opens, and giving the same
    // identifier again leaves the text as the only change.
    EXPECT_EQ(ModifyMenuW(menu_.get(), search.id, MF_BYCOMMAND | MF_STRING, search.id, L"changed"),
              search.found != nullptr ? TRUE : FALSE);
    std::vector<std::wstring> expected = before_;
    for (std::wstring& text : expected) {
        if (search.found != nullptr && text == search.found) {
            text = L"changed";
        }
    }
    EXPECT_EQ(AllTexts(menu_.get()), expected) << "submenus are read through GetSubMenu";
}

// With Sub and the later command all sharing an identifier, Sub is passed over and all is found.
// In the Outer case, Inner answers for Outer's submenu, as no command there has 9, and the search
// ends before it reaches nine.
INSTANTIATE_TEST_SUITE_P(
    Menus, PopupIdTest,
    ::testing::Values(
        PopupIdCase{"AllBitsCommandAtPositionZero",
                    {Cmd(kAllBits, L"all"), Pop(3, L"Sub", {Cmd(5, L"five")})},
                    kAllBits,
                    L"all",
                    false},
        PopupIdCase{"AllBitsCommandAfterAPopup",
                    {Pop(3, L"Sub", {Cmd(5, L"five")}), Cmd(kAllBits, L"all")},
                    kAllBits,
                    L"all",
                    false},
        PopupIdCase{"CommandBeforeAnEarlierPopupWithItsId",
                    {Pop(kAllBits, L"Sub", {Cmd(5, L"five")}), Cmd(kAllBits, L"all")},
                    kAllBits,
                    L"all",
                    false},
        PopupIdCase{"CommandInsideAPopupWithItsId",
                    {Pop(kAllBits, L"Sub", {Cmd(kAllBits, L"inner")}), Cmd(kAllBits, L"outer")},
                    kAllBits,
                    L"inner",
                    false},
        PopupIdCase{"PopupWhenNoCommandHasIt",
                    {Pop(kAllBits, L"Sub", {Cmd(5, L"five")}), Cmd(6, L"six")},
                    kAllBits,
                    L"Sub",
                    true},
        PopupIdCase{"TheLastOfTwoPopups",
                    {Pop(9, L"First", {Cmd(5, L"five")}), Pop(9, L"Second", {Cmd(6, L"six")})},
                    9,
                    L"Second",
                    true},
        PopupIdCase{"PopupOfASubMenuBeforeACommandAfterIt",
                    {Pop(3, L"Outer", {Pop(9, L"Inner", {Cmd(5, L"five")})}), Cmd(9, L"nine")},
                    9,
                    L"Inner",
                    true},
        PopupIdCase{"PopupByItsPosition",
                    {Cmd(7, L"seven"), Pop(1, L"Sub", {Cmd(5, L"five")})},
                    1,
                    L"Sub",
                    true},
        PopupIdCase{"NoItemHasIt",
                    {Pop(3, L"Sub", {Cmd(5, L"five")}), Cmd(6, L"six")},
                    kAllBits,
                    nullptr,
                    false}),
    [](const ::testing::TestParamInfo<PopupIdCase>& info) { return info.param.name; });

// Appended with MF_POPUP, the item's identifier is its submenu's handle.
TEST(MenuContractTest, APopupIsFoundByItsSubMenuHandleWhenNoCommandHasIt) {
    ScopedMenu menu(CreatePopupMenu());
    const HMENU subMenu = CreatePopupMenu();
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_NE(subMenu, nullptr);
    ASSERT_TRUE(AppendMenuW(subMenu, MF_STRING, 5, L"five"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(subMenu), L"Sub"));
    // The search parameter is a UINT, so the handle is cut to its low 32 bits, and the item is
    // still found by them.
    EXPECT_EQ(TextAt(menu.get(), static_cast<UINT>(AsItem(subMenu)), MF_BYCOMMAND), L"Sub");
    // GetMenuItemID hides the identifier that the search has just matched, and gives -1 for an
    // item that opens a submenu.
    EXPECT_EQ(GetMenuItemID(menu.get(), 0), kNoItem);
}

// ---- Finding an item by command after the menu changed: items moved by an insertion, an
// identifier changed, a command made an item that opens a submenu.

struct ChangedMenuCase {
    const char* name;
    // Changes the menu #5 "a", #6 "b", #5 "c"; false when a call failed.
    bool (*change)(HMENU menu);
    UINT id;
    LPCWSTR found;  // null when nothing has the identifier
};

void PrintTo(const ChangedMenuCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ChangedMenuTest : public ::testing::TestWithParam<ChangedMenuCase> {};

TEST_P(ChangedMenuTest, FindsTheFirstItemWithTheIdentifierAsItIsNow) {
    const ChangedMenuCase& search = GetParam();
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_NE(menu.get(), nullptr);
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 5, L"a"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 6, L"b"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 5, L"c"));
    // Searched once before the change, as a menu whose texts were set is searched again.
    ASSERT_EQ(TextAt(menu.get(), 5, MF_BYCOMMAND), L"a");
    // Asserted, because after a failed change the searches below would describe the old menu.
    ASSERT_TRUE(search.change(menu.get()));
    EXPECT_EQ(TextAt(menu.get(), search.id, MF_BYCOMMAND),
              search.found != nullptr ? search.found : L"");
    // An empty text could also come from an item without text, so the state settles whether an
    // item was found at all.
    EXPECT_EQ(GetMenuState(menu.get(), search.id, MF_BYCOMMAND) != kNoItem,
              search.found != nullptr);
}

// The menu becomes new, a, b, c, so a search for 5 must now give the inserted item and not a,
// which was first before.
bool InsertFiveFirst(HMENU menu) {
    return InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 5, L"new") != FALSE;
}
// The menu becomes a, new, b, c: 5 still finds a, and 6 has moved from position 1 to position 2.
bool InsertFiveSecond(HMENU menu) {
    return InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, 5, L"new") != FALSE;
}
// The new item goes before b and has the same identifier 6, so the next search for 6 finds it
// instead of b.
bool InsertBeforeSixByCommand(HMENU menu) {
    return InsertMenuW(menu, 6, MF_BYCOMMAND | MF_STRING, 6, L"new") != FALSE;
}
// With a turned into #7, the first item that still has 5 is c at position 2.
bool GiveTheFirstSeven(HMENU menu) {
    return ModifyMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 7, L"seven") != FALSE;
}
// Reaches the first item by its old identifier and gives it 9 in the same call, so the next search
// for 5 must go on to c.
bool GiveFiveNineByCommand(HMENU menu) {
    return ModifyMenuW(menu, 5, MF_BYCOMMAND | MF_STRING, 9, L"nine") != FALSE;
}
// Keeps identifier 5 and changes the text only, so the same item must be found again.
bool SetFiveByCommand(HMENU menu) {
    return ModifyMenuW(menu, 5, MF_BYCOMMAND | MF_STRING, 5, L"changed") != FALSE;
}
// The first item loses identifier 5, as its submenu's handle takes that place. A search for 6 now
// finds inner inside the submenu before b, and one for 5 goes on to c.
bool MakeTheFirstOpenSix(HMENU menu) {
    const HMENU subMenu = CreatePopupMenu();
    if (subMenu == nullptr || !AppendMenuW(subMenu, MF_STRING, 6, L"inner")) {
        return false;
    }
    return ModifyMenuW(menu, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, AsItem(subMenu), L"popup") !=
           FALSE;
}
// An item added at the end must be found by its own identifier without disturbing the search for
// 6.
bool AppendEight(HMENU menu) {
    return AppendMenuW(menu, MF_STRING, 8, L"eight") != FALSE;
}

// The inserted and the original items share identifiers 5 and 6 on purpose, so an answer
// remembered from the search before the change would give the wrong text.
INSTANTIATE_TEST_SUITE_P(
    Menus, ChangedMenuTest,
    ::testing::Values(ChangedMenuCase{"InsertedBeforeTheFirst", InsertFiveFirst, 5, L"new"},
                      ChangedMenuCase{"InsertedAfterTheFirst", InsertFiveSecond, 5, L"a"},
                      ChangedMenuCase{"ItemsMovedByAnInsertion", InsertFiveSecond, 6, L"b"},
                      ChangedMenuCase{"InsertedByCommand", InsertBeforeSixByCommand, 6, L"new"},
                      ChangedMenuCase{"TheFirstGivenAnotherId", GiveTheFirstSeven, 5, L"c"},
                      ChangedMenuCase{"TheIdGivenByPosition", GiveTheFirstSeven, 7, L"seven"},
                      ChangedMenuCase{"AnotherIdByCommand", GiveFiveNineByCommand, 5, L"c"},
                      ChangedMenuCase{"TheIdGivenByCommand", GiveFiveNineByCommand, 9, L"nine"},
                      ChangedMenuCase{"TheSameIdByCommand", SetFiveByCommand, 5, L"changed"},
                      ChangedMenuCase{"ACommandNowOpeningASubMenu", MakeTheFirstOpenSix, 6,
                                      L"inner"},
                      ChangedMenuCase{"TheNextCommandAfterIt", MakeTheFirstOpenSix, 5, L"c"},
                      ChangedMenuCase{"Appended", AppendEight, 8, L"eight"},
                      ChangedMenuCase{"NotTheAppendedOne", AppendEight, 6, L"b"},
                      ChangedMenuCase{"NoItemHasIt", AppendEight, 4, nullptr}),
    [](const ::testing::TestParamInfo<ChangedMenuCase>& info) { return info.param.name; });

// ---- Changing only an item's text.

BOOL SetText(HMENU menu, UINT item, BOOL byPosition, LPCWSTR text,
             UINT size = sizeof(MENUITEMINFOW)) {
    // MIIM_STRING limits the change to the text; identifier, kind and submenu are not in the mask
    // and stay. The structure's size is a parameter so that a test can pass a wrong one.
    MENUITEMINFOW info{};
    info.cbSize = size;
    info.fMask = MIIM_STRING;
    // The field is not const because the same structure also serves for reading; setting a text
    // does not write through it.
    info.dwTypeData = const_cast<LPWSTR>(text);
    return SetMenuItemInfoW(menu, item, byPosition, &info);
}

TEST(MenuContractTest, SettingOnlyTheTextKeepsKindIdentifierAndSubMenu) {
    ScopedMenu menu(CreatePopupMenu());
    const HMENU subMenu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(subMenu, MF_STRING, 300, L"Item"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 100, L"Open"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP, AsItem(subMenu), L"More"));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 1, L"Exit"));

    EXPECT_TRUE(SetText(menu.get(), 0, TRUE, L"\u00D6ffnen"));
    EXPECT_TRUE(SetText(menu.get(), 1, TRUE, L"Mehr"));
    // The number 1 means two different items here: by position it is More, changed on the line
    // before, and by command it is Exit at position 3.
    EXPECT_TRUE(SetText(menu.get(), 1, FALSE, L"Beenden")) << "by command";
    EXPECT_TRUE(SetText(menu.get(), 300, FALSE, L"Eintrag")) << "by command, in the submenu";
    EXPECT_EQ(Describe(menu.get()),
              (std::vector<std::wstring>{L"#100 \"\u00D6ffnen\"", L"popup \"Mehr\"", L"separator",
                                         L"#1 \"Beenden\""}));
    EXPECT_EQ(GetSubMenu(menu.get(), 1), subMenu);
    // Had the new text turned the item into a command, an identifier would be reported here.
    EXPECT_EQ(GetMenuItemID(menu.get(), 1), kNoItem);
    EXPECT_EQ(TextAt(subMenu, 0, MF_BYPOSITION), L"Eintrag");

    EXPECT_TRUE(SetText(menu.get(), 1, TRUE, L""));
    EXPECT_EQ(Describe(menu.get())[1], L"popup \"\"") << "an empty text keeps the submenu";
    EXPECT_EQ(GetSubMenu(menu.get(), 1), subMenu);
}

TEST(MenuContractTest, SettingTheTextOfNoItemOrWithAWrongSizeFails) {
    ScopedMenu menu(CreatePopupMenu());
    ASSERT_TRUE(AppendMenuW(menu.get(), MF_STRING, 100, L"Open"));
    // The menu has one item, so position 1 is just past it, and no item has identifier 200.
    EXPECT_FALSE(SetText(menu.get(), 1, TRUE, L"x"));
    EXPECT_FALSE(SetText(menu.get(), 200, FALSE, L"x"));
    // The item exists, so only the structure's size can make this call fail.
    EXPECT_FALSE(SetText(menu.get(), 0, TRUE, L"x", sizeof(MENUITEMINFOW) + 4));
    // The size without the last field is still accepted: on a 64-bit system 80 - 8 = 72 bytes.
    EXPECT_TRUE(SetText(menu.get(), 0, TRUE, L"Old size", sizeof(MENUITEMINFOW) - sizeof(HBITMAP)))
        << "the structure as it was before hbmpItem";
    EXPECT_EQ(TextAt(menu.get(), 0, MF_BYPOSITION), L"Old size");
}

// ---- Reading an item's text.

struct StringCase {
    const char* name;
    UINT position;
    int maxCount;
    int expectedCount;
    LPCWSTR expectedText;
};

void PrintTo(const StringCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class MenuStringTest : public ::testing::TestWithParam<StringCase> {
protected:
    // Positions 0 to 3 hold dup with identifier 1, a separator with 0, an empty text with 3, and
    // Sub. Position 1 and identifier 1 are thus different items.
    void SetUp() override {
        ASSERT_NE(menu_.get(), nullptr);
        const HMENU subMenu = CreatePopupMenu();
        ASSERT_NE(subMenu, nullptr);
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_STRING, 1, L"dup"));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_STRING, 3, L""));
        ASSERT_TRUE(AppendMenuW(menu_.get(), MF_POPUP, AsItem(subMenu), L"Sub"));
    }

    ScopedMenu menu_{CreateMenu()};
};

TEST_P(MenuStringTest, CopiesAtMostOneLessThanTheCountAndTerminates) {
    const StringCase& read = GetParam();
    // One element longer than the count passed on, and filled with a mark. The last element lies
    // outside what the call may write, so it must still hold the mark afterwards.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(read.maxCount) + 1, L'#');
    EXPECT_EQ(
        GetMenuStringW(menu_.get(), read.position, buffer.data(), read.maxCount, MF_BYPOSITION),
        read.expectedCount);
    EXPECT_EQ(std::wstring(buffer.data()), read.expectedText);
    EXPECT_EQ(buffer[static_cast<std::size_t>(read.maxCount)], L'#') << "wrote past the count";
}

// The count includes the terminator: 3 leaves room for du, 4 for the whole dup, and 1 for nothing
// but the terminator, so the result is 0.
INSTANTIATE_TEST_SUITE_P(Menus, MenuStringTest,
                         ::testing::Values(StringCase{"CutToTwo", 0, 3, 2, L"du"},
                                           StringCase{"JustFits", 0, 4, 3, L"dup"},
                                           StringCase{"RoomToSpare", 0, 50, 3, L"dup"},
                                           StringCase{"RoomForTheTerminatorOnly", 0, 1, 0, L""},
                                           StringCase{"SeparatorIsEmpty", 1, 10, 0, L""},
                                           StringCase{"EmptyTextIsEmpty", 2, 10, 0, L""},
                                           StringCase{"PopupItemHasItsText", 3, 10, 3, L"Sub"}),
                         [](const ::testing::TestParamInfo<StringCase>& info) {
                             return info.param.name;
                         });

// Uses the fixture of the parameterized tests without a parameter, so neither this test nor SetUp
// may call GetParam.
TEST_F(MenuStringTest, WithoutABufferOrCountItGivesTheLength) {
    EXPECT_EQ(GetMenuStringW(menu_.get(), 0, nullptr, 0, MF_BYPOSITION), 3);
    EXPECT_EQ(GetMenuStringW(menu_.get(), 1, nullptr, 0, MF_BYPOSITION), 0);
    EXPECT_EQ(GetMenuStringW(menu_.get(), 1, nullptr, 0, MF_BYCOMMAND), 3) << "item #1 is dup";
    WCHAR buffer[4] = {L'#', L'#', L'#', L'#'};
    // A count of zero asks for the length even when there is a buffer.
    EXPECT_EQ(GetMenuStringW(menu_.get(), 0, buffer, 0, MF_BYPOSITION), 3);
}

TEST_F(MenuStringTest, AMissingItemGivesZero) {
    WCHAR buffer[8] = {};
    EXPECT_EQ(GetMenuStringW(menu_.get(), 4, buffer, 8, MF_BYPOSITION), 0);
    // Position 2 exists, but no item has identifier 2, so a search by command must not fall back
    // to the position.
    EXPECT_EQ(GetMenuStringW(menu_.get(), 2, buffer, 8, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuStringW(menu_.get(), 4, nullptr, 0, MF_BYPOSITION), 0);
}

// ---- Destroying.

TEST(MenuContractTest, DestroyingAMenuDestroysItsSubMenusAllTheWayDown) {
    // Plain handles without guards, because destroying them is what the test does.
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(recent, MF_STRING, 1, L"one.txt"));
    ASSERT_TRUE(AppendMenuW(file, MF_POPUP, AsItem(recent), L"Recent"));
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, AsItem(file), L"File"));

    EXPECT_TRUE(DestroyMenu(bar));
    for (HMENU menu : {bar, file, recent}) {
        // All three handles must be dead, including recent, which the bar reaches only through
        // file.
        EXPECT_EQ(GetMenuItemCount(menu), -1);
    }
    EXPECT_FALSE(DestroyMenu(bar)) << "a menu is destroyed once";
    EXPECT_FALSE(DestroyMenu(recent));
}

TEST(MenuContractTest, DestroyingASubMenuLeavesTheMenuAbove) {
    ScopedMenu bar(CreateMenu());
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(file, MF_POPUP, AsItem(recent), L"Recent"));
    ASSERT_TRUE(AppendMenuW(bar.get(), MF_POPUP, AsItem(file), L"File"));
    ASSERT_TRUE(AppendMenuW(bar.get(), MF_STRING, 9, L"Help"));

    // The bar is not told: its item for File stays, so the count is still 2 and Help is still at
    // position 1. The submenu below file goes with it.
    EXPECT_TRUE(DestroyMenu(file));
    EXPECT_EQ(GetMenuItemCount(recent), -1);
    EXPECT_EQ(GetMenuItemCount(bar.get()), 2);
    EXPECT_EQ(GetMenuItemID(bar.get(), 1), 9u);
}

// ---- Every call, given a handle that is no menu.

enum class BadHandle { kNull, kDestroyed, kMadeUp, kWindow };

struct BadMenuCase {
    const char* name;
    BadHandle kind;
};

void PrintTo(const BadMenuCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BadMenuTest : public ::testing::TestWithParam<BadMenuCase> {
protected:
    // Prepares bad_ for the case at hand. good_ is a real, empty menu for the tests that pass bad_
    // as a submenu.
    void SetUp() override {
        ASSERT_NE(good_.get(), nullptr);
        switch (GetParam().kind) {
            case BadHandle::kNull:
                bad_ = nullptr;
                break;
            case BadHandle::kDestroyed:
                bad_ = CreatePopupMenu();
                ASSERT_NE(bad_, nullptr);
                ASSERT_TRUE(AppendMenuW(bad_, MF_STRING, 1, L"Gone"));
                ASSERT_TRUE(DestroyMenu(bad_));
                // A menu made afterwards must not bring the old handle back.
                successor_ = CreatePopupMenu();
                ASSERT_NE(successor_, nullptr);
                // If the handle were used again at once, the old value would refer to a living
                // menu and the tests below would change the successor.
                ASSERT_NE(successor_, bad_);
                break;
            case BadHandle::kMadeUp:
                bad_ = reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(0x7ABC1234));
                break;
            case BadHandle::kWindow:
                window_ = CreateWindowExW(0, L"STATIC", L"Window", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                          100, nullptr, nullptr, nullptr, nullptr);
                ASSERT_NE(window_, nullptr);
                // The window is alive during the test, so a call must check what kind of object
                // the handle belongs to and not only whether it exists.
                bad_ = reinterpret_cast<HMENU>(window_);
                break;
        }
    }
    // Runs even when SetUp stopped at a failed assertion, hence the checks for null. bad_ is not
    // destroyed here: in no case is it a menu that still exists.
    void TearDown() override {
        if (successor_ != nullptr) {
            DestroyMenu(successor_);
        }
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

    ScopedMenu good_{CreatePopupMenu()};
    HMENU bad_ = nullptr;
    HMENU successor_ = nullptr;
    HWND window_ = nullptr;
};

// The failure answers differ by call: -1 for the count, all bits set for identifier and state,
// null for a submenu and 0 for a text's length.
TEST_P(BadMenuTest, HasNoItems) {
    EXPECT_EQ(GetMenuItemCount(bad_), -1);
    EXPECT_EQ(GetMenuItemID(bad_, 0), kNoItem);
    EXPECT_EQ(GetSubMenu(bad_, 0), nullptr);
    EXPECT_EQ(GetMenuState(bad_, 0, MF_BYPOSITION), kNoItem);
    EXPECT_EQ(GetMenuState(bad_, 1, MF_BYCOMMAND), kNoItem);
    WCHAR buffer[8] = {};
    EXPECT_EQ(GetMenuStringW(bad_, 0, buffer, 8, MF_BYPOSITION), 0);
    EXPECT_EQ(GetMenuStringW(bad_, 1, buffer, 8, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuStringW(bad_, 0, nullptr, 0, MF_BYPOSITION), 0);
}

TEST_P(BadMenuTest, CannotBeChangedOrDestroyed) {
    EXPECT_FALSE(AppendMenuW(bad_, MF_STRING, 1, L"New"));
    EXPECT_FALSE(InsertMenuW(bad_, 0, MF_BYPOSITION | MF_STRING, 1, L"New"));
    EXPECT_FALSE(ModifyMenuW(bad_, 0, MF_BYPOSITION | MF_STRING, 1, L"New"));
    EXPECT_FALSE(ModifyMenuW(bad_, 1, MF_BYCOMMAND | MF_STRING, 1, L"New"));
    MENUITEMINFOW info{};
    // The structure is filled in correctly, so the call can only fail because of the handle.
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPWSTR>(L"New");
    EXPECT_FALSE(SetMenuItemInfoW(bad_, 0, TRUE, &info));
    EXPECT_FALSE(DestroyMenu(bad_));
    // Asked again at the end, so that none of the refused calls has brought a menu into being
    // under this handle.
    EXPECT_EQ(GetMenuItemCount(bad_), -1);
}

// Win32 makes the item a command whose identifier is the handle's value.
TEST_P(BadMenuTest, GivenAsASubMenuMakesACommand) {
    // The identifier is the handle cut to 32 bits. For the null handle that is 0, so the item is
    // described as #0 "Sub".
    const UINT id = static_cast<UINT>(AsItem(bad_));
    EXPECT_TRUE(AppendMenuW(good_.get(), MF_POPUP, AsItem(bad_), L"Sub"));
    EXPECT_EQ(GetSubMenu(good_.get(), 0), nullptr);
    EXPECT_EQ(Describe(good_.get()),
              (std::vector<std::wstring>{L"#" + std::to_wstring(id) + L" \"Sub\""}));

    ASSERT_TRUE(AppendMenuW(good_.get(), MF_STRING, 5, L"Command"));
    // Changing an existing command follows the same rule as appending: the item stays a command
    // and takes the handle's value in place of 5.
    EXPECT_TRUE(ModifyMenuW(good_.get(), 1, MF_BYPOSITION | MF_POPUP, AsItem(bad_), L"Now"));
    EXPECT_EQ(GetSubMenu(good_.get(), 1), nullptr);
    EXPECT_EQ(GetMenuItemID(good_.get(), 1), id);
}

TEST_P(BadMenuTest, GivenToAnItemThatOpensASubMenuLeavesItOpeningIt) {
    const HMENU subMenu = CreatePopupMenu();
    ASSERT_NE(subMenu, nullptr);
    ASSERT_TRUE(AppendMenuW(good_.get(), MF_POPUP, AsItem(subMenu), L"Sub"));
    // The call succeeds and takes the new text, but the handle cannot replace a submenu that
    // exists. This differs from an item without a submenu, which becomes a command with the
    // handle's value.
    EXPECT_TRUE(ModifyMenuW(good_.get(), 0, MF_BYPOSITION | MF_POPUP, AsItem(bad_), L"Now"));
    EXPECT_EQ(GetSubMenu(good_.get(), 0), subMenu);
    EXPECT_EQ(Describe(good_.get()), (std::vector<std::wstring>{L"popup \"Now\""}));
}

// The same answers are expected for all four kinds, so the cases carry no expected values of their
// own.
INSTANTIATE_TEST_SUITE_P(Menus, BadMenuTest,
                         ::testing::Values(BadMenuCase{"Null", BadHandle::kNull},
                                           BadMenuCase{"Destroyed", BadHandle::kDestroyed},
                                           BadMenuCase{"MadeUp", BadHandle::kMadeUp},
                                           BadMenuCase{"WindowHandle", BadHandle::kWindow}),
                         [](const ::testing::TestParamInfo<BadMenuCase>& info) {
                             return info.param.name;
                         });

}  // namespace
