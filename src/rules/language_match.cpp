/*
 * Picks the index of an available language for a list of preferred tags. Each preferred tag that
 * parses goes through a lookup by ever shorter ranges, then a search by language and likely
 * script, and the first hit ends the whole search. Within one pass over the available list the
 * lowest index wins.
 */
#include "language_match.h"

#include <string_view>

#include "language_tag.h"
#include "likely_subtags.h"

namespace qarvel {
namespace {

std::optional<std::size_t> FindExact(std::string_view range,
                                     const std::vector<std::string>& available) {
    for (std::size_t i = 0; i < available.size(); ++i) {
        // The range needs no check of its own: a tag equal to it but for case is well-formed
        // exactly when the range is.
        if (SameSubtag(available[i], range) && IsWellFormedLanguageTag(available[i]))
            return i;
    }
    return std::nullopt;
}

// RFC 4647 section 3.4: drop the last subtag, and a singleton that would then end the range.
std::string_view Shorter(std::string_view range) {
    std::size_t dash = range.rfind('-');
    if (dash == std::string_view::npos)
        return {};
    range = range.substr(0, dash);
    dash = range.rfind('-');
    // A dash two characters from the end means a last subtag of one character: en-a-bbb is cut to
    // en-a and then at once to en.
    if (dash != std::string_view::npos && range.size() - dash == 2)
        range = range.substr(0, dash);
    return range;
}

std::optional<std::size_t> FindLookup(std::string_view tag,
                                      const std::vector<std::string>& available) {
    for (std::string_view range = tag; !range.empty(); range = Shorter(range)) {
        if (const auto found = FindExact(range, available))
            return found;
    }
    return std::nullopt;
}

std::optional<std::size_t> FindSameLanguage(const LanguageTagParts& wanted,
                                            const std::vector<std::string>& available) {
    const std::string language = LookupLanguage(wanted);
    // Without this, private-use and grandfathered tags, whose language is empty, would all match
    // each other.
    if (language.empty())
        return std::nullopt;
    const std::string script = LikelySubtagsOf(wanted).script;
    for (std::size_t i = 0; i < available.size(); ++i) {
        const auto offered = ParseLanguageTag(available[i]);
        if (!offered || LookupLanguage(*offered) != language)
            continue;
        const std::string offered_script = LikelySubtagsOf(*offered).script;
        // Scripts rule a candidate out only when both are known; otherwise the language alone
        // decides.
        if (!script.empty() && !offered_script.empty() && script != offered_script)
            continue;
        return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> MatchPreferredLanguage(const std::vector<std::string>& preferred,
                                                  const std::vector<std::string>& available) {
    for (const std::string& tag : preferred) {
        const auto parts = ParseLanguageTag(tag);
        if (!parts)
            continue;
        if (const auto found = FindLookup(tag, available))
            return found;
        if (const auto found = FindSameLanguage(*parts, available))
            return found;
    }
    return std::nullopt;
}

}  // namespace qarvel
