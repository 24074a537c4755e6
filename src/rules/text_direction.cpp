/*
 * Parses the tag, looks up its likely script and tests that script's direction.
 */
#include "text_direction.h"

#include "language_tag.h"
#include "likely_subtags.h"

namespace qarvel {

bool IsRightToLeftTag(std::string_view tag) {
    const auto parts = ParseLanguageTag(tag);
    return parts && IsRightToLeftScript(LikelySubtagsOf(*parts).script);
}

}  // namespace qarvel
