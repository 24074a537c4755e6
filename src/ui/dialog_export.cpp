// Exports the captions of a dialog and its direct child windows.
#include <win32_api.h>

#include "qarvel.h"
#include "ui/export_document.h"

namespace qarvel {

namespace {

// An empty caption is exported too, as an entry with an empty String.
void AddWindowCaption(ExportDocument& document, int id, HWND window) {
    CaptionBuffer caption = {};
    GetWindowTextW(window, caption, kCaptionBufferSize);
    DropCutSurrogate(caption);
    document.addCaption(id, caption);
}

}  // namespace

}  // namespace qarvel

int QV_GetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName) {
    // Tested before the document is built, because the constructor already relies on the name.
    if (!qarvel::IsExportableModuleName(moduleName)) {
        return 0;
    }
    qarvel::ExportDocument document(moduleName);
    qarvel::AddWindowCaption(document, static_cast<int>(dialogId), dialog);
    // Children sharing an identifier, such as the -1 common on static controls, each get their own
    // entry, in window order after the dialog's.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        qarvel::AddWindowCaption(document, GetDlgCtrlID(child), child);
    }
    return document.save(L"_", dialogId) ? 1 : 0;
}
