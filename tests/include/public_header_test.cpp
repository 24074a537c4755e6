// A host's own names beside the public header, which comes first: the header brings the handle
// types of its declarations and nothing else of Win32, and leaves <windows.h> as the host
// configured it.
#include "qarvel.h"

#if defined(_WIN32)
// This file chose no lean <windows.h>, so the header must not have. NOMINMAX is no sign either
// way: MinGW's libstdc++ defines it for every C++ includer of <windows.h>; the header's macros
// are checked by HeaderDefinesOnlyItsOwn.
#if defined(WIN32_LEAN_AND_MEAN)
#error "qarvel.h configured <windows.h> for the host"
#endif
// <windows.h>'s own macros, which a host that uses these names drops with or without Qarvel.
#undef min
#undef max
#undef DELETE
#else
#if defined(DELETE) || defined(TRUE) || defined(ERROR_SUCCESS) || defined(MF_STRING) || \
    defined(WS_CHILD) || defined(KEY_READ) || defined(WINAPI)
#error "qarvel.h brought the Win32 subset's macros"
#endif
// Would clash with the subset's DWORD and BOOL, had the header brought them.
typedef unsigned long long DWORD;
typedef bool BOOL;
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

enum class Http { GET, DELETE };

// The host's identifiers: one per method, clamped into its module's range.
unsigned int MethodTextId(Http method) {
    const unsigned int raw = method == Http::DELETE ? 250u : 101u;
    return std::max(100u, std::min(raw, 199u));
}

TEST(PublicHeaderTest, HostCodeWithItsOwnNamesCallsTheLibrary) {
    // Nothing is loaded: each lookup is a miss, the library's empty string.
    const wchar_t* text = QV_GetString(MethodTextId(Http::DELETE), L"MainFrame");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text), L"");
    // The handle types of the header alone carry the calls.
    const HMENU noMenu = nullptr;
    const HWND noDialog = nullptr;
    EXPECT_EQ(QV_SetMenuStrings(noMenu, MethodTextId(Http::GET), L"MainFrame"), 0);
    EXPECT_EQ(QV_SetDlgStrings(noDialog, MethodTextId(Http::GET), L"MainFrame"), 1);
}

}  // namespace
