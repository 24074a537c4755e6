// The texts of one language as translation units, the form PO and XLIFF files share: one unit per
// entry a lookup reaches, named by a context that says its module, Sub and ID.
#ifndef QARVEL_TOOL_TRANSLATION_UNITS_H
#define QARVEL_TOOL_TRANSLATION_UNITS_H

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language_edit.h"
#include "plural_forms.h"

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

// The developer's note "context: CONTEXT", which names a unit where a converter keeps nothing else
// of the file (xliff2po of an XLIFF with plural texts), and the context the first such line of a
// note names; none when no line does.
std::string ContextNote(const UnitPlace& place);
std::optional<std::string> ContextOfNote(std::string_view note);

struct TranslationUnit {
    UnitPlace place;
    // The reference's text; of a plural text its One, or its String where it has none (PO's
    // msgid), and its String as `sourcePlural` (msgid_plural).
    std::string source;
    std::optional<std::string> sourcePlural;
    std::string target;  // empty when untranslated
    // A plural text's forms in the language, one per category its rules give whole numbers, in
    // their order (PO's msgstr[N]): what a lookup shows for each. Empty in a template.
    std::vector<std::string> targets;
    // For a translator: what the entry is, its access key and shortcut, the reference's forms
    // that source and sourcePlural leave out, one per line.
    std::vector<std::string> notes;
    bool cFormat = false;
    // The translation waits for review; `previousSource` is the text it was made from, as
    // `source` is made of the reference's text.
    bool needsReview = false;
    std::string previousSource;
    std::optional<std::string> previousSourcePlural;
    std::string comment;  // the translator's (translator_comment.h), lines apart by '\n'

    bool plural() const { return sourcePlural.has_value(); }
    // Whether the language has any text of it.
    bool translated() const;
    // Every text of the unit, for a format that holds only some characters.
    std::vector<const std::string*> texts() const;
};

// Whether the text holds a printf conversion ("%s", "%1$d", "%-5.2f"; "%%" is none).
bool HasPrintfConversion(const std::string& text);

// The units of the reference's reachable entries in document order, with the targets of
// `language` (the reference itself or another; null for a template without targets), whose
// plural texts take the forms `plurals` counts with.
std::vector<TranslationUnit> UnitsOf(LanguageEdit& reference, LanguageEdit* language,
                                     const LanguagePlurals& plurals);

// A unit as an imported file holds it, with where it stands there.
struct ImportedUnit {
    std::string context;
    std::string source;
    std::string target;
    // A plural text: msgid_plural, and msgstr[N] in the file's order of forms.
    std::optional<std::string> sourcePlural;
    std::vector<std::string> targets;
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
// comment goes with the text: on the entry, or off it when the unit has none. A plural unit's
// form N goes to the attribute of the language's category N (SetShownForm); an empty form
// changes nothing. Throws ToolError, before anything is changed, for a unit with a form beyond
// the language's.
ImportReport ApplyUnits(const std::vector<ImportedUnit>& units, const ReferenceUnits& reference,
                        LanguageEdit& language, const LanguagePlurals& plurals);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TRANSLATION_UNITS_H
