// What the translators' tool and gettext's programs work on in the tool benchmark, for one size:
// an application folder with a reference language and three translations, exports of a changed
// UI, and the same texts as gettext catalogues (the translations as PO, the new UI as a POT).
#ifndef QARVEL_BENCH_TOOL_INPUTS_H
#define QARVEL_BENCH_TOOL_INPUTS_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qarvel_bench {

struct ToolInputs {
    int idsCount = 0;
    std::filesystem::path app;  // application folder: Language/Language.xml, Language/ORVAN/
    std::vector<std::filesystem::path> exports;        // the new UI, one file per module
    std::vector<std::filesystem::path> translationPo;  // one per translation
    std::filesystem::path templatePot;                 // the new UI
    std::uintmax_t languageFileBytes = 0;              // the four language files together
    std::uintmax_t exportBytes = 0;                    // the exports together
    std::uintmax_t poBytes = 0;                        // the three PO files together
    std::uintmax_t templateBytes = 0;
};

// Writes the inputs of about `idsCount` texts into `folder`, which must exist.
ToolInputs WriteToolInputs(const std::filesystem::path& folder, int idsCount);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_TOOL_INPUTS_H
