// Plural texts as a plural lookup reads them: the form of the count's category by the language's
// CLDR rules, else String.
#include <algorithm>
#include <string>
#include <vector>

#include "checks/check_rules.h"
#include "plural_forms.h"
#include "review_mark.h"

namespace qarvel::tool {

namespace {

// How the language is named where its rules are the point: "Deutsch (de-DE)".
std::string RulesOf(const Language& language) {
    return LanguageName(language) + " (" + language.entry->locale + ")";
}

// The counts the category takes, for a message: "the count 1", "counts such as 3, 4, 5".
std::string CountsOf(const LanguagePlurals& plurals, PluralCategory category) {
    std::string counts;
    int listed = 0;
    for (unsigned long long n = 0; n <= 1000 && listed < 3; ++n) {
        if (IntegerCategory(*plurals.rules(), n) == category) {
            counts += (listed++ == 0 ? "" : ", ") + std::to_string(n);
        }
    }
    return (plurals.single(category) ? "the count " : "counts such as ") + counts;
}

void CheckForms(const Entry& entry, const Entry* reference, const LanguagePlurals& plurals,
                const Language& language, bool isReference, std::vector<Diagnostic>& found) {
    const TiXmlElement& element = *entry.element;
    const PluralForms forms = PluralFormsOf(element);
    const PluralForms referenceForms =
        reference != nullptr ? PluralFormsOf(*reference->element) : PluralForms();
    for (const PluralForm& form : forms) {
        const char* name = PluralAttributeName(form.category);
        if (!plurals.uses(form.category)) {
            found.push_back(
                DiagnosticAt(language.file, PlaceOfAttribute(element, name), "plural-form-unused",
                             std::string(name) + " " + Quoted(form.text) + ": the rules of " +
                                 RulesOf(language) + " give no whole number the category " +
                                 PluralCategoryName(form.category) + ", so no lookup shows it"));
        }
        if (isReference || reference == nullptr || form.text.empty()) {
            continue;
        }
        const std::string& original = FormOrOther(referenceForms, reference->text, form.category);
        if (const std::optional<std::string> message =
                PlaceholderDifference(original, form.text, plurals.single(form.category))) {
            found.push_back(DiagnosticAt(language.file, PlaceOfAttribute(element, name),
                                         "placeholder", std::string(name) + ": " + *message));
        }
    }
    const bool plural =
        isReference ? !forms.empty() : reference != nullptr && !referenceForms.empty();
    if (!plural || entry.text.empty()) {
        return;
    }
    // An untranslated copy, of the reference's text or of the one a review mark names, is
    // counted by status, not checked form by form.
    const std::optional<std::string> reviewed = ReviewReference(element);
    if (!isReference && (IsCopyOfReference(entry.text, forms, reference->text, referenceForms) ||
                         (reviewed && IsCopyOfReference(entry.text, forms, *reviewed,
                                                        ReviewReferenceForms(element))))) {
        return;
    }
    for (const PluralCategory category : plurals.categories()) {
        // An empty form shows String too.
        const bool has = std::any_of(forms.begin(), forms.end(), [&](const PluralForm& form) {
            return form.category == category && !form.text.empty();
        });
        if (has || category == plurals.general()) {
            continue;
        }
        found.push_back(DiagnosticAt(language.file, TextPlace(entry), "plural-form-missing",
                                     std::string("no ") + PluralAttributeName(category) +
                                         " form, the category the rules of " + RulesOf(language) +
                                         " give " + CountsOf(plurals, category) +
                                         ": a lookup shows String, " + Quoted(entry.text) +
                                         ", in its place"));
    }
}

}  // namespace

void CheckPluralForms(const FirstEntries& referenceFirst, const FirstEntries& first,
                      const Language& language, bool isReference, std::vector<Diagnostic>& found) {
    const LanguagePlurals plurals(language.entry->locale);
    // Without rules every lookup shows String; the catalogue's tag findings say why.
    if (plurals.rules() == nullptr) {
        return;
    }
    for (const Entry* entry : first) {
        const Entry* reference = isReference ? entry : referenceFirst.find(KeyOf(*entry));
        CheckForms(*entry, reference, plurals, language, isReference, found);
    }
}

}  // namespace qarvel::tool
