// What a text begins and ends with, as a reader sees it: spaces, line breaks and the punctuation
// a translation keeps from its reference.
#ifndef QARVEL_TOOL_TEXT_ENDS_H
#define QARVEL_TOOL_TEXT_ENDS_H

namespace qarvel::tool {

// The plain, no-break and ideographic spaces.
bool IsSpace(char32_t c);

bool IsSpaceOrLineBreak(char32_t c);

enum class Ending { kNone, kColon, kEllipsis, kFullStop, kQuestion, kExclamation };

// The mark a character ends a text with; full-width and ideographic forms count as the marks
// they stand for. kNone for any other character.
Ending EndingMark(char32_t c);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TEXT_ENDS_H
