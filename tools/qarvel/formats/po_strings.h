// The string literals of a PO file as gettext's lexer decodes them, with the line each starts
// on. libgettextpo hands its strings over as C strings, cut at a NUL, and tells no message's
// line; the import reads the bytes itself to hold every text to the language files' rule.
#ifndef QARVEL_TOOL_PO_STRINGS_H
#define QARVEL_TOOL_PO_STRINGS_H

#include <functional>
#include <string>
#include <string_view>

namespace qarvel::tool {

// Calls `visit` with each string's line (from 1) and its bytes after the escapes, those of
// obsolete (#~) and previous (#|) entries too. Comments hold none.
void ForEachPoString(std::string_view bytes,
                     const std::function<void(int line, const std::string& text)>& visit);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PO_STRINGS_H
