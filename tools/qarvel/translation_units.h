// The texts of one language as translation units, the form PO and XLIFF files share: one unit per
// entry a lookup reaches, named by a context that says its module, Sub and ID.
#ifndef QARVEL_TOOL_TRANSLATION_UNITS_H
#define QARVEL_TOOL_TRANSLATION_UNITS_H

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "language_edit.h"

namespace qarvel::tool {

struct UnitPlace {
    std::string module;
    std::string sub;
    std::string id;

    bool operator==(const UnitPlace& other) const {
        return module == other.module && sub == other.sub && id == other.id;
    }
};

// "module|sub|id", with '\' and '|' escaped by '\' in each part, so that every place has one
// context and every context at most one place.
std::string ContextOf(const UnitPlace& place);
std::optional<UnitPlace> PlaceOf(const std::string& context);

struct TranslationUnit {
    UnitPlace place;
    std::string source;  // the reference's text
    std::string target;  // empty when untranslated
    // For a translator: what the entry is, its access key and shortcut, one per line.
    std::vector<std::string> notes;
    bool cFormat = false;
    // The translation waits for review; `previousSource` is the text it was made from.
    bool needsReview = false;
    std::string previousSource;
    std::string comment;  // the translator's (translator_comment.h), lines apart by '\n'
};

// Whether the text holds a printf conversion ("%s", "%1$d", "%-5.2f"; "%%" is none).
bool HasPrintfConversion(const std::string& text);

// The units of the reference's reachable entries in document order, with the targets of
// `language` (the reference itself or another; null for a template without targets).
std::vector<TranslationUnit> UnitsOf(LanguageEdit& reference, LanguageEdit* language);

// A unit as an imported file holds it, with where it stands there.
struct ImportedUnit {
    std::string context;
    std::string source;
    std::string target;
    bool confirmed = true;  // not fuzzy, or a state that says translated
    std::string comment;    // the translator's; none removes the entry's
    int line = 0;
};

struct ImportReport {
    int updated = 0;
    int added = 0;
    int unchanged = 0;
    int empty = 0;
    std::vector<std::string> review;   // contexts applied with the review mark
    std::vector<std::string> ignored;  // contexts the reference lacks, and repeated ones
    bool changed = false;              // whether the language's document changed
};

// The reference's units in its own order, so that a new entry goes after its predecessor however
// the editor ordered the file, and the position of each one's context: what an import matches
// against, which needs nothing of the file it imports.
struct ReferenceUnits {
    std::vector<TranslationUnit> units;
    std::unordered_map<std::string, std::size_t> positions;
};

ReferenceUnits ReferenceUnitsOf(LanguageEdit& reference);

// Applies the units to the language's file: an empty target changes nothing; a unit whose source
// is no longer the reference's text is applied with the review mark; a confirmed unit of the
// current text clears it; a unit the reference has no entry for is ignored. The translator's
// comment goes with the text: on the entry, or off it when the unit has none.
ImportReport ApplyUnits(const std::vector<ImportedUnit>& units, const ReferenceUnits& reference,
                        LanguageEdit& language);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TRANSLATION_UNITS_H
