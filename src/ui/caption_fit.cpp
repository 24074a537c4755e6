#include "ui/caption_fit.h"

#include <cwctype>

#include "core/language_state.h"
#include "ui/text_measure.h"

namespace qarvel {

namespace {

enum class ControlKind {
    kOther,
    kStaticLine,     // one line, a line break drawn as a character
    kStaticLines,    // broken at line breaks only
    kStaticWrapped,  // broken at line breaks and between words
    kPushButton,
    kCheckBox,
    kGroupBox
};

wint_t Folded(wchar_t c) {
    if (c >= L'A' && c <= L'Z') {
        return static_cast<wint_t>(c - L'A' + L'a');
    }
    return c < 0x80 ? static_cast<wint_t>(c) : std::towlower(static_cast<wint_t>(c));
}

// Class names compare without regard to case, as Win32 compares them.
bool ClassIs(const wchar_t* name, const wchar_t* expected) {
    for (std::size_t i = 0;; ++i) {
        if (Folded(name[i]) != Folded(expected[i])) {
            return false;
        }
        if (name[i] == L'\0') {
            return true;
        }
    }
}

ControlKind StaticKind(DWORD style) {
    if ((style & SS_CENTERIMAGE) != 0) {
        return ControlKind::kStaticLine;  // centred vertically, never wrapped
    }
    switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            return ControlKind::kStaticWrapped;
        case SS_SIMPLE:
            return ControlKind::kStaticLine;
        case SS_LEFTNOWORDWRAP:
            return ControlKind::kStaticLines;
        default:
            return ControlKind::kOther;  // icons, bitmaps, frames
    }
}

ControlKind ButtonKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return ControlKind::kPushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON:
            return ControlKind::kCheckBox;
        case BS_GROUPBOX:
            return ControlKind::kGroupBox;
        default:
            return ControlKind::kOther;  // owner-drawn and the like
    }
}

ControlKind KindOf(HWND control, DWORD style) {
    wchar_t name[16] = {};
    if (GetClassNameW(control, name, 16) == 0) {
        return ControlKind::kOther;
    }
    if (ClassIs(name, L"Static")) {
        return StaticKind(style);
    }
    if (ClassIs(name, L"Button")) {
        return ButtonKind(style);
    }
    return ControlKind::kOther;
}

// The pixels of a control's width its caption cannot use: a push button's and a group box's
// frame and the gap inside it on either side, a check box's or radio button's glyph and the gap
// after it.
long Reserved(ControlKind kind) {
    const long edge = GetSystemMetrics(SM_CXEDGE);
    switch (kind) {
        case ControlKind::kPushButton:
        case ControlKind::kGroupBox:
            // With an edge of 2 pixels this sets aside 8, 4 on either side.
            return 4 * edge;
        case ControlKind::kCheckBox:
            return GetSystemMetrics(SM_CXMENUCHECK) + 2 * edge;
        default:
            return 0;
    }
}

std::optional<Shortfall> Compare(bool height, long needed, long available) {
    // An exact fit is a fit: 80 needed in 80 gives nothing, 81 in 80 gives a Shortfall.
    if (needed <= available) {
        return std::nullopt;
    }
    return Shortfall{height, needed, available};
}

// The width first: a caption too wide is cut whatever its height.
std::optional<Shortfall> CompareBoth(SIZE size, long reserved, long width, long height) {
    if (auto wider = Compare(false, size.cx + reserved, width)) {
        return wider;
    }
    return Compare(true, size.cy, height);
}

struct MenuBarSearch {
    HMENU menu;
    HWND window;
};

BOOL CALLBACK FindMenuBar(HWND window, LPARAM found) {
    auto* search = reinterpret_cast<MenuBarSearch*>(found);
    if (GetMenu(window) != search->menu) {
        return TRUE;
    }
    search->window = window;
    return FALSE;
}

}  // namespace

std::optional<Shortfall> MeasureCaption(HWND control, const wchar_t* caption) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    const ControlKind kind = KindOf(control, style);
    RECT client{0, 0, 0, 0};
    if (kind == ControlKind::kOther || !GetClientRect(control, &client)) {
        return std::nullopt;
    }
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const TextMeasure measure(control, font);
    if (!measure.valid()) {
        return std::nullopt;
    }
    const bool isStatic = kind == ControlKind::kStaticLine || kind == ControlKind::kStaticLines ||
                          kind == ControlKind::kStaticWrapped;
    const UINT format = isStatic && (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    const long reserved = Reserved(kind);
    const long width = client.right - client.left;
    const long height = client.bottom - client.top;
    const bool wrapped =
        kind == ControlKind::kStaticWrapped ||
        (!isStatic && (style & BS_MULTILINE) != 0 && kind != ControlKind::kGroupBox);
    if (kind == ControlKind::kStaticLines) {
        return CompareBoth(measure.lines(caption, format), 0, width, height);
    }
    if (!wrapped) {
        return Compare(false, measure.singleLine(caption, format).cx + reserved, width);
    }
    // Wider than the control only when a word is.
    return CompareBoth(measure.wrapped(caption, width - reserved, format), reserved, width, height);
}

std::optional<Shortfall> MeasureMenuBar(HWND window, HMENU menu, std::wstring& items) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    RECT client{0, 0, 0, 0};
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) ||
        !GetClientRect(window, &client)) {
        return std::nullopt;
    }
    // Declared before measure and so destroyed after it: the font must be out of the device
    // context before it is deleted.
    const OwnedFont font(CreateFontIndirectW(&metrics.lfMenuFont));
    const TextMeasure measure(window, font.get());
    // TextMeasure replaces a null font with the system font, so a failed font creation has to be
    // caught here.
    if (font.get() == nullptr || !measure.valid()) {
        return std::nullopt;
    }
    // Each item is padded by an average character on either side.
    const long padding = 2 * measure.averageCharacterWidth();
    // Texts of 30 and 40 pixels with an average character of 6 need 30 + 12 + 40 + 12 = 94.
    long needed = 0;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        TextBuffer text = {};
        if (GetMenuStringW(menu, static_cast<UINT>(position), text,
                           static_cast<int>(kTextBufferSize), MF_BYPOSITION) <= 0) {
            continue;  // separators and items without text take no room here
        }
        needed += measure.singleLine(text, 0).cx + padding;
        items += items.empty() ? L"" : L" | ";
        items += text;
    }
    return Compare(false, needed, client.right - client.left);
}

HWND MenuBarWindow(HMENU menu) {
    MenuBarSearch search{menu, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindMenuBar, reinterpret_cast<LPARAM>(&search));
    return search.window;
}

}  // namespace qarvel
