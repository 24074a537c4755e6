// How TinyXML 2.6 steps over text it reads as UTF-8, and when it reads text so: the prescan
// follows its parser with these rules, and the translators' tool counts its rows and columns
// with them.
#ifndef QARVEL_RULES_TINYXML_STEPS_H
#define QARVEL_RULES_TINYXML_STEPS_H

#include <cctype>
#include <cstring>
#include <string_view>

namespace qarvel {

// The bytes TinyXML's utf8ByteTable gives a lead byte: C2..DF two, E0..EF three, F0..F4 four.
// Every other byte is one step: ASCII, continuation bytes and the lead bytes no UTF-8 sequence
// has (C0, C1, F5..FF).
constexpr int TinyXmlUtf8Step(unsigned char lead) {
    return lead >= 0xC2 && lead <= 0xDF   ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 1;
}

// TinyXML's white space, as it asks the C library; for ASCII every locale answers alike, so only
// the bytes above it need asking.
inline bool IsTinyXmlWhiteSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 128) {
        return byte == ' ' || (byte >= '\t' && byte <= '\r');
    }
    return std::isspace(byte) != 0;
}

// EF BB BF (a byte-order mark) and the non-characters EF BF BE and EF BF BF, which TinyXML
// skips as white space and counts no column for.
constexpr bool IsTinyXmlZeroWidth(const char* p) {
    const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
    return byte(0) == 0xEF && ((byte(1) == 0xBB && byte(2) == 0xBF) ||
                               (byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)));
}

// Past TinyXML's white space from `p`, for text it reads as UTF-8 or byte by byte; at the end of
// the text, the NUL.
inline const char* SkipTinyXmlWhiteSpace(const char* p, bool utf8) {
    while (*p != '\0') {
        if (utf8 && IsTinyXmlZeroWidth(p)) {
            p += 3;
        } else if (IsTinyXmlWhiteSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

// After the entity at `p`, a '&' of a NUL-terminated text, as TinyXML's GetEntity steps over it:
// a numeric reference runs to the next ';', whatever lies between, and is valid when the digits
// after its last 'x' (or '#') are; named ones are the five of XML; any other '&' is one byte.
// Null for a numeric reference TinyXML refuses.
inline const char* TinyXmlEntityEnd(const char* p) {
    if (p[1] == '#' && p[2] != '\0') {
        const bool hex = p[2] == 'x';
        if (hex && p[3] == '\0') {
            return nullptr;
        }
        const char* end = std::strchr(p + (hex ? 3 : 2), ';');
        if (end == nullptr) {
            return nullptr;
        }
        for (const char* q = end - 1; *q != (hex ? 'x' : '#'); --q) {
            const bool digit = *q >= '0' && *q <= '9';
            const bool hexLetter = (*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F');
            if (!digit && !(hex && hexLetter)) {
                return nullptr;
            }
        }
        return end + 1;
    }
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        const std::size_t length = std::strlen(name);
        if (std::strncmp(name, p, length) == 0) {
            return p + length;
        }
    }
    return p + 1;
}

// Whether TinyXML reads on as UTF-8 after the first declaration, by the encoding it names: an
// empty one or one starting with "UTF-8" or "UTF8", case ignored. Any other reads byte by byte.
constexpr bool TinyXmlReadsUtf8After(std::string_view encoding) {
    const auto startsWith = [encoding](std::string_view name) {
        if (encoding.size() < name.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = encoding[i];
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            const char wanted =
                name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
            if (lower != wanted) {
                return false;
            }
        }
        return true;
    };
    return encoding.empty() || startsWith("UTF-8") || startsWith("UTF8");
}

}  // namespace qarvel

#endif  // QARVEL_RULES_TINYXML_STEPS_H
