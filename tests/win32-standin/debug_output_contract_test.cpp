/*
 * Checks that OutputDebugStringW passes on each text unchanged and in order. The first test runs
 * on every platform and compares what CapturedDebugOutput gathered. The others are left out under
 * Windows: they set WIN32_STANDIN_DEBUG_OUTPUT, then capture standard error, where the text must
 * appear as UTF-8 for the value 1 only.
 */
#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>

#include "captured_debug_output.h"
#include "captured_stderr.h"
#include "scoped_environment.h"

namespace {

// Each call's text, whole and in order, with or without a debugger attached.
TEST(OutputDebugStringW, HandsEachTextOnWhole) {
    const qarvel_test::CapturedDebugOutput captured;
    OutputDebugStringW(L"");
    OutputDebugStringW(L"debug output contract test\n");
    OutputDebugStringW(L"second");
    EXPECT_EQ(captured.text(), "debug output contract test\nsecond");
}

#if !defined(_WIN32)
TEST(OutputDebugStringW, WritesUtf8ToStandardErrorWhenAskedFor) {
    const qarvel_test::ScopedEnvironment wanted("WIN32_STANDIN_DEBUG_OUTPUT", "1");
    const qarvel_test::CapturedStderr captured;
    // The three characters take two, three and four bytes in UTF-8.
    OutputDebugStringW(L"one \u00C4\u65E5\U0001F600\n");
    OutputDebugStringW(L"two");
    EXPECT_EQ(captured.text(),
              "one \xC3\x84\xE6\x97\xA5\xF0\x9F\x98\x80\n"
              "two");
}

TEST(OutputDebugStringW, ANonCharacterUnitBecomesTheReplacementCharacter) {
    const qarvel_test::ScopedEnvironment wanted("WIN32_STANDIN_DEBUG_OUTPUT", "1");
    const qarvel_test::CapturedStderr captured;
    // A lone surrogate, and the first value past the last code point, 0x10FFFF.
    const wchar_t text[] = {L'a', static_cast<wchar_t>(0xD800), L'b',
                            static_cast<wchar_t>(0x110000), L'\0'};
    OutputDebugStringW(text);
    // The literal is split because b would be read as another hexadecimal digit of the escape.
    EXPECT_EQ(captured.text(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(OutputDebugStringW, IsSilentUnlessAskedFor) {
    for (const char* setting : {static_cast<const char*>(nullptr), "", "0", "yes"}) {
        SCOPED_TRACE(setting != nullptr ? setting : "unset");
        const qarvel_test::ScopedEnvironment notWanted("WIN32_STANDIN_DEBUG_OUTPUT", setting);
        const qarvel_test::CapturedStderr captured;
        OutputDebugStringW(L"not shown\n");
        EXPECT_EQ(captured.text(), "");
    }
}
#endif

}  // namespace
