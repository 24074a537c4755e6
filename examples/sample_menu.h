// The sample application's main menu (menu 128 of module MainFrame), as its resources give it
// before any language applies. The demo host, the sample window and its test build the same one.
#ifndef QARVEL_EXAMPLES_SAMPLE_MENU_H
#define QARVEL_EXAMPLES_SAMPLE_MENU_H

#include <win32_api.h>

namespace sample {

const unsigned int kMainMenuId = 128;

// A menu bar the caller owns: destroyed with DestroyMenu, or with the window it is set on.
HMENU BuildMainMenu();

}  // namespace sample

#endif  // QARVEL_EXAMPLES_SAMPLE_MENU_H
