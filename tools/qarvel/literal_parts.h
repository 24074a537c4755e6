// The parts of a text that a translation carries over unchanged: web addresses, e-mail
// addresses, XML/HTML tags and numbers, as `check` compares them and `pseudo` keeps them.
#ifndef QARVEL_TOOL_LITERAL_PARTS_H
#define QARVEL_TOOL_LITERAL_PARTS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qarvel::tool {

enum class LiteralKind { kUrl, kEmail, kTag, kNumber };

struct LiteralPart {
    LiteralKind kind;
    std::size_t at = 0;   // byte offset in the text
    std::string spelled;  // as in the text
    // What must match: the spelling; for a number its digits alone, so that "1,000" and
    // "1.000" (a German thousands separator) are the same number.
    std::string value;
};

// In the text's order, none overlapping another or a placeholder (placeholders.h): the digits
// of "%5.2f" and "{1}" are no numbers. A URL begins with http://, https://, ftp:// or www. and
// ends before white space, quotes, angle brackets or a character beyond ASCII, without the
// punctuation that ends a sentence, a closing bracket it does not open, or '~' (the padding of
// a pseudo-language); an e-mail address is name@domain.tld; a tag is "<" or "</"
// with a letter, up to the next ">" on its line without a tab; a number is a run of ASCII digits,
// with one '.', ',', apostrophe or no-break space between digits.
std::vector<LiteralPart> LiteralPartsOf(std::string_view text);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_LITERAL_PARTS_H
