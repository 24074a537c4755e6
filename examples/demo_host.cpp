// A small host: copies the sample application folder to a fresh place, builds a dialog and a
// menu bar, exports their captions for translators, then shows them in every language in turn.
// Its first start takes the user's own language; run it again: it starts in the language it left
// persisted.
#include <win32_api.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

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

// A message newer than the sample's translations (the demo adds it to the reference language).
const wchar_t kNewMessage[] = L"Msg_152";
// A message whose wording depends on a count, in each language's plural forms.
const wchar_t kCountMessage[] = L"Msg_151";

// The text with its "%d" given the count, as a host would print it; replaced as text, so a
// translation's other percent signs never read as a format.
std::wstring WithCount(const wchar_t* text, unsigned long long count) {
    std::wstring shown = text;
    const std::wstring number = std::to_wstring(count);
    for (std::size_t at = shown.find(L"%d"); at != std::wstring::npos;
         at = shown.find(L"%d", at + number.size())) {
        shown.replace(at, 2, number);
    }
    return shown;
}

// The counts' forms in the current language, in a language that has the message.
void PrintCountMessage() {
    if (QV_GetString(kCountMessage)[0] == L'\0') {
        return;
    }
    const unsigned long long counts[] = {0, 1, 2, 5, 22};
    std::string listed;
    std::string shown;
    for (const unsigned long long count : counts) {
        const char* separator = listed.empty() ? "" : ", ";
        listed += separator + std::to_string(count);
        shown += separator +
                 Printable(WithCount(QV_GetPluralString(kCountMessage, count), count).c_str());
    }
    std::cout << "  message " << BX_Unicode2Utf8(kCountMessage) << " for " << listed << ": "
              << shown << "\n";
}

std::string Tagged(unsigned int language) {
    const std::string tag = BX_Unicode2Utf8(QV_GetLanguageLocale(language));
    return tag.empty() ? "no tag" : tag;
}

void ShowInCurrentLanguage(HWND dialog, HMENU menu) {
    QV_SetDlgStrings(dialog, sample::kOptionsDialogId, sample::kOptionsModule);
    QV_SetMenuStrings(menu, sample::kMainMenuId, L"MainFrame");
    const unsigned int language = QV_GetLanguage();
    std::cout << "\nLanguage " << language << " (" << Tagged(language) << ", "
              << (QV_IsRightToLeft() == 1 ? "right to left: a host mirrors its windows"
                                          : "left to right")
              << "), window title " << Printable(QV_GetString(100u, L"MainFrame")) << "\n";
    PrintUserInterface(dialog, menu);
    for (const wchar_t* message : {L"Msg_150", kNewMessage}) {
        std::cout << "  message " << BX_Unicode2Utf8(message) << " "
                  << Printable(QV_GetString(message)) << "\n";
    }
    PrintCountMessage();
    // The captions just set, measured in the controls' fonts: what would be cut off.
    const wchar_t* report = nullptr;
    const int findings = QV_GetFitReport(&report);
    if (findings == 0) {
        std::cout << "  fit report: every caption fits\n";
        return;
    }
    std::cout << "  fit report: " << findings << " cut off\n";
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

// Where the library persists the language when a host names no key of its own.
const wchar_t kSettingKey[] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// What an installer does once: the library persists the language but never creates the key.
void CreateSettingKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS) {
        const Key created(key);  // closed at once: only that it is there matters
    }
}

// Whether a language is persisted: the start-up takes it, and the user's languages only without.
bool LanguagePersisted() {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    const Key key(opened);
    DWORD size = 0;
    return RegQueryValueExW(key.get(), L"Language", nullptr, nullptr, nullptr, &size) ==
           ERROR_SUCCESS;
}

// The user's preferred UI languages, as the library's start-up reads them.
std::string PreferredUiLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
        return "(none given)";
    }
    std::vector<wchar_t> list(size + 1, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
        return "(none given)";
    }
    std::string listed;
    for (const wchar_t* tag = list.data(); *tag != L'\0'; tag += std::wcslen(tag) + 1) {
        listed += (listed.empty() ? "" : ", ") + BX_Unicode2Utf8(tag);
    }
    return listed;
}

void SayWhyThisLanguage(bool persisted, const std::vector<std::string>& names) {
    const unsigned int language = QV_GetLanguage();
    std::cout << "\nThe user's preferred UI languages (GetUserPreferredUILanguages): "
              << PreferredUiLanguages() << "\n";
    if (persisted) {
        std::cout << "Language " << language
                  << " is persisted from an earlier run: it wins over the user's languages.\n";
        return;
    }
    const std::string name = language < names.size() ? names[language] : "";
    std::cout << "Nothing persisted, a first start: QV_UseSystemLanguage(1) takes the language of "
                 "the catalogue that matches them best, "
              << language << " " << name << " (" << Tagged(language) << ").\n";
}

// Once a language shows the new message blank, the reference language fills it in from then on.
bool ShowFallback() {
    std::cout << "\nLanguage " << QV_GetLanguage() << " has no text for "
              << BX_Unicode2Utf8(kNewMessage)
              << " yet, so it shows blank; the reference language gives what a language lacks:\n"
              << "QV_SetFallbackLanguage(0) = ";
    const int loaded = QV_SetFallbackLanguage(0);
    std::cout << loaded << "\n  message " << BX_Unicode2Utf8(kNewMessage) << " "
              << Printable(QV_GetString(kNewMessage)) << "\n";
    return loaded == 1;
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
    fs::remove_all(app, error);
    fs::create_directories(work);
    fs::copy(fs::u8path(argv[1]), app, fs::copy_options::recursive);
    std::cout << "Application folder: " << app.u8string() << "\n";
    BX_SetAppPath(BX_Utf82Unicode(app.u8string()));
#if !defined(_WIN32)
    Win32StandinSetRegistryRoot((work / "registry").u8string().c_str());
#endif
    CreateSettingKey();

    const sample::Font font(sample::CreateDialogFont());
    HWND dialog = BuildOptionsDialog(font.get());
    HMENU menu = sample::BuildMainMenu();
    std::cout << "\nAs built, before any language is applied:\n";
    PrintUserInterface(dialog, menu);
    std::cout << "\n";
    ExportForTranslators(dialog, menu, app / "Language");

    QV_SetFitCheck(1);
    // With nothing persisted, the user's own language instead of language 0.
    QV_UseSystemLanguage(1);
    const bool persisted = LanguagePersisted();
    if (QV_LoadQarvel() != 1) {
        std::cerr << "The start-up language did not load.\n";
    }
    ovix::DList<std::wstring> names;
    const int listed = QV_GetAllLangType(names);
    std::cout << "Languages:\n";
    std::vector<std::string> languageNames;
    for (ovix::ListItr<std::wstring> it = names.begin(); it != names.end(); ++it) {
        const unsigned int id = static_cast<unsigned int>(languageNames.size());
        languageNames.push_back(BX_Unicode2Utf8(*it));
        std::cout << "  " << id << " " << languageNames.back() << " (" << Tagged(id) << ")\n";
    }
    SayWhyThisLanguage(persisted, languageNames);
    std::cout << "Crash-report file: " << Printable(QV_GetCrashRptFilePath()) << "\n";

    bool fallback = false;
    const auto show = [&]() {
        ShowInCurrentLanguage(dialog, menu);
        if (!fallback && QV_GetString(kNewMessage)[0] == L'\0') {
            fallback = ShowFallback();
        }
    };
    show();
    const unsigned int count = static_cast<unsigned int>(languageNames.size());
    unsigned int language = QV_GetLanguage();
    for (unsigned int step = 1; step < count; ++step) {
        language = (language + 1) % count;
        std::cout << "\nQV_SetLanguage(" << language << ") = " << QV_SetLanguage(language) << "\n";
        show();
    }
    std::cout << "\nCrash-report file now: " << Printable(QV_GetCrashRptFilePath())
              << "\nQV_SetLanguage persisted language " << QV_GetLanguage()
              << ": the next run starts in it.\n";

    QV_UnloadQarvel();
    DestroyMenu(menu);
    DestroyWindow(dialog);
    return listed < 0 ? 1 : 0;
}
