#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>

#include "running_under_wine.h"

namespace {

TEST(SwprintfS, FormatsNumbersAndWideStrings) {
    wchar_t buffer[128];
    EXPECT_EQ(swprintf_s(buffer, 128, L"%d_%d", 3, 12), 4);
    EXPECT_EQ(std::wstring(buffer), L"3_12");
    EXPECT_EQ(swprintf_s(buffer, 128, L"%ls_%d", L"2_0", -1), 6);
    EXPECT_EQ(std::wstring(buffer), L"2_0_-1");
    EXPECT_EQ(swprintf_s(buffer, 128, L"%ls", L"\u00C4\u65E5"), 2);
    EXPECT_EQ(std::wstring(buffer), L"\u00C4\u65E5");
}

TEST(SwprintfS, ATextThatJustFitsIsWrittenWhole) {
    // Four characters and the terminator fill all five places.
    wchar_t buffer[5];
    EXPECT_EQ(swprintf_s(buffer, 5, L"%d_%d", 3, 12), 4);
    EXPECT_EQ(std::wstring(buffer), L"3_12");
}

TEST(SwprintfSDeathTest, ABufferTooSmallEndsTheProcess) {
    if (qarvel_test::RunningUnderWine()) {
        // Wine's msvcrt returns -1 with an empty buffer and calls no invalid-parameter handler,
        // where the CRT documents that the handler runs and by default ends the process; the
        // library's buffers are sized so that it never asks for more.
        wchar_t buffer[4] = L"xyz";
        EXPECT_EQ(swprintf_s(buffer, 4, L"%d_%d", 3, 12), -1);
        EXPECT_EQ(std::wstring(buffer), L"");
        return;
    }
    EXPECT_DEATH(
        {
            wchar_t buffer[4];
            swprintf_s(buffer, 4, L"%d_%d", 3, 12);
        },
        "");
}

}  // namespace
