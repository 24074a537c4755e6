/*
 * Classifies single characters by fixed lists, without looking at their neighbours. A tab is
 * neither a space nor a line break here.
 */
#include "text_ends.h"

namespace qarvel::tool {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u3000';
}

bool IsSpaceOrLineBreak(char32_t c) {
    return IsSpace(c) || c == U'\n' || c == U'\r';
}

// Three ASCII dots are therefore a kFullStop each; kEllipsis needs one of the single ellipsis
// characters.
Ending EndingMark(char32_t c) {
    switch (c) {
        case U':':
        case U'\uFF1A':
            return Ending::kColon;
        case U'\u2026':
        case U'\u22EF':
            return Ending::kEllipsis;
        case U'.':
        case U'\uFF0E':
        case U'\u3002':
        case U'\uFF61':
            return Ending::kFullStop;
        case U'?':
        case U'\uFF1F':
        case U'\u061F':
            return Ending::kQuestion;
        case U'!':
        case U'\uFF01':
            return Ending::kExclamation;
        default:
            return Ending::kNone;
    }
}

}  // namespace qarvel::tool
