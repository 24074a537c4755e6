// The numbers of the files must read the same on every platform: as the C library's "%d" reads
// them on Linux for every value from -2147483648 to 4294967295, and not at all beyond.
#include "xml_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace qarvel {
namespace {

// What a failed read must leave in place.
constexpr int kUntouched = 0x5EED;

struct IntegerCase {
    std::string text;  // a std::string, so that cases may hold any byte
    bool read;
    int value;  // kUntouched where nothing is read
};

std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return "\"" + shown + "\"";
}

// Every value in range, and text where "%d" finds no number.
const IntegerCase kInRange[] = {
    {"0", true, 0},
    {"7", true, 7},
    {"+7", true, 7},
    {"-7", true, -7},
    {"-0", true, 0},
    {"+0", true, 0},
    {"2147483647", true, INT_MAX},
    {"2147483648", true, INT_MIN},
    {"3000000000", true, -1294967296},
    {"4294967294", true, -2},
    {"4294967295", true, -1},
    {"-2147483647", true, -INT_MAX},
    {"-2147483648", true, INT_MIN},
    {"00000000000000000000000000000000000042", true, 42},
    {"-0000000000000000000000000000002147483648", true, INT_MIN},
    {"+00000000000000000000000000000004294967295", true, -1},
    {"00000000000000000000000000000000000000000", true, 0},
    // White space of every kind the C locale knows, and nothing else.
    {" 42", true, 42},
    {"\t42", true, 42},
    {"\n42", true, 42},
    {"\v42", true, 42},
    {"\f42", true, 42},
    {"\r42", true, 42},
    {" \t\n\v\f\r -13", true, -13},
    {"\b42", false, kUntouched},
    {"\x0E"
     "42",
     false, kUntouched},
    {"\x1C"
     "42",
     false, kUntouched},
    {"\xC2\xA0"
     "42",
     false, kUntouched},  // no-break space
    {"\x85"
     "42",
     false, kUntouched},
    // Reading stops at the first byte that is not a digit.
    {"42abc", true, 42},
    {"42 7", true, 42},
    {"12-3", true, 12},
    {"0x10", true, 0},
    {"1e5", true, 1},
    {"3.9", true, 3},
    {"-1.5", true, -1},
    {"4294967295 ", true, -1},
    {"5\xD9\xA3", true, 5},
    // No digit where one must be.
    {"", false, kUntouched},
    {" ", false, kUntouched},
    {"\t\n\r ", false, kUntouched},
    {"+", false, kUntouched},
    {"-", false, kUntouched},
    {"+-1", false, kUntouched},
    {"-+1", false, kUntouched},
    {"--1", false, kUntouched},
    {"- 1", false, kUntouched},
    {"+ 1", false, kUntouched},
    {"abc", false, kUntouched},
    {"x42", false, kUntouched},
    {".5", false, kUntouched},
    {"\xD9\xA3", false, kUntouched},      // ARABIC-INDIC DIGIT THREE
    {"\xEF\xBC\x93", false, kUntouched},  // FULLWIDTH DIGIT THREE
};

// Beyond 32 bits: no number, where the C libraries give each their own value.
const IntegerCase kOutOfRange[] = {
    {"4294967296", false, kUntouched},
    {"-2147483649", false, kUntouched},
    {"-4294967295", false, kUntouched},
    {"-4294967296", false, kUntouched},
    {"42949672950", false, kUntouched},
    {"9999999999", false, kUntouched},
    {"18446744073709551615", false, kUntouched},
    {"18446744073709551616", false, kUntouched},
    {"-9223372036854775808", false, kUntouched},
    {"99999999999999999999999999999999999999999999999999", false, kUntouched},
    {"00000000000000000000000000000004294967296", false, kUntouched},
    {" \t+4294967296junk", false, kUntouched},
    {"-2147483649 ", false, kUntouched},
};

void ExpectReads(const IntegerCase& testCase) {
    SCOPED_TRACE(Shown(testCase.text));
    int value = kUntouched;
    EXPECT_EQ(ReadXmlInteger(testCase.text.c_str(), value), testCase.read);
    EXPECT_EQ(value, testCase.value);
}

TEST(XmlIntegerTest, ReadsEveryValueInRange) {
    for (const IntegerCase& testCase : kInRange) {
        ExpectReads(testCase);
    }
}

TEST(XmlIntegerTest, ValuesBeyondThirtyTwoBitsAreNoNumber) {
    for (const IntegerCase& testCase : kOutOfRange) {
        ExpectReads(testCase);
    }
}

TEST(XmlIntegerTest, AbsentTextIsNoNumber) {
    int value = kUntouched;
    EXPECT_FALSE(ReadXmlInteger(nullptr, value));
    EXPECT_EQ(value, kUntouched);
}

#if !defined(_WIN32)
// What TinyXML read before, on Linux: the C library's "%d", taken as read only when it converted
// something.
TEST(XmlIntegerTest, AgreesWithTheCLibraryInRange) {
    for (const IntegerCase& testCase : kInRange) {
        SCOPED_TRACE(Shown(testCase.text));
        int expected = kUntouched;
        const bool scanned = std::sscanf(testCase.text.c_str(), "%d", &expected) == 1;
        int value = kUntouched;
        EXPECT_EQ(ReadXmlInteger(testCase.text.c_str(), value), scanned);
        EXPECT_EQ(value, expected);
    }
}
#endif

}  // namespace
}  // namespace qarvel
