// Windows as Win32 has them: predefined classes, the tree of children, control identifiers and
// window texts, and every call's answer for a handle that is not a window.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <climits>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A window class can be named by an atom, a small number carried in the pointer argument. This one
// stands for the dialog class, also written "#32770", and must not be read as a string.
const LPCWSTR kDialogAtom = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32770));

// For a child window the menu argument of CreateWindowExW carries the control identifier. Widening
// through INT_PTR keeps the sign, so -1 can come back as -1.
HMENU ControlId(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// Without WS_CHILD the parent argument names an owner and the menu argument is a real menu. The
// caller has to destroy the window, usually by putting it in a ScopedWindow.
HWND CreateTopLevel(LPCWSTR className, LPCWSTR text, HWND owner = nullptr, HMENU menu = nullptr) {
    return CreateWindowExW(0, className, text, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, owner, menu,
                           nullptr, nullptr);
}

// With WS_CHILD the same two arguments mean the parent and the control identifier. Tests do not
// guard the result, because a child is destroyed along with its parent.
HWND CreateChild(HWND parent, int id, LPCWSTR text = L"", LPCWSTR className = L"BUTTON") {
    return CreateWindowExW(0, className, text, WS_CHILD, 0, 0, 80, 20, parent, ControlId(id),
                           nullptr, nullptr);
}

// A window destroyed, with everything below it, at the end of the test.
class ScopedWindow {
public:
    // Null is accepted, so a test can wrap the result of a creation first and assert on it
    // afterwards.
    explicit ScopedWindow(HWND window) : window_(window) {}
    ~ScopedWindow() {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;
    HWND get() const { return window_; }
    // For a test that destroys the window itself.
    HWND release() {
        // Gives up the window without destroying it; afterwards get() returns null and the
        // destructor does nothing.
        const HWND window = window_;
        window_ = nullptr;
        return window;
    }

private:
    HWND window_;
};

std::wstring TextOf(HWND window) {
    // Holds texts of up to 255 characters and the terminator; longer ones come back cut. A failed
    // call reads as an empty string, so a test that expects empty text should also check the
    // length.
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The control identifiers of the direct children, as GW_CHILD and GW_HWNDNEXT visit them.
std::vector<int> ChildIds(HWND parent) {
    std::vector<int> ids;
    // The order of the result is part of what the tests compare. A window without children gives
    // an empty vector, and grandchildren are not entered.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ids.push_back(GetDlgCtrlID(child));
    }
    return ids;
}

// Gives each test a fresh top-level window to hang controls on. The window is made in the
// constructor but checked in SetUp, because a fatal googletest assertion cannot be used in a
// constructor; when it fails in SetUp, the test body is skipped.
class WindowContractTest : public ::testing::Test {
protected:
    WindowContractTest() : host_(CreateTopLevel(L"STATIC", L"Host")) {}
    void SetUp() override { ASSERT_NE(host_.get(), nullptr); }

    ScopedWindow host_;
};

// ---- Predefined classes, as top-level windows and as controls.

struct ClassCase {
    const char* name;
    // May be an atom or null, so it must not be printed as text; that is why the case carries a
    // separate name for messages.
    LPCWSTR className;
};

void PrintTo(const ClassCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class WindowClassTest : public WindowContractTest,
                        public ::testing::WithParamInterface<ClassCase> {};

TEST_P(WindowClassTest, MakesATopLevelWindowWithItsText) {
    // Stands beside the fixture's host window and is destroyed before it, when the test's scope
    // ends.
    ScopedWindow window(CreateTopLevel(GetParam().className, L"Caption"));
    ASSERT_NE(window.get(), nullptr);
    EXPECT_TRUE(IsWindow(window.get()));
    EXPECT_EQ(TextOf(window.get()), L"Caption");
}

TEST_P(WindowClassTest, MakesAControlWithItsIdentifierAndText) {
    const HWND control = CreateChild(host_.get(), 12, L"Caption", GetParam().className);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsWindow(control));
    EXPECT_EQ(GetDlgCtrlID(control), 12);
    EXPECT_EQ(TextOf(control), L"Caption");
    // The host had no children before, so the new control has to be its first.
    EXPECT_EQ(GetWindow(host_.get(), GW_CHILD), control);
}

// The dialog class is reached both by its text name and by its atom, and class names are matched
// without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowClassTest,
    ::testing::Values(ClassCase{"Static", L"STATIC"}, ClassCase{"Button", L"BUTTON"},
                      ClassCase{"Edit", L"EDIT"}, ClassCase{"Dialog", L"#32770"},
                      ClassCase{"DialogByAtom", kDialogAtom}, ClassCase{"LowerCase", L"static"},
                      ClassCase{"MixedCase", L"bUtToN"}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

class UnknownClassTest : public WindowContractTest,
                         public ::testing::WithParamInterface<ClassCase> {};

TEST_P(UnknownClassTest, MakesNoWindow) {
    EXPECT_EQ(CreateTopLevel(GetParam().className, L"Caption"), nullptr);
    EXPECT_EQ(CreateChild(host_.get(), 12, L"Caption", GetParam().className), nullptr);
    // A refused control must leave nothing behind in the host's list of children.
    EXPECT_EQ(GetWindow(host_.get(), GW_CHILD), nullptr);
}

// "STAT" would pass if class names were compared only over the length given. An empty name and a
// null one have to be refused as well.
INSTANTIATE_TEST_SUITE_P(Windows, UnknownClassTest,
                         ::testing::Values(ClassCase{"NeverRegistered", L"QarvelNoSuchClass"},
                                           ClassCase{"PrefixOfAClass", L"STAT"},
                                           ClassCase{"Empty", L""}, ClassCase{"Null", nullptr}),
                         [](const ::testing::TestParamInfo<ClassCase>& info) {
                             return info.param.name;
                         });

// ---- Children, in creation order, and only the direct ones.

TEST_F(WindowContractTest, ChildrenAreVisitedInCreationOrder) {
    // The identifiers are deliberately out of numeric order, so a list sorted by identifier would
    // not pass.
    ASSERT_NE(CreateChild(host_.get(), 30), nullptr);
    ASSERT_NE(CreateChild(host_.get(), 10), nullptr);
    ASSERT_NE(CreateChild(host_.get(), 20), nullptr);
    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{30, 10, 20}));
}

TEST_F(WindowContractTest, ChildrenOfAChildAreNotAmongItsParentsChildren) {
    ASSERT_NE(CreateChild(host_.get(), 1), nullptr);
    const HWND frame = CreateChild(host_.get(), 2);
    ASSERT_NE(frame, nullptr);
    // The frame's children are made between the host's second and third. A single list in creation
    // order would give 1, 2, 21, 22, 3 instead of two separate ones.
    ASSERT_NE(CreateChild(frame, 21), nullptr);
    ASSERT_NE(CreateChild(frame, 22), nullptr);
    ASSERT_NE(CreateChild(host_.get(), 3), nullptr);

    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ChildIds(frame), (std::vector<int>{21, 22}));
}

TEST_F(WindowContractTest, AWindowWithoutChildrenHasNoFirstChild) {
    const HWND only = CreateChild(host_.get(), 1);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(GetWindow(only, GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(only, GW_HWNDNEXT), nullptr) << "the last child has no next";
}

TEST_F(WindowContractTest, WindowsAnotherOwnsAreNotItsChildren) {
    ASSERT_NE(CreateChild(host_.get(), 1), nullptr);
    // Has no WS_CHILD style, so the host passed here becomes its owner and not its parent.
    ScopedWindow owned(CreateWindowExW(0, L"#32770", L"Owned", WS_POPUP | WS_CAPTION, 0, 0, 100,
                                       100, host_.get(), nullptr, nullptr, nullptr));
    ASSERT_NE(owned.get(), nullptr);
    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{1}));
}

// ---- Control identifiers.

struct IdCase {
    const char* name;
    // Kept as the full int that goes through the menu argument and has to return unchanged.
    int id;
};

void PrintTo(const IdCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ControlIdTest : public WindowContractTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ControlIdTest, ComesBackAsTheSameInt) {
    const HWND control = CreateChild(host_.get(), GetParam().id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetDlgCtrlID(control), GetParam().id);
}

// 65535 and 70000 lie on both sides of the sixteen-bit limit: cut to sixteen bits, 70000 would
// come back as 4464 and -1 as 65535. The negative values and INT_MAX check the sign and the full
// range.
INSTANTIATE_TEST_SUITE_P(
    Windows, ControlIdTest,
    ::testing::Values(IdCase{"Zero", 0}, IdCase{"Small", 201}, IdCase{"SixteenBits", 65535},
                      IdCase{"BeyondSixteenBits", 70000}, IdCase{"MinusOneStaysMinusOne", -1},
                      IdCase{"MinusTwo", -2}, IdCase{"LargestInt", INT_MAX}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return info.param.name; });

TEST_F(WindowContractTest, ATopLevelWindowWithoutAMenuHasIdentifierZero) {
    // This window was created with a null menu, and no identifier was ever given to it.
    EXPECT_EQ(GetDlgCtrlID(host_.get()), 0);
}

// ---- Window texts.

struct TextCutCase {
    const char* name;
    LPCWSTR text;
    // Counts the terminator, while expectedCount does not: a count of 4 leaves room for 3
    // characters.
    int maxCount;
    int expectedCount;
    LPCWSTR expectedText;
};

void PrintTo(const TextCutCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class WindowTextCutTest : public WindowContractTest,
                          public ::testing::WithParamInterface<TextCutCase> {};

TEST_P(WindowTextCutTest, CopiesAtMostOneLessThanTheCountAndTerminates) {
    const TextCutCase& cut = GetParam();
    const HWND control = CreateChild(host_.get(), 1, cut.text);
    ASSERT_NE(control, nullptr);
    // One element more than the call is told about. With "Title" and a count of 4, "Tit" and the
    // terminator fill indexes 0 to 3, and index 4 must still hold '#'.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(cut.maxCount) + 1, L'#');
    EXPECT_EQ(GetWindowTextW(control, buffer.data(), cut.maxCount), cut.expectedCount);
    EXPECT_EQ(std::wstring(buffer.data()), cut.expectedText);
    EXPECT_EQ(buffer[static_cast<std::size_t>(cut.maxCount)], L'#') << "wrote past the count";
    // The length is that of the whole stored text, 5 for "Title", however little of it was copied
    // above.
    EXPECT_EQ(GetWindowTextLengthW(control), static_cast<int>(std::wstring(cut.text).size()));
}

// A count of 5 is still too small for the five letters of "Title", since one place goes to the
// terminator; 6 is the first that fits. The text beyond ASCII shows that counts are in characters
// and not bytes: 5 yields the four characters before the space.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTextCutTest,
    ::testing::Values(TextCutCase{"CutToThree", L"Title", 4, 3, L"Tit"},
                      TextCutCase{"OneShortOfFitting", L"Title", 5, 4, L"Titl"},
                      TextCutCase{"JustFits", L"Title", 6, 5, L"Title"},
                      TextCutCase{"RoomToSpare", L"Title", 100, 5, L"Title"},
                      TextCutCase{"RoomForTheTerminatorOnly", L"Title", 1, 0, L""},
                      TextCutCase{"EmptyText", L"", 10, 0, L""},
                      TextCutCase{"BeyondAscii", L"\u00DCber \u65E5\u672C", 5, 4, L"\u00DCber"}),
    [](const ::testing::TestParamInfo<TextCutCase>& info) { return info.param.name; });

TEST_F(WindowContractTest, ACountOfZeroWritesNothing) {
    // With a count of zero there is no room even for the terminator, so the buffer stays as it
    // was. A count of one, tested above, does write the terminator.
    WCHAR buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(GetWindowTextW(host_.get(), buffer, 0), 0);
    EXPECT_EQ(buffer[0], L'#');
}

TEST_F(WindowContractTest, SettingTheTextReplacesItAndNullSetsItEmpty) {
    const HWND control = CreateChild(host_.get(), 1, L"Before");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(SetWindowTextW(control, L"After \u00C4"));
    EXPECT_EQ(TextOf(control), L"After \u00C4");
    // Five letters, a space and one letter beyond ASCII make seven characters.
    EXPECT_EQ(GetWindowTextLengthW(control), 7);

    // Null is a valid way to clear the text, so the call reports success and not failure.
    EXPECT_TRUE(SetWindowTextW(control, nullptr));
    EXPECT_EQ(TextOf(control), L"");
    EXPECT_EQ(GetWindowTextLengthW(control), 0);
}

TEST_F(WindowContractTest, AWindowMadeWithoutANameHasAnEmptyText) {
    const HWND control = CreateChild(host_.get(), 1, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetWindowTextLengthW(control), 0);
    // Filled beforehand, so the check on the first character proves that the terminator was
    // written for an empty text too.
    WCHAR buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(GetWindowTextW(control, buffer, 4), 0);
    EXPECT_EQ(buffer[0], L'\0');
}

// ---- Destroying.

TEST_F(WindowContractTest, DestroyingAWindowDestroysItsChildrenAllTheWayDown) {
    ScopedWindow dialog(CreateTopLevel(L"#32770", L"Dialog"));
    ASSERT_NE(dialog.get(), nullptr);
    const HWND child = CreateChild(dialog.get(), 1);
    const HWND frame = CreateChild(dialog.get(), 2);
    // Sits two levels below the dialog, so a destroy that reached only direct children would leave
    // it alive.
    const HWND grandchild = CreateChild(frame, 21);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(grandchild, nullptr);

    // Taken out of the guard first, because the test destroys the window itself and the guard
    // would otherwise try again.
    const HWND destroyed = dialog.release();
    EXPECT_TRUE(DestroyWindow(destroyed));
    for (HWND window : {destroyed, child, frame, grandchild}) {
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_FALSE(DestroyWindow(destroyed)) << "a window is destroyed once";
    // Already gone with the dialog, so destroying it by its own handle fails as well.
    EXPECT_FALSE(DestroyWindow(grandchild));
}

TEST_F(WindowContractTest, ADestroyedChildLeavesTheOrderOfTheOthers) {
    const HWND first = CreateChild(host_.get(), 1);
    const HWND middle = CreateChild(host_.get(), 2);
    ASSERT_NE(CreateChild(host_.get(), 3), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(middle, nullptr);

    // Removes from the middle, then from the front, then adds one: the survivors keep their order
    // and the new child goes to the end.
    EXPECT_TRUE(DestroyWindow(middle));
    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{1, 3}));
    EXPECT_TRUE(DestroyWindow(first));
    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{3}));
    ASSERT_NE(CreateChild(host_.get(), 4), nullptr);
    EXPECT_EQ(ChildIds(host_.get()), (std::vector<int>{3, 4}));
}

TEST_F(WindowContractTest, DestroyingAnOwnerDestroysTheWindowsItOwns) {
    ScopedWindow owner(CreateTopLevel(L"STATIC", L"Owner"));
    ASSERT_NE(owner.get(), nullptr);
    // An owned window is not among its owner's children, yet it has to go when the owner does. It
    // needs no guard of its own, since the owner's destruction takes it along.
    const HWND owned = CreateWindowExW(0, L"#32770", L"Owned", WS_POPUP | WS_CAPTION, 0, 0, 100,
                                       100, owner.get(), nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(DestroyWindow(owner.release()));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowContractTest, DestroyingAWindowDestroysItsMenu) {
    // Once a window has been made with this menu, the window owns it, so the test does not destroy
    // it separately.
    const HMENU menu = CreateMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 100, L"&File"));
    ScopedWindow window(CreateTopLevel(L"STATIC", L"With menu", nullptr, menu));
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 1) << "the window's menu is the caller's menu";
    EXPECT_TRUE(DestroyWindow(window.release()));
    // -1 is the answer for a handle that is not a menu; an empty menu would give 0.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(WindowContractTest, ATopLevelWindowWithAMenuThatIsNoMenuIsNotMade) {
    // For a top-level window this argument must be a real menu. For a control the same argument is
    // only a number, so the check applies to one kind of window and not the other.
    const HMENU notAMenu = reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(0x7ABC1234));
    EXPECT_EQ(CreateTopLevel(L"STATIC", L"Bad menu", nullptr, notAMenu), nullptr);
}

// ---- Every call, given a handle that is no window.

enum class BadHandle { kNull, kDestroyed, kMadeUp, kMenu };

struct BadWindowCase {
    const char* name;
    // Selects what SetUp prepares: no handle, the handle of a destroyed window, a number no call
    // returned, or a live handle of another kind.
    BadHandle kind;
};

void PrintTo(const BadWindowCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Needs no host window, so it does not build on WindowContractTest. SetUp makes the handle under
// test, and each test then checks calls that must refuse it.
class BadWindowTest : public ::testing::TestWithParam<BadWindowCase> {
protected:
    void SetUp() override {
        switch (GetParam().kind) {
            case BadHandle::kNull:
                bad_ = nullptr;
                break;
            case BadHandle::kDestroyed:
                bad_ = CreateTopLevel(L"STATIC", L"Gone");
                ASSERT_NE(bad_, nullptr);
                // Gives the window a child before it is destroyed, so that asking the old handle
                // for its children has something it could wrongly find.
                ASSERT_NE(CreateChild(bad_, 1), nullptr);
                ASSERT_TRUE(DestroyWindow(bad_));
                // A window made afterwards must not bring the old handle back.
                successor_ = CreateTopLevel(L"STATIC", L"Successor");
                ASSERT_NE(successor_, nullptr);
                // If the new window received the same handle, IsWindow would rightly accept it and
                // the tests on the old handle would mean nothing.
                ASSERT_NE(successor_, bad_);
                break;
            case BadHandle::kMadeUp:
                bad_ = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7ABC1234));
                break;
            case BadHandle::kMenu:
                menu_ = CreateMenu();
                ASSERT_NE(menu_, nullptr);
                // A valid handle, but not of a window, so a lookup that ignored the kind of object
                // would accept it.
                bad_ = reinterpret_cast<HWND>(menu_);
                break;
        }
    }
    // googletest runs this even after a fatal failure in SetUp, hence the null checks. bad_ is not
    // released here: it is null, already destroyed, made up, or the same handle as menu_.
    void TearDown() override {
        if (successor_ != nullptr) {
            DestroyWindow(successor_);
        }
        if (menu_ != nullptr) {
            DestroyMenu(menu_);
        }
    }

    HWND bad_ = nullptr;
    HWND successor_ = nullptr;
    HMENU menu_ = nullptr;
};

TEST_P(BadWindowTest, IsNoWindowAndCannotBeDestroyed) {
    EXPECT_FALSE(IsWindow(bad_));
    EXPECT_FALSE(DestroyWindow(bad_));
}

TEST_P(BadWindowTest, HasNoChildNorNextAndIdentifierZero) {
    EXPECT_EQ(GetWindow(bad_, GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(bad_, GW_HWNDNEXT), nullptr);
    // Zero is also a legitimate identifier, as the case "Zero" above shows, so callers cannot
    // recognise a bad handle by this answer alone.
    EXPECT_EQ(GetDlgCtrlID(bad_), 0);
}

TEST_P(BadWindowTest, HasNoTextToSetOrGet) {
    EXPECT_FALSE(SetWindowTextW(bad_, L"Text"));
    WCHAR buffer[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
    EXPECT_EQ(GetWindowTextW(bad_, buffer, 8), 0);
    // Although the call fails, it terminates the buffer, so a caller that ignores the result reads
    // an empty string and not old content.
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(GetWindowTextLengthW(bad_), 0);
}

TEST_P(BadWindowTest, CannotParentAControl) {
    // The null case matters here too: a top-level window may have no owner, but a control cannot
    // be made without a parent.
    EXPECT_EQ(CreateChild(bad_, 1, L"Orphan"), nullptr);
}

// Each of the four tests above runs once for every kind of handle, sixteen runs in all.
INSTANTIATE_TEST_SUITE_P(Windows, BadWindowTest,
                         ::testing::Values(BadWindowCase{"Null", BadHandle::kNull},
                                           BadWindowCase{"Destroyed", BadHandle::kDestroyed},
                                           BadWindowCase{"MadeUp", BadHandle::kMadeUp},
                                           BadWindowCase{"MenuHandle", BadHandle::kMenu}),
                         [](const ::testing::TestParamInfo<BadWindowCase>& info) {
                             return info.param.name;
                         });

}  // namespace
