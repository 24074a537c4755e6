/* The stand-in's window, menu and registry-key handles alone, for headers that pass them on
   without calling Win32. win32_standin.h includes it, so both declare them alike. Valid C as well
   as C++: qarvel_c.h takes its handles from here. */
#ifndef QARVEL_WIN32_HANDLES_H
#define QARVEL_WIN32_HANDLES_H

typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HKEY__* HKEY;

#endif /* QARVEL_WIN32_HANDLES_H */
