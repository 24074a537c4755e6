// What a language file can hold: UTF-8 text of the characters XML 1.0 allows. Every text an
// import, merge or new writes is held to it before anything is written, whatever file it came
// from, so that the library, `check` and every strict XML reader read the result.
#ifndef QARVEL_TOOL_STORABLE_TEXT_H
#define QARVEL_TOOL_STORABLE_TEXT_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace qarvel::tool {

// XML 1.0's Char: tab, LF, CR, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF.
bool IsXmlCharacter(char32_t c);

// Why the text cannot stand in a language file, naming the first offending byte or character;
// none when it can. A NUL counts, as it would cut the text short.
std::optional<std::string> StorableTextFault(std::string_view text);

// Throws ToolError "FILE:LINE: error: WHAT FAULT; nothing was written" for a text that cannot
// stand in a language file. `what` names the text ("the target of trans-unit \"Main|Num|1\"").
void RequireStorableText(const std::filesystem::path& file, int line, std::string_view what,
                         std::string_view text);

// An attribute's whole value, null when the element has none: Attribute() would end it at a
// NUL that "&#0;" put there.
const std::string* WholeAttribute(const TiXmlElement& element, const char* name);

// Throws ToolError "FILE:LINE: error: ..." unless the document's first declaration, if it has
// one, says UTF-8: TinyXML reads any other encoding byte by byte, and its texts are not UTF-8.
void RequireUtf8Declaration(const std::filesystem::path& file, const TiXmlDocument& document);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_STORABLE_TEXT_H
