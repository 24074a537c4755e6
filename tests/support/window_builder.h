// Dialogs and menus for the tests, built and read back through the Win32 calls only, so the same
// tests run against the real Win32.
#ifndef QARVEL_TESTS_WINDOW_BUILDER_H
#define QARVEL_TESTS_WINDOW_BUILDER_H

#include <win32_api.h>

#include <string>
#include <utility>
#include <vector>

namespace qarvel_test {

// A window destroyed with its children at the end of the test.
class OwnedWindow {
public:
    explicit OwnedWindow(HWND window) : window_(window) {}
    OwnedWindow(OwnedWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    ~OwnedWindow();
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

OwnedWindow CreateDialogWindow(const std::wstring& caption);
// A child control with a control identifier; `parent` may itself be a child.
HWND CreateControl(HWND parent, int id, const std::wstring& caption);
std::wstring WindowText(HWND window);

// A menu tree described as data: a command, a separator or an item that opens a submenu.
struct MenuItem {
    enum Kind { kCommand, kSeparator, kPopup };
    Kind kind;
    std::wstring text;
    UINT id;
    std::vector<MenuItem> items;
};

MenuItem Command(const std::wstring& text, UINT id);
MenuItem Separator();
MenuItem Popup(const std::wstring& text, std::vector<MenuItem> items);

// A menu destroyed, with its submenus, at the end of the test.
class OwnedMenu {
public:
    explicit OwnedMenu(HMENU menu) : menu_(menu) {}
    OwnedMenu(OwnedMenu&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
    ~OwnedMenu();
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;
    HMENU get() const { return menu_; }
    // For a menu that a window takes over, to destroy it with itself.
    HMENU release() { return std::exchange(menu_, nullptr); }

private:
    HMENU menu_;
};

OwnedMenu BuildMenuBar(const std::vector<MenuItem>& items);

// One top-level popup "level 0" holding "level 1" and so on down to "level <depth>", which
// holds the command "bottom" (900).
std::vector<MenuItem> NestedMenu(int depth);

// One line per item, depth-first: its position path, its text and what it is, as the menu
// reports them now. For example "0/2 Recent popup", "0/0 Open #100", "0/1 separator".
std::vector<std::wstring> DescribeMenu(HMENU menu);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_WINDOW_BUILDER_H
