// Whether a caption fits the control or the menu bar it is set on, measured as Win32 draws it.
#ifndef QARVEL_UI_CAPTION_FIT_H
#define QARVEL_UI_CAPTION_FIT_H

#include <win32_api.h>

#include <optional>
#include <string>

namespace qarvel {

// The room a caption needs and the room it has, in pixels.
struct Shortfall {
    bool height = false;  // the height falls short, not the width
    long needed = 0;
    long available = 0;
};

// Static text, push buttons, check boxes, radio buttons and group boxes are measured with the
// control's own font; any other control, and a caption that fits, give nothing.
std::optional<Shortfall> MeasureCaption(HWND control, const wchar_t* caption);

// The menu bar's items on one line in the menu font, against the window's width; `items` gets
// their texts for the report.
std::optional<Shortfall> MeasureMenuBar(HWND window, HMENU menu, std::wstring& items);

// The top-level window of the calling thread that shows `menu` as its menu bar, or null.
HWND MenuBarWindow(HMENU menu);

}  // namespace qarvel

#endif  // QARVEL_UI_CAPTION_FIT_H
