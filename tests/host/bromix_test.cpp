// The application directory and the UTF-8 conversions of the utility library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bromix.h"
#include "temp_app_dir.h"

namespace {

// The empty test comes first because back() on an empty string is undefined.
bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

class AppPathTest : public ::testing::Test {
protected:
    // The chosen directory outlives a test, since it is set through a free function. Resetting it
    // with an empty string lets the next test start from the default.
    void TearDown() override { BX_SetAppPath(L""); }
};

TEST_F(AppPathTest, DefaultIsTheDirectoryOfTheRunningExecutable) {
    const std::wstring appPath = BX_GetAppPath();
    ASSERT_TRUE(EndsWithSeparator(appPath));
    // The wide path goes through UTF-8 to become a filesystem path, so a directory with characters
    // beyond ASCII is found too.
    const std::filesystem::path directory = qarvel_test::PathFromUtf8(BX_Unicode2Utf8(appPath));
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    // This test runs in the executable host_tests.
    EXPECT_TRUE(std::filesystem::exists(directory / "host_tests") ||
                std::filesystem::exists(directory / "host_tests.exe"));
}

TEST_F(AppPathTest, ChosenDirectoryGetsASeparatorAndEmptyRestoresTheDefault) {
    // Read before anything is set, so this is the default that the last check must get back.
    const std::wstring executableDirectory = BX_GetAppPath();
    BX_SetAppPath(L"/some/where");
    const std::wstring chosen = BX_GetAppPath();
    // The given path has 11 characters and the result 12, so exactly one separator was added.
    // Which of the two it is stays open.
    EXPECT_EQ(chosen.substr(0, 11), L"/some/where");
    EXPECT_EQ(chosen.size(), 12u);
    EXPECT_TRUE(EndsWithSeparator(chosen));
    // This path already ends in a separator and comes back unchanged, without a second one.
    BX_SetAppPath(L"C:\\Program Files\\App\\");
    EXPECT_EQ(BX_GetAppPath(), L"C:\\Program Files\\App\\");
    BX_SetAppPath(L"");
    EXPECT_EQ(BX_GetAppPath(), executableDirectory);
}

struct ConversionCase {
    const char* name;
    std::wstring wide;
    std::string utf8;
};

// Cases are shown by name, not as bytes.
void PrintTo(const ConversionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class Utf8RoundTripTest : public ::testing::TestWithParam<ConversionCase> {};

// One pair checks both directions, so a mistake that one conversion makes and the other undoes
// still shows.
TEST_P(Utf8RoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(BX_Unicode2Utf8(GetParam().wide), GetParam().utf8);
    EXPECT_EQ(BX_Utf82Unicode(GetParam().utf8), GetParam().wide);
}

// Each case's name also becomes part of the test's name, so it must be unique and hold only
// letters and digits. The embedded zero case passes the length 3, because a string made from the
// bare literal would end after a.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8RoundTripTest,
    ::testing::Values(
        ConversionCase{"Empty", L"", ""}, ConversionCase{"Ascii", L"File", "File"},
        ConversionCase{"Latin", L"\u00C4nderung", "\xC3\x84nderung"},
        ConversionCase{"Cjk", L"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        ConversionCase{"OutsideTheBmp", L"a\U0001F600b",
                       "a\xF0\x9F\x98\x80"
                       "b"},
        ConversionCase{"EmbeddedZero", std::wstring(L"a\0b", 3), std::string("a\0b", 3)}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(Utf8Conversion, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(BX_Utf82Unicode("a\xFF"
                              "b"),
              L"a\uFFFDb");
    EXPECT_EQ(BX_Utf82Unicode("a\xC3"), L"a\uFFFD");    // truncated sequence
    EXPECT_EQ(BX_Utf82Unicode("\xC0\xAF"), L"\uFFFD");  // overlong "/", one invalid sequence
    // Only the last character is compared, which leaves open how many replacement characters the
    // three bytes become. The valid x after them must survive.
    EXPECT_EQ(BX_Utf82Unicode("\xED\xA0\x80"
                              "x")
                  .back(),
              L'x');  // encoded surrogate
    EXPECT_EQ(BX_Utf82Unicode("\xED\xA0\x80").find(L'\uFFFD'), 0u);
}

TEST(Utf8Conversion, UnpairedSurrogatesAndInvalidUnitsBecomeReplacementCharacters) {
    // The UTF-8 form of U+FFFD.
    const std::string replacement = "\xEF\xBF\xBD";
    // A high surrogate needs a low one after it. Here x follows, so the surrogate is replaced and
    // x is kept.
    EXPECT_EQ(BX_Unicode2Utf8(std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"),
              replacement + "x");
    EXPECT_EQ(BX_Unicode2Utf8(L"x" + std::wstring(1, static_cast<wchar_t>(0xDC00))),
              "x" + replacement);
    if (sizeof(wchar_t) == 4) {  // UTF-16 cannot hold a unit beyond U+10FFFF
        EXPECT_EQ(BX_Unicode2Utf8(std::wstring(1, static_cast<wchar_t>(0x110000))), replacement);
    }
}

}  // namespace
