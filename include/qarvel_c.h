/* Qarvel's C interface: the calls of qarvel.h under plain C names, for hosts in C, Python's ctypes,
   .NET's P/Invoke, Delphi, VB6 or any other toolchain than the library's own. Valid C99 and C++.
   Each call does what its counterpart in qarvel.h does, with the same result slots; texts are
   wide strings (UTF-16 on Windows), owned by the library unless the caller's buffer is given. No
   exception leaves these calls: out of memory, a call fails as it fails otherwise (0, -1, null or
   the empty string). qarvel.h includes this header, so C++ hosts may call either. */
#ifndef QARVEL_C_H
#define QARVEL_C_H

/* Only the handle types of the declarations below: <windows.h> as the host configured it, elsewhere
   the stand-in's handles. */
#if defined(_WIN32)
#include <windows.h>
#else
#include <win32_handles.h>
#endif

#include <stddef.h>

/* The calling convention of every call: stdcall on 32-bit Windows, as the Win32 API's, the default
   of P/Invoke and what Delphi and VB6 declare; elsewhere the platform's only one. */
#if defined(_WIN32) && !defined(_WIN64)
#define QVC_CALL __stdcall
#else
#define QVC_CALL
#endif

/* The DLL exports these names undecorated through its module-definition file. */
#if defined(_WIN32)
#if defined(QARVEL_BUILDING_LIBRARY)
#define QVC_API
#else
#define QVC_API __declspec(dllimport)
#endif
#else
#define QVC_API __attribute__((visibility("default")))
#endif

/* The codes of QVC_GetLastError and QV_GetLastError. */
#define QV_ERROR_NONE 0
#define QV_ERROR_FILE_NOT_FOUND 1
#define QV_ERROR_NOT_A_REGULAR_FILE 2
#define QV_ERROR_FILE_UNREADABLE 3
#define QV_ERROR_MALFORMED_XML 4
#define QV_ERROR_NESTED_TOO_DEEP 5
#define QV_ERROR_TOO_MANY_ATTRIBUTES 6
#define QV_ERROR_UNKNOWN_LANGUAGE 7
#define QV_ERROR_REGISTRY_READ_REFUSED 8
#define QV_ERROR_REGISTRY_WRITE_REFUSED 9

#ifdef __cplusplus
extern "C" {
#endif

/* Start-up, shutdown and language switching; QVC_SetSettingKey and QVC_SetAppPath come first. */
QVC_API int QVC_CALL QVC_LoadQarvel(void);
QVC_API void QVC_CALL QVC_UnloadQarvel(void);
QVC_API int QVC_CALL QVC_SetLanguage(unsigned int languageId);
QVC_API unsigned int QVC_CALL QVC_GetLanguage(void);
QVC_API int QVC_CALL QVC_SetFallbackLanguage(unsigned int languageId);
QVC_API void QVC_CALL QVC_ClearFallbackLanguage(void);
QVC_API void QVC_CALL QVC_UseSystemLanguage(int enable);

/* Lookups: never null, a null name or key is a miss. */
QVC_API const wchar_t* QVC_CALL QVC_GetStringById(unsigned int id, const wchar_t* moduleName);
QVC_API const wchar_t* QVC_CALL QVC_GetStringByKey(const wchar_t* key, const wchar_t* moduleName);
QVC_API const wchar_t* QVC_CALL QVC_GetStringByCompositeKey(const wchar_t* compositeKey);
/* The form of the text that `count` takes, as QV_GetPluralString in qarvel.h. */
QVC_API const wchar_t* QVC_CALL QVC_GetPluralStringById(unsigned int id, const wchar_t* moduleName,
                                                        unsigned long long count);
QVC_API const wchar_t* QVC_CALL QVC_GetPluralStringByKey(const wchar_t* key,
                                                         const wchar_t* moduleName,
                                                         unsigned long long count);
QVC_API const wchar_t* QVC_CALL QVC_GetPluralStringByCompositeKey(const wchar_t* compositeKey,
                                                                  unsigned long long count);
QVC_API void QVC_CALL QVC_UseLookupIndex(int enable);

/* The display names, as QV_GetAllLangType lists them, as REG_MULTI_SZ holds a list: each name and
   its NUL, then one more NUL; an empty list is two NULs, so a list always ends in two. A name that
   is empty, which would end the list early, is left out. *needed gets the size in wide characters,
   terminators included. When capacity is smaller, or names is null, nothing is written; the caller
   compares *needed with its capacity, as with Win32's buffer calls. With needed null, the list is
   written only when it fits. Returns what QV_GetAllLangType returns: the persisted language, or -1
   when the catalogue cannot be read (the list is then empty). */
QVC_API int QVC_CALL QVC_GetAllLangType(wchar_t* names, unsigned int capacity,
                                        unsigned int* needed);
QVC_API const wchar_t* QVC_CALL QVC_GetLanguageLocale(unsigned int languageId);
QVC_API int QVC_CALL QVC_IsRightToLeft(void);
QVC_API const wchar_t* QVC_CALL QVC_GetCrashRptFilePath(void);

/* Dialogs and menus, as in qarvel.h. */
QVC_API int QVC_CALL QVC_SetDlgStrings(HWND dialog, unsigned int dialogId,
                                       const wchar_t* moduleName);
QVC_API int QVC_CALL QVC_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);
QVC_API int QVC_CALL QVC_GetDlgStrings(HWND dialog, unsigned int dialogId,
                                       const wchar_t* moduleName);
QVC_API int QVC_CALL QVC_GetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);
/* The fit check and its report, as in qarvel.h. */
QVC_API void QVC_CALL QVC_SetFitCheck(int enable);
QVC_API int QVC_CALL QVC_GetFitReport(const wchar_t** text);

/* Diagnostics, as in qarvel.h. */
QVC_API int QVC_CALL QVC_GetLastError(const wchar_t** text);
QVC_API void QVC_CALL QVC_SetDebugOutput(int enable);

/* BX_SetAppPath for hosts that cannot call Bromix's C++: the application directory whose Language
   folder is read; null or empty goes back to the executable's directory. */
QVC_API void QVC_CALL QVC_SetAppPath(const wchar_t* directory);
/* QV_SetSettingKey: HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER and a sub-key of 1 to 255 characters;
   1 when taken, 0 with the key unchanged. */
QVC_API int QVC_CALL QVC_SetSettingKey(HKEY root, const wchar_t* subKey);

#ifdef __cplusplus
}
#endif

#endif /* QARVEL_C_H */
