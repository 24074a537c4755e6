// Windows: the tree of parents and children, owners, control identifiers and window texts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "handle_table.h"
#include "text_copy.h"
#include "win32_standin.h"

namespace win32_standin {

namespace {

struct Window {
    // Children are a list in creation order, as Win32 puts each new child at the bottom of the
    // z-order and GW_HWNDNEXT walks it from the top.
    HWND parent = nullptr;
    HWND firstChild = nullptr;
    HWND lastChild = nullptr;
    HWND previous = nullptr;
    HWND next = nullptr;
    // Only top-level windows have an owner, a menu and windows they own.
    HWND owner = nullptr;
    std::vector<HWND> owned;
    HMENU menu = nullptr;
    int id = 0;
    std::wstring text;
};

using WindowTable = HandleTable<HWND, Window>;

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

const std::uintptr_t kDialogAtom = 32770;

wchar_t UpperAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsPredefinedClass(LPCWSTR className) {
    const auto value = reinterpret_cast<std::uintptr_t>(className);
    if (value <= 0xFFFF) {
        return value == kDialogAtom;  // an atom, not a string; 0 is no class at all
    }
    for (std::wstring_view known : {L"STATIC", L"BUTTON", L"EDIT", L"#32770"}) {
        if (EqualIgnoringCase(className, known)) {
            return true;
        }
    }
    return false;
}

// An owned window's owner is always top-level: given a child, Win32 takes its top-level
// ancestor.
HWND TopLevelOf(const WindowTable::Access& windows, HWND handle) {
    for (const Window* window = windows.find(handle); window != nullptr && window->parent;
         window = windows.find(handle)) {
        handle = window->parent;
    }
    return handle;
}

void AppendChild(const WindowTable::Access& windows, HWND parentHandle, HWND childHandle) {
    Window* parent = windows.find(parentHandle);
    Window* child = windows.find(childHandle);
    child->previous = parent->lastChild;
    if (Window* last = windows.find(parent->lastChild)) {
        last->next = childHandle;
    } else {
        parent->firstChild = childHandle;
    }
    parent->lastChild = childHandle;
}

void Unlink(const WindowTable::Access& windows, HWND handle, const Window& window) {
    if (Window* parent = windows.find(window.parent)) {
        if (Window* previous = windows.find(window.previous)) {
            previous->next = window.next;
        } else {
            parent->firstChild = window.next;
        }
        if (Window* next = windows.find(window.next)) {
            next->previous = window.previous;
        } else {
            parent->lastChild = window.previous;
        }
    }
    if (Window* owner = windows.find(window.owner)) {
        auto& owned = owner->owned;
        owned.erase(std::remove(owned.begin(), owned.end(), handle), owned.end());
    }
}

// Erases a window with its children and owned windows, all the way down; returns the menus of
// the top-level windows among them, to be destroyed once the table is no longer locked.
std::vector<HMENU> EraseTree(WindowTable::Access& windows, HWND root) {
    std::vector<HMENU> menus;
    std::vector<HWND> pending{root};
    while (!pending.empty()) {
        const HWND handle = pending.back();
        pending.pop_back();
        Window* window = windows.find(handle);
        if (window == nullptr) {
            continue;
        }
        for (HWND child = window->firstChild; child != nullptr;) {
            pending.push_back(child);
            const Window* found = windows.find(child);
            child = found != nullptr ? found->next : nullptr;
        }
        pending.insert(pending.end(), window->owned.begin(), window->owned.end());
        if (window->menu != nullptr) {
            menus.push_back(window->menu);
        }
        windows.erase(handle);
    }
    return menus;
}

std::wstring TextOrEmpty(LPCWSTR text) {
    return text == nullptr ? std::wstring() : text;
}

}  // namespace

}  // namespace win32_standin

using win32_standin::Window;
using win32_standin::Windows;

HWND WINAPI CreateWindowExW(DWORD /*exStyle*/, LPCWSTR className, LPCWSTR windowName, DWORD style,
                            int /*x*/, int /*y*/, int /*width*/, int /*height*/, HWND parent,
                            HMENU menu, HINSTANCE /*instance*/, LPVOID /*param*/) {
    if (!win32_standin::IsPredefinedClass(className)) {
        return nullptr;
    }
    const bool isChild = (style & WS_CHILD) != 0;
    // A top-level window's menu argument is a menu; checked before our own table is locked, so
    // that the two tables are never locked together.
    if (!isChild && menu != nullptr && GetMenuItemCount(menu) < 0) {
        return nullptr;
    }
    auto windows = Windows().lock();
    if ((isChild || parent != nullptr) && windows.find(parent) == nullptr) {
        return nullptr;
    }
    Window window;
    window.text = win32_standin::TextOrEmpty(windowName);
    if (isChild) {
        window.parent = parent;
        window.id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    } else {
        window.owner = win32_standin::TopLevelOf(windows, parent);
        window.menu = menu;
    }
    const HWND owner = window.owner;
    const HWND handle = windows.add(std::move(window));
    if (isChild) {
        win32_standin::AppendChild(windows, parent, handle);
    } else if (Window* found = windows.find(owner)) {
        found->owned.push_back(handle);
    }
    return handle;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    std::vector<HMENU> menus;
    {
        auto windows = Windows().lock();
        const Window* window = windows.find(handle);
        if (window == nullptr) {
            return FALSE;
        }
        win32_standin::Unlink(windows, handle, *window);
        menus = win32_standin::EraseTree(windows, handle);
    }
    for (HMENU menu : menus) {
        DestroyMenu(menu);
    }
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) {
    return Windows().lock().find(handle) != nullptr ? TRUE : FALSE;
}

HWND WINAPI GetWindow(HWND handle, UINT command) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    if (window == nullptr) {
        return nullptr;
    }
    switch (command) {
        case GW_CHILD:
            return window->firstChild;
        case GW_HWNDNEXT:
            return window->next;
        default:
            return nullptr;
    }
}

int WINAPI GetDlgCtrlID(HWND handle) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    return window != nullptr ? window->id : 0;
}

BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR text) {
    auto windows = Windows().lock();
    Window* window = windows.find(handle);
    if (window == nullptr) {
        return FALSE;
    }
    window->text = win32_standin::TextOrEmpty(text);
    return TRUE;
}

int WINAPI GetWindowTextW(HWND handle, LPWSTR buffer, int maxCount) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    return win32_standin::CopyText(
        window != nullptr ? std::wstring_view(window->text) : std::wstring_view(), buffer,
        maxCount);
}

int WINAPI GetWindowTextLengthW(HWND handle) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    return window != nullptr ? static_cast<int>(window->text.size()) : 0;
}
