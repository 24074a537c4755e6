// What the fit check asks of Win32: a window's class, style, client area and font, the windows of
// a thread, and text measured in a device context. The stand-in's fixed metrics are checked
// exactly; under Windows only what holds whatever the font.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Owns a window for a test. DestroyWindow also destroys the window's children, so the tests can
// leave most controls made by CreateChild to their parent. Copying is deleted because two copies
// would destroy the same handle twice.
class ScopedWindow {
public:
    explicit ScopedWindow(HWND window) : window_(window) {}
    ~ScopedWindow() { DestroyWindow(window_); }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

// A device context of a window with a font selected, put back as it was when it goes.
class ScopedDc {
public:
    ScopedDc(HWND window, HGDIOBJ font) : window_(window), dc_(GetDC(window)) {
        // SelectObject returns the object it replaces. It is kept here because the destructor
        // needs it to restore the context.
        previous_ = SelectObject(dc_, font);
    }
    ~ScopedDc() {
        // The old object goes back before the context is released, so a font the test created is
        // no longer selected and can be deleted once this scope ends.
        SelectObject(dc_, previous_);
        ReleaseDC(window_, dc_);
    }
    ScopedDc(const ScopedDc&) = delete;
    ScopedDc& operator=(const ScopedDc&) = delete;
    HDC get() const { return dc_; }
    HGDIOBJ previous() const { return previous_; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_;
};

// The 300 by 200 given here is the outer size, so the client area comes out smaller. A menu passed
// in belongs to the window from then on and is destroyed with it.
HWND CreateTopLevel(HMENU menu = nullptr) {
    return CreateWindowExW(0, L"STATIC", L"top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, menu,
                           nullptr, nullptr);
}

// For a child window the menu parameter carries the control identifier, here 1. The position 5, 7
// is not zero, so a client rectangle that starts at 0, 0 shows client coordinates and not the
// place in the parent.
HWND CreateChild(HWND parent, LPCWSTR className, DWORD style, int width, int height) {
    return CreateWindowExW(0, className, L"", WS_CHILD | style, 5, 7, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), nullptr, nullptr);
}

std::wstring ClassName(HWND window) {
    // Zeroed, so a failed GetClassNameW gives an empty string and the comparison fails instead of
    // reading garbage.
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Measures text without drawing it: DT_CALCRECT makes DrawTextW adjust the rectangle instead. The
// width matters as a limit only with DT_WORDBREAK; otherwise 0 is enough. As the rectangle starts
// at top 0, its bottom equals the returned height.
SIZE Calculated(HDC dc, const wchar_t* text, UINT format, LONG width = 0) {
    RECT rect{0, 0, width, 0};
    const int height = DrawTextW(dc, text, -1, &rect, format | DT_CALCRECT);
    EXPECT_EQ(height, rect.bottom) << "DrawTextW returns the height it measured";
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

TEST(GdiContract, AControlKeepsItsClassStyleAndSizeAsItsClientArea) {
    const ScopedWindow top(CreateTopLevel());
    struct Case {
        LPCWSTR created;
        LPCWSTR registered;
        DWORD style;
    };
    // The names are created in another case than they were registered in: class names are matched
    // without regard to case, and GetClassNameW gives the registered spelling.
    for (const Case& c : {Case{L"BUTTON", L"Button", BS_AUTOCHECKBOX},
                          Case{L"static", L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX}}) {
        HWND child = CreateChild(top.get(), c.created, c.style, 140, 24);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(ClassName(child), c.registered);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        // The low 16 bits hold the styles particular to the control's class. From the upper half
        // only WS_CHILD is compared, so other window styles there do not matter.
        EXPECT_EQ(style & (WS_CHILD | 0xFFFF), WS_CHILD | c.style);
        // Starts at -1, so the zeros expected for left and top must have been written by the call.
        RECT client{-1, -1, -1, -1};
        ASSERT_TRUE(GetClientRect(child, &client));
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        EXPECT_EQ(client.right, 140) << "no border: the whole control";
        EXPECT_EQ(client.bottom, 24);
    }
}

TEST(GdiContract, ATopLevelWindowsClientAreaIsInsideItsFrameAndMenuBar) {
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Item");
    const ScopedWindow plain(CreateTopLevel());
    const ScopedWindow withMenu(CreateTopLevel(menu));
    RECT plainClient{};
    RECT menuClient{};
    ASSERT_TRUE(GetClientRect(plain.get(), &plainClient));
    ASSERT_TRUE(GetClientRect(withMenu.get(), &menuClient));
    EXPECT_EQ(GetMenu(withMenu.get()), menu);
    EXPECT_EQ(GetMenu(plain.get()), nullptr);
    EXPECT_GT(plainClient.right, 0);
    EXPECT_LT(plainClient.right, 300);
    // Both windows have the same outer size and frame, so the menu bar may change the client
    // height but not its width.
    EXPECT_EQ(menuClient.right, plainClient.right);
    EXPECT_LT(menuClient.bottom, plainClient.bottom) << "the menu bar takes height";
}

TEST(GdiContract, AWindowKeepsTheFontItIsGiven) {
    const ScopedWindow top(CreateTopLevel());
    HWND button = CreateChild(top.get(), L"BUTTON", BS_PUSHBUTTON, 80, 20);
    LOGFONTW logFont{};
    logFont.lfHeight = -20;
    const HFONT font = CreateFontIndirectW(&logFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(SendMessageW(button, WM_GETFONT, 0, 0), 0) << "none until one is set";
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), font);
    // The button goes before its font: WM_SETFONT does not hand the font over, so the test must
    // delete it, and only when no control uses it.
    DestroyWindow(button);
    EXPECT_TRUE(DeleteObject(font));
}

// The LPARAM carries the address of the caller's vector, which must outlive the enumeration.
// Returning TRUE asks for the next window; FALSE would end the enumeration early.
BOOL CALLBACK Collect(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

TEST(GdiContract, TheThreadsTopLevelWindowsAreEnumeratedWithoutTheirChildren) {
    const ScopedWindow first(CreateTopLevel());
    const ScopedWindow second(CreateTopLevel());
    HWND child = CreateChild(first.get(), L"BUTTON", 0, 10, 10);
    std::vector<HWND> found;
    EXPECT_TRUE(EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&found)));
    auto has = [&found](HWND window) {
        return std::find(found.begin(), found.end(), window) != found.end();
    };
    // Only membership is checked, not the exact list, since the thread may own further top-level
    // windows.
    EXPECT_TRUE(has(first.get()));
    EXPECT_TRUE(has(second.get()));
    EXPECT_FALSE(has(child));
}

TEST(GdiContract, DrawTextMeasuresWhatItWouldShow) {
    const ScopedWindow top(CreateTopLevel());
    const ScopedDc dc(top.get(), GetStockObject(SYSTEM_FONT));
    ASSERT_NE(dc.get(), nullptr);
    ASSERT_NE(dc.previous(), nullptr) << "a new context holds a font";

    const SIZE apply = Calculated(dc.get(), L"Apply", DT_SINGLELINE);
    EXPECT_GT(apply.cx, 0);
    EXPECT_GT(apply.cy, 0);
    EXPECT_EQ(Calculated(dc.get(), L"&Apply", DT_SINGLELINE).cx, apply.cx) << "the marker goes";
    EXPECT_GT(Calculated(dc.get(), L"&Apply", DT_SINGLELINE | DT_NOPREFIX).cx, apply.cx);
    // A doubled marker shows one ampersand, so it is as wide as a single one with marker handling
    // turned off.
    EXPECT_EQ(Calculated(dc.get(), L"A&&B", DT_SINGLELINE).cx,
              Calculated(dc.get(), L"A&B", DT_SINGLELINE | DT_NOPREFIX).cx);
    const SIZE tripled = Calculated(dc.get(), L"Apply Apply Apply", DT_SINGLELINE);
    // The two spaces between the words make the line wider than three single words.
    EXPECT_GT(tripled.cx, 3 * apply.cx);
    EXPECT_EQ(tripled.cy, apply.cy);

    // Broken into lines no wider than the rectangle, each a line's height.
    const SIZE wrapped = Calculated(dc.get(), L"Apply Apply Apply", DT_WORDBREAK, apply.cx + 1);
    EXPECT_LE(wrapped.cx, apply.cx + 1);
    // One pixel more than a word leaves no room for a second one, so three words take three lines.
    EXPECT_EQ(wrapped.cy, 3 * apply.cy);
    EXPECT_EQ(Calculated(dc.get(), L"Apply\nApply", 0).cy, 2 * apply.cy);
    // A word wider than the rectangle stays whole and widens it.
    EXPECT_EQ(Calculated(dc.get(), L"Apply", DT_WORDBREAK, 1).cx, apply.cx);

    SIZE extent{};
    // This call gives no meaning to an ampersand and takes a length, so the plain five letters
    // must match what DrawTextW measured.
    ASSERT_TRUE(GetTextExtentPoint32W(dc.get(), L"Apply", 5, &extent));
    EXPECT_EQ(extent.cx, apply.cx);
}

TEST(GdiContract, TextIsMeasuredInTheSelectedFont) {
    const ScopedWindow top(CreateTopLevel());
    LOGFONTW logFont{};
    // A negative height asks for a character height, here 48 units, chosen to be clearly larger
    // than the system font.
    logFont.lfHeight = -48;
    const HFONT large = CreateFontIndirectW(&logFont);
    ASSERT_NE(large, nullptr);
    SIZE inSystem{};
    SIZE inLarge{};
    {
        const ScopedDc dc(top.get(), GetStockObject(SYSTEM_FONT));
        GetTextExtentPoint32W(dc.get(), L"Apply", 5, &inSystem);
    }
    {
        const ScopedDc dc(top.get(), large);
        GetTextExtentPoint32W(dc.get(), L"Apply", 5, &inLarge);
        EXPECT_EQ(SelectObject(dc.get(), dc.previous()), large) << "gives the one it replaces";
        // Selected again after the swap above, so the context is as ScopedDc left it when its
        // destructor restores the first font.
        SelectObject(dc.get(), large);
    }
    EXPECT_GT(inLarge.cx, inSystem.cx);
    EXPECT_GT(inLarge.cy, inSystem.cy);
    // Succeeds only after the scope above has put the old font back, since a font should not be
    // deleted while selected in a context.
    EXPECT_TRUE(DeleteObject(large));
}

TEST(GdiContract, TheMenuFontAndTheControlMetrics) {
    NONCLIENTMETRICSW metrics{};
    // The call reads the size to know which layout of the structure it gets, so it must be set
    // first.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // Compared with zero only, because a font height may be negative.
    EXPECT_NE(metrics.lfMenuFont.lfHeight, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXMENUCHECK), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXEDGE), 0);
}

TEST(GdiContract, OnlyAWindowOrTheScreenHasADeviceContext) {
    HWND gone = CreateTopLevel();
    DestroyWindow(gone);
    EXPECT_EQ(GetDC(gone), nullptr);
    // A null window asks for the context of the whole screen, and it is released with the same
    // null window.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
