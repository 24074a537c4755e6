#include "translation_units.h"

#include <algorithm>
#include <unordered_map>

#include "access_keys.h"
#include "language_entries.h"
#include "menu_key_shape.h"
#include "placeholders.h"
#include "review_mark.h"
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
        const char* min = entry.module->Attribute("Min");
        if (min != nullptr && entry.id == min) {
            return "dialog caption " + entry.id;
        }
        if (entry.text.find('\t') != std::string::npos) {
            return "menu item " + entry.id;
        }
        return "control " + entry.id;
    }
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
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return line;
}

std::vector<std::string> NotesOf(const Entry& entry) {
    std::vector<std::string> notes{KindOf(entry)};
    const std::size_t tab = entry.text.find('\t');
    const std::string caption = entry.text.substr(0, tab);
    if (const std::optional<wchar_t> key = AccessKeyOf(caption)) {
        notes.push_back("access key: " + Utf8Of(*key));
    }
    if (tab != std::string::npos && tab + 1 < entry.text.size()) {
        notes.push_back("shortcut: " + entry.text.substr(tab + 1));
    }
    for (std::string& note : notes) {
        note = OneLine(note);
    }
    return notes;
}

}  // namespace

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
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < context.size(); ++i) {
        const char c = context[i];
        if (c == kEscape) {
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

bool HasPrintfConversion(const std::string& text) {
    const std::vector<Placeholder> placeholders = PlaceholdersOf(text);
    return std::any_of(placeholders.begin(), placeholders.end(),
                       [](const Placeholder& placeholder) { return !placeholder.brace; });
}

std::vector<TranslationUnit> UnitsOf(LanguageEdit& reference, LanguageEdit* language) {
    std::vector<TranslationUnit> units;
    for (const Entry& entry : LanguageFileEntries(reference.document())) {
        if (!entry.hasId || reference.reached(entry.moduleName, entry.id) != entry.element) {
            continue;
        }
        TranslationUnit unit;
        unit.place = {entry.moduleName, entry.subName, entry.id};
        unit.source = entry.text;
        unit.notes = NotesOf(entry);
        unit.cFormat = HasPrintfConversion(entry.text);
        if (language != nullptr) {
            if (const TiXmlElement* own = language->reached(entry.moduleName, entry.id)) {
                unit.target = EntryText(*own);
                unit.comment = TranslatorComment(*own);
                if (const std::optional<std::string> previous = ReviewReference(*own)) {
                    unit.needsReview = true;
                    unit.previousSource = *previous;
                }
            }
        }
        units.push_back(std::move(unit));
    }
    return units;
}

ReferenceUnits ReferenceUnitsOf(LanguageEdit& reference) {
    ReferenceUnits of;
    of.units = UnitsOf(reference, nullptr);
    for (std::size_t i = 0; i < of.units.size(); ++i) {
        of.positions.emplace(ContextOf(of.units[i].place), i);
    }
    return of;
}

ImportReport ApplyUnits(const std::vector<ImportedUnit>& units, const ReferenceUnits& of,
                        LanguageEdit& language) {
    const std::vector<TranslationUnit>& referenceUnits = of.units;
    const std::unordered_map<std::string, std::size_t>& positions = of.positions;
    ImportReport report;
    std::vector<std::pair<std::size_t, const ImportedUnit*>> known;
    std::vector<bool> seen(referenceUnits.size(), false);
    for (const ImportedUnit& unit : units) {
        const auto found = positions.find(unit.context);
        if (found == positions.end() || seen[found->second]) {
            report.ignored.push_back(unit.context);
            continue;
        }
        seen[found->second] = true;
        known.emplace_back(found->second, &unit);
    }
    std::sort(known.begin(), known.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [position, unit] : known) {
        if (unit->target.empty()) {
            ++report.empty;
            continue;
        }
        const TranslationUnit& current = referenceUnits[position];
        const UnitPlace& place = current.place;
        TiXmlElement* entry = language.reached(place.module, place.id);
        bool changed = false;
        if (entry != nullptr) {
            changed = SetEntryText(*entry, unit->target);
            report.updated += changed ? 1 : 0;
        } else {
            TiXmlElement& sub = language.subNamed(language.moduleFor(place.module), place.sub);
            const TiXmlElement* after = nullptr;
            for (std::size_t i = position; after == nullptr && i-- > 0;) {
                const UnitPlace& earlier = referenceUnits[i].place;
                if (earlier.module != place.module || earlier.sub != place.sub) {
                    break;
                }
                const TiXmlElement* own = language.reached(earlier.module, earlier.id);
                after = own != nullptr && own->Parent() == &sub ? own : nullptr;
            }
            entry = &language.insertEntry(sub, after, place.id, unit->target);
            changed = true;
            ++report.added;
        }
        if (SetTranslatorComment(*entry, unit->comment)) {
            report.updated += changed ? 0 : 1;
            changed = true;
        }
        const bool wasMarked = NeedsReview(*entry);
        if (unit->source != current.source) {
            MarkForReview(*entry, unit->source);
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
