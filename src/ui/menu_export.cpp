// Exports the texts of a whole menu tree, depth-first by position, under the same identifiers
// and menu keys that applying a language looks up.
#include <win32_api.h>

#include "qarvel.h"
#include "ui/export_document.h"
#include "ui/menu_key.h"

namespace qarvel {

namespace {

// By position, as the apply writes: the item at hand even when an earlier one, or one in an
// earlier submenu, carries the same identifier, and no search through the tree for every item.
void ReadMenuText(HMENU menu, int position, CaptionBuffer& text) {
    GetMenuStringW(menu, static_cast<UINT>(position), text, kCaptionBufferSize, MF_BYPOSITION);
    DropCutSurrogate(text);
}

void GetSubMenuStrings(HMENU subMenu, const wchar_t* parentKey, ExportDocument& document) {
    if (subMenu == nullptr) {
        return;
    }
    const int count = GetMenuItemCount(subMenu);
    for (int position = 0; position < count; ++position) {
        // As in the apply: -1 from GetMenuItemID may also be a command's identifier.
        if (HMENU itemSubMenu = GetSubMenu(subMenu, position)) {
            MenuKey key;
            if (!FormatSubMenuKey(key, parentKey, position)) {
                continue;
            }
            CaptionBuffer text = {};
            ReadMenuText(subMenu, position, text);
            document.addCaption(key, text);
            GetSubMenuStrings(itemSubMenu, key, document);
            continue;
        }
        const UINT id = GetMenuItemID(subMenu, position);
        if (id == 0) {
            continue;  // separators have nothing to translate
        }
        CaptionBuffer text = {};
        ReadMenuText(subMenu, position, text);
        document.addCaption(static_cast<int>(id), text);
    }
}

}  // namespace

}  // namespace qarvel

int QV_GetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    if (!qarvel::IsExportableModuleName(moduleName)) {
        return 0;
    }
    qarvel::ExportDocument document(moduleName);
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        qarvel::MenuKey key;
        qarvel::FormatTopLevelKey(key, menuId, position);
        qarvel::CaptionBuffer text = {};
        qarvel::ReadMenuText(menu, position, text);
        document.addCaption(key, text);
        qarvel::GetSubMenuStrings(GetSubMenu(menu, position), key, document);
    }
    return document.save(L"_Menu_", menuId) ? 1 : 0;
}
