// The Win32 subset that Qarvel calls: the real <windows.h> on Windows, our stand-in elsewhere.
// Hosts that build windows and menus include it themselves. It defines nothing of its own, so
// <windows.h> comes with whatever macros the includer chose (NOMINMAX or not).
#ifndef QARVEL_WIN32_API_H
#define QARVEL_WIN32_API_H

#if defined(_WIN32)
#include <windows.h>
#else
#include "win32_standin.h"
#endif

#endif  // QARVEL_WIN32_API_H
