// A language tag as a PO file's `Language` header names it: gettext's locale-name form
// ll[_CC][@modifier], which msginit writes and gettext's tools read.
#ifndef QARVEL_RULES_GETTEXT_LANGUAGE_NAME_H
#define QARVEL_RULES_GETTEXT_LANGUAGE_NAME_H

#include <string>
#include <string_view>

namespace qarvel {

// de-DE -> de_DE, pl -> pl, zh-Hant-TW -> zh_TW, sr-Latn-RS -> sr_RS@latin, ca-ES-valencia ->
// ca_ES@valencia. A script the language (and region) implies is left out; a script it does not
// imply becomes the modifier, unless a region CLDR gives for the language in that script implies
// it (zh-Hant -> zh_TW). Without such a script, a single variant becomes the modifier. Further
// variants, extensions and private use have no place in the form and are dropped. Empty for a
// tag that is not well-formed, private use only (x-...) or grandfathered (i-klingon).
std::string GettextLanguageName(std::string_view tag);

}  // namespace qarvel

#endif  // QARVEL_RULES_GETTEXT_LANGUAGE_NAME_H
