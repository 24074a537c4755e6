// Placeholders a host fills in: printf conversions ("%s", "%1$d", "%ls") and numbered braces
// ("{0}", "{1:N2}"), as `check` compares them and `pseudo` keeps them.
#ifndef QARVEL_TOOL_PLACEHOLDERS_H
#define QARVEL_TOOL_PLACEHOLDERS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qarvel::tool {

struct Placeholder {
    std::size_t at = 0;   // byte offset in the text
    std::string spelled;  // as in the text
    int argument = 0;     // which of the host's arguments it takes, from 1
    std::string kind;     // length modifier and conversion, "ls"; empty for braces
    bool positional = false;
    bool brace = false;

    // What must match: the argument and how it is read, never width or flags.
    std::pair<int, std::string> meaning() const { return {brace ? -argument - 1 : argument, kind}; }
};

// In the text's order. "%%" and "{{" are the characters themselves, and a '%' that begins no
// conversion ("100 %") is none.
std::vector<Placeholder> PlaceholdersOf(std::string_view text);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PLACEHOLDERS_H
