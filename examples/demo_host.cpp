// A small host: copies the sample application folder to a fresh place, builds a dialog and a
// menu bar, exports their captions for translators, then shows them in every language in turn.
// Run it again: it starts in the language it left persisted.
#include <win32_api.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bromix.h"
#include "qarvel.h"
#include "sample_menu.h"
#include "sample_options.h"

namespace fs = std::filesystem;

namespace {

// A null text prints without quotes, which tells it apart from an empty caption, printed as a pair
// of quotes. The loop ends because the replacement, a backslash and a t, contains no tab.
std::string Printable(const wchar_t* text) {
    if (text == nullptr) {
        return "(none)";
    }
    std::string utf8 = BX_Unicode2Utf8(text);
    for (std::size_t tab = utf8.find('\t'); tab != std::string::npos; tab = utf8.find('\t')) {
        utf8.replace(tab, 1, "\\t");
    }
    return "\"" + utf8 + "\"";
}

// --- The host's user interface, as its resources would give it before any language applies.

HWND BuildOptionsDialog(HFONT font) {
    // #32770 is the system's own dialog class, so the window gets dialog behaviour without a class
    // being registered.
    HWND dialog = CreateWindowExW(0, L"#32770", sample::kOptionsCaption, WS_OVERLAPPEDWINDOW, 0, 0,
                                  320, 200, nullptr, nullptr, nullptr, nullptr);
    for (const sample::OptionsControl& control : sample::OptionsControls()) {
        // For a child window the menu parameter carries the control's identifier, which is how
        // GetDlgCtrlID can return it in PrintDialog.
        HWND child = CreateWindowExW(0, control.className, control.caption,
                                     WS_CHILD | WS_VISIBLE | sample::ControlStyle(control.kind),
                                     control.x, control.y, control.width, control.height, dialog,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                     nullptr, nullptr);
        // WM_SETFONT does not hand over ownership: the caller must keep the font alive as long as
        // the controls use it. Without a font the controls keep their default one.
        if (font != nullptr) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    return dialog;
}

// --- Showing what the user would see.

std::wstring WindowText(HWND window) {
    // Longer texts are cut to 1023 characters plus the terminating null.
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

void PrintDialog(HWND dialog) {
    std::cout << "  dialog " << Printable(WindowText(dialog).c_str()) << "\n";
    // Visits the direct children in z-order.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        std::cout << "    [" << GetDlgCtrlID(child) << "] " << Printable(WindowText(child).c_str())
                  << "\n";
    }
}

// Prints the items by position and goes down into submenus, indenting by two more spaces per
// level: 4 at the top, 6 below it.
void PrintMenu(HMENU menu, int depth) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        WCHAR text[1024] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu, so the
        // number is printed just for items without one.
        const UINT id = GetMenuItemID(menu, position);
        std::cout << std::string(4 + 2 * depth, ' ');
        HMENU subMenu = GetSubMenu(menu, position);
        if (subMenu == nullptr && id == 0) {
            std::cout << "----\n";
            continue;
        }
        std::cout << Printable(text);
        if (subMenu == nullptr) {
            std::cout << "  #" << id;
        }
        std::cout << "\n";
        if (subMenu != nullptr) {
            PrintMenu(subMenu, depth + 1);
        }
    }
}

void PrintUserInterface(HWND dialog, HMENU menu) {
    PrintDialog(dialog);
    std::cout << "  menu\n";
    PrintMenu(menu, 0);
}

// The order matters: both applies come first, since the printing reads the captions back from the
// windows and the menu, and the fit report is fetched after them.
void ShowInCurrentLanguage(HWND dialog, HMENU menu) {
    QV_SetDlgStrings(dialog, sample::kOptionsDialogId, sample::kOptionsModule);
    QV_SetMenuStrings(menu, sample::kMainMenuId, L"MainFrame");
    std::cout << "\nLanguage " << QV_GetLanguage() << ", window title "
              << Printable(QV_GetString(100u, L"MainFrame")) << "\n";
    PrintUserInterface(dialog, menu);
    std::cout << "  message Msg_150 " << Printable(QV_GetString(L"Msg_150")) << "\n";
    // The captions just set, measured in the controls' fonts: what would be cut off.
    const wchar_t* report = nullptr;
    const int findings = QV_GetFitReport(&report);
    // The report text is touched only past this return, so the pointer may still be null when
    // nothing was found.
    if (findings == 0) {
        std::cout << "  fit report: every caption fits\n";
        return;
    }
    std::cout << "  fit report: " << findings << " cut off\n";
    // Split into lines so that each one can be indented.
    std::istringstream lines(BX_Unicode2Utf8(report));
    for (std::string line; std::getline(lines, line);) {
        std::cout << "    " << line << "\n";
    }
}

// Exports whatever captions the dialog and menu hold at the time of the call; main calls it before
// a language is applied, so translators get the built-in texts.
void ExportForTranslators(HWND dialog, HMENU menu, const fs::path& languageFolder) {
    std::cout << "Exported for translators:\n";
    const int dialogExported =
        QV_GetDlgStrings(dialog, sample::kOptionsDialogId, sample::kOptionsModule);
    const int menuExported = QV_GetMenuStrings(menu, sample::kMainMenuId, L"MainFrame");
    // These names are spelled out here, not returned by the export calls, and are printed even if
    // an export failed; the result check at the end reports that.
    for (const char* name : {"Options__200.xml", "MainFrame_Menu__128.xml"}) {
        std::cout << "  " << (languageFolder / name).u8string() << "\n";
    }
    // The start of one, to show what translators receive.
    std::ifstream menuExport(languageFolder / "MainFrame_Menu__128.xml");
    std::string line;
    // Stops after seven lines or at the end of a shorter file; if the file cannot be opened, just
    // the dots are printed.
    for (int shown = 0; shown < 7 && std::getline(menuExport, line); ++shown) {
        std::cout << "    " << line << "\n";
    }
    std::cout << "    ...\n";
    if (dialogExported != 1 || menuExported != 1) {
        std::cout << "  (an export failed)\n";
    }
}

// What an installer does once: the library persists the language but never creates the key.
void CreateSettingKey() {
    HKEY key = nullptr;
    // Opens the key if it already exists, so repeating this on each run keeps the values stored in
    // it. A failure is passed over silently.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: demo_host SAMPLE_APPLICATION_FOLDER WORK_FOLDER\n";
        return 2;
    }
    const fs::path work = fs::absolute(fs::u8path(argv[2]));
    const fs::path app = work / "app";
    std::error_code error;
    // Whatever an earlier run left in the app folder is deleted, so the exports start from a fresh
    // copy. The error code keeps a failed removal from throwing here.
    fs::remove_all(app, error);
    fs::create_directories(work);
    // The copy creates the app folder itself; its parent has to exist first, hence the call above.
    fs::copy(fs::u8path(argv[1]), app, fs::copy_options::recursive);
    std::cout << "Application folder: " << app.u8string() << "\n";
    BX_SetAppPath(BX_Utf82Unicode(app.u8string()));
#if !defined(_WIN32)
    // The registry folder lies beside the app folder, not inside it, so the persisted language
    // survives the removal above. The root has to be set before the key is created, or the key
    // would land elsewhere.
    Win32StandinSetRegistryRoot((work / "registry").u8string().c_str());
#endif
    CreateSettingKey();

    // Declared here so that it lives until main returns, after the dialog whose controls use it
    // has been destroyed.
    const sample::Font font(sample::CreateDialogFont());
    HWND dialog = BuildOptionsDialog(font.get());
    HMENU menu = sample::BuildMainMenu();
    std::cout << "\nAs built, before any language is applied:\n";
    PrintUserInterface(dialog, menu);
    std::cout << "\n";
    ExportForTranslators(dialog, menu, app / "Language");

    // Switched on before the first apply, so that the report in ShowInCurrentLanguage covers the
    // first language too.
    QV_SetFitCheck(1);
    if (QV_LoadQarvel() != 1) {
        std::cerr << "The persisted language did not load.\n";
    }
    ovix::DList<std::wstring> names;
    // Fills the list of names and returns the persisted language's index in it; a negative result
    // is treated as none.
    const int persisted = QV_GetAllLangType(names);
    std::cout << "Languages (persisted: " << persisted << "):\n";
    int id = 0;
    for (ovix::ListItr<std::wstring> it = names.begin(); it != names.end(); ++it, ++id) {
        std::cout << "  " << id << " " << BX_Unicode2Utf8(*it) << "\n";
    }
    std::cout << "Crash-report file: " << Printable(QV_GetCrashRptFilePath()) << "\n";

    ShowInCurrentLanguage(dialog, menu);
    const int count = names.size();
    unsigned int language = persisted < 0 ? 0u : static_cast<unsigned int>(persisted);
    // The first language has been shown already, so count - 1 switches visit the rest, wrapping at
    // the end: with three languages and 1 persisted, the order is 1, 2, 0. With an empty list the
    // loop body never runs, so there is no division by zero.
    for (int step = 1; step < count; ++step) {
        language = (language + 1) % static_cast<unsigned int>(count);
        std::cout << "\nQV_SetLanguage(" << language << ") = " << QV_SetLanguage(language) << "\n";
        ShowInCurrentLanguage(dialog, menu);
    }
    std::cout << "\nCrash-report file now: " << Printable(QV_GetCrashRptFilePath())
              << "\nThe next run starts in language " << QV_GetLanguage() << ".\n";

    QV_UnloadQarvel();
    // The menu is never attached to the dialog here, so destroying the window would not free it.
    DestroyMenu(menu);
    DestroyWindow(dialog);
    // A run without a persisted language ends with 1 even though the languages were shown.
    return persisted < 0 ? 1 : 0;
}
