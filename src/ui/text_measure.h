// Text measured as a window draws it: in the window's device context, with a given font.
#ifndef QARVEL_UI_TEXT_MEASURE_H
#define QARVEL_UI_TEXT_MEASURE_H

#include <win32_api.h>

#include "unique_handle.h"

namespace qarvel {

class TextMeasure {
public:
    // A null font measures with the system font, which a control without one draws in.
    TextMeasure(HWND window, HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // False when Win32 gave no device context or took no font: nothing can be measured then.
    bool valid() const { return dc_ != nullptr && previous_ != nullptr; }

    // The size of the caption on one line, its '&' marks processed unless `format` has
    // DT_NOPREFIX.
    SIZE singleLine(const wchar_t* text, UINT format) const;
    // The size of the caption broken into lines at its line breaks only.
    SIZE lines(const wchar_t* text, UINT format) const;
    // The size of the caption broken into lines `width` pixels wide; wider than that when a word
    // is.
    SIZE wrapped(const wchar_t* text, long width, UINT format) const;
    // The average character width, as Win32 reckons it for dialog base units.
    long averageCharacterWidth() const;

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

struct FontDelete {
    static HFONT invalid() { return nullptr; }
    static void close(HFONT font) { DeleteObject(font); }
};
// A font the library made for measuring, deleted when it goes.
using OwnedFont = UniqueHandle<HFONT, FontDelete>;

}  // namespace qarvel

#endif  // QARVEL_UI_TEXT_MEASURE_H
