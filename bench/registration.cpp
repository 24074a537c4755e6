/*
 * Builds the names of the benchmark rows and registers the rows with Google Benchmark. The names
 * are the link to the ratio tables, which call the same functions to find the results, so a name
 * must come out the same in both places. Registering runs nothing: the lambdas keep pointers to
 * the cases, targets, documents and UI objects and use them when the benchmarks run. All of these
 * must therefore stay alive and in place until the run is over.
 */
#include "registration.h"

#include <benchmark/benchmark.h>

namespace qarvel_bench {

// The bare load of a 10,000-text file is "Load/BareTinyXml/10000". The number of texts is all that
// tells files apart, so two files of the same size would share their names.
std::string LoadName(const char* side, const LanguageCase& languageCase) {
    return std::string("Load/") + side + "/" + std::to_string(languageCase.idsCount);
}

// The position comes last, so the rows of one kind, side and file differ in their final part
// alone.
std::string LookupName(LookupKind kind, const char* side, const LanguageCase& languageCase,
                       const LookupTarget& target) {
    return std::string(KindName(kind)) + "/" + side + "/" + std::to_string(languageCase.idsCount) +
           "/" + target.position;
}

// A null mode drops its part along with the slash: the name is what/sequence/count without a mode
// and what/sequence/mode/count with one.
std::string UiName(const char* what, const UiSequence& sequence, const char* mode) {
    return std::string(what) + "/" + sequence.name + (mode ? std::string("/") + mode : "") + "/" +
           std::to_string(sequence.languageCase->idsCount);
}

void RegisterUi(UiBench& ui, LoadedDocuments& documents, const BenchDirectory& directory) {
    // The lambdas outlive this call. They copy these pointers, so running a row does not depend on
    // the parameters or locals here.
    UiBench* u = &ui;
    LoadedDocuments* d = &documents;
    const BenchDirectory* b = &directory;
    // Gives each UI row the same unit; `run` is generic because every lambda has a type of its
    // own.
    const auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
    };
    add(UiName(kApply, ui.dialog), [u, d](benchmark::State& state) { ApplyDialog(state, *d, *u); });
    add(UiName(kApply, ui.menu), [u, d](benchmark::State& state) {
        ApplyMenu(state, *d, u->menu, u->menuBar.get(), kNestedMenuId);
    });
    // The fit check against the apply with the index, whose lookups no longer hide its cost.
    for (const FitCheck fitCheck : {FitCheck::kOff, FitCheck::kOn}) {
        // The rows for off and on both use the index and differ in the fit check alone, which is
        // what lets PrintUiTable divide one by the other.
        const char* what = fitCheck == FitCheck::kOn ? kApplyFitCheck : kApplyIndexed;
        add(UiName(what, ui.dialog), [u, d, fitCheck](benchmark::State& state) {
            ApplyDialog(state, *d, *u, fitCheck, ApplyLookups::kIndexed);
        });
        add(UiName(what, ui.menu), [u, d, fitCheck](benchmark::State& state) {
            ApplyMenu(state, *d, u->menu, u->menuBar.get(), kNestedMenuId, fitCheck,
                      ApplyLookups::kIndexed);
        });
    }
    add(UiName(kExport, ui.dialog),
        [u, b](benchmark::State& state) { ExportDialog(state, *b, *u); });
    add(UiName(kExport, ui.menu), [u, b](benchmark::State& state) { ExportMenu(state, *b, *u); });
    // Every mode is registered for both sequences, since the tables pair modes within one
    // sequence.
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        for (const LookupMode mode : {LookupMode::kLibrary, LookupMode::kLibraryIndexed}) {
            add(UiName(kUiLookups, *sequence, ModeName(mode)),
                [u, d, sequence, mode](benchmark::State& state) {
                    RunUiLookups(state, *d, *u, *sequence, mode);
                });
        }
        for (const LookupMode mode : kOtherModes) {
            add(UiName(kUiLookups, *sequence, ModeName(mode)),
                [u, d, sequence, mode](benchmark::State& state) {
                    RunUiLookups(state, *d, *u, *sequence, mode);
                });
        }
    }
    // The bare walks get menu bars of their own, apart from those the applies write to.
    add(UiName(kStandinWalk, ui.menu),
        [u](benchmark::State& state) { WalkMenu(state, u->walkedMenuBar.get()); });
    add(UiName(kStandinWalk, ui.flatMenu),
        [u](benchmark::State& state) { WalkMenu(state, u->walkedFlatMenuBar.get()); });
    add(UiName(kApply, ui.flatMenu), [u, d](benchmark::State& state) {
        ApplyMenu(state, *d, u->flatMenu, u->flatMenuBar.get(), kFlatMenuId);
    });
}

// Registers three loads per file and four rows for each lookup target: plain, indexed, through the
// C interface and bare.
void RegisterAll(const std::vector<LanguageCase>& cases, LoadedDocuments& documents) {
    for (const LanguageCase& languageCase : cases) {
        // Points into the vector, so `cases` must not grow or be moved from between this call and
        // the end of the run.
        const LanguageCase* c = &languageCase;
        LoadedDocuments* d = &documents;
        benchmark::RegisterBenchmark(LoadName(kLibrary, *c).c_str(), [c,
                                                                      d](benchmark::State& state) {
            LoadLibrary(state, *d, *c);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(LoadName(kBare, *c).c_str(), [c](benchmark::State& state) {
            LoadBare(state, *c);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(LoadName(kIndexed, *c).c_str(), [c,
                                                                      d](benchmark::State& state) {
            LoadIndexed(state, *d, *c);
        })->Unit(benchmark::kMicrosecond);
        for (const LookupKind kind : kKinds) {
            for (const LookupTarget& target : TargetsOf(*c, kind)) {
                // The address is kept for the run, so TargetsOf has to hand out targets that live
                // as long as the case, not a temporary list.
                const LookupTarget* t = &target;
                benchmark::RegisterBenchmark(LookupName(kind, kLibrary, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupLibrary(state, *d, *c, kind, *t);
                                             });
                benchmark::RegisterBenchmark(LookupName(kind, kIndexed, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupIndexed(state, *d, *c, kind, *t);
                                             });
                benchmark::RegisterBenchmark(LookupName(kind, kCInterface, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupCInterface(state, *d, *c, kind, *t);
                                             });
                benchmark::RegisterBenchmark(LookupName(kind, kBare, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupBare(state, *d, *c, kind, *t);
                                             });
            }
        }
    }
}

}  // namespace qarvel_bench
