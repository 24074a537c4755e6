// Menus: their items, found by position or by command, and the submenus they open.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "handle_table.h"
#include "text_copy.h"
#include "win32_standin.h"

namespace win32_standin {

namespace {

struct MenuItem {
    bool separator = false;   // also a text item given no text: grayed, disabled, without text
    UINT_PTR id = 0;          // kept when a submenu hides it, as Win32 keeps it
    HMENU subMenu = nullptr;  // set for an item that opens a submenu, whatever its text
    std::wstring text;
};

const std::size_t kNoIndex = static_cast<std::size_t>(-1);

// A menu's items, and where each identifier first stands among the items that open no submenu
// and where the items that open one stand: a search by command need only look into the submenus
// before that first command, so applying texts command by command stays linear. The index is
// made again after a change that moves items or changes an identifier, when next searched.
class Menu {
public:
    const std::vector<MenuItem>& items() const { return items_; }

    void insert(std::size_t index, MenuItem item) {
        const bool atTheEnd = index == items_.size();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        if (!atTheEnd) {
            indexed_ = false;
        } else if (indexed_) {
            addToIndex(index);
        }
    }

    void replace(std::size_t index, MenuItem item) {
        const MenuItem& old = items_[index];
        const bool opens = old.subMenu != nullptr;
        if (opens != (item.subMenu != nullptr) ||
            (!opens && static_cast<UINT>(old.id) != static_cast<UINT>(item.id))) {
            indexed_ = false;
        }
        items_[index] = std::move(item);
    }

    // kNoIndex when no item that opens no submenu has the identifier.
    std::size_t firstCommand(UINT id) {
        reindex();
        const auto found = firstCommands_.find(id);
        return found == firstCommands_.end() ? kNoIndex : found->second;
    }

    // In order.
    const std::vector<std::size_t>& popups() {
        reindex();
        return popups_;
    }

private:
    void reindex() {
        if (indexed_) {
            return;
        }
        firstCommands_.clear();
        popups_.clear();
        for (std::size_t index = 0; index < items_.size(); ++index) {
            addToIndex(index);
        }
        indexed_ = true;
    }
    void addToIndex(std::size_t index) {
        const MenuItem& item = items_[index];
        if (item.subMenu != nullptr) {
            popups_.push_back(index);
        } else {
            firstCommands_.emplace(static_cast<UINT>(item.id), index);  // keeps an earlier one
        }
    }

    std::vector<MenuItem> items_;
    std::unordered_map<UINT, std::size_t> firstCommands_;
    std::vector<std::size_t> popups_;
    bool indexed_ = true;
};

using MenuTable = HandleTable<HMENU, Menu>;

MenuTable& Menus() {
    static MenuTable table;
    return table;
}

const UINT kNoItem = static_cast<UINT>(-1);
// Levels of menus a submenu may have, itself included, when it is attached.
const int kMaxAttachedDepth = 30;

struct FoundItem {
    Menu* menu = nullptr;
    std::size_t index = 0;
    HMENU handle = nullptr;  // of `menu`

    explicit operator bool() const { return menu != nullptr; }
    const MenuItem& item() const { return menu->items()[index]; }
};

// Win32's search by command: the items in order, and the submenu of an item that opens one
// searched whole before the next item. An item that opens a submenu has an identifier too (its
// submenu's handle when appended), which counts only when no command item of the menu has it and
// nothing in the submenus: the last such item is then the menu's answer. A menu reached twice (a
// submenu opened from two places) is searched once. Items before the first command with the
// identifier that open no submenu cannot be the answer, so only the submenus before it are
// visited.
FoundItem FindCommand(const MenuTable::Access& menus, Menu& menu, HMENU handle, UINT id,
                      const Menu* root, std::set<const Menu*>& searched) {
    const std::size_t command = menu.firstCommand(id);
    FoundItem fallback;
    for (const std::size_t index : menu.popups()) {
        if (index > command) {
            break;
        }
        const MenuItem& item = menu.items()[index];
        Menu* subMenu = menus.find(item.subMenu);
        if (subMenu != nullptr && subMenu != root && searched.insert(subMenu).second) {
            if (const FoundItem found =
                    FindCommand(menus, *subMenu, item.subMenu, id, root, searched)) {
                return found;
            }
        }
        if (static_cast<UINT>(item.id) == id) {
            fallback = FoundItem{&menu, index, handle};
        }
    }
    return command != kNoIndex ? FoundItem{&menu, command, handle} : fallback;
}

FoundItem FindItem(const MenuTable::Access& menus, HMENU handle, UINT item, UINT flags) {
    Menu* menu = menus.find(handle);
    if (menu == nullptr) {
        return FoundItem{};
    }
    if ((flags & MF_BYPOSITION) != 0) {
        return item < menu->items().size() ? FoundItem{menu, item, handle} : FoundItem{};
    }
    // The menu searched from stands for itself: no set to allocate while no submenu is entered.
    std::set<const Menu*> searched;
    return FindCommand(menus, *menu, handle, item, menu, searched);
}

FoundItem ItemAt(const MenuTable::Access& menus, HMENU handle, int position) {
    return position < 0 ? FoundItem{}
                        : FindItem(menus, handle, static_cast<UINT>(position), MF_BYPOSITION);
}

// Levels of menus from `handle` down, itself included. Meeting `into` counts as too deep: the
// submenu would open a menu above it.
int AttachedDepth(const MenuTable::Access& menus, HMENU handle, HMENU into, int level) {
    const Menu* menu = menus.find(handle);
    if (handle == into || level > kMaxAttachedDepth) {
        return kMaxAttachedDepth + 1;
    }
    if (menu == nullptr) {
        return 0;
    }
    int deepest = 0;
    for (const MenuItem& item : menu->items()) {
        if (item.subMenu != nullptr) {
            deepest = std::max(deepest, AttachedDepth(menus, item.subMenu, into, level + 1));
        }
    }
    return std::min(1 + deepest, kMaxAttachedDepth + 1);
}

// An item as the flags describe it, starting from what it was, to stand in menu `into`.
// Without MF_POPUP, or with a submenu handle that is no menu, an item that opens a submenu keeps
// it, as Win32's ModifyMenuW does. Nothing when Win32 refuses the submenu.
std::optional<MenuItem> Described(const MenuTable::Access& menus, MenuItem item, UINT flags,
                                  UINT_PTR idOrSubMenu, LPCWSTR text, HMENU into) {
    item.id = idOrSubMenu;
    if ((flags & MF_SEPARATOR) != 0 || text == nullptr) {
        item.separator = true;
        item.text.clear();
    } else {
        item.separator = false;
        item.text = text;
    }
    if ((flags & MF_POPUP) != 0 && (flags & MF_SEPARATOR) == 0) {
        const auto subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
        if (menus.find(subMenu) != nullptr) {
            if (AttachedDepth(menus, subMenu, into, 1) > kMaxAttachedDepth) {
                return std::nullopt;
            }
            item.subMenu = subMenu;
        }
    }
    return item;
}

void EraseTree(MenuTable::Access& menus, HMENU root) {
    std::vector<HMENU> pending{root};
    while (!pending.empty()) {
        const HMENU handle = pending.back();
        pending.pop_back();
        if (const Menu* menu = menus.find(handle)) {
            for (const MenuItem& item : menu->items()) {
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
    // By command the new item goes before the one found, in whichever submenu holds it, and at
    // the end of this menu when no item has that identifier.
    std::size_t index = std::min<std::size_t>(position, menu->items().size());
    if ((flags & MF_BYPOSITION) == 0) {
        index = menu->items().size();
        if (const FoundItem found = win32_standin::FindItem(menus, handle, position, flags)) {
            menu = found.menu;
            index = found.index;
            handle = found.handle;
        }
    }
    std::optional<MenuItem> item =
        win32_standin::Described(menus, MenuItem{}, flags, idOrSubMenu, text, handle);
    if (!item) {
        return FALSE;
    }
    menu->insert(index, std::move(*item));
    return TRUE;
}

BOOL WINAPI ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR newId, LPCWSTR text) {
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::FindItem(menus, handle, position, flags);
    if (!found) {
        return FALSE;
    }
    std::optional<MenuItem> item =
        win32_standin::Described(menus, found.item(), flags, newId, text, found.handle);
    if (!item) {
        return FALSE;
    }
    // A submenu replaced by another is destroyed, as Win32 documents.
    const HMENU replaced = found.item().subMenu != item->subMenu ? found.item().subMenu : nullptr;
    found.menu->replace(found.index, std::move(*item));
    if (replaced != nullptr) {
        win32_standin::EraseTree(menus, replaced);
    }
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle) {
    auto menus = Menus().lock();
    const Menu* menu = menus.find(handle);
    return menu != nullptr ? static_cast<int>(menu->items().size()) : -1;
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
    // A separator is grayed and disabled; an item that opens a submenu has the submenu's item
    // count in the high byte.
    const UINT grayed = found.item().separator ? MF_GRAYED | MF_DISABLED : 0;
    if (found.item().subMenu != nullptr) {
        const Menu* subMenu = menus.find(found.item().subMenu);
        const auto count = static_cast<UINT>(subMenu != nullptr ? subMenu->items().size() : 0);
        return (count << 8) | MF_POPUP | grayed;
    }
    return found.item().separator ? MF_SEPARATOR | grayed : MF_STRING;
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

BOOL WINAPI SetMenuItemInfoW(HMENU handle, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (info == nullptr || (info->cbSize != sizeof(MENUITEMINFOW) &&
                            info->cbSize != sizeof(MENUITEMINFOW) - sizeof(info->hbmpItem))) {
        return FALSE;
    }
    auto menus = Menus().lock();
    const FoundItem found = win32_standin::FindItem(
        menus, handle, item, byPosition ? MF_BYPOSITION : static_cast<UINT>(MF_BYCOMMAND));
    if (!found) {
        return FALSE;
    }
    MenuItem changed = found.item();
    const bool separator = changed.separator && changed.subMenu == nullptr;
    if ((info->fMask & MIIM_STRING) != 0 && !separator) {
        changed.separator = false;
        changed.text = info->dwTypeData != nullptr ? info->dwTypeData : L"";
    }
    found.menu->replace(found.index, std::move(changed));
    return TRUE;
}
