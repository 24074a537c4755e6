// Applying the current language to a dialog and its direct child windows.
#include <gtest/gtest.h>
#include <win32_api.h>

#include "language_fixture.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

// The fixture gives each test the same loaded module, Options, so a test needs to build only its
// windows. Captions are looked up by identifier, the dialog's own being the number passed to
// QV_SetDlgStrings.
class DialogStringsTest : public LanguageFixture {
protected:
    // The base class sets up first, since loadModules depends on what it prepares.
    void SetUp() override {
        LanguageFixture::SetUp();
        // Some entries are there to make a missing change meaningful: 202 has an empty text, 204
        // belongs to a control that must not be reached, and 0 would match a top-level window. 299
        // and 999 are left out on purpose, for the tests that need an identifier without a text.
        loadModules(
            "<Module Module=\"Options\"><Sub Sub=\"Num\">"
            "<IDS ID=\"200\" String=\"Optionen\"/>"
            "<IDS ID=\"201\" String=\"\u00DCbernehmen\"/>"
            "<IDS ID=\"202\" String=\"\"/>"
            "<IDS ID=\"203\" String=\"Rahmen\"/>"
            "<IDS ID=\"204\" String=\"Innen\"/>"
            "<IDS ID=\"-1\" String=\"Statisch\"/>"
            "<IDS ID=\"0\" String=\"Null\"/>"
            "</Sub></Module>");
    }
};

TEST_F(DialogStringsTest, CaptionAndEveryDirectChildWithATextChange) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND apply = CreateControl(dialog.get(), 201, L"Apply");
    HWND emptyText = CreateControl(dialog.get(), 202, L"Cancel");
    HWND noText = CreateControl(dialog.get(), 299, L"Help");
    HWND allBits = CreateControl(dialog.get(), -1, L"static");

    // The dialog's identifier comes from this argument and not from the window, so 200 selects
    // "Optionen" for the caption while each child is looked up under its own identifier.
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"Options"), 1);
    EXPECT_EQ(WindowText(dialog.get()), L"Optionen");
    EXPECT_EQ(WindowText(apply), L"\u00DCbernehmen");
    EXPECT_EQ(WindowText(emptyText), L"Cancel") << "an empty String keeps the caption";
    EXPECT_EQ(WindowText(noText), L"Help");
    EXPECT_EQ(WindowText(allBits), L"Statisch") << "-1 is looked up as 4294967295";
}

TEST_F(DialogStringsTest, ADialogWithoutTextKeepsItsCaptionWhileItsControlsChange) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND apply = CreateControl(dialog.get(), 201, L"Apply");
    // 999 has no entry, which costs the dialog its new caption but neither stops the children from
    // being set nor changes the result of 1.
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 999, L"Options"), 1);
    EXPECT_EQ(WindowText(dialog.get()), L"Options");
    EXPECT_EQ(WindowText(apply), L"\u00DCbernehmen");
}

TEST_F(DialogStringsTest, ControlsOfAChildWindowAreNotReached) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND frame = CreateControl(dialog.get(), 203, L"Frame");
    // 204 has the text "Innen" in the loaded module. If this caption stays as it is, the reason is
    // that the walk ends at direct children and not that a text is missing.
    HWND inner = CreateControl(frame, 204, L"Inner");
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"Options"), 1);
    EXPECT_EQ(WindowText(frame), L"Rahmen");
    EXPECT_EQ(WindowText(inner), L"Inner");
}

TEST_F(DialogStringsTest, ControlsSharingAnIdentifierAllGetItsText) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND first = CreateControl(dialog.get(), 201, L"one");
    HWND second = CreateControl(dialog.get(), 201, L"two");
    // The children have to be visited one by one for this to hold; a search by identifier, as
    // GetDlgItem does, would stop at the first 201.
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    EXPECT_EQ(WindowText(first), L"\u00DCbernehmen");
    EXPECT_EQ(WindowText(second), L"\u00DCbernehmen");
}

TEST_F(DialogStringsTest, WithoutTextsNothingChanges) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND apply = CreateControl(dialog.get(), 201, L"Apply");
    // The null module and the misspelt one are tried while texts are still loaded. After the
    // unload below no lookup could succeed, and these two calls would prove nothing.
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 200, nullptr), 1) << "null module";
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"options"), 1) << "module names keep case";
    QV_UnloadQarvel();
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"Options"), 1) << "nothing loaded";
    EXPECT_EQ(WindowText(dialog.get()), L"Options");
    EXPECT_EQ(WindowText(apply), L"Apply");
}

// An invalid handle reaches no window: not another dialog (a top-level window's identifier is 0,
// which has a text here), and the next call with a valid dialog still sets every caption.
TEST_F(DialogStringsTest, AnInvalidDialogIsNoError) {
    // A second dialog stays open during the calls with invalid handles. Its identifiers have
    // texts, so a call that strayed to it would change its captions.
    const OwnedWindow other = CreateDialogWindow(L"Other");
    HWND otherApply = CreateControl(other.get(), 201, L"Apply");
    HWND destroyed;
    {
        // The inner scope destroys the dialog together with its child, and the bare handle copied
        // out of it outlives them.
        const OwnedWindow dialog = CreateDialogWindow(L"gone");
        CreateControl(dialog.get(), 201, L"Apply");
        destroyed = dialog.get();
    }
    // Both calls return 1: a dialog that cannot be reached is treated like one with nothing to
    // change.
    EXPECT_EQ(QV_SetDlgStrings(nullptr, 200, L"Options"), 1);
    EXPECT_EQ(QV_SetDlgStrings(destroyed, 200, L"Options"), 1);
    EXPECT_EQ(WindowText(other.get()), L"Other");
    EXPECT_EQ(WindowText(otherApply), L"Apply");

    // The same dialog with a valid handle does change, so the unchanged captions above were not
    // due to missing texts.
    EXPECT_EQ(QV_SetDlgStrings(other.get(), 200, L"Options"), 1);
    EXPECT_EQ(WindowText(other.get()), L"Optionen");
    EXPECT_EQ(WindowText(otherApply), L"\u00DCbernehmen");
}

TEST_F(DialogStringsTest, ASwitchedLanguageIsAppliedToTheSameDialog) {
    // The second language repeats identifiers 200 and 201 with other texts, which lets the same
    // dialog be looked up again after the switch.
    addLanguageOne(
        "<Module Module=\"Options\"><Sub Sub=\"Num\"><IDS ID=\"200\" String=\"Settings\"/>"
        "<IDS ID=\"201\" String=\"Apply now\"/></Sub></Module>");
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    HWND apply = CreateControl(dialog.get(), 201, L"Apply");
    // The first apply replaces the original captions, so the second one starts from German text.
    // It still finds its entries because the lookup goes by identifier and never by the caption on
    // display.
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    ASSERT_EQ(QV_SetLanguage(1), 1);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    EXPECT_EQ(WindowText(dialog.get()), L"Settings");
    EXPECT_EQ(WindowText(apply), L"Apply now");
}

}  // namespace
}  // namespace qarvel_test
