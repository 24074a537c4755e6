// Placeholders a host fills in: printf conversions ("%s", "%1$d", "%ls") and numbered braces
// ("{0}", "{1:N2}"). A translation takes the reference's, in any order where they are numbered.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_rules.h"
#include "placeholders.h"

namespace qarvel::tool {

namespace {

// A set, so repeats fall together: a text that uses "{0}" twice has the same meanings as one that
// uses it once.
std::set<std::pair<int, std::string>> MeaningsOf(const std::vector<Placeholder>& placeholders) {
    std::set<std::pair<int, std::string>> meanings;
    for (const Placeholder& placeholder : placeholders) {
        meanings.insert(placeholder.meaning());
    }
    return meanings;
}

// What is left when the order is not: each printf conversion's kind, each brace's number.
std::multiset<std::pair<int, std::string>> KindsOf(const std::vector<Placeholder>& placeholders) {
    // A multiset, because two conversions of one kind must count as two. Each printf conversion
    // gets 0 where its argument number would be, which makes its place in the text irrelevant. A
    // brace names its argument itself, so it keeps its meaning and counts once however often it is
    // repeated.
    std::multiset<std::pair<int, std::string>> kinds;
    std::set<int> braces;
    for (const Placeholder& placeholder : placeholders) {
        if (!placeholder.brace) {
            kinds.insert({0, placeholder.kind});
        } else if (braces.insert(placeholder.argument).second) {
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
        // The test is by meaning but repeats are dropped by spelling, so two spellings of one
        // lacking meaning are both listed.
        if (others.count(placeholder.meaning()) == 0 && named.insert(placeholder.spelled).second) {
            list += (list.empty() ? "" : ", ") + Quoted(placeholder.spelled);
        }
    }
    return list;
}

// Repeats and text order are kept, since the message built from this is about the order.
std::string Spelled(const std::vector<Placeholder>& placeholders) {
    std::string list;
    for (const Placeholder& placeholder : placeholders) {
        list += (list.empty() ? "" : " ") + placeholder.spelled;
    }
    return list;
}

}  // namespace

void CheckPlaceholders(const ReferenceTexts& reference, const Language& language,
                       const FirstEntries& first, std::vector<Diagnostic>& found) {
    ForEachTranslated(reference, first, [&](const Entry& entry, std::string_view original) {
        // A cheap way out for plain texts. Both sides must be free of '%' and '{': a placeholder
        // on one side only is a difference to report.
        if (original.find_first_of("%{") == std::string_view::npos &&
            entry.text.find_first_of("%{") == std::string::npos) {
            return;
        }
        const std::vector<Placeholder> had = PlaceholdersOf(original);
        const std::vector<Placeholder> has = PlaceholdersOf(entry.text);
        const auto hadMeanings = MeaningsOf(had);
        const auto hasMeanings = MeaningsOf(has);
        if (hadMeanings == hasMeanings) {
            return;
        }
        std::string message;
        // Looks at the translation alone: once it numbers any conversion, advice to number them
        // would be no help, and the differences are listed instead.
        const bool numbered = std::any_of(has.begin(), has.end(),
                                          [](const Placeholder& p) { return p.positional; });
        // The meanings differ here, so equal kinds leave only the order: "%d files in %s" for "%s
        // has %d files" holds the same conversions, but each would be filled with the other's
        // argument.
        if (!numbered && KindsOf(had) == KindsOf(has)) {
            message = "placeholders " + Quoted(Spelled(has)) +
                      " stand in another order than the reference's " + Quoted(Spelled(had)) +
                      ": printf fills them in order; number them (\"%2$s\") to reorder";
        } else {
            // The two lists look in opposite directions. As the sets of meanings differ, at least
            // one list has something in it.
            const std::string missing = Lacking(had, hasMeanings);
            const std::string added = Lacking(has, hadMeanings);
            message = "placeholders differ from the reference's " + Quoted(original) + ":";
            if (!missing.empty()) {
                message += " missing " + missing;
            }
            if (!added.empty()) {
                // The semicolon is needed only after a first list: "%d" for "%s" reads missing
                // "%s"; not in the reference "%d".
                message += std::string(missing.empty() ? "" : ";") + " not in the reference " + added;
            }
        }
        found.push_back(DiagnosticAt(language.file, TextPlace(entry), "placeholder", message));
    });
}

}  // namespace qarvel::tool
