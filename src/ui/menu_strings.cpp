// Writes the current language's texts into a whole menu tree, depth-first by position.
#include <win32_api.h>

#include "qarvel.h"
#include "ui/menu_key.h"

namespace qarvel {

namespace {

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
            ModifyMenuW(subMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(position), QV_GetString(key, moduleName));
            SetSubMenuStrings(GetSubMenu(subMenu, position), key, moduleName);
            continue;
        }
        const UINT id = GetMenuItemID(subMenu, position);
        if (id == 0) {
            continue;  // separators keep their place and look
        }
        ModifyMenuW(subMenu, id, MF_BYCOMMAND | MF_STRING, id, QV_GetString(id, moduleName));
    }
}

}  // namespace

}  // namespace qarvel

int QV_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    if (menu == nullptr) {
        return 0;
    }
    // Every top-level item is named by its key, whatever its kind.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        qarvel::MenuKey key;
        qarvel::FormatTopLevelKey(key, menuId, position);
        ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                    static_cast<UINT_PTR>(position), QV_GetString(key, moduleName));
        qarvel::SetSubMenuStrings(GetSubMenu(menu, position), key, moduleName);
    }
    return 1;
}
