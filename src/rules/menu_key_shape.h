// Which ID texts are menu keys, and which menu level a key names an item of. The keys are those
// of menu_key.h: the menu identifier, then one zero-based position per level, joined by '_'.
#ifndef QARVEL_RULES_MENU_KEY_SHAPE_H
#define QARVEL_RULES_MENU_KEY_SHAPE_H

#include <string_view>

namespace qarvel {

// A signed decimal menu identifier followed by one or more "_<position>".
bool IsMenuKey(std::string_view id);

// The key of the menu that holds the item: the key up to its last '_'. For a top-level item this
// is the menu identifier alone. Empty for what is no menu key.
std::string_view MenuKeyParent(std::string_view key);

}  // namespace qarvel

#endif  // QARVEL_RULES_MENU_KEY_SHAPE_H
