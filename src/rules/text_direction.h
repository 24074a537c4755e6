// Whether a language is written right to left, from the script its tag names or CLDR implies.
#ifndef QARVEL_RULES_TEXT_DIRECTION_H
#define QARVEL_RULES_TEXT_DIRECTION_H

#include <string_view>

namespace qarvel {

// ar, he, fa, ur-PK, yi, dv, syr, az-Arab: true; az, pa (Gurmukhi), sr: false. An explicit script
// wins (pa-Arab is right to left). A tag that is not well-formed, or whose script is unknown, is
// read as left to right, the direction every host's windows have by default.
bool IsRightToLeftTag(std::string_view tag);

}  // namespace qarvel

#endif  // QARVEL_RULES_TEXT_DIRECTION_H
