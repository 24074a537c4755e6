// Menu keys name a menu item by its position: "<menu id>_<position>" on the top level and
// "<parent key>_<position>" below it. Applying a language and exporting a menu both use them, so
// an export lists exactly the keys that the apply looks up.
#ifndef QARVEL_UI_MENU_KEY_H
#define QARVEL_UI_MENU_KEY_H

namespace qarvel {

constexpr int kMenuKeySize = 128;
using MenuKey = wchar_t[kMenuKeySize];

void FormatTopLevelKey(MenuKey& key, unsigned int menuId, int position);

// False, with the key left empty, when the key would not fit: such an item is left alone with
// its whole submenu, by the apply and the export alike.
bool FormatSubMenuKey(MenuKey& key, const wchar_t* parentKey, int position);

}  // namespace qarvel

#endif  // QARVEL_UI_MENU_KEY_H
