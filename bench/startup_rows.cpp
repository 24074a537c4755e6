/*
 * Measures what a host program waits for: its whole start, the first dialog, the first menu and a
 * switch of language. A StartUpHost prepares the dialog window, the menu bar and the expected
 * texts for one file; RegisterStartUp adds four rows per host, and PrintStartUpTable sets them
 * against the bare load of the same file. The rows share the library's loaded document and the
 * persisted language setting. Each therefore sets the language and unloads before it measures, and
 * unloads again at its end.
 */
#include "startup_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "heap_accounting.h"
#include "qarvel.h"
#include "registration.h"

namespace qarvel_bench {

namespace {

constexpr char kStartUp[] = "StartUp";
constexpr char kFirstDialog[] = "FirstDialog";
constexpr char kFirstMenu[] = "FirstMenu";
constexpr char kSwitch[] = "Switch";

// Against a bare TinyXML load of the same file. Start-up is the load and both first applies;
// its budget leaves each first apply a tenth of it. A switch is a load of another file.
constexpr double kStartUpTarget = 0.5;
// With a bare load of 10 ms, the start as a whole may take 5 ms and each first apply 0.5 ms.
constexpr double kFirstApplyTarget = 0.05;
constexpr double kSwitchTarget = 0.5;
constexpr int kFirstApplies = 30;

// Used for registering and for finding the rows, so the two cannot drift apart.
std::string StartUpName(const char* what, const LanguageCase& languageCase) {
    return std::string(what) + "/" + kLibrary + "/" + std::to_string(languageCase.idsCount);
}

// Counts the entries of the first sub of the module that the lookups walk. That module must have
// at least one sub, as front() on an empty vector is undefined.
int NumIdentifiers(const LanguageCase& languageCase) {
    return static_cast<int>(languageCase.model.modules[kLookupModule].subs.front().entries.size());
}

// The one place that decides between the nested and the flat menu. The shape, the name and the
// menu's identifier all ask here, so they agree.
bool NestedMenuFits(const LanguageCase& languageCase) {
    return NumIdentifiers(languageCase) >= kNestedMenuCommands;
}

// The nested shape needs kNestedMenuCommands identifiers; a module with fewer gets a flat menu of
// all it has.
std::vector<MenuShape> HostMenuShape(const LanguageCase& languageCase) {
    const ModuleModel& module = languageCase.model.modules[kLookupModule];
    return NestedMenuFits(languageCase)
               ? NestedMenuShape(SpreadIds(module, kNestedMenuCommands))
               : FlatMenuShape(SpreadIds(module, NumIdentifiers(languageCase)));
}

// Reads the captions back from the window, so it judges what was written there and not what the
// library returned.
bool DialogShown(const StartUpHost& host) {
    return ShowsTheTexts(DialogTexts(host.dialogWindow.get()), host.dialog);
}

bool MenuShown(const StartUpHost& host) {
    // Starts empty because AppendMenuTexts adds to the list it is given.
    std::vector<std::wstring> texts;
    AppendMenuTexts(host.menuBar.get(), true, texts);
    return ShowsTheTexts(texts, host.menu);
}

// The first target of the dialog's sequence carries the identifier of the dialog itself.
int ShowDialog(const StartUpHost& host) {
    return QV_SetDlgStrings(host.dialogWindow.get(), host.dialog.targets.front().id,
                            host.languageCase->moduleWide.c_str());
}

int ShowMenu(const StartUpHost& host) {
    return QV_SetMenuStrings(host.menuBar.get(), host.menuId,
                             host.languageCase->moduleWide.c_str());
}

// The host's start: load, show the dialog, show the menu; unloaded inside the timing, as the
// bare row destroys its document inside it.
int StartOnce(const StartUpHost& host) {
    // The results are kept and judged after the unload, so a failed step cannot return early and
    // leave a document loaded for the next start. The result is 0 for success and 1 for failure,
    // ready to be summed by the caller.
    const int loaded = QV_LoadQarvel();
    const int dialog = ShowDialog(host);
    const int menu = ShowMenu(host);
    QV_UnloadQarvel();
    return loaded == 1 && dialog == 1 && menu == 1 ? 0 : 1;
}

std::string WholeNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// kAvgIterations divides the total by the number of iterations: 3000 allocations over 30
// iterations are reported as 100.
void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void StartUp(benchmark::State& state, const StartUpHost& host) {
    if (!SetLanguageSetting(host.languageCase->languageId)) {
        state.SkipWithError("the language setting could not be written");
        return;
    }
    // A document left by an earlier row would spare the first start its load.
    QV_UnloadQarvel();
    // The check reads captions the start itself wrote: the ones before it are the builder's.
    int failures = StartOnce(host);
    // One untimed start is checked in full before the loop. Inside the loop the return values must
    // do, as reading the captions back would be timed too.
    if (failures != 0 || !DialogShown(host) || !MenuShown(host)) {
        state.SkipWithError("the start did not show the file's texts");
        return;
    }
    // Taken after the checked start, whose allocations would otherwise be spread over the timed
    // ones.
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        failures += StartOnce(host);
    }
    ReportAllocations(state, AllocationCount() - allocationsBefore);
    if (failures != 0) {
        state.SkipWithError("a start failed while timed");
    }
}

// Times only `apply`, each time on a document just loaded.
template <typename Apply, typename Shown>
void FirstApply(benchmark::State& state, const StartUpHost& host, Apply&& apply, Shown&& shown) {
    if (!SetLanguageSetting(host.languageCase->languageId)) {
        state.SkipWithError("the language setting could not be written");
        return;
    }
    int failures = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Unloading and loading happen with the clock stopped, so each timed apply is the first on
        // a fresh document.
        state.PauseTiming();
        QV_UnloadQarvel();
        failures += QV_LoadQarvel() != 1;
        // Read while the clock is stopped and after the load, so that just the allocations of the
        // apply are added up.
        const std::uint64_t before = AllocationCount();
        state.ResumeTiming();
        failures += apply(host) != 1;
        state.PauseTiming();
        allocations += AllocationCount() - before;
        state.ResumeTiming();
    }
    // The captions are compared once, after the last apply; the return values cover each one.
    const bool showsTexts = shown(host);
    QV_UnloadQarvel();
    ReportAllocations(state, allocations);
    if (failures != 0 || !showsTexts) {
        state.SkipWithError("a load or a first apply failed while timed");
    }
}

// One switch per iteration, to the twin and back in turns.
void Switch(benchmark::State& state, const StartUpHost& host) {
    const LanguageCase& languageCase = *host.languageCase;
    // The last of the targets by identifier; the case must have at least one.
    const LookupTarget& probe = languageCase.byId.back();
    // The twin is a copy of the file, so the same text is expected under either language.
    const auto showsProbe = [&] {
        return probe.textWide == QV_GetString(probe.id, languageCase.moduleWide.c_str());
    };
    QV_UnloadQarvel();
    // The order matters: the language is set before the load that reads it, then one switch goes
    // each way. The file's own language is current at the end, so the first timed switch, to the
    // twin, is a real change.
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1 ||
        QV_SetLanguage(languageCase.twinLanguageId) != 1 || !showsProbe() ||
        QV_SetLanguage(languageCase.languageId) != 1 || !showsProbe()) {
        state.SkipWithError("the library did not switch between the file and its twin");
        QV_UnloadQarvel();
        return;
    }
    int failures = 0;
    bool toTwin = true;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        failures +=
            QV_SetLanguage(toTwin ? languageCase.twinLanguageId : languageCase.languageId) != 1;
        // Without the turn, every switch after the first would ask for the language already set.
        // After three iterations, twin, own, twin, the twin is left current.
        toTwin = !toTwin;
    }
    ReportAllocations(state, AllocationCount() - allocationsBefore);
    // Must come before the unload, as it looks a text up in the library.
    const bool shown = showsProbe();
    QV_UnloadQarvel();
    // Later rows expect the file's own language persisted.
    SetLanguageSetting(languageCase.languageId);
    if (failures != 0 || !shown) {
        state.SkipWithError("a switch failed while timed");
    }
}

}  // namespace

// BuildDialog reads `dialog`, so that member has to be declared ahead of dialogWindow. One
// identifier goes to the dialog itself and the rest to its controls: with 12 identifiers and
// kDialogControls above 11, all 12 are used and the name is "Dialog11".
StartUpHost::StartUpHost(const LanguageCase& languageCase_)
    : languageCase(&languageCase_),
      dialog(MakeSequence(
          "Dialog" + std::to_string(std::min(kDialogControls, NumIdentifiers(languageCase_) - 1)),
          languageCase_,
          DialogLookups(SpreadIds(languageCase_.model.modules[kLookupModule],
                                  std::min(kDialogControls + 1, NumIdentifiers(languageCase_)))))),
      menu(MakeSequence(NestedMenuFits(languageCase_) ? "Menu" : "FlatMenu", languageCase_,
                        MenuLookups(NestedMenuFits(languageCase_) ? kNestedMenuId : kFlatMenuId,
                                    HostMenuShape(languageCase_)))),
      menuId(NestedMenuFits(languageCase_) ? kNestedMenuId : kFlatMenuId),
      dialogWindow(BuildDialog(dialog)),
      menuBar(qarvel_test::BuildMenuBar(MenuItems(HostMenuShape(languageCase_)))) {
    // The count is known once the sequence has been made, so it is added to the name here.
    menu.name += std::to_string(menu.targets.size());
}

// Each host is allocated on its own, so its address stays the same while the vector grows. A host
// keeps a pointer to its case, so `cases` must outlive the hosts.
std::vector<std::unique_ptr<StartUpHost>> MakeStartUpHosts(const std::vector<LanguageCase>& cases) {
    std::vector<std::unique_ptr<StartUpHost>> hosts;
    for (const LanguageCase& languageCase : cases) {
        hosts.push_back(std::make_unique<StartUpHost>(languageCase));
    }
    return hosts;
}

void RegisterStartUp(const std::vector<std::unique_ptr<StartUpHost>>& hosts) {
    // Returns the registered benchmark so that the first applies can fix their number of
    // iterations.
    const auto add = [](const std::string& name, auto run) {
        return benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
    };
    for (const std::unique_ptr<StartUpHost>& owned : hosts) {
        // The lambdas keep this plain pointer; the caller's vector must own the hosts until the
        // run is over.
        const StartUpHost* host = owned.get();
        const LanguageCase& languageCase = *host->languageCase;
        add(StartUpName(kStartUp, languageCase),
            [host](benchmark::State& state) { StartUp(state, *host); });
        // Each timed apply waits for an untimed load: a count fixed, not the time's, bounds the
        // run.
        add(StartUpName(kFirstDialog, languageCase), [host](benchmark::State& state) {
            FirstApply(state, *host, ShowDialog, DialogShown);
        })->Iterations(kFirstApplies);
        add(StartUpName(kFirstMenu, languageCase), [host](benchmark::State& state) {
            FirstApply(state, *host, ShowMenu, MenuShown);
        })->Iterations(kFirstApplies);
        add(StartUpName(kSwitch, languageCase),
            [host](benchmark::State& state) { Switch(state, *host); });
    }
}

void PrintStartUpTable(const CollectingReporter& reporter,
                       const std::vector<std::unique_ptr<StartUpHost>>& hosts) {
    RatioTable table;
    table.title =
        "A host's start-up / a bare TinyXML load of the same file (start-up: load, first dialog, "
        "first menu, unload; switch: one QV_SetLanguage to a copy of the file)";
    table.labelHeadings = {"operation", "IDS", "shown"};
    table.oursHeading = "library";
    table.theirsHeading = "bare load";
    table.noteHeadings = {"allocs"};
    for (const std::unique_ptr<StartUpHost>& host : hosts) {
        const LanguageCase& languageCase = *host->languageCase;
        // This row comes from RegisterAll. When it was not measured, none of the file's four lines
        // can be formed.
        const Measured* bare = reporter.find(LoadName(kBare, languageCase));
        const std::string shownBoth = host->dialog.name + " + " + host->menu.name;
        // Pairs each operation with the text for the "shown" column and its target; a switch
        // applies nothing, so its text is empty.
        const std::pair<const char*, std::pair<std::string, double>> rows[] = {
            {kStartUp, {shownBoth, kStartUpTarget}},
            {kFirstDialog, {host->dialog.name, kFirstApplyTarget}},
            {kFirstMenu, {host->menu.name, kFirstApplyTarget}},
            {kSwitch, {"", kSwitchTarget}},
        };
        for (const auto& [what, shownAndTarget] : rows) {
            const Measured* ours = reporter.find(StartUpName(what, languageCase));
            if (ours != nullptr && bare != nullptr) {
                table.rows.push_back(
                    {{what, std::to_string(languageCase.idsCount), shownAndTarget.first},
                     ours->time(),
                     bare->time(),
                     shownAndTarget.second,
                     0,
                     {WholeNumber(ours->counter("allocs"))}});
            }
        }
    }
    PrintRatioTable(table);
}

}  // namespace qarvel_bench
