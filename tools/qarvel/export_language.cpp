/*
 * Refuses exports whose texts fit another language better than the reference. The texts are
 * counted per language by looking each entry up and comparing it exactly, and the highest count
 * above the reference's decides. The first export that fails ends the check by throwing.
 */
#include "export_language.h"

#include <cstring>
#include <string>

#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

std::size_t MatchingTexts(const ExportFile& exported, LanguageEdit& edit) {
    std::size_t matching = 0;
    for (const ExportEntry& entry : exported.entries) {
        const TiXmlElement* found = edit.reached(exported.module, entry.id);
        // An entry the language lacks, or one without a String, counts as no match.
        const char* text = found != nullptr ? found->Attribute("String") : nullptr;
        matching += text != nullptr && entry.text == text ? 1 : 0;
    }
    return matching;
}

}  // namespace

void RequireTakenInReference(const std::vector<ExportFile>& exports,
                             const std::vector<LanguageTexts>& languages) {
    // Without languages there is no reference to compare with, and front() needs at least one.
    if (languages.empty()) {
        return;
    }
    for (const ExportFile& exported : exports) {
        const std::size_t byReference = MatchingTexts(exported, *languages.front().edit);
        const LanguageTexts* best = nullptr;
        std::size_t bestMatching = byReference;
        for (std::size_t i = 1; i < languages.size(); ++i) {
            const std::size_t matching = MatchingTexts(exported, *languages[i].edit);
            // Strictly more is needed, so a tie stays with the reference or the earlier language:
            // with 3 for the reference and 5 for each of two others, the first of the two is
            // named.
            if (matching > bestMatching) {
                best = &languages[i];
                bestMatching = matching;
            }
        }
        if (best == nullptr) {
            continue;
        }
        const std::string shown = LanguageName(*best->language);
        throw ToolError(Utf8Path(exported.path) + ": taken while the UI showed " + shown + " (ID " +
                        std::to_string(best->language->id) + "): " + std::to_string(bestMatching) +
                        " of its " + std::to_string(exported.entries.size()) + " texts are " +
                        shown + "'s, " + std::to_string(byReference) + " the reference's (" +
                        LanguageName(*languages.front().language) +
                        "); export it again with the UI in the reference language");
    }
}

}  // namespace qarvel::tool
