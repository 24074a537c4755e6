/*
 * Keeps the review mark in two attributes of an entry, with NeedsReview as the one test that the
 * reading and marking functions share. A mark already there is left alone, so a newer reference is
 * recorded only after ClearReviewMark.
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
    // A mark without its reference attribute gives an empty string, which stays distinct from an
    // unmarked entry's none.
    return std::string(previous != nullptr ? previous : "");
}

void MarkForReview(TiXmlElement& entry, const std::string& previousReference) {
    if (NeedsReview(entry)) {
        return;
    }
    entry.SetAttribute(kReviewAttribute, kReviewNeeded);
    entry.SetAttribute(kReviewReferenceAttribute, previousReference);
}

void ClearReviewMark(TiXmlElement& entry) {
    entry.RemoveAttribute(kReviewAttribute);
    entry.RemoveAttribute(kReviewReferenceAttribute);
}

}  // namespace qarvel::tool
