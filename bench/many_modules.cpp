/*
 * Compares the cost of a composite key in the first and in the last of many equally sized modules,
 * with the lookup index and by the plain walk. The model built here is written to disk by
 * GenerateCases, whose targets then drive the registered benchmarks. Registration comes before the
 * run and the table after it; the two meet through the benchmark names, which both build with one
 * function.
 */
#include "many_modules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lookup_rows.h"
#include "registration.h"

namespace qarvel_bench {

namespace {

// Both the width of a module's range and the number of entries in each of its Subs, so
// neighbouring ranges touch without overlapping.
constexpr int kPerModule = 10;

const char* const kModes[] = {kIndexed, kLibrary};
// Must match the positions GenerateCases gives its targets, or the table finds no runs.
const char* const kPositions[] = {"first", "last"};

// With the index, the last module's key over the first's.
constexpr double kFlatTarget = 1.2;

std::string ManyModulesName(const char* side, const std::string& position) {
    return std::string("ManyModules/ByCompositeKey/") + side + "/" + position;
}

}  // namespace

LanguageModel ManyModulesModel() {
    LanguageModel model;
    for (int m = 0; m < kManyModuleCount; ++m) {
        ModuleModel module;
        module.name = "Module" + std::to_string(m);
        // Module 0 covers 10000 to 10009 and module 1999 covers 29990 to 29999.
        module.min = 10000 + m * kPerModule;
        module.max = module.min + kPerModule - 1;
        SubModel num{"Num", {}};
        SubModel keys{"Key", {}};
        // Texts of one length, as the lookup's cost grows with the text it converts: only the
        // module's position differs between the keys compared.
        for (int i = 0; i < kPerModule; ++i) {
            const std::string number = std::to_string(module.min + i);
            num.entries.push_back({number, "Caption of control " + number});
            keys.entries.push_back({"Key_" + number, "Caption of key " + number});
        }
        // The key Sub goes last, where GenerateCases takes its targets from.
        module.subs.push_back(std::move(num));
        module.subs.push_back(std::move(keys));
        model.modules.push_back(std::move(module));
    }
    return model;
}

void RegisterManyModules(const LanguageCase& manyModules, LoadedDocuments& documents) {
    // The lambdas run only when the benchmarks do, after this function has returned, so they copy
    // pointers; the case and the documents must outlive the run.
    const LanguageCase* c = &manyModules;
    LoadedDocuments* d = &documents;
    for (const LookupTarget& target : manyModules.byCompositeKey) {
        const LookupTarget* t = &target;
        benchmark::RegisterBenchmark(
            ManyModulesName(kIndexed, t->position).c_str(), [c, d, t](benchmark::State& state) {
                LookupIndexed(state, *d, *c, LookupKind::kByCompositeKey, *t);
            });
        benchmark::RegisterBenchmark(
            ManyModulesName(kLibrary, t->position).c_str(), [c, d, t](benchmark::State& state) {
                LookupLibrary(state, *d, *c, LookupKind::kByCompositeKey, *t);
            });
    }
}

void PrintManyModulesTable(const CollectingReporter& reporter, const LanguageCase& manyModules) {
    RatioTable table;
    table.title = "Composite key in the last of " +
                  std::to_string(manyModules.model.modules.size()) +
                  " modules / in the first (CPU time per lookup)";
    table.labelHeadings = {"lookup"};
    table.oursHeading = "last";
    table.theirsHeading = "first";
    table.noteHeadings = {"allocs"};
    table.tallyNote = "(the walk tries each module in turn: no target)";
    for (const char* mode : kModes) {
        const Measured* first = reporter.find(ManyModulesName(mode, kPositions[0]));
        const Measured* last = reporter.find(ManyModulesName(mode, kPositions[1]));
        if (first == nullptr || last == nullptr) {
            continue;
        }
        const bool indexed = std::string(mode) == kIndexed;
        char allocations[32];
        std::snprintf(allocations, sizeof allocations, "%.1f", last->counter("allocs"));
        // The first module's time is the base: 120 ns over 100 ns is 1.2, just within the target.
        // A target of 0 leaves the walk without a verdict.
        table.rows.push_back({{indexed ? "with the index" : "by the walk"},
                              last->time(),
                              first->time(),
                              indexed ? kFlatTarget : 0,
                              0,
                              {allocations}});
    }
    PrintRatioTable(table);
}

}  // namespace qarvel_bench
