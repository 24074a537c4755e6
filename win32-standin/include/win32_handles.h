// The stand-in's window and menu handles alone, for headers that pass them on without calling
// Win32. win32_standin.h includes it, so both declare them alike.
#ifndef QARVEL_WIN32_HANDLES_H
#define QARVEL_WIN32_HANDLES_H

struct HWND__;
typedef HWND__* HWND;
struct HMENU__;
typedef HMENU__* HMENU;

#endif  // QARVEL_WIN32_HANDLES_H
