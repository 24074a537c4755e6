// The sample application's Options dialog (dialog 200 of module Options), as its resources give
// it before any language applies: its controls in resource order, which is the order in which
// GetWindow visits them. The demo host and the sample window build it from this one list.
#ifndef QARVEL_EXAMPLES_SAMPLE_OPTIONS_H
#define QARVEL_EXAMPLES_SAMPLE_OPTIONS_H

#include <win32_api.h>

#include <vector>

namespace sample {

const unsigned int kOptionsDialogId = 200;
const wchar_t kOptionsModule[] = L"Options";
const wchar_t kOptionsCaption[] = L"Options";

struct OptionsControl {
    enum Kind { kLabel, kDefaultButton, kButton, kGroupBox, kCheckBox };
    Kind kind;
    const wchar_t* className;
    int id;
    const wchar_t* caption;
    // Where a real dialog puts it, in pixels of the dialog's client area.
    int x, y, width, height;
};

std::vector<OptionsControl> OptionsControls();

// The window style a dialog template gives a control of that kind.
DWORD ControlStyle(OptionsControl::Kind kind);

// The desktop's dialog font, as a dialog with DS_SHELLFONT gets it; null when Win32 gives none.
HFONT CreateDialogFont();

// A font deleted when it goes; null when Win32 gave none.
class Font {
public:
    explicit Font(HFONT font) : font_(font) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_;
};

}  // namespace sample

#endif  // QARVEL_EXAMPLES_SAMPLE_OPTIONS_H
