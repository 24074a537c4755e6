// Writes the current language's texts into a whole menu tree, depth-first by position.
#include <win32_api.h>

#include <string>

#include "core/fit_report.h"
#include "qarvel.h"
#include "ui/caption_fit.h"
#include "ui/menu_key.h"

namespace qarvel {

namespace {

// Only the text: an item that opens a submenu keeps its submenu and its identifier, so a later
// search by command can never land on it instead of the command it was looking for.
void SetSubMenuItemText(HMENU menu, int position, const wchar_t* text) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text);  // only read when setting
    SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}

void SetSubMenuStrings(HMENU subMenu, const wchar_t* parentKey, const wchar_t* moduleName) {
    if (subMenu == nullptr) {
        return;
    }
    const int count = GetMenuItemCount(subMenu);
    for (int position = 0; position < count; ++position) {
        // GetMenuItemID gives -1 for an item that opens a submenu and for a command whose
        // identifier is 0xFFFFFFFF alike: only GetSubMenu tells them apart.
        if (GetSubMenu(subMenu, position) != nullptr) {
            MenuKey key;
            if (!FormatSubMenuKey(key, parentKey, position)) {
                continue;
            }
            // Menu items take their text even when it is empty: no text is also a translation.
            SetSubMenuItemText(subMenu, position, QV_GetString(key, moduleName));
            SetSubMenuStrings(GetSubMenu(subMenu, position), key, moduleName);
            continue;
        }
        const UINT id = GetMenuItemID(subMenu, position);
        if (id == 0) {
            continue;  // separators keep their place and look
        }
        // By position, not by command: the item at hand, even when an earlier one carries the
        // same identifier, and no search through the tree for every item.
        ModifyMenuW(subMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id,
                    QV_GetString(id, moduleName));
    }
}

// Only a menu bar shown by one of the thread's windows has a width to fit.
void CheckMenuBarFit(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    const HWND window = MenuBarWindow(menu);
    if (window == nullptr) {
        return;
    }
    std::wstring items;
    if (const auto shortfall = MeasureMenuBar(window, menu, items)) {
        RecordFitFinding(
            {moduleName, true, menuId, 0, items, false, shortfall->needed, shortfall->available});
    }
}

}  // namespace

}  // namespace qarvel

int QV_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    if (menu == nullptr) {
        return 0;
    }
    // Every top-level item is named by its key, whatever its kind; one that opens no submenu
    // carries its position as its identifier afterwards.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        qarvel::MenuKey key;
        qarvel::FormatTopLevelKey(key, menuId, position);
        const wchar_t* text = QV_GetString(key, moduleName);
        HMENU subMenu = GetSubMenu(menu, position);
        if (subMenu != nullptr) {
            qarvel::SetSubMenuItemText(menu, position, text);
        } else {
            ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(position), text);
        }
        qarvel::SetSubMenuStrings(subMenu, key, moduleName);
    }
    if (qarvel::FitCheckEnabled()) {
        qarvel::CheckMenuBarFit(menu, menuId, moduleName);
    }
    return 1;
}
