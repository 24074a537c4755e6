/*
 * Keeps a translation's review state in attributes of its XML element: one flag, the earlier
 * reference text and one attribute per plural form. NeedsReview decides for both readers, so
 * reference attributes on an entry without the exact flag value are not reported.
 */
#include "review_mark.h"

#include <tinyxml.h>

#include <cstring>

namespace qarvel::tool {

bool NeedsReview(const TiXmlElement& entry) {
    const char* value = entry.Attribute(kReviewAttribute);
    return value != nullptr && std::strcmp(value, kReviewNeeded) == 0;
}

std::optional<std::string> ReviewReference(const TiXmlElement& entry) {
    if (!NeedsReview(entry)) {
        return std::nullopt;
    }
    const char* previous = entry.Attribute(kReviewReferenceAttribute);
    // A marked entry that lacks the attribute gives an empty string, not nullopt, so callers can
    // still tell marked from unmarked.
    return std::string(previous != nullptr ? previous : "");
}

namespace {

std::string FormAttribute(PluralCategory category) {
    return std::string(kReviewReferenceAttribute) + PluralAttributeName(category);
}

}  // namespace

PluralForms ReviewReferenceForms(const TiXmlElement& entry) {
    PluralForms forms;
    if (!NeedsReview(entry)) {
        return forms;
    }
    for (const PluralCategory category : kFormCategories) {
        if (const char* text = entry.Attribute(FormAttribute(category).c_str())) {
            forms.push_back({category, text});
        }
    }
    return forms;
}

void MarkForReview(TiXmlElement& entry, const std::string& previousReference,
                   const PluralForms& previousForms) {
    // Returning before the first write keeps text and plural forms from the same earlier call.
    if (NeedsReview(entry)) {
        return;
    }
    entry.SetAttribute(kReviewAttribute, kReviewNeeded);
    entry.SetAttribute(kReviewReferenceAttribute, previousReference);
    for (const PluralForm& form : previousForms) {
        entry.SetAttribute(FormAttribute(form.category), form.text);
    }
}

void ClearReviewMark(TiXmlElement& entry) {
    entry.RemoveAttribute(kReviewAttribute);
    entry.RemoveAttribute(kReviewReferenceAttribute);
    // Tries each category, as the entry doesn't record which were written; removing an absent
    // attribute does nothing.
    for (const PluralCategory category : kFormCategories) {
        entry.RemoveAttribute(FormAttribute(category));
    }
}

}  // namespace qarvel::tool
