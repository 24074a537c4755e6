// The catalogue Language/Language.xml as the library looks languages up in it: the first entry
// of an identifier decides.
#include <string>
#include <string_view>
#include <unordered_map>

#include "checks/check_rules.h"
#include "language_tag.h"

namespace qarvel::tool {

namespace {

// The language as the catalogue names it: "Deutsch" (ID 1), or language ID 1.
std::string EntryName(const CatalogueEntry& entry) {
    const std::string id = std::to_string(entry.id);
    // An empty Name counts as none here, so a message never shows a bare pair of quotes for a
    // language.
    return entry.name != nullptr && *entry.name != '\0' ? Quoted(entry.name) + " (ID " + id + ")"
                                                        : "language ID " + id;
}

// The tags of the entries that serve their IDs, as the library reads them: none when empty.
void CheckLocales(const LoadedXmlFile& catalogue, const CatalogueEntries& entries,
                  std::vector<Diagnostic>& found) {
    // Keeps the first entry of each tag in catalogue order. Only well-formed tags get in, so two
    // equal malformed ones are each reported as malformed and not as duplicates.
    std::unordered_map<std::string, const CatalogueEntry*> firstOfTag;
    for (const CatalogueEntry& entry : entries.all()) {
        // An entry that does not serve its ID is never used, so its tag cannot compete with
        // another's.
        if (!entries.serves(entry)) {
            continue;
        }
        const TiXmlElement& element = *entry.element;
        if (entry.locale == nullptr || *entry.locale == '\0') {
            // Placed at the element, because a missing attribute has no position of its own. The
            // continue keeps an empty tag from being reported as malformed too.
            found.push_back(DiagnosticAt(
                catalogue, element, "missing-locale",
                EntryName(entry) + (entry.locale == nullptr ? " has no" : " has an empty") +
                    " Locale: no tool or user's language setting can tell which language it "
                    "is; `qarvel locale APP_DIR --language " +
                    std::to_string(entry.id) + " TAG` sets one"));
            continue;
        }
        const TiXmlBase& place = PlaceOfAttribute(element, "Locale");
        if (!IsWellFormedLanguageTag(entry.locale)) {
            found.push_back(DiagnosticAt(catalogue, place, "malformed-locale",
                                         "Locale " + Quoted(entry.locale) + " of " +
                                             EntryName(entry) +
                                             " is no well-formed BCP 47 tag (such as de-DE, "
                                             "zh-Hant-TW): it names no language"));
            continue;
        }
        // BCP 47 ignores case, and a well-formed tag is ASCII.
        const auto [first, isFirst] = firstOfTag.emplace(LowerCaseSubtag(entry.locale), &entry);
        // emplace leaves an existing key alone and returns its place, so first leads to the
        // earlier entry. With de-DE on ID 1 and de-de on ID 2, the finding stands at ID 2 and
        // names ID 1; a third such entry would name ID 1 as well.
        if (!isFirst) {
            const CatalogueEntry& earlier = *first->second;
            found.push_back(DiagnosticAt(
                catalogue, place, "duplicate-locale",
                "Locale " + Quoted(entry.locale) + " of " + EntryName(entry) + " is the tag of " +
                    EntryName(earlier) + " at line " + std::to_string(earlier.element->Row()) +
                    " too: what picks a language by its tag takes that one"));
        }
    }
}

}  // namespace

// Goes through the entries once for IDs, files and names, then appends the findings on locales and
// on refused file names. One entry can collect several findings, since no test ends its turn.
// Refused names are there only if the folder was opened with kKeepForReport; otherwise Open has
// already thrown.
void CheckCatalogue(const AppFolder& app, std::vector<Diagnostic>& found) {
    const LoadedXmlFile& catalogue = app.catalogue();
    const CatalogueEntries& entries = app.catalogueEntries();
    // The first entry the library uses for each file; an unused entry shows no file.
    std::unordered_map<std::string_view, const CatalogueEntry*> firstOfFile;
    for (const CatalogueEntry& entry : entries.all()) {
        const TiXmlElement& element = *entry.element;
        // An empty File is treated like a missing one, as Open does when it keeps names for a
        // report.
        const bool hasFile = entry.file != nullptr && *entry.file != '\0';
        const CatalogueEntry* sameId = entries.entryFor(entry.id);
        // Compares addresses, not contents: the entry that serves the ID is this very object. The
        // loop must therefore go by reference, as a copy would never match and each entry would
        // look like a duplicate.
        if (sameId != &entry) {
            const std::string line = std::to_string(sameId->element->Row());
            const std::string id = std::to_string(entry.id);
            // Two wordings, because an entry without a readable ID has nothing visible to clash:
            // placed after the entry with ID 5 it takes 5 as well, and the message has to say
            // where that number came from.
            found.push_back(DiagnosticAt(
                catalogue, element, "duplicate-language-id",
                entry.hasOwnId ? "language ID " + id + " is already given at line " + line +
                                     ": this entry is never used"
                               : "entry without a readable ID takes ID " + id +
                                     " from the one before it, already given at line " + line +
                                     ": this entry is never used"));
        }
        if (!hasFile) {
            found.push_back(DiagnosticAt(catalogue, element, "missing-file",
                                         "entry names no File: the library loads no language "
                                         "file for it"));
        }
        if (entry.name == nullptr) {
            found.push_back(DiagnosticAt(catalogue, element, "missing-name",
                                         "entry has no Name: language lists show it empty"));
        }
        // Unused entries stay out, as in the map's rule, so a duplicate ID that repeats its File
        // is reported for the ID alone.
        if (sameId == &entry && hasFile) {
            // The keys are views of the entries' own strings, compared by content; those strings
            // belong to the app and outlive the map.
            const auto [first, isFirst] = firstOfFile.emplace(entry.file, &entry);
            if (!isFirst) {
                found.push_back(DiagnosticAt(catalogue, element, "shared-file",
                                             "File " + Quoted(entry.file) +
                                                 " is named by the entry at line " +
                                                 std::to_string(first->second->element->Row()) +
                                                 " too: both languages show the "
                                                 "same texts"));
            }
        }
    }
    CheckLocales(catalogue, entries, found);
    // Open leaves an empty File out of this list when it keeps names for a report, so such an
    // entry gets missing-file and not a second finding here.
    for (const UnsafeFileName& unsafe : app.unsafeFileNames()) {
        found.push_back(DiagnosticAt(catalogue, *unsafe.entry->element, "unsafe-file-name",
                                     UnsafeFileNameMessage(unsafe)));
    }
}

}  // namespace qarvel::tool
