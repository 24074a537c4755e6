/* The C interface's header alone, compiled as strict C99: it fails to compile when qarvel_c.h
   needs C++, or more than it includes, and its declarations are checked against these types. */
#include "qarvel_c.h"

typedef int(QVC_CALL* LoadCall)(void);
typedef const wchar_t*(QVC_CALL* LookupCall)(unsigned int, const wchar_t*);
typedef int(QVC_CALL* ListCall)(wchar_t*, unsigned int, unsigned int*);
typedef int(QVC_CALL* DialogCall)(HWND, unsigned int, const wchar_t*);
typedef int(QVC_CALL* MenuCall)(HMENU, unsigned int, const wchar_t*);
typedef int(QVC_CALL* SettingKeyCall)(HKEY, const wchar_t*);

int QarvelCHeaderDeclaresEveryCall(void);

int QarvelCHeaderDeclaresEveryCall(void) {
    const LoadCall load = QVC_LoadQarvel;
    const LookupCall lookup = QVC_GetStringById;
    const ListCall list = QVC_GetAllLangType;
    const DialogCall dialogs[2] = {QVC_SetDlgStrings, QVC_GetDlgStrings};
    const MenuCall menus[2] = {QVC_SetMenuStrings, QVC_GetMenuStrings};
    const SettingKeyCall settingKey = QVC_SetSettingKey;
    return load != 0 && lookup != 0 && list != 0 && dialogs[1] != 0 && menus[1] != 0 &&
           settingKey != 0 && QV_ERROR_REGISTRY_WRITE_REFUSED == 9;
}
