#include "literal_parts.h"

#include <algorithm>
#include <cctype>

#include "placeholders.h"

namespace qarvel::tool {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordByte(char c) {
    // Bytes of letters beyond ASCII count as word, so that "übertrag@" is no address of "trag".
    return IsAsciiLetter(c) || IsDigit(c) || (static_cast<unsigned char>(c) & 0x80) != 0;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// One past the URL that begins at `at`, or `at` when none begins there.
std::size_t UrlEnd(std::string_view text, std::size_t at) {
    if (at > 0 && IsWordByte(text[at - 1])) {
        return at;
    }
    std::size_t start = 0;
    for (const std::string_view scheme : {"https://", "http://", "ftp://", "www."}) {
        if (StartsWithNoCase(text, at, scheme)) {
            start = at + scheme.size();
            break;
        }
    }
    if (start == 0 || start == text.size() || !IsWordByte(text[start])) {
        return at;
    }
    // ASCII only: a mark such as '。' after it ends the sentence, not the address.
    std::size_t end = start;
    while (end < text.size() && text[end] > ' ' && text[end] < 0x7F &&
           std::string_view("<>\"'`").find(text[end]) == std::string_view::npos) {
        ++end;
    }
    // What ends the sentence ends the address too, and so does a closing bracket without its
    // opening; a '~' there is a pseudo-language's padding.
    while (end > start) {
        const char last = text[end - 1];
        const std::string_view inside = text.substr(at, end - at);
        const std::size_t closing = std::string_view(")]}").find(last);
        if (std::string_view(".,;:!?~").find(last) != std::string_view::npos ||
            (closing != std::string_view::npos &&
             std::count(inside.begin(), inside.end(), "([{"[closing]) <
                 std::count(inside.begin(), inside.end(), last))) {
            --end;
        } else {
            break;
        }
    }
    return end;
}

bool IsLocalPart(char c) {
    return IsAsciiLetter(c) || IsDigit(c) ||
           std::string_view("._%+-").find(c) != std::string_view::npos;
}

bool IsDomainPart(char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '-';
}

// One past the address that begins at `at`, or `at`.
std::size_t EmailEnd(std::string_view text, std::size_t at) {
    if ((at > 0 && (IsLocalPart(text[at - 1]) || IsWordByte(text[at - 1]))) ||
        !IsLocalPart(text[at]) || text[at] == '.') {
        return at;
    }
    std::size_t i = at;
    while (i < text.size() && IsLocalPart(text[i])) {
        ++i;
    }
    if (i == text.size() || text[i] != '@') {
        return at;
    }
    const std::size_t domain = ++i;
    while (i < text.size() && IsDomainPart(text[i])) {
        ++i;
    }
    while (i > domain && (text[i - 1] == '.' || text[i - 1] == '-')) {
        --i;
    }
    const std::string_view name = text.substr(domain, i - domain);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot < 3 ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                     IsAsciiLetter)) {
        return at;
    }
    return i;
}

// One past the tag that begins at `at`, or `at`.
std::size_t TagEnd(std::string_view text, std::size_t at) {
    if (text[at] != '<') {
        return at;
    }
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    if (i == text.size() || !IsAsciiLetter(text[i])) {
        return at;
    }
    // Within one line, and never across the tab before a menu text's shortcut.
    const std::size_t close = text.find_first_of("<>\t\r\n", i);
    return close != std::string_view::npos && text[close] == '>' ? close + 1 : at;
}

// The length of a separator between digit groups at `at`: '.', ',', an apostrophe, or a
// no-break space (U+00A0, U+202F); 0 for none.
std::size_t SeparatorLength(std::string_view text, std::size_t at) {
    if (text[at] == '.' || text[at] == ',' || text[at] == '\'') {
        return 1;
    }
    if (text.compare(at, 2, "\xC2\xA0") == 0) {
        return 2;
    }
    return text.compare(at, 3, "\xE2\x80\xAF") == 0 ? 3 : 0;
}

std::size_t NumberEnd(std::string_view text, std::size_t at, std::string& digits) {
    std::size_t i = at;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            digits += text[i++];
            continue;
        }
        const std::size_t separator = SeparatorLength(text, i);
        if (separator == 0 || i + separator >= text.size() || !IsDigit(text[i + separator])) {
            break;
        }
        i += separator;
    }
    return i;
}

}  // namespace

std::vector<LiteralPart> LiteralPartsOf(std::string_view text) {
    const std::vector<Placeholder> placeholders = PlaceholdersOf(text);
    auto placeholder = placeholders.begin();
    std::vector<LiteralPart> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        if (placeholder != placeholders.end() && placeholder->at == i) {
            i += placeholder->spelled.size();
            ++placeholder;
            continue;
        }
        // A part stops short of the next placeholder.
        const std::string_view rest =
            text.substr(0, placeholder != placeholders.end() ? placeholder->at : text.size());
        std::size_t end = i;
        LiteralKind kind = LiteralKind::kUrl;
        std::string digits;
        if ((end = UrlEnd(rest, i)) != i) {
            kind = LiteralKind::kUrl;
        } else if ((end = EmailEnd(rest, i)) != i) {
            kind = LiteralKind::kEmail;
        } else if ((end = TagEnd(rest, i)) != i) {
            kind = LiteralKind::kTag;
        } else if (IsDigit(rest[i])) {
            end = NumberEnd(rest, i, digits);
            kind = LiteralKind::kNumber;
        }
        if (end == i) {
            ++i;
            continue;
        }
        const std::string spelled(text.substr(i, end - i));
        parts.push_back({kind, i, spelled, kind == LiteralKind::kNumber ? digits : spelled});
        i = end;
    }
    return parts;
}

}  // namespace qarvel::tool
