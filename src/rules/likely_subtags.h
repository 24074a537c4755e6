// The script and region a language tag most likely means, from Unicode CLDR's likely subtags
// (compiled in from Debian's unicode-cldr-core at build time), and what CLDR knows of a script.
#ifndef QARVEL_RULES_LIKELY_SUBTAGS_H
#define QARVEL_RULES_LIKELY_SUBTAGS_H

#include <string>
#include <string_view>

#include "language_tag.h"

namespace qarvel {

// Script in title case ("Arab"), region in upper case ("EG"); empty where neither the tag nor
// CLDR says. A subtag the tag gives always wins over CLDR's guess.
struct LikelySubtags {
    std::string script;
    std::string region;
};

// CLDR's lookup order: language_script_region, language_region, language_script, language, then
// und_script; the first entry found fills what the tag lacks. A language CLDR does not know gets
// nothing (its script is unknown, not Latin). Private-use and grandfathered tags get only what
// they say.
LikelySubtags LikelySubtagsOf(const LanguageTagParts& parts);

// Whether CLDR's script metadata marks the script (any case) as written right to left.
bool IsRightToLeftScript(std::string_view script);

// The script as gettext's locale names carry it after '@': its English name in lower case
// ("latin", "cyrillic"), or the code in lower case for a script CLDR does not name.
std::string ScriptModifier(std::string_view script);

}  // namespace qarvel

#endif  // QARVEL_RULES_LIKELY_SUBTAGS_H
