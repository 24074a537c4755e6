/*
 * Builds real windows, controls and menus for tests and reads them back as text. Menus are first
 * described as plain MenuItem trees, which BuildMenuBar turns into Win32 menus; DescribeMenu walks
 * such a menu and yields one line per item for comparison. Owner objects destroy the window or
 * menu at the end, and with it the child controls or attached submenus.
 */
#include "window_builder.h"

#include <stdexcept>

namespace qarvel_test {

OwnedWindow::~OwnedWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

OwnedWindow CreateDialogWindow(const std::wstring& caption) {
    // STATIC is a system class, so none has to be registered. Without WS_VISIBLE the window stays
    // hidden.
    HWND window = CreateWindowExW(0, L"STATIC", caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        throw std::runtime_error("cannot create a dialog window");
    }
    return OwnedWindow(window);
}

HWND CreateControl(HWND parent, int id, const std::wstring& caption) {
    // For a child window the menu parameter carries the control's id.
    HWND control =
        CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD, 0, 0, 80, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control == nullptr) {
        throw std::runtime_error("cannot create a control");
    }
    return control;
}

std::wstring WindowText(HWND window) {
    // Zeroed, so a failed call gives an empty string. Text beyond 2047 characters is cut off.
    WCHAR text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

MenuItem Command(const std::wstring& text, UINT id) {
    return {MenuItem::kCommand, text, id, {}};
}
MenuItem Separator() {
    return {MenuItem::kSeparator, L"", 0, {}};
}
MenuItem Popup(const std::wstring& text, std::vector<MenuItem> items) {
    return {MenuItem::kPopup, text, 0, std::move(items)};
}

namespace {

void AppendItems(HMENU menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        BOOL appended = FALSE;
        switch (item.kind) {
            case MenuItem::kCommand:
                appended = AppendMenuW(menu, MF_STRING, item.id, item.text.c_str());
                break;
            case MenuItem::kSeparator:
                appended = AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                break;
            case MenuItem::kPopup: {
                // Filled once attached: Win32 attaches no submenu more than 30 levels deep, but
                // lets an attached one grow deeper.
                HMENU subMenu = CreatePopupMenu();
                appended = AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu),
                                       item.text.c_str());
                if (appended) {
                    // If this throws, the submenu is already attached and goes with its parent.
                    AppendItems(subMenu, item.items);
                } else {
                    // A submenu that was not attached has no parent to destroy it.
                    DestroyMenu(subMenu);
                }
                break;
            }
        }
        if (!appended) {
            throw std::runtime_error("cannot build the menu");
        }
    }
}

// Appends lines depth first, each with the item's path of zero-based positions. A popup File
// holding Open (id 100) and a separator gives "0 File popup", "0/0 Open #100" and "0/1 separator".
void Describe(HMENU menu, const std::wstring& path, std::vector<std::wstring>& lines) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const std::wstring itemPath =
            (path.empty() ? L"" : path + L"/") + std::to_wstring(position);
        WCHAR text[2048] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 2048, MF_BYPOSITION);
        const UINT id = GetMenuItemID(menu, position);
        HMENU subMenu = GetSubMenu(menu, position);
        std::wstring kind;
        // Popups are tested first because GetMenuItemID has no id for them and returns 0xFFFFFFFF.
        if (subMenu != nullptr) {
            kind = L"popup";
        } else if (id == 0 && text[0] == L'\0') {
            // Recognised by having neither id nor text, so a command with id 0 and an empty text
            // would read the same.
            kind = L"separator";
        } else {
            kind = L"#" + std::to_wstring(id);
        }
        lines.push_back(itemPath + L" " + text + (text[0] ? L" " : L"") + kind);
        if (subMenu != nullptr) {
            Describe(subMenu, itemPath, lines);
        }
    }
}

}  // namespace

OwnedMenu::~OwnedMenu() {
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
    }
}

OwnedMenu BuildMenuBar(const std::vector<MenuItem>& items) {
    HMENU bar = CreateMenu();
    if (bar == nullptr) {
        throw std::runtime_error("cannot create a menu");
    }
    // Takes ownership before filling, so the bar is destroyed if AppendItems throws.
    OwnedMenu owned(bar);
    AppendItems(bar, items);
    return owned;
}

// Builds from the inside out. A depth of 2 wraps "bottom" in "level 2", then "level 1", and last
// "level 0", so there are depth + 1 popups; a depth of 0 or less leaves only "level 0".
std::vector<MenuItem> NestedMenu(int depth) {
    MenuItem item = Command(L"bottom", 900);
    for (int level = depth; level > 0; --level) {
        item = Popup(L"level " + std::to_wstring(level), {item});
    }
    return {Popup(L"level 0", {item})};
}

std::vector<std::wstring> DescribeMenu(HMENU menu) {
    std::vector<std::wstring> lines;
    Describe(menu, L"", lines);
    return lines;
}

}  // namespace qarvel_test
