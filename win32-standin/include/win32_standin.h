// A POSIX stand-in for the part of Win32 that Qarvel uses, with Win32's names, types, constants,
// error codes and behaviour. Include win32_api.h rather than this file. Valid C as well as C++,
// with C linkage, as <windows.h> is.
#ifndef QARVEL_WIN32_STANDIN_H
#define QARVEL_WIN32_STANDIN_H

#include <stddef.h>
#include <stdint.h>

#include "win32_handles.h"

#ifdef __cplusplus
extern "C" {
#endif

#define WIN32_STANDIN_API __attribute__((visibility("default")))
#define WINAPI

typedef uint8_t BYTE;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef uint32_t DWORD;
typedef DWORD* LPDWORD;
typedef uint32_t ULONG;  // 32 bits, as Win32's
typedef ULONG* PULONG;
typedef int32_t LONG;
typedef LONG LSTATUS;
typedef int BOOL;
#define FALSE 0
#define TRUE 1
typedef unsigned int UINT;
typedef wchar_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* PZZWSTR;  // a list of texts, each with its NUL, then one more NUL
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef void* LPVOID;

typedef HKEY* PHKEY;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
#define CALLBACK
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

typedef struct HDC__* HDC;
typedef struct HFONT__* HFONT;
typedef void* HGDIOBJ;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

#define LF_FACESIZE 32
typedef struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *LPLOGFONTW;

typedef struct tagNONCLIENTMETRICSW {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth;
} NONCLIENTMETRICSW, *LPNONCLIENTMETRICSW;

typedef struct HINSTANCE__* HINSTANCE;

typedef struct SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// HKEY_CURRENT_USER and the other predefined keys come with the handles from win32_handles.h.

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_MORE_DATA 234L
#define ERROR_NOACCESS 998L
#define ERROR_KEY_DELETED 1018L

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TABSTOP 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define DS_MODALFRAME 0x80L

#define GWL_STYLE (-16)

#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_CENTERIMAGE 0x00000200L

#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_TYPEMASK 0x0000000FL
#define BS_MULTILINE 0x00002000L

#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031

#define GW_HWNDNEXT 2
#define GW_CHILD 5

#define MF_STRING 0x00000000L
#define MF_BYCOMMAND 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_POPUP 0x00000010L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MIIM_STRING 0x00000040

typedef struct HBITMAP__* HBITMAP;

typedef struct tagMENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;

// Registry.
WIN32_STANDIN_API LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options,
                                               REGSAM desired, PHKEY result);
WIN32_STANDIN_API LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved,
                                                 LPWSTR keyClass, DWORD options, REGSAM desired,
                                                 LPSECURITY_ATTRIBUTES security, PHKEY result,
                                                 LPDWORD disposition);
WIN32_STANDIN_API LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved,
                                                  LPDWORD type, LPBYTE data, LPDWORD dataSize);
WIN32_STANDIN_API LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved,
                                                DWORD type, const BYTE* data, DWORD dataSize);
WIN32_STANDIN_API LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName);
WIN32_STANDIN_API LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);
WIN32_STANDIN_API LSTATUS WINAPI RegCloseKey(HKEY key);

// Windows. The predefined classes STATIC, BUTTON, EDIT and the dialog class #32770 (also as its
// atom) can be created, as top-level windows and as WS_CHILD controls. The stand-in has no
// desktop: a top-level window has no siblings.
WIN32_STANDIN_API HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName,
                                              DWORD style, int x, int y, int width, int height,
                                              HWND parent, HMENU menu, HINSTANCE instance,
                                              LPVOID param);
WIN32_STANDIN_API BOOL WINAPI DestroyWindow(HWND window);
WIN32_STANDIN_API BOOL WINAPI IsWindow(HWND window);
WIN32_STANDIN_API HWND WINAPI GetWindow(HWND window, UINT command);
WIN32_STANDIN_API int WINAPI GetDlgCtrlID(HWND window);
WIN32_STANDIN_API BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
WIN32_STANDIN_API int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
WIN32_STANDIN_API int WINAPI GetWindowTextLengthW(HWND window);

// The window class and style given at creation: GetClassNameW names a predefined class as
// Win32 registers it ("Static", "Button", "Edit", "#32770"). A control's client area is its
// size (the stand-in draws no borders); a top-level window's is its size less 8 px of frame on
// the left, the right and the bottom, 31 px of caption and, with a menu, 20 px of menu bar.
// WM_SETFONT and WM_GETFONT keep and give a window's font (null until one is set); every other
// message is answered with 0.
WIN32_STANDIN_API int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount);
WIN32_STANDIN_API LONG WINAPI GetWindowLongW(HWND window, int index);
WIN32_STANDIN_API BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
WIN32_STANDIN_API LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);
WIN32_STANDIN_API HMENU WINAPI GetMenu(HWND window);
// Every top-level window that the calling thread created, in creation order.
WIN32_STANDIN_API BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC callback,
                                                LPARAM lParam);
WIN32_STANDIN_API DWORD WINAPI GetCurrentThreadId(void);

// GDI with fixed metrics, so that a measurement is known in advance. Every character (each
// UTF-16 code unit but the second of a surrogate pair) of a font is as wide as half its line
// height: the system font (GetStockObject(SYSTEM_FONT), what a new device context holds) is
// 8 px wide with 16 px lines; a font made by CreateFontIndirectW has |lfHeight| px lines (16
// when lfHeight is 0). DrawTextW measures, it never draws: lines end at '\n' ("\r\n"), or
// nowhere with DT_SINGLELINE; DT_WORDBREAK breaks them at spaces to the rectangle's width, a word
// wider than that stays whole and widens the result; '&' marks the next character and "&&" is one
// '&' unless DT_NOPREFIX. The metrics of GetSystemMetrics: SM_CXEDGE and SM_CYEDGE 2,
// SM_CXMENUCHECK and SM_CYMENUCHECK 13, everything else 0. SPI_GETNONCLIENTMETRICS gives a
// menu font of 14 px lines (lfHeight -14) and a message font of 12 px lines.
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SPI_GETNONCLIENTMETRICS 0x0029
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

WIN32_STANDIN_API HDC WINAPI GetDC(HWND window);
WIN32_STANDIN_API int WINAPI ReleaseDC(HWND window, HDC dc);
WIN32_STANDIN_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
WIN32_STANDIN_API HGDIOBJ WINAPI GetStockObject(int object);
WIN32_STANDIN_API HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
WIN32_STANDIN_API BOOL WINAPI DeleteObject(HGDIOBJ object);
WIN32_STANDIN_API BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
WIN32_STANDIN_API int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
WIN32_STANDIN_API int WINAPI GetSystemMetrics(int index);
WIN32_STANDIN_API BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam,
                                                    UINT winIni);

// Menus: text items, separators and items that open a submenu. A text item given no text is a
// separator that keeps its identifier. A submenu handle that is no menu makes a command whose
// identifier is the handle's value; a submenu more than 30 levels deep, or one that would open
// the menu it is put into, is refused.
WIN32_STANDIN_API HMENU WINAPI CreateMenu(void);
WIN32_STANDIN_API HMENU WINAPI CreatePopupMenu(void);
WIN32_STANDIN_API BOOL WINAPI DestroyMenu(HMENU menu);
WIN32_STANDIN_API BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu,
                                          LPCWSTR text);
WIN32_STANDIN_API BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags,
                                          UINT_PTR idOrSubMenu, LPCWSTR text);
WIN32_STANDIN_API BOOL WINAPI ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newId,
                                          LPCWSTR text);
WIN32_STANDIN_API int WINAPI GetMenuItemCount(HMENU menu);
WIN32_STANDIN_API UINT WINAPI GetMenuItemID(HMENU menu, int position);
WIN32_STANDIN_API HMENU WINAPI GetSubMenu(HMENU menu, int position);
WIN32_STANDIN_API UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
WIN32_STANDIN_API int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount,
                                            UINT flags);
// Of the members only the text (MIIM_STRING) is set; the item keeps its kind, identifier and
// submenu, and a separator stays one. cbSize must be the structure's, with or without hbmpItem.
WIN32_STANDIN_API BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition,
                                               LPCMENUITEMINFOW info);

// Run-time library. A buffer too small for the result ends the process, as the secure CRT's
// default invalid-parameter handler does.
WIN32_STANDIN_API int swprintf_s(wchar_t* buffer, size_t bufferCount, const wchar_t* format, ...);

// The calling thread's last error, which the calls below that say so set on failure.
WIN32_STANDIN_API DWORD WINAPI GetLastError(void);
WIN32_STANDIN_API void WINAPI SetLastError(DWORD error);

// The user's preferred UI languages as BCP 47 names (MUI_LANGUAGE_NAME, also taken for flags 0),
// from the POSIX locale variables as gettext reads them: the locale of messages is the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty ("de_AT.UTF-8" names de-AT; its codeset
// and modifier are left out). Where that names a language, the colon-separated list in LANGUAGE
// comes first, then that language, each once; C, POSIX and what names no language count for
// nothing, and where nothing is left the list is the system's language, en-US. The list is written
// as Win32 writes it: each name and its NUL, then one more NUL. A null buffer with a size of 0 asks
// for the size, which includes both NULs; a buffer too small fails with ERROR_INSUFFICIENT_BUFFER,
// as does a null one given a size; a null count or size, or flags other than one format, fail with
// ERROR_INVALID_PARAMETER. MUI_LANGUAGE_ID, which needs Windows' table of language identifiers,
// fails with ERROR_CALL_NOT_IMPLEMENTED. Failures set the last error.
#define MUI_LANGUAGE_ID 0x4
#define MUI_LANGUAGE_NAME 0x8
WIN32_STANDIN_API BOOL WINAPI GetUserPreferredUILanguages(DWORD flags, PULONG numLanguages,
                                                          PZZWSTR buffer, PULONG bufferSize);

// Debugging. Nothing reaches a debugger here; with WIN32_STANDIN_DEBUG_OUTPUT=1 in the
// environment the text goes to standard error as UTF-8 instead, otherwise nowhere.
WIN32_STANDIN_API void WINAPI OutputDebugStringW(LPCWSTR text);

// Not Win32: where the stand-in keeps its registry store. The default is described in the
// README; tests point it at a fresh directory.
WIN32_STANDIN_API void Win32StandinSetRegistryRoot(const char* directory);

#ifdef __cplusplus
}
#endif

#endif  // QARVEL_WIN32_STANDIN_H
