// A pseudo-language's text, made from the reference's so that the running program shows what a
// translation will do to it: every ASCII letter an accented look-alike (texts the program builds
// itself, not from the language file, stay plain), in brackets (a cut-off text loses its ']'),
// padded to the length translations tend to reach. What `check` compares with the reference
// stays as it is: access key, shortcut, placeholders, white space at either end, line breaks,
// end punctuation.
#ifndef QARVEL_TOOL_PSEUDO_TEXT_H
#define QARVEL_TOOL_PSEUDO_TEXT_H

#include <optional>
#include <string>
#include <string_view>

namespace qarvel::tool {

constexpr int kMaxExpansion = 1000;

// `flatPercent` (0..kMaxExpansion): how many percent more visible characters the result has
// than `text`, brackets and padding together, rounded up; none: a percentage by the text's
// length, the more the shorter it is. The brackets are there even where that makes more.
// An empty text, one that is no UTF-8 and one of nothing but white space and end punctuation
// stay as they are.
std::string PseudoText(std::string_view text, std::optional<int> flatPercent);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PSEUDO_TEXT_H
