/* A host written in C99 that takes Qarvel through qarvel_c.h alone: it writes an application
   folder into its current directory, keeps its language under its own per-user key, applies and
   exports a window's and a menu's captions and calls every function of the C interface. Any wrong
   answer makes it exit with 1. */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L
#endif

#include "qarvel_c.h"
/* The Win32 calls that build a window and a menu: <windows.h>, or off Windows the stand-in's. */
#include "win32_api.h"

#include "host_language_files.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

/* The sub-key is deleted at the start and at the end of main, so the run neither begins with a
   language an earlier run persisted nor leaves one behind. */
static const wchar_t kHostKey[] = L"Software\\QarvelCHost";
static int failures = 0;

/* A failed check is counted and reported, and the run goes on, so one run shows every wrong answer
   it reaches. Code after a check therefore can't assume that the check passed. */
static void Check(int passed, const char* what) {
    if (!passed) {
        ++failures;
        fprintf(stderr, "FAILED: %s\n", what);
    }
}

/* A null text counts as a mismatch, so a lookup that wrongly answered null is reported instead of
   being passed to wcscmp. */
static int Equal(const wchar_t* text, const wchar_t* expected) {
    return text != NULL && wcscmp(text, expected) == 0;
}

/* The length test comes before the pointer arithmetic, so a text shorter than the ending never
   gives a pointer before its start. With "C:\app\crash.txt" (16 characters) and "crash.txt" (9),
   the comparison starts at index 7. */
static int EndsWith(const wchar_t* text, const wchar_t* end) {
    const size_t length = text != NULL ? wcslen(text) : 0;
    const size_t endLength = wcslen(end);
    return text != NULL && length >= endLength && wcscmp(text + length - endLength, end) == 0;
}

/* The application folder: the current directory, wide, and its files written there. */
#if defined(_WIN32)
static int AppFolder(wchar_t* folder, size_t capacity) {
    const DWORD length = GetCurrentDirectoryW((DWORD)capacity, folder);
    /* On success the call returns the length without the terminator; when the buffer is too small,
       it returns the size needed. A value of at least capacity therefore means that folder was not
       filled. */
    if (length == 0 || length >= capacity) {
        return 0;
    }
    /* The parent has to exist before ORVAN can be made in it. The results are ignored because both
       calls fail when an earlier run left the folders; a folder that is really missing shows up
       when WriteHostFile can't open its file. */
    CreateDirectoryW(L"Language", NULL);
    CreateDirectoryW(L"Language\\ORVAN", NULL);
    return 1;
}
#define LANGUAGE_DIR "Language\\"
#define ORVAN_DIR "Language\\ORVAN\\"
#else
static int AppFolder(wchar_t* folder, size_t capacity) {
    char narrow[1024];
    /* mbstowcs gives (size_t)-1 for bytes it can't convert and capacity when no room was left for
       the terminator, so the single >= test catches both. */
    if (getcwd(narrow, sizeof narrow) == NULL || mbstowcs(folder, narrow, capacity) >= capacity) {
        return 0;
    }
    mkdir("Language", 0777);
    mkdir("Language/ORVAN", 0777);
    return 1;
}
#define LANGUAGE_DIR "Language/"
#define ORVAN_DIR "Language/ORVAN/"
#endif

/* Binary mode keeps the line ends as they are in the constants, and "w" empties a file left by an
   earlier run. */
static int WriteHostFile(const char* path, const char* contents) {
    FILE* file = fopen(path, "wb");
    int written = 0;
    if (file != NULL) {
        written = fwrite(contents, 1, strlen(contents), file) == strlen(contents);
        /* fclose stands first in the condition so that the file is closed even after a short
           write. Its result counts too, since buffered bytes may fail to reach the disk only then. */
        written = fclose(file) == 0 && written;
    }
    return written;
}

/* The refused calls come first and the accepted one last, so the host's own key is the one in
   force when main goes on to load a language. */
static void CheckSettingKey(void) {
    Check(QVC_SetSettingKey(HKEY_CURRENT_USER, NULL) == 0, "a null sub-key is refused");
    Check(QVC_SetSettingKey(HKEY_CURRENT_USER, L"") == 0, "an empty sub-key is refused");
    Check(QVC_SetSettingKey(NULL, kHostKey) == 0, "a null root is refused");
    Check(QVC_SetSettingKey(HKEY_CURRENT_USER, kHostKey) == 1, "the host's own key is taken");
}

/* The two parameters are the captions that identifier 101 and key 128_0 have in the language
   loaded at the time. A miss has to be an empty string: Equal would reject a null. */
static void CheckLookups(const wchar_t* open, const wchar_t* file) {
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), open), "lookup by identifier");
    Check(Equal(QVC_GetStringByKey(L"128_0", L"MainFrame"), file), "lookup by key");
    Check(Equal(QVC_GetStringById(101u, NULL), L""), "a null module is a miss");
    Check(Equal(QVC_GetStringByKey(NULL, L"MainFrame"), L""), "a null key is a miss");
    Check(Equal(QVC_GetStringByCompositeKey(NULL), L""), "a null composite key is a miss");
}

static void CheckPluralForms(void) {
    Check(Equal(QVC_GetPluralStringById(160u, L"MainFrame", 1), L"%d file"), "one file");
    Check(Equal(QVC_GetPluralStringByKey(L"160", L"MainFrame", 2), L"%d files"), "two files");
    Check(Equal(QVC_GetPluralStringByCompositeKey(L"Msg_160", 1), L"%d file saved"),
          "one file saved");
    Check(Equal(QVC_GetPluralStringByCompositeKey(L"Msg_160", 4294967296ull), L"%d files saved"),
          "a count past 32 bits");
}

static void CheckList(void) {
    static const wchar_t expected[] = L"English\0Deutsch\0";
    /* The array's size includes the terminator the compiler adds, which serves as the list's
       closing NUL: 8 for "English" and its NUL, 8 for "Deutsch" and its NUL, and 1 more make 17. */
    const unsigned int expectedSize = sizeof expected / sizeof expected[0];
    wchar_t names[32];
    unsigned int needed = 0;
    /* The return value is the persisted language, not a success flag. It is 0 here because main
       calls this before it switches to language 1. */
    Check(QVC_GetAllLangType(NULL, 0, &needed) == 0,
          "the list's size returns the persisted language");
    Check(needed == expectedSize, "the list's size counts every terminator");
    /* The filler shows which elements the library wrote. 32 elements leave names[17], the first
       one after the list, inside the array. */
    wmemset(names, L'#', 32);
    QVC_GetAllLangType(names, needed - 1, &needed);
    Check(names[0] == L'#', "a buffer one short is left alone");
    Check(QVC_GetAllLangType(names, needed, NULL) == 0, "the list with no size asked for");
    /* memcmp is needed because the list holds NULs inside it; a string comparison would stop after
       "English". */
    Check(memcmp(names, expected, sizeof expected) == 0 && names[expectedSize] == L'#',
          "the list fills exactly its size");
}

static int FileExists(const char* path) {
    FILE* file = fopen(path, "rb");
    return file != NULL && fclose(file) == 0;
}

/* This needs language 1 loaded: identifiers 110 and 111 are in kDeutsch but not in kEnglish. Both
   windows start as "before", so a caption that was never set can't pass. */
static void CheckDialog(void) {
    /* A top-level window holding one button, as the library's tests build a dialog. */
    HWND dialog = CreateWindowExW(0, L"STATIC", L"before", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  NULL, NULL, NULL, NULL);
    /* For a child window the menu argument carries the control identifier, and 111 is the one
       under which the language file has "Speichern". */
    HWND button = CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD, 0, 0, 80, 20, dialog,
                                  (HMENU)(UINT_PTR)111, NULL, NULL);
    wchar_t text[32] = L"";
    Check(dialog != NULL && button != NULL, "a window with a button");
    Check(QVC_SetDlgStrings(dialog, 110, L"MainFrame") == 1, "the dialog is applied");
    GetWindowTextW(dialog, text, 32);
    Check(wcscmp(text, L"Optionen") == 0, "the dialog's caption is the language's");
    GetWindowTextW(button, text, 32);
    Check(wcscmp(text, L"Speichern") == 0, "the control's caption is the language's");
    Check(QVC_GetDlgStrings(dialog, 110, L"MainFrame") == 1, "the dialog is exported");
    Check(FileExists(LANGUAGE_DIR "MainFrame__110.xml"), "the dialog's export file");
    /* Destroying the window destroys its child button as well. */
    DestroyWindow(dialog);
}

/* A button one pixel wide, too narrow for any caption: one finding while the check is on. */
static void CheckFit(void) {
    const wchar_t* report = NULL;
    /* The expected text ends at "needs " because the measured size follows it, and that depends on
       the font. */
    const wchar_t expected[] = L"MainFrame, dialog 110, control 111, \"Speichern\": needs ";
    HWND dialog = CreateWindowExW(0, L"STATIC", L"before", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  NULL, NULL, NULL, NULL);
    CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD, 0, 0, 1, 20, dialog, (HMENU)(UINT_PTR)111,
                    NULL, NULL);
    /* The check has to be on before the captions are set, because the finding comes from that
       call. */
    QVC_SetFitCheck(1);
    QVC_SetDlgStrings(dialog, 110, L"MainFrame");
    Check(QVC_GetFitReport(&report) == 1 && report != NULL, "the narrow button is a finding");
    Check(report != NULL && wcsncmp(report, expected, wcslen(expected)) == 0,
          "the finding names the control and its caption");
    /* The second read must give an empty string rather than null, which Equal would reject. */
    Check(QVC_GetFitReport(&report) == 0 && Equal(report, L""), "reading clears the report");
    /* The same narrow button is set again, so the only difference from the first pass is the
       switch. */
    QVC_SetFitCheck(0);
    QVC_SetDlgStrings(dialog, 110, L"MainFrame");
    Check(QVC_GetFitReport(NULL) == 0, "nothing is measured with the check off");
    DestroyWindow(dialog);
}

static void CheckMenu(void) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    wchar_t text[32] = L"";
    AppendMenuW(file, MF_STRING, 101, L"before");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"before");
    /* The bar's item is found by the key 128_0, made of the menu identifier and the position,
       while the command inside the popup is found by its own identifier 101. */
    Check(QVC_SetMenuStrings(bar, 128, L"MainFrame") == 1, "the menu is applied");
    GetMenuStringW(bar, 0, text, 32, MF_BYPOSITION);
    Check(wcscmp(text, L"Datei") == 0, "the menu bar's item is the language's");
    GetMenuStringW(file, 0, text, 32, MF_BYPOSITION);
    Check(wcscmp(text, L"Oeffnen") == 0, "the command is the language's");
    Check(QVC_GetMenuStrings(bar, 128, L"MainFrame") == 1, "the menu is exported");
    Check(FileExists(LANGUAGE_DIR "MainFrame_Menu__128.xml"), "the menu's export file");
    /* The popup was attached to the bar, so it is destroyed with it and must not be destroyed
       separately. */
    DestroyMenu(bar);
    Check(QVC_SetMenuStrings(NULL, 128, L"MainFrame") == 0, "a null menu is refused");
    Check(QVC_GetMenuStrings(NULL, 128, NULL) == 0, "a null module name exports nothing");
    /* A null handle is answered differently here: 1 for a dialog, but 0 for a menu. */
    Check(QVC_SetDlgStrings(NULL, 200, L"MainFrame") == 1, "a null dialog has nothing to set");
    Check(QVC_GetDlgStrings(NULL, 200, NULL) == 0, "a null module name exports no dialog");
}

int main(void) {
    wchar_t folder[1024];
    const wchar_t* error = NULL;
    RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    if (!AppFolder(folder, sizeof folder / sizeof folder[0]) ||
        !WriteHostFile(LANGUAGE_DIR "Language.xml", kCatalogue) ||
        !WriteHostFile(ORVAN_DIR "English.xml", kEnglish) ||
        !WriteHostFile(ORVAN_DIR "Deutsch.xml", kDeutsch)) {
        fprintf(stderr, "cannot write the application folder\n");
        return 1;
    }
    CheckSettingKey();
    QVC_SetAppPath(folder);
    QVC_SetDebugOutput(0);

    Check(QVC_LoadQarvel() == 1, "start-up loads language 0");
    Check(QVC_GetLanguage() == 0, "language 0 without a persisted one");
    CheckLookups(L"Open", L"File");
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L"Saved"), "lookup by composite key");
    CheckPluralForms();
    Check(EndsWith(QVC_GetCrashRptFilePath(), L"crash.txt"), "the crash-report file");
    CheckList();

    Check(QVC_SetLanguage(1) == 1, "switching to language 1 persists it under the host's key");
    QVC_UnloadQarvel();
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), L""), "nothing is loaded after unloading");
    Check(QVC_IsRightToLeft() == 0, "nothing loaded is written right to left");
    QVC_UseSystemLanguage(1);
    Check(QVC_LoadQarvel() == 1 && QVC_GetLanguage() == 1,
          "the next start-up reads it back: the persisted choice wins over the user's language");
    QVC_UseSystemLanguage(0);
    QVC_UseLookupIndex(1);
    CheckLookups(L"Oeffnen", L"Datei");
    QVC_UseLookupIndex(0);
    Check(QVC_GetCrashRptFilePath() == NULL, "language 1 names no crash-report file");
    CheckDialog();
    CheckMenu();
    CheckFit();

    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L""), "German has no message");
    Check(QVC_SetFallbackLanguage(0) == 1, "English is the fallback");
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L"Saved"), "the fallback answers");
    Check(Equal(QVC_GetStringById(101u, L"MainFrame"), L"Oeffnen"), "German answers first");
    QVC_ClearFallbackLanguage();
    Check(Equal(QVC_GetStringByCompositeKey(L"Msg_150"), L""), "no fallback once cleared");
    Check(Equal(QVC_GetLanguageLocale(0), L"en-US"), "English's tag");
    Check(Equal(QVC_GetLanguageLocale(1), L""), "German has no tag");
    Check(QVC_IsRightToLeft() == 0, "German is written left to right");

    Check(QVC_SetLanguage(7) == 0, "an unknown language is refused");
    Check(QVC_GetLastError(&error) == QV_ERROR_UNKNOWN_LANGUAGE && error != NULL && *error != 0,
          "the failure is kept with its text");
    Check(QVC_GetLanguage() == 1, "the persisted language is back");
    QVC_UnloadQarvel();
    RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    if (failures == 0) {
        printf("C host: every call answered as expected\n");
    }
    return failures == 0 ? 0 : 1;
}
