/*
 * Builds translation units from the reference's entries and applies units read from an imported
 * file to a language's entries. The two directions meet in the context string: ContextOf makes it
 * from module, Sub and ID, ReferenceUnitsOf indexes the reference's units by it, and ApplyUnits
 * looks up each imported unit there. ApplyUnits first refuses forms the language lacks, then works
 * in reference order, setting an entry's text, its translator comment and its review mark in turn.
 * UnitsOf reads the same three back, so the rules for One, String and the earlier reference text
 * must stay the same in both.
 */
#include "translation_units.h"

#include <algorithm>
#include <unordered_map>

#include "access_keys.h"
#include "language_entries.h"
#include "menu_key_shape.h"
#include "placeholders.h"
#include "review_mark.h"
#include "tool_error.h"
#include "translator_comment.h"

namespace qarvel::tool {

namespace {

constexpr char kSeparator = '|';
constexpr char kEscape = '\\';

void AppendEscaped(std::string& context, const std::string& part) {
    for (const char c : part) {
        if (c == kSeparator || c == kEscape) {
            context += kEscape;
        }
        context += c;
    }
}

// What the entry is, by the shape of its ID and where it stands, as the library's walks use it.
std::string KindOf(const Entry& entry) {
    if (IsMenuKey(entry.id)) {
        return MenuKeyParent(entry.id).find('_') == std::string_view::npos
                   ? "top-level menu item " + entry.id
                   : "submenu " + entry.id;
    }
    if (entry.subName == "Num") {
        // Attribute gives null where the module has no Min, and comparing a std::string with a
        // null pointer is undefined, so the null test comes first.
        const char* min = entry.module->Attribute("Min");
        if (min != nullptr && entry.id == min) {
            return "dialog caption " + entry.id;
        }
        if (entry.text.find('\t') != std::string::npos) {
            return "menu item " + entry.id;
        }
        return "control " + entry.id;
    }
    // rfind from position 0 can match only at the start, which makes it a prefix test.
    if (entry.subName == "Msg" || entry.id.rfind("Msg_", 0) == 0) {
        return "message " + entry.id;
    }
    return "text " + entry.id + " in Sub " + entry.subName;
}

// A note is one comment line in PO and in what converters make of XLIFF: a line break or a
// carriage return in it would end the comment there, or leave a line that readers refuse.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        // All three branches are std::string because the conditional operator needs one common
        // type. A backslash already in the text stays single, so the result is for reading and
        // cannot be turned back.
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return line;
}

std::vector<std::string> NotesOf(const Entry& entry, const PluralForms& forms) {
    std::vector<std::string> notes{KindOf(entry)};
    const std::size_t tab = entry.text.find('\t');
    // Without a tab, npos as the length takes the whole text. "Open\tCtrl+O" gives the caption
    // "Open" and, below, the shortcut "Ctrl+O"; a tab at the very end gives no shortcut note.
    const std::string caption = entry.text.substr(0, tab);
    if (const std::optional<wchar_t> key = AccessKeyOf(caption)) {
        notes.push_back("access key: " + Utf8Of(*key));
    }
    if (tab != std::string::npos && tab + 1 < entry.text.size()) {
        notes.push_back("shortcut: " + entry.text.substr(tab + 1));
    }
    // The source holds One and String; the reference's other forms say what it distinguishes.
    for (const PluralForm& form : forms) {
        if (form.category != PluralCategory::kOne) {
            notes.push_back("the reference's " + std::string(PluralCategoryName(form.category)) +
                            " form: " + form.text);
        }
    }
    // Done last and over the whole list, so that IDs, shortcuts and plural forms are all brought
    // to one line.
    for (std::string& note : notes) {
        note = OneLine(note);
    }
    return notes;
}

// What the file calls a text's source: String, or of a plural text One where it has one.
std::string SourceOf(const std::string& text, const PluralForms& forms) {
    return FormOrOther(forms, text, PluralCategory::kOne);
}

bool AllEmpty(const std::vector<std::string>& texts) {
    // True for an empty list too, so a plural unit that came without any forms counts as
    // untranslated.
    return std::all_of(texts.begin(), texts.end(),
                       [](const std::string& text) { return text.empty(); });
}

// The texts of the unit's forms onto an entry the language has: the general form alone where the
// reference's text has no plural forms any more.
bool ApplyForms(TiXmlElement& entry, const ImportedUnit& unit, bool referencePlural,
                const LanguagePlurals& plurals) {
    const std::vector<PluralCategory>& categories = plurals.categories();
    // Read before the loop, so that each SetShownForm call gets the text the entry had before any
    // form of this unit was written.
    const std::string before = EntryText(entry);
    bool changed = false;
    for (std::size_t k = 0; k < unit.targets.size() && k < categories.size(); ++k) {
        const PluralCategory category = categories[k];
        if (unit.targets[k].empty()) {
            continue;
        }
        if (!referencePlural) {
            if (category == plurals.general()) {
                // The setter stands left of the || so that it runs even when an earlier form has
                // already made `changed` true; the other way round, short-circuiting would skip
                // the write.
                changed = SetEntryText(entry, unit.targets[k]) || changed;
            }
            continue;
        }
        changed = SetShownForm(entry, category, plurals, unit.targets[k], before) || changed;
    }
    return changed;
}

// A new entry's String is the general form, or where that was left empty the last form given;
// the other forms become its attributes.
std::string NewEntryText(const ImportedUnit& unit, const LanguagePlurals& plurals) {
    if (!unit.sourcePlural) {
        return unit.target;
    }
    const std::size_t general = plurals.categories().size() - 1;
    // Testing k before decrementing it keeps the unsigned index from wrapping inside the body.
    // With three categories and the targets "a", "b" and an empty one, k starts at 3, finds form 2
    // empty and returns "b" from form 1.
    for (std::size_t k = std::min(general + 1, unit.targets.size()); k-- > 0;) {
        if (!unit.targets[k].empty()) {
            return unit.targets[k];
        }
    }
    // ApplyUnits does not get here: it skips units whose forms are all empty, and text beyond the
    // language's categories was refused earlier, so one of the forms searched above has text.
    return std::string();
}

void AddForms(TiXmlElement& entry, const ImportedUnit& unit, const LanguagePlurals& plurals) {
    PluralForms forms;
    const std::vector<PluralCategory>& categories = plurals.categories();
    // The bound leaves out the last category, the general one, whose text NewEntryText has already
    // put in String.
    for (std::size_t k = 0; k + 1 < categories.size() && k < unit.targets.size(); ++k) {
        if (!unit.targets[k].empty()) {
            forms.push_back({categories[k], unit.targets[k]});
        }
    }
    SetPluralForms(entry, forms);
}

// A file's form beyond the language's would be dropped; one with text is refused.
void RequireFormsOfTheLanguage(const std::vector<ImportedUnit>& units,
                               const LanguagePlurals& plurals) {
    const std::size_t count = plurals.categories().size();
    for (const ImportedUnit& unit : units) {
        // Starts at the first index the language has no category for. With two categories, text in
        // a third form is reported as form 2, since forms count from 0; empty surplus forms pass.
        for (std::size_t k = count; k < unit.targets.size(); ++k) {
            if (!unit.targets[k].empty()) {
                throw ToolError(unit.context + ": a translation of form " + std::to_string(k) +
                                ", but the language counts with " + std::to_string(count) +
                                " form" + (count == 1 ? "" : "s") + " (" +
                                plurals.gettextPluralForms() + "); nothing was written");
            }
        }
    }
}

}  // namespace

// Module "a|b", Sub "Num" and ID "c\d" give "a\|b|Num|c\\d": only the two bare separators divide
// the parts.
std::string ContextOf(const UnitPlace& place) {
    std::string context;
    AppendEscaped(context, place.module);
    context += kSeparator;
    AppendEscaped(context, place.sub);
    context += kSeparator;
    AppendEscaped(context, place.id);
    return context;
}

std::optional<UnitPlace> PlaceOf(const std::string& context) {
    // Starts with one empty part, so that two separators make three parts. Empty parts count as
    // well: "||" is accepted as a place with three empty names.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < context.size(); ++i) {
        const char c = context[i];
        if (c == kEscape) {
            // Steps onto the escaped character, which is then taken literally whatever it is. An
            // escape with nothing after it makes the whole context invalid.
            if (++i == context.size()) {
                return std::nullopt;
            }
            parts.back() += context[i];
        } else if (c == kSeparator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    return UnitPlace{parts[0], parts[1], parts[2]};
}

namespace {

// Written by ContextNote and searched for by ContextOfNote; a change here would leave the notes in
// files exported earlier unrecognised.
constexpr std::string_view kContextNote = "context: ";

}  // namespace

std::string ContextNote(const UnitPlace& place) {
    return std::string(kContextNote) + ContextOf(place);
}

std::optional<std::string> ContextOfNote(std::string_view note) {
    // A converter may join the notes of a unit into one, a line each.
    for (std::size_t from = 0; from < note.size();) {
        // find gives npos on the last line, which min turns into the end of the note.
        const std::size_t end = std::min(note.find('\n', from), note.size());
        const std::string_view line = note.substr(from, end - from);
        if (line.compare(0, kContextNote.size(), kContextNote) == 0) {
            std::string context(line.substr(kContextNote.size()));
            // A line that has the prefix but no valid place after it is passed over, and the
            // search goes on with the next line.
            if (PlaceOf(context)) {
                return context;
            }
        }
        from = end + 1;
    }
    return std::nullopt;
}

bool TranslationUnit::translated() const {
    return plural() ? !AllEmpty(targets) : !target.empty();
}

std::vector<const std::string*> TranslationUnit::texts() const {
    std::vector<const std::string*> all{&source, &target, &previousSource, &comment};
    // The loop runs over pointers to the members. A list of the values would hold copies, and the
    // addresses collected would dangle once it ended. The pointers returned hold only while the
    // unit lives and its texts are not changed.
    for (const std::optional<std::string>* text : {&sourcePlural, &previousSourcePlural}) {
        if (*text) {
            all.push_back(&**text);
        }
    }
    for (const std::vector<std::string>* list : {&targets, &notes}) {
        for (const std::string& text : *list) {
            all.push_back(&text);
        }
    }
    return all;
}

bool HasPrintfConversion(const std::string& text) {
    const std::vector<Placeholder> placeholders = PlaceholdersOf(text);
    return std::any_of(placeholders.begin(), placeholders.end(),
                       [](const Placeholder& placeholder) { return !placeholder.brace; });
}

std::vector<TranslationUnit> UnitsOf(LanguageEdit& reference, LanguageEdit* language,
                                     const LanguagePlurals& plurals) {
    std::vector<TranslationUnit> units;
    for (const Entry& entry : LanguageFileEntries(reference.document())) {
        // A lookup goes by module and ID without the Sub, so of entries that share both, only the
        // one it reaches becomes a unit.
        if (!entry.hasId || reference.reached(entry.moduleName, entry.id) != entry.element) {
            continue;
        }
        TranslationUnit unit;
        unit.place = {entry.moduleName, entry.subName, entry.id};
        const PluralForms forms = PluralFormsOf(*entry.element);
        // One "%d file" with String "%d files" gives these as source and sourcePlural. With forms
        // but no One, both are the String; without forms, sourcePlural stays unset.
        unit.source = SourceOf(entry.text, forms);
        if (!forms.empty()) {
            unit.sourcePlural = entry.text;
        }
        unit.notes = NotesOf(entry, forms);
        // Either form is enough, since a One such as "One file" may leave out the number that the
        // String prints.
        unit.cFormat = HasPrintfConversion(unit.source) ||
                       (unit.sourcePlural && HasPrintfConversion(*unit.sourcePlural));
        const TiXmlElement* own =
            language != nullptr ? language->reached(entry.moduleName, entry.id) : nullptr;
        if (own != nullptr) {
            unit.target = EntryText(*own);
            unit.comment = TranslatorComment(*own);
            if (const std::optional<std::string> previous = ReviewReference(*own)) {
                const PluralForms previousForms = ReviewReferenceForms(*own);
                unit.needsReview = true;
                // Split as the current source is, so that the two can be compared. An earlier text
                // without forms leaves previousSourcePlural unset, which shows that it was not
                // plural then.
                unit.previousSource =
                    unit.plural() ? SourceOf(*previous, previousForms) : *previous;
                if (unit.plural() && !previousForms.empty()) {
                    unit.previousSourcePlural = *previous;
                }
            }
        }
        if (language != nullptr && unit.plural()) {
            // Without an entry both the forms and the target are empty, so the unit still gets one
            // target per category, each of them empty.
            const PluralForms ownForms = own != nullptr ? PluralFormsOf(*own) : PluralForms();
            for (const PluralCategory category : plurals.categories()) {
                unit.targets.push_back(FormOrOther(ownForms, unit.target, category));
            }
        }
        units.push_back(std::move(unit));
    }
    return units;
}

ReferenceUnits ReferenceUnitsOf(LanguageEdit& reference) {
    ReferenceUnits of;
    // With a null language UnitsOf fills no targets and does not consult the plural rules, so the
    // ones passed here have no effect.
    of.units = UnitsOf(reference, nullptr, LanguagePlurals(nullptr));
    for (std::size_t i = 0; i < of.units.size(); ++i) {
        // The positions index `units`, so that vector must not be reordered or shortened
        // afterwards.
        of.positions.emplace(ContextOf(of.units[i].place), i);
    }
    return of;
}

ImportReport ApplyUnits(const std::vector<ImportedUnit>& units, const ReferenceUnits& of,
                        LanguageEdit& language, const LanguagePlurals& plurals) {
    // Must stay ahead of every edit: it throws, and the document has to be untouched then.
    RequireFormsOfTheLanguage(units, plurals);
    const std::vector<TranslationUnit>& referenceUnits = of.units;
    const std::unordered_map<std::string, std::size_t>& positions = of.positions;
    ImportReport report;
    std::vector<std::pair<std::size_t, const ImportedUnit*>> known;
    std::vector<bool> seen(referenceUnits.size(), false);
    for (const ImportedUnit& unit : units) {
        const auto found = positions.find(unit.context);
        // The first unit of a context wins; repeated ones are reported like those the reference
        // lacks.
        if (found == positions.end() || seen[found->second]) {
            report.ignored.push_back(unit.context);
            continue;
        }
        seen[found->second] = true;
        known.emplace_back(found->second, &unit);
    }
    // Reference order puts a new entry's new predecessors in place before it is inserted. If the
    // language has A and the file brings C before B, B goes after A and then C after B. Positions
    // are unique thanks to `seen`, so the unstable sort is no matter.
    std::sort(known.begin(), known.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [position, unit] : known) {
        // The file's own plural state decides which field is tested. Skipping here also leaves the
        // entry's comment and review mark as they are.
        if (unit->sourcePlural ? AllEmpty(unit->targets) : unit->target.empty()) {
            ++report.empty;
            continue;
        }
        const TranslationUnit& current = referenceUnits[position];
        const UnitPlace& place = current.place;
        TiXmlElement* entry = language.reached(place.module, place.id);
        bool changed = false;
        if (entry != nullptr) {
            changed = unit->sourcePlural ? ApplyForms(*entry, *unit, current.plural(), plurals)
                                         : SetEntryText(*entry, unit->target);
            report.updated += changed ? 1 : 0;
        } else {
            TiXmlElement& sub = language.subNamed(language.moduleFor(place.module), place.sub);
            const TiXmlElement* after = nullptr;
            // Walks back from position - 1 to the nearest earlier unit of the same Sub that the
            // language already has. It stops where module or Sub changes, so it counts on a Sub's
            // units standing together in the reference.
            for (std::size_t i = position; after == nullptr && i-- > 0;) {
                const UnitPlace& earlier = referenceUnits[i].place;
                if (earlier.module != place.module || earlier.sub != place.sub) {
                    break;
                }
                const TiXmlElement* own = language.reached(earlier.module, earlier.id);
                // The lookup ignores the Sub, so the entry found may stand under another one; it
                // cannot mark a place in this Sub, and the search goes on.
                after = own != nullptr && own->Parent() == &sub ? own : nullptr;
            }
            entry = &language.insertEntry(sub, after, place.id, NewEntryText(*unit, plurals));
            // Where the reference's text is no longer plural, the new entry gets its String alone,
            // as ApplyForms does for an existing one.
            if (unit->sourcePlural && current.plural()) {
                AddForms(*entry, *unit, plurals);
            }
            changed = true;
            ++report.added;
        }
        if (SetTranslatorComment(*entry, unit->comment)) {
            // Counts only if the text did not change, so that an entry already counted as updated
            // or added is not counted twice.
            report.updated += changed ? 0 : 1;
            changed = true;
        }
        // Taken before the mark is set or cleared below, for the comparison that follows.
        const bool wasMarked = NeedsReview(*entry);
        // The optionals are compared too, so a text that gained or lost its plural forms needs
        // review even if its source reads the same.
        if (unit->source != current.source || unit->sourcePlural != current.sourcePlural) {
            // The file's source is the reference text the translation was made from.
            PluralForms previousForms;
            // UnitsOf gives source and sourcePlural the same text when there is no One, so One is
            // recorded only where they differ. "%d file" and "%d files" are stored as the One and
            // the String.
            if (unit->sourcePlural && unit->source != *unit->sourcePlural) {
                previousForms.push_back({PluralCategory::kOne, unit->source});
            }
            MarkForReview(*entry, unit->sourcePlural.value_or(unit->source), previousForms);
            report.review.push_back(unit->context);
        } else if (unit->confirmed && wasMarked) {
            ClearReviewMark(*entry);
        }
        const bool markChanged = wasMarked != NeedsReview(*entry);
        report.changed = report.changed || changed || markChanged;
        if (!changed && !markChanged) {
            ++report.unchanged;
        }
    }
    return report;
}

}  // namespace qarvel::tool
