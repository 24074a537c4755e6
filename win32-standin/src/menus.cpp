// Menus: their items, found by position or by command, and the submenus they open.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "handle_table.h"
#include "text_copy.h"
#include "win32_standin.h"

namespace win32_standin {

namespace {

struct MenuItem {
    bool separator = false;
    UINT_PTR id = 0;
    HMENU subMenu = nullptr;  // set for an item that opens a submenu, whatever its text
    std::wstring text;
};

struct Menu {
    std::vector<MenuItem> items;
};

using MenuTable = HandleTable<HMENU, Menu>;

MenuTable& Menus() {
    static MenuTable table;
    return table;
}

const UINT kNoItem = static_cast<UINT>(-1);

struct FoundItem {
    Menu* menu = nullptr;
    std::size_t index = 0;

    explicit operator bool() const { return menu != nullptr; }
    MenuItem& item() const { return menu->items[index]; }
};

// Win32's search by command: the items in order, and the submenu of an item that opens one
// searched whole before the next item. A menu reached twice (shared, or a loop the caller
// built) is searched once.
FoundItem FindCommand(const MenuTable::Access& menus, Menu& menu, UINT id,
                      std::set<const Menu*>& searched) {
    for (std::size_t index = 0; index < menu.items.size(); ++index) {
        const MenuItem& item = menu.items[index];
        if (item.subMenu != nullptr) {
            Menu* subMenu = menus.find(item.subMenu);
            if (subMenu != nullptr && searched.insert(subMenu).second) {
                if (const FoundItem found = FindCommand(menus, *subMenu, id, searched)) {
                    return found;
                }
            }
        } else if (static_cast<UINT>(item.id) == id) {
            return FoundItem{&menu, index};
        }
    }
    return FoundItem{};
}

FoundItem FindItem(const MenuTable::Access& menus, HMENU handle, UINT item, UINT flags) {
    Menu* menu = menus.find(handle);
    if (menu == nullptr) {
        return FoundItem{};
    }
    if ((flags & MF_BYPOSITION) != 0) {
        return item < menu->items.size() ? FoundItem{menu, item} : FoundItem{};
    }
    std::set<const Menu*> searched{menu};
    return FindCommand(menus, *menu, item, searched);
}

FoundItem ItemAt(const MenuTable::Access& menus, HMENU handle, int position) {
    return position < 0 ? FoundItem{}
                        : FindItem(menus, handle, static_cast<UINT>(position), MF_BYPOSITION);
}

// An item as the flags describe it, starting from what it was. Without MF_POPUP an item that
// opens a submenu keeps it, as Win32's ModifyMenuW does. Nothing when the submenu is no menu.
std::optional<MenuItem> Described(const MenuTable::Access& menus, MenuItem item, UINT flags,
                                  UINT_PTR idOrSubMenu, LPCWSTR text) {
    if ((flags & MF_SEPARATOR) != 0) {
        item.separator = true;
        item.id = idOrSubMenu;
        item.text.clear();
        return item;
    }
    item.separator = false;
    item.text = text == nullptr ? std::wstring() : text;
    if ((flags & MF_POPUP) != 0) {
        const auto subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
        if (menus.find(subMenu) == nullptr) {
            return std::nullopt;
        }
        item.subMenu = subMenu;
        item.id = 0;
    } else {
        item.id = idOrSubMenu;
    }
    return item;
}

void EraseTree(MenuTable::Access& menus, HMENU root) {
    std::vector<HMENU> pending{root};
    while (!pending.empty()) {
        const HMENU handle = pending.back();
        pending.pop_back();
        if (const Menu* menu = menus.find(handle)) {
            for (const MenuItem& item : menu->items) {
                if (item.subMenu != nullptr) {
                    pending.push_back(item.subMenu);
                }
            }
            menus.erase(handle);
        }
    }
}

}  // namespace

}  // namespace win32_standin

using win32_standin::FoundItem;
using win32_standin::Menu;
using win32_standin::MenuItem;
using win32_standin::Menus;

HMENU WINAPI CreateMenu() {
    return Menus().lock().add(Menu{});
}

HMENU WINAPI CreatePopupMenu() {
    return Menus().lock().add(Menu{});
}

BOOL WINAPI DestroyMenu(HMENU handle) {
    auto menus = Menus().lock();
    if (menus.find(handle) == nullptr) {
        return FALSE;
    }
    win32_standin::EraseTree(menus, handle);
    return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
    return InsertMenuW(handle, win32_standin::kNoItem, flags | MF_BYPOSITION, idOrSubMenu, text);
}

BOOL WINAPI InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubMenu,
                        LPCWSTR text) {
    auto menus = Menus().lock();
    Menu* menu = menus.find(handle);
    if (menu == nullptr) {
        return FALSE;
    }
    // By command the new item goes before the one found, in whichever submenu holds it.
    std::size_t index = std::min<std::size_t>(position, menu->items.size());
    if ((flags & MF_BYPOSITION) == 0) {
        const FoundItem found = win32_standin::FindItem(menus, handle, position, flags);
        if (!found) {
            return FALSE;
        }
        menu = found.menu;
        index = found.index;
    }
    std::optional<MenuItem> item =
        win32_standin::Described(menus, MenuItem{}, flags, idOrSubMenu, text);
    if (!item) {
        return FALSE;
    }
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(*item));
    return TRUE;
}

BOOL WINAPI ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR newId, LPCWSTR text) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::FindItem(menus, handle, position, flags);
    if (!found) {
        return FALSE;
    }
    std::optional<MenuItem> item =
        win32_standin::Described(menus, found.item(), flags, newId, text);
    if (!item) {
        return FALSE;
    }
    // A submenu replaced by another is destroyed, as Win32 documents.
    const HMENU replaced = found.item().subMenu != item->subMenu ? found.item().subMenu : nullptr;
    found.item() = std::move(*item);
    if (replaced != nullptr) {
        win32_standin::EraseTree(menus, replaced);
    }
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle) {
    auto menus = Menus().lock();
    const Menu* menu = menus.find(handle);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU handle, int position) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::ItemAt(menus, handle, position);
    if (!found || found.item().subMenu != nullptr) {
        return win32_standin::kNoItem;
    }
    return static_cast<UINT>(found.item().id);
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::ItemAt(menus, handle, position);
    return found ? found.item().subMenu : nullptr;
}

UINT WINAPI GetMenuState(HMENU handle, UINT item, UINT flags) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::FindItem(menus, handle, item, flags);
    if (!found) {
        return win32_standin::kNoItem;
    }
    if (found.item().subMenu != nullptr) {
        // The submenu's item count in the high byte, the item's flags in the low one.
        const Menu* subMenu = menus.find(found.item().subMenu);
        const auto count = static_cast<UINT>(subMenu != nullptr ? subMenu->items.size() : 0);
        return (count << 8) | MF_POPUP;
    }
    return found.item().separator ? MF_SEPARATOR : MF_STRING;
}

int WINAPI GetMenuStringW(HMENU handle, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::FindItem(menus, handle, item, flags);
    if (!found) {
        return 0;
    }
    const std::wstring_view text = found.item().text;
    if (buffer == nullptr || maxCount == 0) {
        return static_cast<int>(text.size());  // a length query
    }
    return win32_standin::CopyText(text, buffer, maxCount);
}
