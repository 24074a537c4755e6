// Loading and the three lookups, each next to a bare TinyXML version doing the same work on the
// same file, plus allocations per lookup and heap per file byte; then a dialog and menus applied
// and exported, and the lookups of one apply next to other ways of finding the same texts. The
// lookups, an apply's lookups and the heap after load are measured once more with the lookup index
// on, and a composite key in the first and in the last of 2,000 modules, with the index and
// without, every text of a file looked up in a shuffled order with the index, against gettext
// and hash maps; last a host's start-up: the load with its first dialog and menu, and a
// language switch; and a count's plural category against n != 1. After the run tables give the
// ratios; the exit code is non-zero only when a benchmark could not measure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_report.h"
#include "language_cases.h"
#include "loaded_documents.h"
#include "lookup_rows.h"
#include "many_modules.h"
#include "plural_rows.h"
#include "random_lookups.h"
#include "ratio_tables.h"
#include "registration.h"
#include "startup_rows.h"
#include "ui_rows.h"

int main(int argc, char** argv) {
    return qarvel_bench::BenchmarkMain(argc, argv, "qarvel_bench", [] {
        const qarvel_bench::BenchDirectory directory;
        const qarvel_bench::GeneratedCases generated = qarvel_bench::GenerateCases(directory);
        const std::vector<qarvel_bench::LanguageCase>& cases = generated.sizes;
        qarvel_bench::WarmUp(cases);
        qarvel_bench::LoadedDocuments documents;
        qarvel_bench::RegisterAll(cases, documents);
        qarvel_bench::RegisterManyModules(generated.manyModules, documents);
        qarvel_bench::RandomLookups randomLookups(cases);
        randomLookups.registerRows(documents);
        const auto caseOf = [&cases](int idsCount) -> const qarvel_bench::LanguageCase& {
            for (const qarvel_bench::LanguageCase& languageCase : cases) {
                if (languageCase.idsCount == idsCount) {
                    return languageCase;
                }
            }
            throw std::logic_error("no generated file of " + std::to_string(idsCount) + " texts");
        };
        qarvel_bench::UiBench ui(caseOf(10000), caseOf(50000));
        qarvel_bench::RegisterUi(ui, documents, directory);
        const auto hosts = qarvel_bench::MakeStartUpHosts(cases);
        qarvel_bench::RegisterStartUp(hosts);
        qarvel_bench::RegisterPluralRows();

        qarvel_bench::CollectingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        qarvel_bench::PrintTable(reporter, cases);
        qarvel_bench::PrintUiTable(reporter, ui);
        qarvel_bench::PrintManyModulesTable(reporter, generated.manyModules);
        qarvel_bench::PrintStartUpTable(reporter, hosts);
        randomLookups.printTable(reporter);
        qarvel_bench::PrintPluralTable(reporter);
        const bool measured = qarvel_bench::AllMeasured(reporter);
        documents.forgetLibraryDocument();
        return measured ? 0 : 1;
    });
}
