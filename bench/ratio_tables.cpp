#include "ratio_tables.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "registration.h"

namespace qarvel_bench {

namespace {

// Library time over bare TinyXML time. The bare walk reads every number with TinyXML's
// QueryIntAttribute (sscanf); the library's own reader must leave it far behind wherever numbers
// dominate: identifiers past a few hundred elements, the module ranges of composite keys.
constexpr double kLoadTarget = 1.1;
constexpr double kLookupTarget = 1.2;
constexpr double kNumberWalkTarget = 0.3;
// Against a bare walk that only compares each ID's text.
constexpr double kIdTextWalkTarget = 1.3;
// With the lookup index: nanoseconds per lookup anywhere in a file, an apply's lookups over
// gettext's, and the heap after load with every module indexed over the heap without.
constexpr double kIndexedLookupTarget = 1000;
constexpr double kIndexedGettextTarget = 1.5;
constexpr double kIndexedHeapTarget = 1.3;

// Where numbers make most of the bare walk's cost, the reader's target; elsewhere the walk's.
double LookupRatioTarget(LookupKind kind, const LanguageCase& languageCase,
                         const std::string& position) {
    const bool pastHundreds = languageCase.idsCount >= 10000 && position != "start";
    if ((kind == LookupKind::kById && pastHundreds) ||
        (kind == LookupKind::kByCompositeKey && position == "start")) {
        return kNumberWalkTarget;
    }
    return kLookupTarget;
}

// The ratio a mode's row must stay within, none for ways that keep an index of their own.
double ModeTarget(LookupMode mode) {
    switch (mode) {
        case LookupMode::kBareTinyXml:
            return kNumberWalkTarget;
        case LookupMode::kBareIdText:
            return kIdTextWalkTarget;
        default:
            return 0;
    }
}

struct Tally {
    int compared = 0;
    int withinTarget = 0;
};

void PrintRatio(Tally& tally, const std::string& operation, const LanguageCase& languageCase,
                const char* position, const Measured* library, const Measured* bare,
                double target) {
    if (library == nullptr || bare == nullptr) {
        return;
    }
    const double ratio = library->time() / bare->time();
    ++tally.compared;
    tally.withinTarget += ratio <= target;
    const double allocations = library->counter("allocs");
    std::printf("%-15s %6d  %-7s %10s %10s %10s  %5.2fx  %5.2fx  %-6s %*.*f\n", operation.c_str(),
                languageCase.idsCount, position, FormatTime(library->time()).c_str(),
                FormatTime(bare->time()).c_str(),
                FormatTime(library->time() - bare->time(), true).c_str(), ratio, target,
                ratio <= target ? "ok" : "MISSED", 7, allocations < 100 ? 1 : 0, allocations);
}

void PrintIndexTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    Tally tally;
    bool headerPrinted = false;
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* indexed =
                    reporter.find(LookupName(kind, kIndexed, languageCase, target));
                if (indexed == nullptr) {
                    continue;
                }
                if (!headerPrinted) {
                    std::printf(
                        "\nLookups with the index (CPU time per lookup; walk: the same lookup "
                        "without it)\n");
                    std::printf("%-15s %6s  %-7s %10s %10s %8s  %10s  %-6s %7s\n", "operation",
                                "IDS", "where", "indexed", "walk", "speedup", "target", "",
                                "allocs");
                    headerPrinted = true;
                }
                const Measured* walk =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                char speedup[16] = "";
                if (walk != nullptr) {
                    std::snprintf(speedup, sizeof speedup, "%.1fx", walk->time() / indexed->time());
                }
                const bool within = indexed->time() <= kIndexedLookupTarget;
                ++tally.compared;
                tally.withinTarget += within;
                std::printf("%-15s %6d  %-7s %10s %10s %8s  %10s  %-6s %7.1f\n", KindName(kind),
                            languageCase.idsCount, target.position.c_str(),
                            FormatTime(indexed->time()).c_str(),
                            walk ? FormatTime(walk->time()).c_str() : "", speedup,
                            ("<= " + FormatTime(kIndexedLookupTarget)).c_str(),
                            within ? "ok" : "MISSED", indexed->counter("allocs"));
            }
        }
    }
    if (headerPrinted) {
        std::printf("%d of %d indexed lookups within target\n", tally.withinTarget, tally.compared);
    }

    tally = Tally();
    headerPrinted = false;
    for (const LanguageCase& languageCase : cases) {
        const Measured* indexed = reporter.find(LoadName(kIndexed, languageCase));
        const Measured* walk = reporter.find(LoadName(kLibrary, languageCase));
        if (indexed == nullptr || walk == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nHeap per file byte after load with every module indexed / without (time: the "
                "load, and the load with indexing every module)\n");
            std::printf("%6s %10s %10s  %8s %8s  %6s  %6s  %-6s\n", "IDS", "load", "+ index",
                        "indexed", "without", "ratio", "target", "");
            headerPrinted = true;
        }
        const double ratio = indexed->counter("heap/file_byte") / walk->counter("heap/file_byte");
        const bool within = ratio <= kIndexedHeapTarget;
        ++tally.compared;
        tally.withinTarget += within;
        std::printf("%6d %10s %10s  %8.2f %8.2f  %5.2fx  %5.2fx  %-6s\n", languageCase.idsCount,
                    FormatTime(walk->time()).c_str(), FormatTime(indexed->time()).c_str(),
                    indexed->counter("heap/file_byte"), walk->counter("heap/file_byte"), ratio,
                    kIndexedHeapTarget, within ? "ok" : "MISSED");
    }
    if (headerPrinted) {
        std::printf("%d of %d heap ratios within target\n", tally.withinTarget, tally.compared);
    }
}

}  // namespace

void PrintTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    std::printf(
        "\nLibrary time / bare TinyXML time (CPU time per operation; the module walked is "
        "number %d of %d)\n",
        kLookupModule + 1, kModuleCount);
    std::printf("%-15s %6s  %-7s %10s %10s %10s  %6s  %6s  %-6s %7s\n", "operation", "IDS", "where",
                "library", "bare", "extra", "ratio", "target", "", "allocs");
    Tally tally;
    for (const LanguageCase& languageCase : cases) {
        PrintRatio(tally, "Load", languageCase, "", reporter.find(LoadName(kLibrary, languageCase)),
                   reporter.find(LoadName(kBare, languageCase)), kLoadTarget);
    }
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                PrintRatio(tally, KindName(kind), languageCase, target.position.c_str(),
                           reporter.find(LookupName(kind, kLibrary, languageCase, target)),
                           reporter.find(LookupName(kind, kBare, languageCase, target)),
                           LookupRatioTarget(kind, languageCase, target.position));
            }
        }
    }
    std::printf("%d of %d ratios within target\n", tally.withinTarget, tally.compared);

    bool heapHeaderPrinted = false;
    for (const LanguageCase& languageCase : cases) {
        const Measured* library = reporter.find(LoadName(kLibrary, languageCase));
        const Measured* bare = reporter.find(LoadName(kBare, languageCase));
        if (library == nullptr || bare == nullptr) {
            continue;
        }
        if (!heapHeaderPrinted) {
            std::printf("\nHeap after load per file byte (peak while loading)\n");
            std::printf("%6s %12s  %-16s %-16s\n", "IDS", "file bytes", "library", "bare");
            heapHeaderPrinted = true;
        }
        char libraryText[32];
        char bareText[32];
        std::snprintf(libraryText, sizeof libraryText, "%.2f (%.2f)",
                      library->counter("heap/file_byte"), library->counter("peak/file_byte"));
        std::snprintf(bareText, sizeof bareText, "%.2f (%.2f)", bare->counter("heap/file_byte"),
                      bare->counter("peak/file_byte"));
        std::printf("%6d %12ju  %-16s %-16s\n", languageCase.idsCount, languageCase.fileBytes,
                    libraryText, bareText);
    }

    // The allocations of a lookup must not depend on how far it walks.
    std::vector<std::string> varying;
    int checked = 0;
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            std::string counts;
            double least = 1e300;
            double most = -1;
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* measured =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                const double allocations = measured ? measured->counter("allocs") : -1;
                least = std::min(least, allocations);
                most = std::max(most, allocations);
                char text[32];
                std::snprintf(text, sizeof text, "%s%.1f", counts.empty() ? "" : " / ",
                              allocations);
                counts += text;
            }
            if (least < 0) {
                continue;  // not all positions were run
            }
            ++checked;
            if (most - least > 0.01) {
                varying.push_back(std::string(KindName(kind)) + " " +
                                  std::to_string(languageCase.idsCount) + ": " + counts);
            }
        }
    }
    if (checked > 0) {
        std::printf("\nAllocations per library lookup at start / middle / end: %s\n",
                    varying.empty() ? "the same at every position" : "VARYING");
        for (const std::string& line : varying) {
            std::printf("  %s\n", line.c_str());
        }
    }
    PrintIndexTable(reporter, cases);
}

void PrintUiTable(const CollectingReporter& reporter, const UiBench& ui) {
    Tally tally;
    bool headerPrinted = false;
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        const Measured* library =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)));
        for (const LookupMode mode : kOtherModes) {
            const Measured* other = reporter.find(UiName(kUiLookups, *sequence, ModeName(mode)));
            if (library == nullptr || other == nullptr) {
                continue;
            }
            if (!headerPrinted) {
                std::printf(
                    "\nThe lookups of one apply, library time / the other way's time (%d texts, "
                    "module %d of %d)\n",
                    sequence->languageCase->idsCount, kLookupModule + 1, kModuleCount);
                std::printf("%-13s %7s  %-13s %10s %10s  %7s  %6s  %-6s %7s\n", "apply", "lookups",
                            "other", "library", "other", "ratio", "target", "", "allocs");
                headerPrinted = true;
            }
            const double ratio = library->time() / other->time();
            const double target = ModeTarget(mode);
            char targetText[16] = "-";
            const char* verdict = "";
            if (target > 0) {
                std::snprintf(targetText, sizeof targetText, "%.2fx", target);
                ++tally.compared;
                tally.withinTarget += ratio <= target;
                verdict = ratio <= target ? "ok" : "MISSED";
            }
            std::printf("%-13s %7zu  %-13s %10s %10s  %6.2fx  %6s  %-6s %7.1f\n",
                        sequence->name.c_str(), sequence->targets.size(), ModeName(mode),
                        FormatTime(library->time()).c_str(), FormatTime(other->time()).c_str(),
                        ratio, targetText, verdict, library->counter("allocs"));
        }
    }
    if (headerPrinted) {
        std::printf(
            "%d of %d ratios within target (gettext and the maps keep an index: no "
            "target)\n",
            tally.withinTarget, tally.compared);
    }

    tally = Tally();
    headerPrinted = false;
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        const Measured* indexed =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibraryIndexed)));
        const Measured* gettext =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kGettext)));
        if (indexed == nullptr || gettext == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nThe lookups of one apply with the index, its time / gettext's time (walk: the "
                "library without the index)\n");
            std::printf("%-13s %7s  %10s %10s  %7s  %6s  %-6s %10s %7s\n", "apply", "lookups",
                        "indexed", "gettext", "ratio", "target", "", "walk", "allocs");
            headerPrinted = true;
        }
        const Measured* walk =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)));
        const double ratio = indexed->time() / gettext->time();
        const bool within = ratio <= kIndexedGettextTarget;
        ++tally.compared;
        tally.withinTarget += within;
        std::printf("%-13s %7zu  %10s %10s  %6.2fx  %5.2fx  %-6s %10s %7.1f\n",
                    sequence->name.c_str(), sequence->targets.size(),
                    FormatTime(indexed->time()).c_str(), FormatTime(gettext->time()).c_str(), ratio,
                    kIndexedGettextTarget, within ? "ok" : "MISSED",
                    walk ? FormatTime(walk->time()).c_str() : "", indexed->counter("allocs"));
    }
    if (headerPrinted) {
        std::printf("%d of %d ratios within target\n", tally.withinTarget, tally.compared);
    }

    headerPrinted = false;
    const std::pair<const char*, const UiSequence*> operations[] = {
        {kApply, &ui.dialog},        {kApply, &ui.menu},  {kApply, &ui.flatMenu},
        {kExport, &ui.dialog},       {kExport, &ui.menu}, {kStandinWalk, &ui.menu},
        {kStandinWalk, &ui.flatMenu}};
    for (const auto& [what, sequence] : operations) {
        const Measured* measured = reporter.find(UiName(what, *sequence));
        if (measured == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nDialogs and menus through the Win32 subset (%s: the apply's Win32 "
                "calls without lookups)\n",
                kStandinWalk);
            std::printf("%-16s %-13s %6s %7s %10s %12s %9s\n", "operation", "of", "IDS", "items",
                        "time", "its lookups", "allocs");
            headerPrinted = true;
        }
        const Measured* lookups =
            what == kApply
                ? reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)))
                : nullptr;
        std::printf("%-16s %-13s %6d %7zu %10s %12s %9.1f\n", what, sequence->name.c_str(),
                    sequence->languageCase->idsCount, sequence->targets.size(),
                    FormatTime(measured->time()).c_str(),
                    lookups ? FormatTime(lookups->time()).c_str() : "",
                    measured->counter("allocs"));
    }
}

}  // namespace qarvel_bench
