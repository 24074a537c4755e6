/*
 * Builds the menu bar by appending items to popups that are hung on their parent first and filled
 * afterwards through the handle that Popup returns.
 */
#include "sample_menu.h"

namespace sample {

namespace {

// Once appended, the popup belongs to its parent, so destroying the bar destroys the whole tree
// and the caller has only one handle to look after.
HMENU Popup(HMENU parent, const wchar_t* text) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
    return popup;
}

}  // namespace

HMENU BuildMainMenu() {
    HMENU bar = CreateMenu();
    HMENU file = Popup(bar, L"&File");
    AppendMenuW(file, MF_STRING, 101, L"&New\tCtrl+N");
    AppendMenuW(file, MF_STRING, 102, L"&Open...\tCtrl+O");
    AppendMenuW(file, MF_STRING, 103, L"&Save\tCtrl+S");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(Popup(file, L"Recent &files"), MF_STRING, 105, L"&Clear list");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, 104, L"E&xit\tAlt+F4");
    HMENU view = Popup(bar, L"&View");
    AppendMenuW(view, MF_STRING, 110, L"&Toolbar");
    AppendMenuW(view, MF_STRING, 111, L"&Status bar");
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    HMENU zoom = Popup(view, L"&Zoom");
    AppendMenuW(zoom, MF_STRING, 112, L"Zoom &in\tCtrl++");
    AppendMenuW(zoom, MF_STRING, 113, L"Zoom &out\tCtrl+-");
    AppendMenuW(Popup(bar, L"&Help"), MF_STRING, 120, L"&About Sample Editor...");
    return bar;
}

}  // namespace sample
