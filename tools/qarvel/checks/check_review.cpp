// Translations a merge kept although their reference text changed: they still render the old
// text until a translator confirms or rewrites them.
#include "checks/check_rules.h"
#include "review_mark.h"

namespace qarvel::tool {

void CheckReviewMarks(const Language& language, const FirstEntries& first,
                      std::vector<Diagnostic>& found) {
    for (const Entry* entry : first) {
        const std::optional<std::string> previous = ReviewReference(*entry->element);
        if (!previous) {
            continue;
        }
        std::string from = Quoted(*previous);
        for (const PluralForm& form : ReviewReferenceForms(*entry->element)) {
            from +=
                std::string(", ") + PluralAttributeName(form.category) + " " + Quoted(form.text);
        }
        found.push_back(DiagnosticAt(
            language.file, *entry->element, "needs-review",
            "translated from " + from + ", which the reference has changed since; " +
                "review it, then accept it with `qarvel review APP_DIR --language " +
                std::to_string(language.id) + " --accept \"" + KeyText(KeyOf(*entry)) + "\"`"));
    }
}

}  // namespace qarvel::tool
