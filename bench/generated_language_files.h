// Synthetic language files of a chosen size, shaped like the ones the product ships: modules with
// an id range, a "Num" Sub of numeric identifiers and two Subs of "prefix_number" text keys.
#ifndef QARVEL_BENCH_GENERATED_LANGUAGE_FILES_H
#define QARVEL_BENCH_GENERATED_LANGUAGE_FILES_H

#include <cstdint>
#include <string>
#include <vector>

namespace qarvel_bench {

// All texts are UTF-8 as the lookups see them, i.e. before XML escaping.
struct IdsEntry {
    std::string id;
    std::string text;
};

struct SubModel {
    std::string name;
    std::vector<IdsEntry> entries;
};

struct ModuleModel {
    std::string name;
    int min = 0;
    int max = 0;
    std::vector<SubModel> subs;  // "Num" first, then the two text-key Subs
};

struct LanguageModel {
    std::vector<ModuleModel> modules;
};

constexpr int kModuleCount = 20;

// About `idsCount` IDS elements spread evenly over kModuleCount modules, eight in ten of them
// numeric. The same seed always gives the same file.
LanguageModel GenerateLanguageModel(int idsCount, std::uint32_t seed);

// Entries for `ids`, in that order, with texts like the generated ones.
void AppendEntries(SubModel& sub, const std::vector<std::string>& ids, std::uint32_t seed);

std::string ToXml(const LanguageModel& model);

// An export file of the module's captions, as the library writes one: a flat list of IDS.
std::string ToExportXml(const std::string& module, const std::vector<IdsEntry>& entries);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_GENERATED_LANGUAGE_FILES_H
