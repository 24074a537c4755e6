// Whether the Windows tests run under Wine rather than on Windows itself. Where Wine is known to
// differ from documented Win32, the test says so and is skipped there only.
#ifndef QARVEL_TESTS_RUNNING_UNDER_WINE_H
#define QARVEL_TESTS_RUNNING_UNDER_WINE_H

#include <win32_api.h>

namespace qarvel_test {

inline bool RunningUnderWine() {
#if defined(_WIN32)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_RUNNING_UNDER_WINE_H
