// The review mark: a translation kept although its reference text changed after it was made.
// It is stored on the translation's IDS element as two attributes the library never reads, so
// lookups and the lookup index answer as without it.
#ifndef QARVEL_TOOL_REVIEW_MARK_H
#define QARVEL_TOOL_REVIEW_MARK_H

#include <optional>
#include <string>

#include "plural_forms.h"

class TiXmlElement;

namespace qarvel::tool {

// Review="needed" marks the entry; ReviewReference holds the reference text it was translated
// from, and for a plural text ReviewReferenceOne and so on its forms.
inline constexpr const char* kReviewAttribute = "Review";
inline constexpr const char* kReviewNeeded = "needed";
inline constexpr const char* kReviewReferenceAttribute = "ReviewReference";

bool NeedsReview(const TiXmlElement& entry);

// The reference text the marked translation was made from; none when the entry is not marked.
std::optional<std::string> ReviewReference(const TiXmlElement& entry);

// Its plural forms beside that String; none when it had none or the entry is not marked.
PluralForms ReviewReferenceForms(const TiXmlElement& entry);

// Marks the entry, keeping the earliest previous reference when it is marked already: the
// translation still renders that text, however often the reference changed since.
void MarkForReview(TiXmlElement& entry, const std::string& previousReference,
                   const PluralForms& previousForms = {});

void ClearReviewMark(TiXmlElement& entry);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_REVIEW_MARK_H
