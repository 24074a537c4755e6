// The catalogue Language/Language.xml as the library looks languages up in it: the first entry
// of an identifier decides.
#include <string_view>
#include <unordered_map>

#include "checks/check_rules.h"

namespace qarvel::tool {

void CheckCatalogue(const AppFolder& app, std::vector<Diagnostic>& found) {
    const LoadedXmlFile& catalogue = app.catalogue();
    const CatalogueEntries& entries = app.catalogueEntries();
    // The first entry the library uses for each file; an unused entry shows no file.
    std::unordered_map<std::string_view, const CatalogueEntry*> firstOfFile;
    for (const CatalogueEntry& entry : entries.all()) {
        const TiXmlElement& element = *entry.element;
        const bool hasFile = entry.file != nullptr && *entry.file != '\0';
        const CatalogueEntry* sameId = entries.entryFor(entry.id);
        if (sameId != &entry) {
            const std::string line = std::to_string(sameId->element->Row());
            const std::string id = std::to_string(entry.id);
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
        if (sameId == &entry && hasFile) {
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
    for (const UnsafeFileName& unsafe : app.unsafeFileNames()) {
        found.push_back(DiagnosticAt(catalogue, *unsafe.entry->element, "unsafe-file-name",
                                     UnsafeFileNameMessage(unsafe)));
    }
}

}  // namespace qarvel::tool
