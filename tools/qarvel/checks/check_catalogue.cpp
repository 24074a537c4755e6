// The catalogue Language/Language.xml as the library looks languages up in it: the first entry
// of an identifier decides.
#include "checks/check_rules.h"

namespace qarvel::tool {

namespace {

// Whether an entry before the one at `index` has its ID, so that the library never uses it.
bool IdTakenBefore(const std::vector<CatalogueEntry>& entries, std::size_t index) {
    for (std::size_t j = 0; j < index; ++j) {
        if (entries[j].id == entries[index].id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CheckCatalogue(const AppFolder& app, std::vector<Diagnostic>& found) {
    const LoadedXml& catalogue = app.catalogue();
    const std::vector<CatalogueEntry>& entries = app.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& entry = entries[i];
        const TiXmlElement& element = *entry.element;
        const CatalogueEntry* sameId = nullptr;
        const CatalogueEntry* sameFile = nullptr;
        for (std::size_t j = 0; j < i; ++j) {
            if (sameId == nullptr && entries[j].id == entry.id) {
                sameId = &entries[j];
            }
        }
        // Only entries the library uses show a file; an unused one is reported as such.
        for (std::size_t j = 0; j < i && sameId == nullptr && sameFile == nullptr; ++j) {
            if (entry.file && !entry.file->empty() && entries[j].file &&
                *entries[j].file == *entry.file && !IdTakenBefore(entries, j)) {
                sameFile = &entries[j];
            }
        }
        if (sameId != nullptr) {
            const std::string line = std::to_string(sameId->element->Row());
            const std::string id = std::to_string(entry.id);
            found.push_back(DiagnosticAt(
                catalogue, element, Severity::kError, "duplicate-language-id",
                entry.hasOwnId ? "language ID " + id + " is already given at line " + line +
                                     ": this entry is never used"
                               : "entry without a readable ID takes ID " + id +
                                     " from the one before it, already given at line " + line +
                                     ": this entry is never used"));
        }
        if (!entry.file || entry.file->empty()) {
            found.push_back(DiagnosticAt(catalogue, element, Severity::kError, "missing-file",
                                         "entry names no File: the library loads no language "
                                         "file for it"));
        }
        if (!entry.name) {
            found.push_back(DiagnosticAt(catalogue, element, Severity::kWarning, "missing-name",
                                         "entry has no Name: language lists show it empty"));
        }
        if (sameFile != nullptr) {
            found.push_back(DiagnosticAt(catalogue, element, Severity::kWarning, "shared-file",
                                         "File " + Quoted(*entry.file) +
                                             " is named by the entry at line " +
                                             std::to_string(sameFile->element->Row()) +
                                             " too: both languages show the "
                                             "same texts"));
        }
    }
}

}  // namespace qarvel::tool
