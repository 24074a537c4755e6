// Placeholders a host fills in: printf conversions ("%s", "%1$d", "%ls") and numbered braces
// ("{0}", "{1:N2}"). A translation takes the reference's, in any order where they are numbered.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_rules.h"
#include "placeholders.h"

namespace qarvel::tool {

namespace {

// Repeats collapse in the set, so a text may use one meaning more often than the reference does
// and still compare equal. The sets are sorted, which std::includes needs in
// PlaceholderDifference.
std::set<std::pair<int, std::string>> MeaningsOf(const std::vector<Placeholder>& placeholders) {
    std::set<std::pair<int, std::string>> meanings;
    for (const Placeholder& placeholder : placeholders) {
        meanings.insert(placeholder.meaning());
    }
    return meanings;
}

// What is left when the order is not: each printf conversion's kind, each brace's number.
std::multiset<std::pair<int, std::string>> KindsOf(const std::vector<Placeholder>& placeholders) {
    std::multiset<std::pair<int, std::string>> kinds;
    std::set<int> braces;
    for (const Placeholder& placeholder : placeholders) {
        if (!placeholder.brace) {
            // The argument number gives way to 0, so only the kind and how often it occurs count:
            // kinds s, d and d, s both give {(0, d), (0, s)}, while s, s does not match s, d.
            kinds.insert({0, placeholder.kind});
        } else if (braces.insert(placeholder.argument).second) {
            // A brace number goes in once however often the text repeats it, with the meaning of
            // its first appearance.
            kinds.insert(placeholder.meaning());
        }
    }
    return kinds;
}

// The spellings of those whose meaning the other list lacks, quoted, in the text's order.
std::string Lacking(const std::vector<Placeholder>& placeholders,
                    const std::set<std::pair<int, std::string>>& others) {
    std::string list;
    std::set<std::string> named;
    for (const Placeholder& placeholder : placeholders) {
        // Compared by meaning but listed by spelling, so lacking placeholders that are spelled
        // alike are named once.
        if (others.count(placeholder.meaning()) == 0 && named.insert(placeholder.spelled).second) {
            list += (list.empty() ? "" : ", ") + Quoted(placeholder.spelled);
        }
    }
    return list;
}

std::string Spelled(const std::vector<Placeholder>& placeholders) {
    std::string list;
    for (const Placeholder& placeholder : placeholders) {
        list += (list.empty() ? "" : " ") + placeholder.spelled;
    }
    return list;
}

}  // namespace

// Returns nothing when the texts agree, else the message for the finding. Meanings are compared
// first; only when they differ do the kinds decide between a wrong order and placeholders missing
// or added.
std::optional<std::string> PlaceholderDifference(std::string_view original, std::string_view text,
                                                 bool mayLeaveOut) {
    // Parsing is skipped only if neither text has a '%' or '{'. One on either side is enough to go
    // on, since a placeholder can be added as well as lost.
    if (original.find_first_of("%{") == std::string_view::npos &&
        text.find_first_of("%{") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<Placeholder> had = PlaceholdersOf(original);
    const std::vector<Placeholder> has = PlaceholdersOf(text);
    const auto hadMeanings = MeaningsOf(had);
    const auto hasMeanings = MeaningsOf(has);
    // Leaving out printf's last arguments, or any numbered one, takes nothing the wrong way.
    if (hadMeanings == hasMeanings ||
        (mayLeaveOut && std::includes(hadMeanings.begin(), hadMeanings.end(), hasMeanings.begin(),
                                      hasMeanings.end()))) {
        return std::nullopt;
    }
    // The order message advises numbering, so a text that already numbers any of its placeholders
    // gets the missing and added lists instead.
    const bool numbered =
        std::any_of(has.begin(), has.end(), [](const Placeholder& p) { return p.positional; });
    if (!numbered && KindsOf(had) == KindsOf(has)) {
        return "placeholders " + Quoted(Spelled(has)) +
               " stand in another order than the reference's " + Quoted(Spelled(had)) +
               ": printf fills them in order; number them (\"%2$s\") to reorder";
    }
    // The two sets of meanings differ here, so at least one of these lists is filled and the
    // message never ends at its colon.
    const std::string missing = Lacking(had, hasMeanings);
    const std::string added = Lacking(has, hadMeanings);
    std::string message = "placeholders differ from the reference's " + Quoted(original) + ":";
    if (!missing.empty()) {
        message += " missing " + missing;
    }
    if (!added.empty()) {
        message += std::string(missing.empty() ? "" : ";") + " not in the reference " + added;
    }
    return message;
}

void CheckPlaceholders(const TranslatedEntries& translated, const Language& language,
                       std::vector<Diagnostic>& found) {
    ForEachTranslated(translated, [&](const Entry& entry, std::string_view original) {
        // An entry's own text has to keep every placeholder; only plural forms of a category with
        // a single count may leave some out.
        if (const std::optional<std::string> message =
                PlaceholderDifference(original, entry.text, false)) {
            found.push_back(DiagnosticAt(language.file, TextPlace(entry), "placeholder", *message));
        }
    });
}

}  // namespace qarvel::tool
