// Which of a catalogue's languages to show a user who prefers some languages, in order (as
// Windows' preferred UI languages list them).
#ifndef QARVEL_RULES_LANGUAGE_MATCH_H
#define QARVEL_RULES_LANGUAGE_MATCH_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qarvel {

// For each preferred tag in turn, until one finds a language:
// 1. RFC 4647 lookup: the tag itself, then shorter by one subtag at a time (de-CH-1996, de-CH,
//    de), a singleton left at the end going with it; each compared whole with every catalogue
//    tag, case ignored.
// 2. The first catalogue language of the same language (de-AT takes de-DE), unless CLDR's likely
//    scripts of the two differ: zh-TW (Traditional) does not take zh-CN (Simplified), sr-Latn
//    does not take sr-Cyrl, as such a reader may not read it.
// Both steps run for one preferred tag before the next is tried: a user who puts German first
// gets de-DE for de-AT before any second choice. Tags that are not well-formed, and empty ones
// (a language without a tag), match nothing. Gives the catalogue tag's index, or nothing.
std::optional<std::size_t> MatchPreferredLanguage(const std::vector<std::string>& preferred,
                                                  const std::vector<std::string>& available);

}  // namespace qarvel

#endif  // QARVEL_RULES_LANGUAGE_MATCH_H
