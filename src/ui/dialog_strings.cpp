// Writes the current language's captions into a dialog and its direct child windows.
#include <win32_api.h>

#include "qarvel.h"

int QV_SetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName) {
    // An empty text leaves a caption as it was: a dialog keeps what its resource gave it.
    const wchar_t* caption = QV_GetString(dialogId, moduleName);
    if (caption[0] != L'\0') {
        SetWindowTextW(dialog, caption);
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); IsWindow(child);
         child = GetWindow(child, GW_HWNDNEXT)) {
        const wchar_t* text =
            QV_GetString(static_cast<unsigned int>(GetDlgCtrlID(child)), moduleName);
        if (text[0] != L'\0') {
            SetWindowTextW(child, text);
        }
    }
    return 1;
}
