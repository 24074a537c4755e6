/*
 * Finds printf conversions and numbered braces in one pass from left to right. PlaceholdersOf
 * steps over doubled characters, then lets PrintfAt try at a '%' and BraceAt at a '{'. Both set
 * `end` only on success, so a failed attempt moves the scan on by a single byte. Unnumbered
 * conversions get their argument number in PlaceholdersOf, which keeps the count.
 */
#include "placeholders.h"

#include <cstring>

namespace qarvel::tool {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t Digits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// Takes no further digit once the value has six, so that a long run cannot overflow: "1234567"
// gives 123456.
int NumberOf(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value < 100000 ? value * 10 + (c - '0') : value;
    }
    return value;
}

// The conversion at text[at] == '%', whose end it sets; false for "%%" and for a '%' that begins
// none ("100 %": a space flag is not taken, as a percentage before a word reads like one).
bool PrintfAt(std::string_view text, std::size_t at, std::size_t& end, Placeholder& found) {
    std::size_t i = at + 1;
    // Digits number an argument only before a '$'. Otherwise i stays where it is and they are read
    // again as flags and width: "%1$5d" takes argument 1, "%15d" is 15 wide.
    const std::size_t position = Digits(text, i);
    if (position > i && position < text.size() && text[position] == '$') {
        found.positional = true;
        found.argument = NumberOf(text.substr(i, position - i));
        i = position + 1;
    }
    // strchr also finds the string's closing zero, so a zero byte in the text needs its own test,
    // here and at the conversion letter.
    while (i < text.size() && std::strchr("-+#0'", text[i]) != nullptr && text[i] != '\0') {
        ++i;
    }
    if (i < text.size() && text[i] == '*') {
        ++i;
    }
    i = Digits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] == '*') {
            ++i;
        }
        i = Digits(text, i);
    }
    const std::size_t length = i;
    // Longer modifiers come before their beginnings: were "l" tried before "ll", "%lld" would fail
    // at its second 'l'.
    for (const char* modifier :
         {"hh", "ll", "I64", "I32", "h", "l", "L", "q", "j", "z", "t", "I", "w"}) {
        if (text.compare(i, std::strlen(modifier), modifier) == 0) {
            i += std::strlen(modifier);
            break;
        }
    }
    if (i >= text.size() || std::strchr("diouxXeEfFgGaAcCsSpnZ", text[i]) == nullptr ||
        text[i] == '\0') {
        return false;
    }
    found.kind = std::string(text.substr(length, i + 1 - length));
    found.at = at;
    found.spelled = std::string(text.substr(at, i + 1 - at));
    end = i + 1;
    return true;
}

// "{0}", "{0,10}", "{0:N2}" at text[at] == '{'.
bool BraceAt(std::string_view text, std::size_t at, std::size_t& end, Placeholder& found) {
    const std::size_t digits = Digits(text, at + 1);
    if (digits == at + 1 || digits >= text.size()) {
        return false;
    }
    std::size_t close = digits;
    if (text[digits] == ',' || text[digits] == ':') {
        // A '{' before the '}' ends the attempt: in "{0:{1}}" the outer brace is none, and the
        // scan goes on to find "{1}".
        close = text.find_first_of("{}", digits);
    }
    if (close == std::string_view::npos || text[close] != '}') {
        return false;
    }
    found.brace = true;
    found.argument = NumberOf(text.substr(at + 1, digits - at - 1));
    found.at = at;
    found.spelled = std::string(text.substr(at, close + 1 - at));
    end = close + 1;
    return true;
}

}  // namespace

std::vector<Placeholder> PlaceholdersOf(std::string_view text) {
    std::vector<Placeholder> found;
    int next = 1;  // printf's next argument when a conversion is not numbered
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c == '%' || c == '{') && i + 1 < text.size() && text[i + 1] == c) {
            i += 2;  // "%%" and "{{" are the characters themselves
            continue;
        }
        Placeholder placeholder;
        std::size_t end = i + 1;
        if (c == '%' && PrintfAt(text, i, end, placeholder)) {
            if (!placeholder.positional) {
                // Numbered conversions do not move the count: "%s %2$s %d" takes arguments 1, 2
                // and 2.
                placeholder.argument = next++;
            }
            found.push_back(std::move(placeholder));
        } else if (c == '{' && BraceAt(text, i, end, placeholder)) {
            found.push_back(std::move(placeholder));
        }
        i = end;
    }
    return found;
}

}  // namespace qarvel::tool
