// The Win32 subset that Qarvel calls: the real <windows.h> on Windows, our stand-in elsewhere.
#ifndef QARVEL_WIN32_API_H
#define QARVEL_WIN32_API_H

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "win32_standin.h"
#endif

#endif  // QARVEL_WIN32_API_H
