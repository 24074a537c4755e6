#include "pseudo_text.h"

#include <utf8.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "literal_parts.h"
#include "placeholders.h"
#include "text_ends.h"

namespace qarvel::tool {

namespace {

// One look-alike per letter and case, no two the same, so that access keys and lookups of other
// languages' texts stay apart; each precomposed, one UTF-16 unit.
constexpr char32_t kLowerLookAlikes[26] = {
    U'\u00E5', U'\u1E03', U'\u00E7', U'\u00F0', U'\u00E9', U'\u0192', U'\u011D',
    U'\u0125', U'\u00EE', U'\u0135', U'\u0137', U'\u013C', U'\u1E41', U'\u00F1',
    U'\u00F6', U'\u00FE', U'\u01EB', U'\u0155', U'\u0161', U'\u0163', U'\u00FB',
    U'\u1E7D', U'\u0175', U'\u1E8B', U'\u00FD', U'\u017E'};
constexpr char32_t kUpperLookAlikes[26] = {
    U'\u00C5', U'\u1E02', U'\u00C7', U'\u00D0', U'\u00C9', U'\u0191', U'\u011C',
    U'\u0124', U'\u00CE', U'\u0134', U'\u0136', U'\u013B', U'\u1E40', U'\u00D1',
    U'\u00D6', U'\u00DE', U'\u01EA', U'\u0154', U'\u0160', U'\u0162', U'\u00DB',
    U'\u1E7C', U'\u0174', U'\u1E8A', U'\u00DD', U'\u017D'};

constexpr char kPadding = '~';
constexpr std::size_t kBrackets = 2;

// Short texts grow the most in translation: a word may become three.
struct Tier {
    std::size_t upToCharacters;
    int percent;
};
constexpr Tier kTiers[] = {{10, 100}, {20, 80}, {30, 60}, {50, 40}, {70, 30}};
constexpr int kLongestTextsPercent = 30;

int PercentFor(std::size_t characters) {
    for (const Tier& tier : kTiers) {
        if (characters <= tier.upToCharacters) {
            return tier.percent;
        }
    }
    return kLongestTextsPercent;
}

// Characters as the user sees them: the access-key marker is none, "&&" is one.
std::size_t VisibleCharacters(std::string_view caption) {
    std::size_t count = 0;
    for (auto i = caption.begin(); i != caption.end(); ++count) {
        if (*i == '&' && i + 1 != caption.end()) {
            ++i;
        }
        utf8::unchecked::next(i);
    }
    return count;
}

void AppendLookAlike(char c, std::string& out) {
    if (c >= 'a' && c <= 'z') {
        utf8::unchecked::append(kLowerLookAlikes[c - 'a'], std::back_inserter(out));
    } else if (c >= 'A' && c <= 'Z') {
        utf8::unchecked::append(kUpperLookAlikes[c - 'A'], std::back_inserter(out));
    } else {
        out += c;
    }
}

std::size_t CodePointLength(std::string_view text, std::size_t at) {
    auto i = text.begin() + static_cast<std::ptrdiff_t>(at);
    utf8::unchecked::next(i);
    return static_cast<std::size_t>(i - text.begin()) - at;
}

// Where a part that stays as it is begins, and its spelling.
using KeptPart = std::pair<std::size_t, std::string_view>;

// Placeholders, and the addresses and tags a translation keeps (literal_parts.h): an accented
// address leads nowhere, an accented tag is text. In the text's order.
std::vector<KeptPart> KeptPartsOf(std::string_view text,
                                  const std::vector<Placeholder>& placeholders) {
    std::vector<KeptPart> kept;
    for (const Placeholder& placeholder : placeholders) {
        kept.emplace_back(placeholder.at, placeholder.spelled);
    }
    for (const LiteralPart& part : LiteralPartsOf(text)) {
        if (part.kind != LiteralKind::kNumber) {
            kept.emplace_back(part.at, text.substr(part.at, part.spelled.size()));
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The letters of text[begin, end) accented; `kept` are the whole text's, none of them across
// either end.
std::string Accented(std::string_view text, std::size_t begin, std::size_t end,
                     const std::vector<KeptPart>& kept) {
    auto part = kept.begin();
    while (part != kept.end() && part->first < begin) {
        ++part;
    }
    const auto placeholderAt = [&](std::size_t i) {
        return part != kept.end() && part->first == i;
    };
    std::string out;
    std::size_t i = begin;
    while (i < end) {
        if (placeholderAt(i)) {
            out += part->second;
            i += part->second.size();
            ++part;
            continue;
        }
        const char c = text[i];
        if (c == '&' && i + 1 < end) {
            // The access key stays the letter the user presses, and the one `check` compares
            // across the menu; "&&" stays a literal '&'.
            out += c;
            ++i;
            if (!placeholderAt(i)) {
                const std::size_t length = CodePointLength(text, i);
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        AppendLookAlike(c, out);
        ++i;
    }
    return out;
}

// Where the caption ends: at the first tab, which begins a menu text's shortcut, or before a
// placeholder ("{0:\t}") that runs across it, which stays whole.
std::size_t CaptionEnd(std::string_view text, const std::vector<Placeholder>& placeholders) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        return text.size();
    }
    for (const Placeholder& placeholder : placeholders) {
        if (placeholder.at < tab && placeholder.at + placeholder.spelled.size() > tab) {
            return placeholder.at;
        }
    }
    return tab;
}

}  // namespace

std::string PseudoText(std::string_view text, std::optional<int> flatPercent) {
    if (!utf8::is_valid(text.begin(), text.end())) {
        return std::string(text);
    }
    const std::vector<Placeholder> placeholders = PlaceholdersOf(text);
    const std::string_view caption = text.substr(0, CaptionEnd(text, placeholders));
    auto begin = caption.begin();
    auto end = caption.end();
    while (begin != end) {
        auto next = begin;
        if (!IsSpaceOrLineBreak(utf8::unchecked::next(next))) {
            break;
        }
        begin = next;
    }
    while (end != begin) {
        auto previous = end;
        const char32_t c = utf8::unchecked::prior(previous);
        if (!IsSpaceOrLineBreak(c) && EndingMark(c) == Ending::kNone) {
            break;
        }
        end = previous;
    }
    // A lone '&' there marks what follows the text, as in the reference, and not the padding.
    std::size_t ampersands = 0;
    for (auto at = end; at != begin && *(at - 1) == '&'; --at) {
        ++ampersands;
    }
    if (ampersands % 2 == 1) {
        --end;
    }
    if (begin == end) {
        return std::string(text);
    }
    const std::size_t characters = VisibleCharacters(caption);
    const auto percent = static_cast<std::size_t>(flatPercent.value_or(PercentFor(characters)));
    const std::size_t growth = (characters * percent + 99) / 100;
    const std::size_t padding = growth > kBrackets ? growth - kBrackets : 0;

    const auto offset = [&](std::string_view::const_iterator at) {
        return static_cast<std::size_t>(at - text.begin());
    };
    std::string out(text.substr(0, offset(begin)));
    out += '[';
    out += Accented(text, offset(begin), offset(end), KeptPartsOf(text, placeholders));
    out.append(padding, kPadding);
    out += ']';
    out.append(text.substr(offset(end)));
    return out;
}

}  // namespace qarvel::tool
