/*
 * Parses a language tag into views of its parts, and compares and re-cases subtags. The parser
 * first tries a fixed list of whole tags, then cuts the text at its dashes and moves one index
 * forward through the pieces, each step taking those whose shape fits its place. The tag is
 * well-formed only if every piece is taken. The parts point into the caller's text, which must
 * outlive them, while the case functions return strings of their own.
 */
#include "language_tag.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qarvel {
namespace {

// ASCII only: <cctype> answers by the C locale and is undefined for negative chars.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlphanum(char c) {
    return IsAlpha(c) || IsDigit(c);
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllOf(std::string_view s, bool (*is)(char)) {
    return std::all_of(s.begin(), s.end(), is);
}

bool IsLetters(std::string_view s, std::size_t min, std::size_t max) {
    return s.size() >= min && s.size() <= max && AllOf(s, IsAlpha);
}

bool IsExtlang(std::string_view s) {
    return IsLetters(s, 3, 3);
}
bool IsScript(std::string_view s) {
    return IsLetters(s, 4, 4);
}
bool IsRegion(std::string_view s) {
    return IsLetters(s, 2, 2) || (s.size() == 3 && AllOf(s, IsDigit));
}
bool IsVariant(std::string_view s) {
    if (!AllOf(s, IsAlphanum))
        return false;
    // A four-character variant must begin with a digit: 1996 passes, while Latn can only be a
    // script.
    return (s.size() >= 5 && s.size() <= 8) || (s.size() == 4 && IsDigit(s[0]));
}
bool IsSingleton(std::string_view s) {
    return s.size() == 1 && IsAlphanum(s[0]);
}
bool IsPrivateUseSingleton(std::string_view s) {
    return s.size() == 1 && Lower(s[0]) == 'x';
}
bool IsExtensionSubtag(std::string_view s) {
    // At least two characters, so that a single one ends the extension and opens the next one or
    // the private-use part.
    return s.size() >= 2 && s.size() <= 8 && AllOf(s, IsAlphanum);
}
bool IsPrivateUseSubtag(std::string_view s) {
    return !s.empty() && s.size() <= 8 && AllOf(s, IsAlphanum);
}

// RFC 5646 section 2.2.8: tags registered before its syntax, taken whole.
constexpr std::array<std::string_view, 26> kGrandfathered = {
    "en-GB-oed", "i-ami",     "i-bnn",     "i-default",  "i-enochian",  "i-hak",  "i-klingon",
    "i-lux",     "i-mingo",   "i-navajo",  "i-pwn",      "i-tao",       "i-tay",  "i-tsu",
    "sgn-BE-FR", "sgn-BE-NL", "sgn-CH-DE", "art-lojban", "cel-gaulish", "no-bok", "no-nyn",
    "zh-guoyu",  "zh-hakka",  "zh-min",    "zh-min-nan", "zh-xiang"};

// The tag cut at '-'; an empty subtag (leading, trailing or doubled '-') makes it malformed.
std::optional<std::vector<std::string_view>> SplitSubtags(std::string_view tag) {
    std::vector<std::string_view> subtags;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = tag.find('-', start);
        const std::string_view subtag = tag.substr(
            start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // After a dash at the very end, start equals the tag's length; substr then gives an empty
        // view instead of throwing, and a tag such as "en-" is refused here. An empty tag ends
        // here too.
        if (subtag.empty())
            return std::nullopt;
        subtags.push_back(subtag);
        if (dash == std::string_view::npos)
            return subtags;
        start = dash + 1;
    }
}

// The private-use sequence "x-..." from subtags[i] to the end, as a view into the tag.
std::string_view Rest(std::string_view tag, const std::vector<std::string_view>& subtags,
                      std::size_t i) {
    // The subtags are views into this same tag, so the difference of the two pointers is the
    // offset; a view of a copy would break this.
    return tag.substr(static_cast<std::size_t>(subtags[i].data() - tag.data()));
}

// The text from the start of `first` to the end of `last`, dashes between them included. Both must
// be views into `tag`, in that order.
std::string_view Span(std::string_view tag, std::string_view first, std::string_view last) {
    const auto begin = static_cast<std::size_t>(first.data() - tag.data());
    const auto end = static_cast<std::size_t>(last.data() + last.size() - tag.data());
    return tag.substr(begin, end - begin);
}

// Sorted rather than compared pairwise: a hostile tag may carry thousands of variants.
bool HasDuplicate(const std::vector<std::string_view>& subtags) {
    std::vector<std::string> lower;
    lower.reserve(subtags.size());
    // Lowered first, so that variants differing only in case count as duplicates.
    for (const std::string_view subtag : subtags)
        lower.push_back(LowerCaseSubtag(subtag));
    std::sort(lower.begin(), lower.end());
    return std::adjacent_find(lower.begin(), lower.end()) != lower.end();
}

}  // namespace

bool SameSubtag(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::optional<LanguageTagParts> ParseLanguageTag(std::string_view tag) {
    LanguageTagParts parts;
    // This comes before the syntax because some of these tags fail it, such as i-ami with its
    // one-letter start, and others would be split: zh-min would pass as a language with an
    // extlang.
    for (const std::string_view grandfathered : kGrandfathered) {
        if (SameSubtag(tag, grandfathered)) {
            parts.grandfathered = tag;
            return parts;
        }
    }
    const auto split = SplitSubtags(tag);
    if (!split)
        return std::nullopt;
    const std::vector<std::string_view>& subtags = *split;
    const std::size_t count = subtags.size();
    std::size_t i = 0;

    const auto private_use_from = [&](std::size_t at) -> bool {
        // An x with nothing after it is refused.
        if (at + 1 >= count)
            return false;
        for (std::size_t k = at + 1; k < count; ++k) {
            if (!IsPrivateUseSubtag(subtags[k]))
                return false;
        }
        parts.private_use = Rest(tag, subtags, at);
        return true;
    };

    if (IsPrivateUseSingleton(subtags[0])) {
        if (!private_use_from(0))
            return std::nullopt;
        return parts;
    }
    if (!IsLetters(subtags[0], 2, 8))
        return std::nullopt;
    parts.language = subtags[i++];
    // Only a language of two or three letters can have extlangs. In zh-yue-HK, yue is taken here
    // and HK is left for the region. A fourth three-letter piece fits no later place, so it fails
    // the tag at the end.
    if (parts.language.size() <= 3) {
        while (i < count && parts.extlangs.size() < 3 && IsExtlang(subtags[i])) {
            parts.extlangs.push_back(subtags[i++]);
        }
    }
    // Each optional part is tried in this fixed order and never again. In de-DE-Latn the script
    // place has been passed when Latn comes up, no later step takes it, and the tag is refused.
    if (i < count && IsScript(subtags[i]))
        parts.script = subtags[i++];
    if (i < count && IsRegion(subtags[i]))
        parts.region = subtags[i++];
    while (i < count && IsVariant(subtags[i]))
        parts.variants.push_back(subtags[i++]);
    if (HasDuplicate(parts.variants))
        return std::nullopt;
    std::vector<char> singletons;
    // x is left out here because it opens the private-use part, whose pieces may be a single
    // character long.
    while (i < count && IsSingleton(subtags[i]) && !IsPrivateUseSingleton(subtags[i])) {
        const char singleton = Lower(subtags[i][0]);
        // The singleton was lowered above, so a and A count as the same one.
        if (std::find(singletons.begin(), singletons.end(), singleton) != singletons.end()) {
            return std::nullopt;
        }
        singletons.push_back(singleton);
        const std::size_t first = i++;
        while (i < count && IsExtensionSubtag(subtags[i]))
            ++i;
        // A singleton needs at least one subtag of its own: en-a-b-ccc is refused because b
        // follows a directly.
        if (i == first + 1)
            return std::nullopt;
        // Kept as one view with its singleton: en-a-bbb-ccc gives a-bbb-ccc.
        parts.extensions.push_back(Span(tag, subtags[first], subtags[i - 1]));
    }
    if (i < count && IsPrivateUseSingleton(subtags[i])) {
        if (!private_use_from(i))
            return std::nullopt;
        // private_use_from has checked all the remaining pieces, so they count as taken.
        i = count;
    }
    // A piece left over fitted none of the places above, or stood in the wrong order.
    if (i != count)
        return std::nullopt;
    return parts;
}

std::string LowerCaseSubtag(std::string_view subtag) {
    std::string result(subtag);
    std::transform(result.begin(), result.end(), result.begin(), Lower);
    return result;
}

std::string TitleCaseSubtag(std::string_view subtag) {
    std::string result = LowerCaseSubtag(subtag);
    // An empty subtag has no first letter to raise and stays empty.
    if (!result.empty())
        result[0] = Upper(result[0]);
    return result;
}

std::string UpperCaseSubtag(std::string_view subtag) {
    std::string result(subtag);
    std::transform(result.begin(), result.end(), result.begin(), Upper);
    return result;
}

bool IsWellFormedLanguageTag(std::string_view tag) {
    return ParseLanguageTag(tag).has_value();
}

std::string LookupLanguage(const LanguageTagParts& parts) {
    return LowerCaseSubtag(parts.extlangs.empty() ? parts.language : parts.extlangs.back());
}

}  // namespace qarvel
