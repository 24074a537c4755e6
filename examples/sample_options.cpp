/*
 * Describes the Options dialog's controls as data, maps each kind to its Win32 style, and gets and
 * releases the font they are drawn in.
 */
#include "sample_options.h"

namespace sample {

std::vector<OptionsControl> OptionsControls() {
    // The check box, at y 70 to 92, lies inside the group box, at y 44 to 108, yet both are
    // siblings in the dialog.
    return {{OptionsControl::kLabel, L"STATIC", 201, L"&Language:", 14, 16, 228, 18},
            {OptionsControl::kDefaultButton, L"BUTTON", 202, L"&Apply", 42, 124, 96, 26},
            {OptionsControl::kButton, L"BUTTON", 203, L"Cancel", 146, 124, 96, 26},
            {OptionsControl::kGroupBox, L"BUTTON", 204, L"Display", 10, 44, 232, 64},
            {OptionsControl::kCheckBox, L"BUTTON", 205, L"Show line numbers", 22, 70, 212, 22}};
}

DWORD ControlStyle(OptionsControl::Kind kind) {
    switch (kind) {
        case OptionsControl::kLabel:
            return SS_LEFT;
        case OptionsControl::kDefaultButton:
            return BS_DEFPUSHBUTTON | WS_TABSTOP;
        case OptionsControl::kButton:
            return BS_PUSHBUTTON | WS_TABSTOP;
        case OptionsControl::kGroupBox:
            return BS_GROUPBOX;
        case OptionsControl::kCheckBox:
            return BS_AUTOCHECKBOX | WS_TABSTOP;
    }
    return 0;
}

HFONT CreateDialogFont() {
    NONCLIENTMETRICSW metrics = {};
    // The call checks this size to tell which form of the structure it fills, so it must be set
    // first.
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return nullptr;
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

Font::~Font() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

}  // namespace sample
