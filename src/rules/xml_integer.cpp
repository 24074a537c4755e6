#include "xml_integer.h"

#include <cstdint>

namespace qarvel {

namespace {

// The C locale's isspace, whatever locale the host has set.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool ReadXmlInteger(const char* text, int& value) {
    if (text == nullptr) {
        return false;
    }
    while (IsSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!IsDigit(*text)) {
        return false;
    }
    // 2147483648 after a minus sign is INT_MIN; up to 4294967295 without one, the bits.
    const std::uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; IsDigit(*text); ++text) {
        // More digits only make it larger, so past the limit the answer is known.
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*text - '0');
        if (magnitude > limit) {
            return false;
        }
    }
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    value = static_cast<int>(bits);
    return true;
}

}  // namespace qarvel
