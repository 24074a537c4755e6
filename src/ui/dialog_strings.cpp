// Writes the current language's captions into a dialog and its direct child windows.
#include <win32_api.h>

#include "core/fit_report.h"
#include "qarvel.h"
#include "ui/caption_fit.h"

namespace qarvel {

namespace {

void CheckCaptionFit(HWND control, unsigned int dialogId, int controlId, const wchar_t* caption,
                     const wchar_t* moduleName) {
    if (const auto shortfall = MeasureCaption(control, caption)) {
        RecordFitFinding({moduleName, false, dialogId, controlId, caption, shortfall->height,
                          shortfall->needed, shortfall->available});
    }
}

}  // namespace

}  // namespace qarvel

int QV_SetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName) {
    // An empty text leaves a caption as it was: a dialog keeps what its resource gave it.
    const wchar_t* caption = QV_GetString(dialogId, moduleName);
    if (caption[0] != L'\0') {
        SetWindowTextW(dialog, caption);
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); IsWindow(child);
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int controlId = GetDlgCtrlID(child);
        const wchar_t* text = QV_GetString(static_cast<unsigned int>(controlId), moduleName);
        if (text[0] != L'\0') {
            SetWindowTextW(child, text);
            if (qarvel::FitCheckEnabled()) {
                qarvel::CheckCaptionFit(child, dialogId, controlId, text, moduleName);
            }
        }
    }
    return 1;
}
