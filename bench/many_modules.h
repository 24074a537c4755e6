// A file of 2,000 small modules, where the module serving a composite key's number may be the
// first or the last: with the lookup index, the key must cost the same wherever it stands.
#ifndef QARVEL_BENCH_MANY_MODULES_H
#define QARVEL_BENCH_MANY_MODULES_H

#include "bench_report.h"
#include "language_cases.h"
#include "loaded_documents.h"

namespace qarvel_bench {

constexpr int kManyModuleCount = 2000;

// The modules of the file in order, each with a range of its own, a few identifiers and a Sub
// "Key" of composite keys, all numbers of five digits.
LanguageModel ManyModulesModel();

void RegisterManyModules(const LanguageCase& manyModules, LoadedDocuments& documents);
void PrintManyModulesTable(const CollectingReporter& reporter, const LanguageCase& manyModules);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_MANY_MODULES_H
