// The rules by which wide text and UTF-8 convert, shared by Bromix and the library so that both
// agree byte for byte. Header-only, so that each converts straight into its own storage.
// wchar_t is UTF-16 on Windows and UTF-32 elsewhere; a lone surrogate or a unit beyond U+10FFFF
// becomes U+FFFD.
#ifndef QARVEL_RULES_WIDE_UTF8_H
#define QARVEL_RULES_WIDE_UTF8_H

#include <utf8.h>

#include <cstddef>
#include <iterator>
#include <string>

namespace wide_utf8 {

constexpr char32_t kReplacementCharacter = 0xFFFD;

inline bool IsLeadSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsTrailSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of the wide units from text[i] on, of `length` in all; `i` moves past them.
inline char32_t NextCodePoint(const wchar_t* text, std::size_t length, std::size_t& i) {
    char32_t codePoint = static_cast<char32_t>(text[i++]);
    if (sizeof(wchar_t) == 2 && IsLeadSurrogate(codePoint) && i < length &&
        IsTrailSurrogate(static_cast<char32_t>(text[i]))) {
        const char32_t trail = static_cast<char32_t>(text[i++]);
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (trail - 0xDC00);
    } else if (codePoint > 0x10FFFF || IsLeadSurrogate(codePoint) || IsTrailSurrogate(codePoint)) {
        codePoint = kReplacementCharacter;
    }
    return codePoint;
}

// Appends the UTF-8 form of `length` wide units.
template <typename OutputIterator>
OutputIterator AppendUtf8(const wchar_t* text, std::size_t length, OutputIterator out) {
    for (std::size_t i = 0; i < length;) {
        out = utf8::unchecked::append(NextCodePoint(text, length, i), out);
    }
    return out;
}

// Whether the NUL-terminated `utf8` is byte for byte what AppendUtf8 makes of the `length` wide
// units. Encoded as it goes, so that comparing allocates nothing and stops at the first
// difference; invalid UTF-8 never equals, as the encoded form is always valid.
inline bool Utf8Equals(const char* utf8, const wchar_t* text, std::size_t length) {
    std::size_t i = 0;
    // ASCII, the most of names and keys, is one byte per unit.
    for (; i < length && static_cast<char32_t>(text[i]) < 0x80; ++i, ++utf8) {
        if (*utf8 != static_cast<char>(text[i])) {
            return false;
        }
    }
    while (i < length) {
        char bytes[4];
        const char* const end = utf8::unchecked::append(NextCodePoint(text, length, i), bytes);
        for (const char* byte = bytes; byte != end; ++byte, ++utf8) {
            if (*utf8 != *byte) {
                return false;
            }
        }
    }
    return *utf8 == '\0';
}

// Wide units that one code point takes.
inline std::size_t WideLength(char32_t codePoint) {
    return sizeof(wchar_t) == 2 && codePoint > 0xFFFF ? 2 : 1;
}

// Writes one code point as WideLength(codePoint) wide units.
inline wchar_t* AppendWide(char32_t codePoint, wchar_t* out) {
    if (sizeof(wchar_t) == 2 && codePoint > 0xFFFF) {
        codePoint -= 0x10000;
        *out++ = static_cast<wchar_t>(0xD800 + (codePoint >> 10));
        *out++ = static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        *out++ = static_cast<wchar_t>(codePoint);
    }
    return out;
}

// The wide form of UTF-8 text; every invalid sequence becomes U+FFFD.
inline std::wstring WideFromUtf8(const char* first, const char* last) {
    std::wstring wide;
    wide.reserve(static_cast<std::size_t>(last - first));
    auto decode = [&wide](auto it, auto end) {
        while (it != end) {
            wchar_t units[2];
            const wchar_t* const written = AppendWide(utf8::unchecked::next(it), units);
            wide.append(units, static_cast<std::size_t>(written - units));
        }
    };
    if (utf8::is_valid(first, last)) {
        decode(first, last);
    } else {
        std::string repaired;
        utf8::replace_invalid(first, last, std::back_inserter(repaired));
        decode(repaired.cbegin(), repaired.cend());
    }
    return wide;
}

inline std::wstring WideFromUtf8(const char* text) {
    return WideFromUtf8(text, text + std::char_traits<char>::length(text));
}

// UTF-8 from a file as a caller's wide text of it encodes: itself when valid, with U+FFFD for
// each invalid sequence otherwise. The walks compare names and keys with attributes in this form.
inline std::string Utf8ThroughWide(const char* first, const char* last) {
    const std::wstring wide = WideFromUtf8(first, last);
    std::string utf8;
    utf8.reserve(static_cast<std::size_t>(last - first));
    AppendUtf8(wide.c_str(), wide.size(), std::back_inserter(utf8));
    return utf8;
}

}  // namespace wide_utf8

#endif  // QARVEL_RULES_WIDE_UTF8_H
