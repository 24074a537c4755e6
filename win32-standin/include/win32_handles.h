/* The stand-in's window, menu and registry-key handles alone, and the registry's predefined keys,
   for headers that pass them on without calling Win32: what <windows.h> gives a host on Windows
   for the calls of qarvel_c.h. win32_standin.h includes it, so both declare them alike. Valid C
   as well as C++: qarvel_c.h takes its handles from here. */
#ifndef QARVEL_WIN32_HANDLES_H
#define QARVEL_WIN32_HANDLES_H

#include <stdint.h>

typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HKEY__* HKEY;

/* Predefined keys are sign-extended 32-bit values, as on 64-bit Windows: 0x80000000 to
   0x80000003. */
#define HKEY_CLASSES_ROOT ((HKEY)(intptr_t)(-0x7FFFFFFF - 1))
#define HKEY_CURRENT_USER ((HKEY)(intptr_t)(-0x7FFFFFFF))
#define HKEY_LOCAL_MACHINE ((HKEY)(intptr_t)(-0x7FFFFFFE))
#define HKEY_USERS ((HKEY)(intptr_t)(-0x7FFFFFFD))

#endif /* QARVEL_WIN32_HANDLES_H */
