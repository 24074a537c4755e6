// The sample application as a user sees it on Windows: its main window in one language, with the
// first menu of the menu bar dropped down as Alt and the menu's mnemonic would drop it, and the
// Options dialog over the window, with every control whose caption the fit check finds cut off
// outlined in red. Made to be photographed:
//
//   sample_window APPLICATION_FOLDER LANGUAGE READY_FILE DONE_FILE
//
// It creates READY_FILE once the menu is on the screen and ends when DONE_FILE appears (or after a
// minute without it). The fit report's lines go to the standard output.
#include <windows.h>

#include <cwchar>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "bromix.h"
#include "qarvel.h"
#include "sample_frame.h"

namespace {

const UINT_PTR kPollTimer = 1;
const UINT kPollMilliseconds = 100;
// Ticks the open menu is left before it counts as drawn, and ticks before giving up.
const int kSettleTicks = 3;
const int kGiveUpTicks = 600;

struct Session {
    std::wstring readyFile;
    std::wstring doneFile;
    int ticks = 0;
    int menuTicks = 0;
    bool ready = false;
};

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MenuOnScreen() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup != nullptr && IsWindowVisible(popup);
}

// The menu loop dispatches timers, so this runs while the menu is open.
void CALLBACK Poll(HWND frame, UINT, UINT_PTR, DWORD) {
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
    ++session->ticks;
    if (!session->ready && MenuOnScreen() && ++session->menuTicks >= kSettleTicks) {
        GdiFlush();
        std::ofstream(session->readyFile.c_str()) << "ready\n";
        session->ready = true;
    }
    if ((session->ready && FileExists(session->doneFile)) || session->ticks >= kGiveUpTicks) {
        KillTimer(frame, kPollTimer);
        EndMenu();
        PostQuitMessage(session->ready ? 0 : 1);
    }
}

// The character after the first item's single '&', as the user types it with Alt.
wchar_t FirstMnemonic(HMENU menuBar) {
    WCHAR text[256] = {};
    GetMenuStringW(menuBar, 0, text, 256, MF_BYPOSITION);
    for (const wchar_t* at = std::wcschr(text, L'&'); at != nullptr && at[1] != L'\0';
         at = std::wcschr(at + 2, L'&')) {
        if (at[1] != L'&') {
            return at[1];
        }
    }
    return L'\0';
}

// What an installer does once: the library persists the language but never creates the key.
void CreateSettingKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
}

int Run(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::cerr << "usage: sample_window APPLICATION_FOLDER LANGUAGE READY_FILE DONE_FILE\n";
        return 2;
    }
    BX_SetAppPath(argv[1]);
    CreateSettingKey();
    QV_LoadQarvel();
    const unsigned int language = static_cast<unsigned int>(std::wcstoul(argv[2], nullptr, 10));
    // A switch to the language in force changes nothing and says so with 0.
    if (QV_GetLanguage() != language) {
        QV_SetLanguage(language);
    }
    if (QV_GetLanguage() != language) {
        std::cerr << "Language " << language << " did not load.\n";
        return 1;
    }

    sample::SampleFrame sample(GetModuleHandleW(nullptr));
    QV_SetFitCheck(1);
    sample.applyCurrentLanguage();
    std::cout << BX_Unicode2Utf8(sample.fitReport().c_str()) << std::flush;
    sample.show();

    Session session{argv[3], argv[4]};
    SetWindowLongPtrW(sample.frame(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&session));
    SetTimer(sample.frame(), kPollTimer, kPollMilliseconds, Poll);
    PostMessageW(sample.frame(), WM_SYSCOMMAND, SC_KEYMENU, FirstMnemonic(sample.menuBar()));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    QV_UnloadQarvel();
    if (!session.ready) {
        std::cerr << "The menu never showed.\n";
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
