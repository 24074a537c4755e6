// Windows: the tree of parents and children, owners, control identifiers and window texts, and
// what a window was created as: class, style, size and font.
#include <algorithm>
#include <atomic>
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

// One entry of the window table. Links to other windows are handles, not pointers, and are looked
// up again at each step, so a link to an erased window finds nothing instead of dangling.
struct Window {
    // Children are a list in creation order, as Win32 puts each new child at the bottom of the
    // z-order and GW_HWNDNEXT walks it from the top.
    HWND parent = nullptr;
    // Both ends are null for a window without children and both set otherwise; AppendChild and
    // Unlink keep them in step.
    HWND firstChild = nullptr;
    HWND lastChild = nullptr;
    HWND previous = nullptr;
    HWND next = nullptr;
    // Only top-level windows have an owner, a menu and windows they own.
    HWND owner = nullptr;
    std::vector<HWND> owned;
    HMENU menu = nullptr;
    // Set for child windows only; a top-level window keeps 0.
    int id = 0;
    std::wstring text;
    // Points to one of the literals in PredefinedClass, so it needs no copy and no release.
    const wchar_t* className = L"";
    DWORD style = 0;
    // The outer size, never negative; GetClientRect takes the frame off.
    int width = 0;
    int height = 0;
    // Stored and handed back by SendMessageW; the window does not own it and does not delete it.
    HFONT font = nullptr;
    DWORD threadId = 0;
};

using WindowTable = HandleTable<HWND, Window>;

// The one table behind the functions below. Each holds its lock for as long as it uses a Window
// pointer, and lets go before calling the menu functions or a caller's callback.
WindowTable& Windows() {
    static WindowTable table;
    return table;
}

const std::uintptr_t kDialogAtom = 32770;

// Folds ASCII letters alone, which is enough for the predefined class names and independent of the
// locale.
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

// The predefined class by the name Win32 registers it under; null for any other.
const wchar_t* PredefinedClass(LPCWSTR className) {
    // Win32 passes either a string or a small number in this pointer, so the number must be ruled
    // out before the pointer is read as text.
    const auto value = reinterpret_cast<std::uintptr_t>(className);
    if (value <= 0xFFFF) {
        // An atom, not a string; 0 is no class at all.
        return value == kDialogAtom ? L"#32770" : nullptr;
    }
    for (const wchar_t* known : {L"Static", L"Button", L"Edit", L"#32770"}) {
        if (EqualIgnoringCase(className, known)) {
            // Returns the known spelling, not the caller's: a window created as "BUTTON" reports
            // "Button" from GetClassNameW.
            return known;
        }
    }
    return nullptr;
}

// The frame a top-level window draws around its client area.
const int kFrameWidth = 8;
// Covers the whole top edge: GetClientRect adds just one frame width to it, for the bottom.
const int kCaptionHeight = 31;
const int kMenuBarHeight = 20;

// An owned window's owner is always top-level: given a child, Win32 takes its top-level
// ancestor.
HWND TopLevelOf(const WindowTable::Access& windows, HWND handle) {
    // For a button in a panel in a dialog, the loop goes from button to panel to dialog and stops
    // there, as the dialog has no parent. A null handle comes back unchanged and means no owner.
    for (const Window* window = windows.find(handle); window != nullptr && window->parent;
         window = windows.find(handle)) {
        handle = window->parent;
    }
    return handle;
}

// Both handles must already be in the table, so the child is added first and linked afterwards.
void AppendChild(const WindowTable::Access& windows, HWND parentHandle, HWND childHandle) {
    Window* parent = windows.find(parentHandle);
    Window* child = windows.find(childHandle);
    child->previous = parent->lastChild;
    if (Window* last = windows.find(parent->lastChild)) {
        last->next = childHandle;
    } else {
        // The list was empty, so the child becomes its first and, below, its last entry.
        parent->firstChild = childHandle;
    }
    parent->lastChild = childHandle;
}

// Detaches the window from its siblings, parent and owner but leaves its own links and children
// alone, since EraseTree still needs them. Taking B out of A, B, C sets A's next to C and C's
// previous to A.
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
    // A work list instead of recursion, so a deep tree does not use up the call stack.
    std::vector<HWND> pending{root};
    while (!pending.empty()) {
        const HWND handle = pending.back();
        pending.pop_back();
        Window* window = windows.find(handle);
        if (window == nullptr) {
            continue;
        }
        // The children must be gathered before any of them is erased, because the link to the next
        // sibling is stored in the child's own entry. Starting at firstChild leaves the root's
        // siblings out.
        for (HWND child = window->firstChild; child != nullptr;) {
            pending.push_back(child);
            const Window* found = windows.find(child);
            child = found != nullptr ? found->next : nullptr;
        }
        pending.insert(pending.end(), window->owned.begin(), window->owned.end());
        if (window->menu != nullptr) {
            menus.push_back(window->menu);
        }
        // Comes last, as everything above reads through window, which must not be used after this.
        windows.erase(handle);
    }
    return menus;
}

std::wstring TextOrEmpty(LPCWSTR text) {
    // A std::wstring must not be built from a null pointer, so null becomes an empty text.
    return text == nullptr ? std::wstring() : text;
}

}  // namespace

}  // namespace win32_standin

using win32_standin::Window;
using win32_standin::Windows;

HWND WINAPI CreateWindowExW(DWORD /*exStyle*/, LPCWSTR className, LPCWSTR windowName, DWORD style,
                            int /*x*/, int /*y*/, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE /*instance*/, LPVOID /*param*/) {
    const wchar_t* predefined = win32_standin::PredefinedClass(className);
    if (predefined == nullptr) {
        return nullptr;
    }
    const bool isChild = (style & WS_CHILD) != 0;
    // A top-level window's menu argument is a menu; checked before our own table is locked, so
    // that the two tables are never locked together.
    if (!isChild && menu != nullptr && GetMenuItemCount(menu) < 0) {
        return nullptr;
    }
    auto windows = Windows().lock();
    // A child needs a living parent. A top-level window may do without, but a handle that is given
    // must exist, as it leads to the owner.
    if ((isChild || parent != nullptr) && windows.find(parent) == nullptr) {
        return nullptr;
    }
    Window window;
    window.text = win32_standin::TextOrEmpty(windowName);
    window.className = predefined;
    window.style = style;
    // Negative sizes become 0, and so does CW_USEDEFAULT, which is the lowest int value.
    window.width = std::max(width, 0);
    window.height = std::max(height, 0);
    window.threadId = GetCurrentThreadId();
    if (isChild) {
        window.parent = parent;
        // For a child the menu argument carries the control identifier, not a menu.
        window.id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    } else {
        window.owner = win32_standin::TopLevelOf(windows, parent);
        // The menu now belongs to the window and is destroyed along with it by DestroyWindow.
        window.menu = menu;
    }
    const HWND owner = window.owner;
    // The window needs its handle before others can refer to it, so the links to parent or owner
    // follow. The lock is held throughout, and no other thread sees the window half linked.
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
        // Must run before EraseTree, which removes the entry whose links are read here.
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

// Top-level windows are not linked as siblings, so GW_HWNDNEXT gives null for them, as it does for
// the last child.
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

// 0 can mean an unknown handle, a top-level window or a child created with identifier 0.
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
    // An unknown handle is treated as an empty text, so the buffer still gets its terminator. With
    // "Hello" and maxCount 4 the caller receives "Hel" and 3.
    return win32_standin::CopyText(
        window != nullptr ? std::wstring_view(window->text) : std::wstring_view(), buffer,
        maxCount);
}

// The full length without the terminator, so a buffer for the whole text needs one character more.
int WINAPI GetWindowTextLengthW(HWND handle) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    return window != nullptr ? static_cast<int>(window->text.size()) : 0;
}

int WINAPI GetClassNameW(HWND handle, LPWSTR className, int maxCount) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    if (window == nullptr) {
        // Unlike GetWindowTextW, this leaves the caller's buffer untouched for an unknown handle.
        return 0;
    }
    return win32_standin::CopyText(window->className, className, maxCount);
}

LONG WINAPI GetWindowLongW(HWND handle, int index) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    if (window == nullptr || index != GWL_STYLE) {
        return 0;
    }
    return static_cast<LONG>(window->style);
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    int width = window->width;
    int height = window->height;
    // A child has no frame here, so its client area is its full size. A top-level window of 200 by
    // 100 with a menu gets 200 - 16 = 184 by 100 - 8 - 31 - 20 = 41; one smaller than its frame is
    // cut off at 0.
    if (window->parent == nullptr) {
        width -= 2 * win32_standin::kFrameWidth;
        height -= win32_standin::kFrameWidth + win32_standin::kCaptionHeight +
                  (window->menu != nullptr ? win32_standin::kMenuBarHeight : 0);
    }
    *rect = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
    return TRUE;
}

LRESULT WINAPI SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    auto windows = Windows().lock();
    Window* window = windows.find(handle);
    if (window == nullptr) {
        return 0;
    }
    // Only the font messages have an effect; for others 0 is returned, the same as for an unknown
    // handle.
    switch (message) {
        case WM_SETFONT:
            window->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(window->font);
        default:
            return 0;
    }
}

HMENU WINAPI GetMenu(HWND handle) {
    auto windows = Windows().lock();
    const Window* window = windows.find(handle);
    return window != nullptr && window->parent == nullptr ? window->menu : nullptr;
}

BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
    if (callback == nullptr) {
        return FALSE;
    }
    // Collected first: the callback may call back into the table.
    std::vector<HWND> found = Windows().lock().handles([threadId](const Window& window) {
        return window.parent == nullptr && window.threadId == threadId;
    });
    // Works on a snapshot: a window destroyed by an earlier callback is still passed on, and one
    // created meanwhile is not.
    for (HWND handle : found) {
        if (!callback(handle, lParam)) {
            return FALSE;
        }
    }
    // FALSE also when the thread has no top-level window, so it does not prove that the callback
    // stopped the walk.
    return found.empty() ? FALSE : TRUE;
}

DWORD WINAPI GetCurrentThreadId(void) {
    static std::atomic<DWORD> last{0};
    // Numbers are given out in the order in which threads first ask: 1, then 2, and so on. They
    // are unrelated to the system's own thread ids.
    thread_local const DWORD id = ++last;
    return id;
}
