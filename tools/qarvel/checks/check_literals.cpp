// What a translation carries over as it is, against the reference: numbers, web and e-mail
// addresses, XML/HTML tags, brackets and double spaces, the checks translate-toolkit's pofilter
// runs that matter for the texts of a user interface.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_rules.h"
#include "literal_parts.h"
#include "placeholders.h"

namespace qarvel::tool {

namespace {

using Counts = std::map<std::string, int>;

Counts CountsOf(const std::vector<LiteralPart>& parts, LiteralKind kind) {
    Counts counts;
    for (const LiteralPart& part : parts) {
        if (part.kind == kind) {
            ++counts[part.value];
        }
    }
    return counts;
}

// Those of `had` that `has` has fewer of, quoted, with how many more where more than one.
std::string Fewer(const Counts& had, const Counts& has) {
    std::string list;
    for (const auto& [value, count] : had) {
        const auto found = has.find(value);
        const int lacking = count - (found != has.end() ? found->second : 0);
        if (lacking > 0) {
            list += (list.empty() ? "" : ", ") + Quoted(value) +
                    (lacking > 1 ? " (" + std::to_string(lacking) + " times)" : "");
        }
    }
    return list;
}

std::string Difference(const char* what, const Counts& had, const Counts& has) {
    const std::string missing = Fewer(had, has);
    const std::string added = Fewer(has, had);
    std::string message = std::string(what) + " differ from the reference's:";
    if (!missing.empty()) {
        message += " missing " + missing;
    }
    if (!added.empty()) {
        message += std::string(missing.empty() ? "" : ";") + " not in the reference " + added;
    }
    return message;
}

// A text that is one tag and nothing else ("<none>") is a word to translate, not markup.
bool IsOneBareTag(std::string_view text, const std::vector<LiteralPart>& parts) {
    return parts.size() == 1 && parts[0].kind == LiteralKind::kTag &&
           parts[0].spelled.size() == text.size() &&
           parts[0].spelled.find('=') == std::string::npos;
}

// The text without its placeholders, whose braces are none of the text's brackets.
std::string WithoutPlaceholders(std::string_view text) {
    std::string rest;
    std::size_t from = 0;
    for (const Placeholder& placeholder : PlaceholdersOf(text)) {
        rest.append(text.substr(from, placeholder.at - from));
        from = placeholder.at + placeholder.spelled.size();
    }
    rest.append(text.substr(from));
    return rest;
}

constexpr std::string_view kOpening = "([{";
constexpr std::string_view kClosing = ")]}";

bool HasBracket(std::string_view text) {
    return text.find_first_of(kOpening) != std::string_view::npos ||
           text.find_first_of(kClosing) != std::string_view::npos;
}

// Whether every bracket closes one of its kind opened before it, and all are closed. Kinds may
// interleave: a menu text's brackets may close after the tab that a pseudo-language's do not
// cross.
bool Balanced(const std::string& text) {
    int open[3] = {0, 0, 0};
    for (const char c : text) {
        if (const std::size_t kind = kOpening.find(c); kind != std::string_view::npos) {
            ++open[kind];
        } else if (const std::size_t closing = kClosing.find(c);
                   closing != std::string_view::npos && --open[closing] < 0) {
            return false;
        }
    }
    return open[0] == 0 && open[1] == 0 && open[2] == 0;
}

// Runs of two or more spaces.
int DoubleSpaces(std::string_view text) {
    int runs = 0;
    for (std::size_t at = text.find("  "); at != std::string_view::npos; at = text.find("  ", at)) {
        ++runs;
        at = text.find_first_not_of(' ', at);
    }
    return runs;
}

}  // namespace

void CheckLiterals(const TranslatedEntries& translated, const Language& language,
                   std::vector<Diagnostic>& found) {
    ForEachTranslated(translated, [&](const Entry& entry, std::string_view original) {
        const auto report = [&](const char* check, const std::string& message) {
            found.push_back(DiagnosticAt(language.file, TextPlace(entry), check,
                                         message + " (the reference: " + Quoted(original) + ")"));
        };
        const std::vector<LiteralPart> had = LiteralPartsOf(original);
        const std::vector<LiteralPart> has = LiteralPartsOf(entry.text);
        const struct {
            LiteralKind kind;
            const char* check;
            const char* what;
        } compared[] = {{LiteralKind::kNumber, "number", "numbers"},
                        {LiteralKind::kUrl, "url", "web addresses"},
                        {LiteralKind::kEmail, "email", "e-mail addresses"},
                        {LiteralKind::kTag, "xml-tag", "XML/HTML tags"}};
        // Most texts have no literal part and no bracket: nothing to count for them.
        if (!had.empty() || !has.empty()) {
            for (const auto& [kind, check, what] : compared) {
                if (kind == LiteralKind::kTag && IsOneBareTag(original, had)) {
                    continue;
                }
                const Counts hadCounts = CountsOf(had, kind);
                const Counts hasCounts = CountsOf(has, kind);
                if (hadCounts != hasCounts) {
                    report(check, Difference(what, hadCounts, hasCounts));
                }
            }
        }
        // A translation may add brackets of its own ("Datei(en)"), but must not lose the
        // reference's or leave one open.
        if (HasBracket(original) || HasBracket(entry.text)) {
            const std::string hadText = WithoutPlaceholders(original);
            const std::string hasText = WithoutPlaceholders(entry.text);
            Counts hadBrackets;
            Counts hasBrackets;
            for (const char c : std::string(kOpening) + std::string(kClosing)) {
                hadBrackets[std::string(1, c)] =
                    static_cast<int>(std::count(hadText.begin(), hadText.end(), c));
                hasBrackets[std::string(1, c)] =
                    static_cast<int>(std::count(hasText.begin(), hasText.end(), c));
            }
            const std::string lost = Fewer(hadBrackets, hasBrackets);
            if (!lost.empty()) {
                report("brackets", "brackets lost: " + lost);
            } else if (Balanced(hadText) && !Balanced(hasText)) {
                report("brackets", "brackets that do not pair up where the reference's do");
            }
        }
        const int hadDouble = DoubleSpaces(original);
        const int hasDouble = DoubleSpaces(entry.text);
        if (hadDouble != hasDouble) {
            report("double-space", std::to_string(hasDouble) +
                                       " runs of two or more spaces where the reference has " +
                                       std::to_string(hadDouble));
        }
    });
}

}  // namespace qarvel::tool
