/* A host built the way an MSVC project is, but with nothing from Microsoft or MinGW: clang for
   x86_64-pc-windows-msvc or i686-pc-windows-msvc, lld-link, qarvel.lib, and import libraries of
   kernel32, user32 and advapi32 made by run_msvc_host.sh from the names this file calls. No C
   runtime and no header at all: qarvel_c.h needs <windows.h> on Windows, so the calls it makes are
   declared here as that header declares them (__stdcall on 32-bit Windows; 64-bit Windows has one
   calling convention). It writes an application folder into its current directory, keeps its
   language under its own per-user key, applies and exports a real window's and menu's captions
   and exits with 1 on any wrong answer. Nothing here may make the compiler call memset or memcpy,
   which no library provides: arrays are filled by loops. */

/* <stddef.h>'s, from what the compiler itself knows: 16 bits, as on every Windows compiler. */
typedef __WCHAR_TYPE__ wchar_t;
/* All four handle types are plain void* here, so the compiler accepts a menu where a window is
   wanted. A swapped argument shows up only when the host runs. */
typedef void* HANDLE;
typedef void* HKEY;
typedef void* HWND;
typedef void* HMENU;
/* 32 bits on 64-bit Windows as well, where long keeps its 32 bits while pointers grow to 64.
   Values that carry a handle or an identifier therefore go through UINT_PTR. */
typedef unsigned long DWORD;
typedef int BOOL;
typedef __UINTPTR_TYPE__ UINT_PTR;

#define WINAPI __stdcall
#define IMPORT __declspec(dllimport)

IMPORT void WINAPI ExitProcess(unsigned int code);
IMPORT HANDLE WINAPI GetStdHandle(DWORD which);
IMPORT BOOL WINAPI WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written,
                             void* overlapped);
IMPORT HANDLE WINAPI CreateFileW(const wchar_t* name, DWORD access, DWORD share, void* security,
                                 DWORD disposition, DWORD attributes, HANDLE templateFile);
IMPORT BOOL WINAPI CloseHandle(HANDLE handle);
IMPORT BOOL WINAPI CreateDirectoryW(const wchar_t* name, void* security);
IMPORT DWORD WINAPI GetCurrentDirectoryW(DWORD capacity, wchar_t* folder);
IMPORT long WINAPI RegDeleteKeyW(HKEY root, const wchar_t* subKey);
/* For a child window, menuOrId carries the control's identifier instead of a menu, which is why
   the calls below cast 111 to HMENU. */
IMPORT HWND WINAPI CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                                   DWORD style, int x, int y, int width, int height, HWND parent,
                                   HMENU menuOrId, void* instance, void* parameter);
IMPORT BOOL WINAPI DestroyWindow(HWND window);
IMPORT int WINAPI GetWindowTextW(HWND window, wchar_t* text, int capacity);
IMPORT HMENU WINAPI CreateMenu(void);
IMPORT HMENU WINAPI CreatePopupMenu(void);
IMPORT BOOL WINAPI AppendMenuW(HMENU menu, unsigned int flags, UINT_PTR idOrSubMenu,
                               const wchar_t* text);
IMPORT int WINAPI GetMenuStringW(HMENU menu, unsigned int item, wchar_t* text, int capacity,
                                 unsigned int flags);
IMPORT BOOL WINAPI DestroyMenu(HMENU menu);

#define STD_ERROR_HANDLE ((DWORD)-12)
#define GENERIC_READ 0x80000000ul
#define GENERIC_WRITE 0x40000000ul
#define CREATE_ALWAYS 2ul
#define OPEN_EXISTING 3ul
#define FILE_ATTRIBUTE_NORMAL 0x80ul
/* CreateFileW reports failure with this value and not with null, so a test against 0 would take a
   failed open for a good one. */
#define INVALID_HANDLE_VALUE ((HANDLE)(__INTPTR_TYPE__)-1)
/* 0x80000001, sign-extended as in <windows.h>. */
#define HKEY_CURRENT_USER ((HKEY)(__INTPTR_TYPE__)(int)0x80000001u)
#define WS_OVERLAPPEDWINDOW 0x00CF0000ul
#define WS_CHILD 0x40000000ul
#define MF_STRING 0x0u
#define MF_POPUP 0x10u
#define MF_BYPOSITION 0x400u

/* The C interface as qarvel_c.h declares it. */
#define QVC_CALL __stdcall
/* On 32-bit Windows a __stdcall name carries the size of its arguments: one unsigned int makes
   QVC_SetLanguage into _QVC_SetLanguage@4. A parameter of another size here asks the linker for
   another symbol, and one of the same size but the wrong type goes unnoticed. */
IMPORT int QVC_CALL QVC_LoadQarvel(void);
IMPORT void QVC_CALL QVC_UnloadQarvel(void);
IMPORT int QVC_CALL QVC_SetLanguage(unsigned int languageId);
IMPORT unsigned int QVC_CALL QVC_GetLanguage(void);
IMPORT int QVC_CALL QVC_SetFallbackLanguage(unsigned int languageId);
IMPORT void QVC_CALL QVC_ClearFallbackLanguage(void);
IMPORT void QVC_CALL QVC_UseSystemLanguage(int enable);
IMPORT const wchar_t* QVC_CALL QVC_GetLanguageLocale(unsigned int languageId);
IMPORT int QVC_CALL QVC_IsRightToLeft(void);
IMPORT const wchar_t* QVC_CALL QVC_GetStringById(unsigned int id, const wchar_t* moduleName);
IMPORT const wchar_t* QVC_CALL QVC_GetStringByKey(const wchar_t* key, const wchar_t* moduleName);
IMPORT const wchar_t* QVC_CALL QVC_GetStringByCompositeKey(const wchar_t* compositeKey);
/* The count is 64 bits wide on both targets, so 4294967296 arrives whole. On 32-bit Windows it
   takes eight bytes of the arguments that the callee pops. */
IMPORT const wchar_t* QVC_CALL QVC_GetPluralStringById(unsigned int id, const wchar_t* moduleName,
                                                       unsigned long long count);
IMPORT const wchar_t* QVC_CALL QVC_GetPluralStringByKey(const wchar_t* key,
                                                        const wchar_t* moduleName,
                                                        unsigned long long count);
IMPORT const wchar_t* QVC_CALL QVC_GetPluralStringByCompositeKey(const wchar_t* compositeKey,
                                                                 unsigned long long count);
IMPORT void QVC_CALL QVC_UseLookupIndex(int enable);
IMPORT int QVC_CALL QVC_GetAllLangType(wchar_t* names, unsigned int capacity, unsigned int* needed);
IMPORT const wchar_t* QVC_CALL QVC_GetCrashRptFilePath(void);
IMPORT int QVC_CALL QVC_GetLastError(const wchar_t** text);
IMPORT void QVC_CALL QVC_SetDebugOutput(int enable);
IMPORT void QVC_CALL QVC_SetAppPath(const wchar_t* directory);
IMPORT int QVC_CALL QVC_SetSettingKey(HKEY root, const wchar_t* subKey);
IMPORT int QVC_CALL QVC_SetDlgStrings(HWND dialog, unsigned int dialogId,
                                      const wchar_t* moduleName);
IMPORT int QVC_CALL QVC_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);
IMPORT int QVC_CALL QVC_GetDlgStrings(HWND dialog, unsigned int dialogId,
                                      const wchar_t* moduleName);
IMPORT int QVC_CALL QVC_GetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);
IMPORT void QVC_CALL QVC_SetFitCheck(int enable);
IMPORT int QVC_CALL QVC_GetFitReport(const wchar_t** text);

/* An error code, unrelated to the language number 7 that Run asks for to provoke it. */
#define QV_ERROR_UNKNOWN_LANGUAGE 7

#include "host_language_files.h"

static const wchar_t kHostKey[] = L"Software\\QarvelMsvcHost";

/* Counts bytes up to the NUL, which is the unit WriteFile wants. The text must not be null. */
static unsigned int Length(const char* text) {
    unsigned int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

/* Failures to write are ignored, since there is nowhere else to report them. The written count
   goes unread, but WriteFile needs a place for it when no overlapped structure is given. */
static void Say(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, Length(text), &written, 0);
}

/* Raised by Check and turned into the exit code at the end of Run. */
static int failures = 0;

/* Records a failure and carries on, so one run reports every wrong answer it reaches. Code after a
   Check must therefore cope with the condition having been false. */
static void Check(int passed, const char* what) {
    if (!passed) {
        ++failures;
        Say("FAILED: ");
        Say(what);
        Say("\n");
    }
}

/* Null equals nothing, not even L"". The checks that expect an empty text thereby also prove that
   the library returned a string and not null. Only text may be null. */
static int Equal(const wchar_t* text, const wchar_t* expected) {
    if (text == 0) {
        return 0;
    }
    while (*text != 0 && *text == *expected) {
        ++text;
        ++expected;
    }
    /* The loop stops at the first difference or at the end of text. Only two NULs make the texts
       equal: "File" against "Filed" stops with NUL against 'd' and gives 0. */
    return *text == *expected;
}

static int EndsWith(const wchar_t* text, const wchar_t* end) {
    unsigned int length = 0;
    unsigned int endLength = 0;
    if (text == 0) {
        return 0;
    }
    while (text[length] != 0) {
        ++length;
    }
    while (end[endLength] != 0) {
        ++endLength;
    }
    /* The length test has to come first, because a shorter text would put the start of the
       comparison before the buffer. For "C:\app\crash.txt" and "\crash.txt" it is 16 against 10,
       and the comparison starts at index 6. */
    return length >= endLength && Equal(text + length - endLength, end);
}

/* Replaces whatever an earlier run left at the path. The terminating NUL is not written. */
static int WriteHostFile(const wchar_t* path, const char* contents) {
    const HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    DWORD written = 0;
    BOOL done = 0;
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    /* A short write counts as a failure too, so a truncated language file never reaches the
       library. */
    done = WriteFile(file, contents, Length(contents), &written, 0) && written == Length(contents);
    /* CloseHandle stands first so that the handle is closed even when the write failed. */
    return CloseHandle(file) && done;
}

/* Hands the current directory back in folder and writes by relative paths, so both name the same
   place as long as the current directory stays put. */
static int WriteAppFolder(wchar_t* folder, DWORD capacity) {
    const DWORD length = GetCurrentDirectoryW(capacity, folder);
    /* On success the length leaves out the NUL and is at most capacity - 1, or 511 for Run's
       buffer. A buffer too small gives the size needed instead, which is at least capacity. */
    if (length == 0 || length >= capacity) {
        return 0;
    }
    /* The results are ignored because the folders may exist from an earlier run. If one is really
       missing, the file writes below fail, as CreateFileW makes no folders. The outer folder must
       come first. */
    CreateDirectoryW(L"Language", 0);
    CreateDirectoryW(L"Language\\ORVAN", 0);
    return WriteHostFile(L"Language\\Language.xml", kCatalogue) &&
           WriteHostFile(L"Language\\ORVAN\\English.xml", kEnglish) &&
           WriteHostFile(L"Language\\ORVAN\\Deutsch.xml", kDeutsch);
}

/* Takes the loaded language's texts for 101 and 128_0, so the same checks serve English and
   German, with and without the index. */
static void CheckLookups(const wchar_t* open, const wchar_t* file) {
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), open), "lookup by identifier");
    Check(Equal(QVC_GetStringByKey(L"128_0", L"MainFrame"), file), "lookup by key");
    /* Neither language file has 999. The answer must be an empty string, since Equal rejects null. */
    Check(Equal(QVC_GetStringById(999u, L"MainFrame"), L""), "a missing identifier is empty");
}

/* Needs English loaded: the German file has no entry 160. The expected texts keep their %d, as the
   library picks the form and leaves the number to the caller. */
static void CheckPluralForms(void) {
    Check(Equal(QVC_GetPluralStringById(160u, L"MainFrame", 1), L"%d file"), "one file");
    /* The key "160" reaches the same entry as the number 160 above. */
    Check(Equal(QVC_GetPluralStringByKey(L"160", L"MainFrame", 2), L"%d files"), "two files");
    Check(Equal(QVC_GetPluralStringByCompositeKey(L"Msg_160", 1), L"%d file saved"),
          "one file saved");
    Check(Equal(QVC_GetPluralStringByCompositeKey(L"Msg_160", 4294967296ull), L"%d files saved"),
          "a count past 32 bits");
}

static void CheckList(void) {
    /* The literal's own NUL follows the two written out, so the size is 7 + 1 + 7 + 1 + 1 = 17:
       each name with its terminator, then one more to end the list. */
    static const wchar_t expected[] = L"English\0Deutsch\0";
    const unsigned int expectedSize = sizeof expected / sizeof expected[0];
    wchar_t names[32];
    unsigned int needed = 0;
    unsigned int i = 0;
    for (i = 0; i < 32; ++i) {
        /* No name contains '#', so any place the library writes to can be told from one it left
           alone. */
        names[i] = L'#';
    }
    /* Both calls return 0, with 4 places and with 32. A caller learns whether the list was written
       by comparing needed with its capacity. */
    Check(QVC_GetAllLangType(names, 4, &needed) == 0, "a small buffer returns the persisted one");
    Check(needed == expectedSize, "the list's size counts every terminator");
    Check(names[0] == L'#', "a buffer too small is left alone");
    Check(QVC_GetAllLangType(names, 32, &needed) == 0, "the list in a large buffer");
    Check(needed == expectedSize, "the size again, with the list written");
    for (i = 0; i < expectedSize; ++i) {
        Check(names[i] == expected[i], "the list holds the names, each with its NUL");
    }
    /* The list fills indexes 0 to 16, so index 17 must still hold the mark. */
    Check(names[expectedSize] == L'#', "nothing is written past the list");
}

/* Opens without sharing, so a file that is still held open elsewhere counts as absent. The export
   must have closed its file by the time this is asked. */
static int FileExists(const wchar_t* path) {
    const HANDLE file =
        CreateFileW(path, GENERIC_READ, 0, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

/* A top-level window holding one button, as the library's tests build a dialog. */
static void CheckDialog(void) {
    wchar_t text[32];
    /* STATIC and BUTTON are classes user32 provides, so no class or window procedure has to be
       registered. Neither style includes visibility, so nothing appears on screen. */
    const HWND dialog =
        CreateWindowExW(0, L"STATIC", L"before", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, 0);
    const HWND button = CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD, 0, 0, 80, 20, dialog,
                                        (HMENU)(UINT_PTR)111, 0, 0);
    Check(dialog != 0 && button != 0, "a window with a button");
    /* Needs German loaded: 110 is the dialog's own caption and 111 its button's, and only the
       German file has them. */
    Check(QVC_SetDlgStrings(dialog, 110, L"MainFrame") == 1, "the dialog is applied");
    /* text starts uninitialised, so it is compared only after something was read into it. */
    Check(GetWindowTextW(dialog, text, 32) > 0 && Equal(text, L"Optionen"),
          "the dialog's caption is the language's");
    Check(GetWindowTextW(button, text, 32) > 0 && Equal(text, L"Speichern"),
          "the control's caption is the language's");
    Check(QVC_GetDlgStrings(dialog, 110, L"MainFrame") == 1, "the dialog is exported");
    Check(FileExists(L"Language\\MainFrame__110.xml"), "the dialog's export file");
    /* Destroys the button along with its parent. */
    DestroyWindow(dialog);
}

/* A button one pixel wide, too narrow for any caption: one finding while the check is on. */
static void CheckFit(void) {
    const wchar_t* report = 0;
    /* Only the start of the finding is compared. What follows "needs " is a measurement, which can
       differ with the font. */
    const wchar_t expected[] = L"MainFrame, dialog 110, control 111, \"Speichern\": needs ";
    unsigned int i = 0;
    const HWND dialog =
        CreateWindowExW(0, L"STATIC", L"before", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, 0);
    CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD, 0, 0, 1, 20, dialog, (HMENU)(UINT_PTR)111, 0,
                    0);
    /* The check has to be on before the captions are applied, because applying them is what adds a
       finding. */
    QVC_SetFitCheck(1);
    QVC_SetDlgStrings(dialog, 110, L"MainFrame");
    Check(QVC_GetFitReport(&report) == 1 && report != 0, "the narrow button is a finding");
    /* Also stops at the end of a shorter report, whose NUL differs from the expected character. */
    while (report != 0 && expected[i] != 0 && report[i] == expected[i]) {
        ++i;
    }
    Check(report != 0 && expected[i] == 0, "the finding names the control and its caption");
    Check(QVC_GetFitReport(&report) == 0 && Equal(report, L""), "reading clears the report");
    QVC_SetFitCheck(0);
    /* The same narrow button again, so only the switch can account for the empty report. The count
       can be asked for without taking the text. */
    QVC_SetDlgStrings(dialog, 110, L"MainFrame");
    Check(QVC_GetFitReport(0) == 0, "nothing is measured with the check off");
    DestroyWindow(dialog);
}

static void CheckMenu(void) {
    wchar_t text[32];
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 101, L"before");
    /* From here the bar owns the popup, so destroying the bar below destroys both, and file must
       not be destroyed separately. */
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"before");
    Check(QVC_SetMenuStrings(bar, 128, L"MainFrame") == 1, "the menu is applied");
    /* A popup item has no command identifier and is read by position. Its text comes from key
       128_0, menu 128 and item 0, while the command inside takes the text of its identifier, 101. */
    Check(GetMenuStringW(bar, 0, text, 32, MF_BYPOSITION) > 0 && Equal(text, L"Datei"),
          "the menu bar's item is the language's");
    Check(GetMenuStringW(file, 0, text, 32, MF_BYPOSITION) > 0 && Equal(text, L"Oeffnen"),
          "the command is the language's");
    Check(QVC_GetMenuStrings(bar, 128, L"MainFrame") == 1, "the menu is exported");
    Check(FileExists(L"Language\\MainFrame_Menu__128.xml"), "the menu's export file");
    DestroyMenu(bar);
}

/* The order matters, as each block relies on the language and the persisted choice the one before
   it left: English first, then German read back from the key, then the fallback and the failure. */
static int Run(void) {
    wchar_t folder[512];
    const wchar_t* error = 0;
    /* A run that stopped early may have left language 1 persisted, which would break the check for
       language 0 below. The key is usually absent, so the result is ignored. */
    RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    if (!WriteAppFolder(folder, sizeof folder / sizeof folder[0])) {
        Say("cannot write the application folder\n");
        return 1;
    }
    Check(QVC_SetSettingKey(HKEY_CURRENT_USER, kHostKey) == 1, "the host's own key is taken");
    /* Key and folder are set before the first load, which uses both. The buffer lives until Run
       returns, past the last library call. */
    QVC_SetAppPath(folder);
    QVC_SetDebugOutput(0);

    Check(QVC_LoadQarvel() == 1, "start-up loads language 0");
    Check(QVC_GetLanguage() == 0, "language 0 without a persisted one");
    CheckLookups(L"Open", L"File");
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L"Saved"), "lookup by composite key");
    CheckPluralForms();
    /* The folder in front depends on where the host runs, so only the end is compared. */
    Check(EndsWith(QVC_GetCrashRptFilePath(), L"\\crash.txt"), "the crash-report file");
    CheckList();

    Check(QVC_SetLanguage(1) == 1, "switching to language 1 persists it under the host's key");
    Check(QVC_GetLanguage() == 1, "language 1 after the switch");
    QVC_UnloadQarvel();
    Check(QVC_IsRightToLeft() == 0, "nothing loaded is written right to left");
    QVC_UseSystemLanguage(1);
    Check(QVC_LoadQarvel() == 1 && QVC_GetLanguage() == 1,
          "the next start-up reads it back: the persisted choice wins over the user's language");
    QVC_UseSystemLanguage(0);
    CheckLookups(L"Oeffnen", L"Datei");
    QVC_UseLookupIndex(1);
    CheckLookups(L"Oeffnen", L"Datei");
    QVC_UseLookupIndex(0);
    /* Null here, while a missing locale tag below is an empty string. Callers have to tell the two
       apart. */
    Check(QVC_GetCrashRptFilePath() == 0, "language 1 names no crash-report file");
    CheckDialog();
    CheckMenu();
    CheckFit();

    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L""), "German has no message");
    Check(QVC_SetFallbackLanguage(0) == 1, "English is the fallback");
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L"Saved"), "the fallback answers");
    /* Both files have 101, so this shows that the fallback fills gaps only and does not replace
       German texts. */
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), L"Oeffnen"), "German answers first");
    QVC_ClearFallbackLanguage();
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L""), "no fallback once cleared");
    Check(Equal(QVC_GetLanguageLocale(0), L"en-US"), "English's tag");
    Check(Equal(QVC_GetLanguageLocale(1), L""), "German has no tag");
    Check(QVC_IsRightToLeft() == 0, "German is written left to right");

    /* The catalogue lists 0 and 1 only. A refused switch must leave language 1 in use, as the
       check on QVC_GetLanguage confirms. */
    Check(QVC_SetLanguage(7) == 0, "an unknown language is refused");
    Check(QVC_GetLastError(&error) == QV_ERROR_UNKNOWN_LANGUAGE && error != 0 && *error != 0,
          "the failure is kept with its text");
    Check(QVC_GetLanguage() == 1, "the persisted language is back");
    QVC_UnloadQarvel();
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), L""), "nothing is loaded after unloading");
    RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    if (failures == 0) {
        Say("MSVC-style host: every call answered as expected\n");
    }
    return failures == 0 ? 0 : 1;
}

/* The entry point lld-link is given: there is no C runtime to call a main. */
void HostMain(void) {
    /* Ends the process explicitly, since no runtime is there to turn a returned value into the
       exit code. */
    ExitProcess((unsigned int)Run());
}
