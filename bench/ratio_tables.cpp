/*
 * Turns the measurements gathered during a benchmark run into the printed tables. Each printer
 * walks the files or sequences it covers, rebuilds the names of their rows with the functions used
 * at registration, and asks the reporter for them. A null answer means that the row was not
 * measured: its line is left out, or a cell is left blank where the figure is just a note. Lines
 * to be judged go with their targets to PrintRatioTable, the others as text to PrintColumns. The
 * printers change neither the reporter nor the cases, so their order decides nothing but the order
 * of the output.
 */
#include "ratio_tables.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "generated_language_files.h"
#include "registration.h"
#include "ui_shapes.h"

namespace qarvel_bench {

namespace {

// Library time over bare TinyXML time. The bare walk reads every number with TinyXML's
// QueryIntAttribute (sscanf); the library's own reader must leave it far behind wherever numbers
// dominate: identifiers past a few hundred elements, the module ranges of composite keys.
constexpr double kLoadTarget = 1.1;
// For lookups where reading numbers does not dominate: against a bare walk of 100 ns the library
// may take 120 ns.
constexpr double kLookupTarget = 1.2;
// Where it does dominate, a bare walk of 1000 ns leaves the library 300 ns.
constexpr double kNumberWalkTarget = 0.3;
// Against a bare walk that only compares each ID's text.
constexpr double kIdTextWalkTarget = 1.3;
// With the lookup index: nanoseconds per lookup anywhere in a file, an apply's lookups over
// gettext's, and the heap after load with every module indexed over the heap without.
constexpr double kIndexedLookupTarget = 1000;
constexpr double kIndexedGettextTarget = 1.5;
// A file that takes 2.0 heap bytes per file byte without the index may take up to 2.6 with it.
constexpr double kIndexedHeapTarget = 1.3;
// Measuring each caption may cost what the rest of an apply with the index costs.
constexpr double kFitCheckTarget = 2.0;
// A C call forwards to its C++ counterpart: the one extra call and guard must not show.
constexpr double kCInterfaceTarget = 1.1;

// Where numbers make most of the bare walk's cost, the reader's target; elsewhere the walk's.
double LookupRatioTarget(LookupKind kind, const LanguageCase& languageCase,
                         const std::string& position) {
    // The positions are compared as text, so "start" must stay spelled as TargetsOf spells it;
    // otherwise the first texts of a large file would be held to the stricter target.
    const bool pastHundreds = languageCase.idsCount >= 10000 && position != "start";
    // The two kinds use the position in opposite ways. An identifier at the middle of a
    // 10,000-text file gets 0.3 and one at its start 1.2, while a composite key gets 0.3 at the
    // start, whatever the size of the file, and 1.2 further on.
    if ((kind == LookupKind::kById && pastHundreds) ||
        (kind == LookupKind::kByCompositeKey && position == "start")) {
        return kNumberWalkTarget;
    }
    return kLookupTarget;
}

// The ratio a mode's row must stay within, none for ways that keep an index of their own.
double ModeTarget(LookupMode mode) {
    // The default takes in gettext and the maps, where 0 stands for no target. A mode added later
    // also lands there and goes unjudged until it has a case of its own.
    switch (mode) {
        case LookupMode::kBareTinyXml:
            return kNumberWalkTarget;
        case LookupMode::kBareIdText:
            return kIdTextWalkTarget;
        default:
            return 0;
    }
}

// The format must hold exactly one conversion, for a double. snprintf cuts a text longer than 31
// characters instead of writing past the buffer.
std::string Number(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Whole numbers from 100 on, one decimal below.
std::string Allocations(double allocations) {
    // The format is chosen before rounding: 12.34 becomes "12.3" and 250.4 becomes "250", but
    // 99.97 is still below 100 and becomes "100.0".
    return Number(allocations < 100 ? "%.1f" : "%.0f", allocations);
}

// Which of the file's modules the lookups walk, "11 of 20".
std::string ModuleWalked() {
    // kLookupModule counts from zero, hence the one added for readers: index 10 is shown as 11.
    return std::to_string(kLookupModule + 1) + " of " + std::to_string(kModuleCount);
}

// Loads come first, one line per file, then the lookups grouped by kind and within a kind by file,
// so that the growth from a small file to a large one reads downwards.
void PrintLookupTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    RatioTable table;
    table.title =
        "Library time / bare TinyXML time (CPU time per operation; the module walked is number " +
        ModuleWalked() + ")";
    table.labelHeadings = {"operation", "IDS", "where"};
    table.oursHeading = "library";
    table.theirsHeading = "bare";
    table.noteHeadings = {"allocs"};
    table.showDifference = true;
    // A ratio needs both sides, so a run that measured one of them adds no line. The 0 after the
    // target leaves the limit on the library's own time unset; PrintIndexTables is where that
    // limit is used.
    const auto add = [&](const std::string& operation, const LanguageCase& languageCase,
                         const std::string& position, const Measured* library, const Measured* bare,
                         double target) {
        if (library != nullptr && bare != nullptr) {
            table.rows.push_back({{operation, std::to_string(languageCase.idsCount), position},
                                  library->time(),
                                  bare->time(),
                                  target,
                                  0,
                                  {Allocations(library->counter("allocs"))}});
        }
    };
    for (const LanguageCase& languageCase : cases) {
        // A load has no place within the file, so its "where" cell stays empty.
        add("Load", languageCase, "", reporter.find(LoadName(kLibrary, languageCase)),
            reporter.find(LoadName(kBare, languageCase)), kLoadTarget);
    }
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                add(KindName(kind), languageCase, target.position,
                    reporter.find(LookupName(kind, kLibrary, languageCase, target)),
                    reporter.find(LookupName(kind, kBare, languageCase, target)),
                    LookupRatioTarget(kind, languageCase, target.position));
            }
        }
    }
    PrintRatioTable(table);
}

// Gives the figures without a target. Both sides are divided by the size of the same file, so they
// can be compared across a line as well as between files.
void PrintHeapTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    std::vector<std::vector<std::string>> rows;
    for (const LanguageCase& languageCase : cases) {
        const Measured* library = reporter.find(LoadName(kLibrary, languageCase));
        const Measured* bare = reporter.find(LoadName(kBare, languageCase));
        if (library == nullptr || bare == nullptr) {
            continue;
        }
        // Joins two counters in one cell: 1.8 bytes kept and 2.35 at the peak give "1.80 (2.35)".
        const auto heap = [](const Measured& measured) {
            return Number("%.2f", measured.counter("heap/file_byte")) +
                   Number(" (%.2f)", measured.counter("peak/file_byte"));
        };
        rows.push_back({std::to_string(languageCase.idsCount),
                        std::to_string(languageCase.fileBytes), heap(*library), heap(*bare)});
    }
    // Without this check a run that measured no loads would print a heading over nothing.
    if (!rows.empty()) {
        PrintColumns("Heap after load per file byte (peak while loading)",
                     {{"IDS"}, {"file bytes"}, {"library", true}, {"bare", true}}, rows);
    }
}

// The allocations of a lookup must not depend on how far it walks.
void PrintAllocationsAlong(const CollectingReporter& reporter,
                           const std::vector<LanguageCase>& cases) {
    std::vector<std::string> varying;
    // Counts the pairs of kind and file with all their positions measured, to tell "nothing
    // varies" from "nothing was run".
    int checked = 0;
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            std::string counts;
            // The starting values lie outside any real count, so the first position replaces both.
            double least = 1e300;
            double most = -1;
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* measured =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                // A count cannot be negative, so -1 marks a position that was not measured. It
                // pulls `least` below zero, and the whole pair is then passed over instead of
                // being compared on part of its positions.
                const double allocations = measured ? measured->counter("allocs") : -1;
                least = std::min(least, allocations);
                most = std::max(most, allocations);
                counts += (counts.empty() ? "" : " / ") + Number("%.1f", allocations);
            }
            if (least < 0) {
                continue;  // not all positions were run
            }
            ++checked;
            // The counters are doubles, hence a margin instead of a test for equality: 3.000 and
            // 3.004 pass as the same, while 3.0 and 3.5 put the pair on the list with its counts
            // at each position.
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
}

// Prints two tables: what a lookup costs once the index is there, judged by its own time, and what
// the index costs in heap, judged as a ratio to the load without it.
void PrintIndexTables(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    RatioTable lookups;
    lookups.title =
        "Lookups with the index (CPU time per lookup; walk: the same lookup without it)";
    lookups.labelHeadings = {"operation", "IDS", "where"};
    lookups.oursHeading = "indexed";
    lookups.theirsHeading = "walk";
    lookups.noteHeadings = {"allocs"};
    lookups.tallyNoun = "indexed lookups";
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* indexed =
                    reporter.find(LookupName(kind, kIndexed, languageCase, target));
                // The indexed row alone decides whether there is a line; the walk is there for
                // comparison and may be missing.
                if (indexed == nullptr) {
                    continue;
                }
                const Measured* walk =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                // With the ratio target at 0 and kIndexedLookupTarget in the place after it, the
                // row is judged by its own time. A lookup of 400 ns is within the limit of 1000
                // even where a walk near the start of the file is faster.
                RatioRow row{
                    {KindName(kind), std::to_string(languageCase.idsCount), target.position},
                    indexed->time(),
                    std::nullopt,
                    0,
                    kIndexedLookupTarget,
                    {Allocations(indexed->counter("allocs"))}};
                // Fills the optional left empty above, so that a missing walk stays distinct from
                // one that took no time.
                if (walk != nullptr) {
                    row.theirs = walk->time();
                }
                lookups.rows.push_back(row);
            }
        }
    }
    PrintRatioTable(lookups);

    RatioTable heap;
    heap.title =
        "Heap per file byte after load with every module indexed / without (load, + index: the "
        "time of the load, and of the load with indexing every module)";
    heap.labelHeadings = {"IDS"};
    heap.oursHeading = "indexed";
    heap.theirsHeading = "without";
    heap.noteHeadings = {"load", "+ index"};
    // The two values are heap bytes per file byte, not times, and must not be printed with a unit
    // of time.
    heap.quantity = RatioTable::Quantity::kPlain;
    heap.tallyNoun = "heap ratios";
    for (const LanguageCase& languageCase : cases) {
        const Measured* indexed = reporter.find(LoadName(kIndexed, languageCase));
        const Measured* walk = reporter.find(LoadName(kLibrary, languageCase));
        if (indexed != nullptr && walk != nullptr) {
            // The notes follow the order of noteHeadings: the plain load first, then the load with
            // indexing. For the ratio, 2.4 over 2.0 gives 1.2, within the target of 1.3.
            heap.rows.push_back({{std::to_string(languageCase.idsCount)},
                                 indexed->counter("heap/file_byte"),
                                 walk->counter("heap/file_byte"),
                                 kIndexedHeapTarget,
                                 0,
                                 {FormatTime(walk->time()), FormatTime(indexed->time())}});
        }
    }
    PrintRatioTable(heap);
}

// Divides by the same kLibrary rows that PrintLookupTable sets against the bare walk, so a change
// in the C++ lookup moves both tables, in opposite directions.
void PrintCInterfaceTable(const CollectingReporter& reporter,
                          const std::vector<LanguageCase>& cases) {
    RatioTable table;
    table.title =
        "C interface time / C++ interface time (CPU time per lookup, QVC_GetStringBy* "
        "against QV_GetString)";
    table.labelHeadings = {"operation", "IDS", "where"};
    table.oursHeading = "C";
    table.theirsHeading = "C++";
    table.noteHeadings = {"allocs"};
    table.showDifference = true;
    table.tallyNoun = "C lookups";
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* c =
                    reporter.find(LookupName(kind, kCInterface, languageCase, target));
                const Measured* cpp =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                if (c != nullptr && cpp != nullptr) {
                    table.rows.push_back(
                        {{KindName(kind), std::to_string(languageCase.idsCount), target.position},
                         c->time(),
                         cpp->time(),
                         kCInterfaceTarget,
                         0,
                         {Allocations(c->counter("allocs"))}});
                }
            }
        }
    }
    PrintRatioTable(table);
}

}  // namespace

void PrintTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    PrintLookupTable(reporter, cases);
    PrintHeapTable(reporter, cases);
    PrintAllocationsAlong(reporter, cases);
    PrintIndexTables(reporter, cases);
    PrintCInterfaceTable(reporter, cases);
}

// Prints three ratio tables for the dialog and the nested menu, then a plain list that also takes
// in the flat menu, the exports and the bare menu walks.
void PrintUiTable(const CollectingReporter& reporter, const UiBench& ui) {
    // The flat menu is absent because RegisterUi gives it no row for its lookups, for the index or
    // for the fit check.
    const UiSequence* const applies[] = {&ui.dialog, &ui.menu};
    const auto lookupsOf = [&](const UiSequence& sequence, LookupMode mode) {
        return reporter.find(UiName(kUiLookups, sequence, ModeName(mode)));
    };

    RatioTable others;
    others.title = "The lookups of one apply, library time / the other way's time (" +
                   std::to_string(ui.dialog.languageCase->idsCount) + " texts, module " +
                   ModuleWalked() + ")";
    others.labelHeadings = {"apply", "lookups", "other"};
    others.oursHeading = "library";
    others.theirsHeading = "other";
    others.noteHeadings = {"allocs"};
    others.tallyNote = "(gettext and the maps keep an index: no target)";
    for (const UiSequence* sequence : applies) {
        // Found once per sequence and set against each other way in turn, so the library's time
        // and allocations repeat on the lines of one apply.
        const Measured* library = lookupsOf(*sequence, LookupMode::kLibrary);
        for (const LookupMode mode : kOtherModes) {
            const Measured* other = lookupsOf(*sequence, mode);
            if (library != nullptr && other != nullptr) {
                others.rows.push_back(
                    {{sequence->name, std::to_string(sequence->targets.size()), ModeName(mode)},
                     library->time(),
                     other->time(),
                     ModeTarget(mode),
                     0,
                     {Allocations(library->counter("allocs"))}});
            }
        }
    }
    PrintRatioTable(others);

    RatioTable indexed;
    indexed.title =
        "The lookups of one apply with the index, its time / gettext's time (walk: the library "
        "without the index)";
    indexed.labelHeadings = {"apply", "lookups"};
    indexed.oursHeading = "indexed";
    indexed.theirsHeading = "gettext";
    indexed.noteHeadings = {"walk", "allocs"};
    for (const UiSequence* sequence : applies) {
        const Measured* withIndex = lookupsOf(*sequence, LookupMode::kLibraryIndexed);
        const Measured* gettext = lookupsOf(*sequence, LookupMode::kGettext);
        if (withIndex == nullptr || gettext == nullptr) {
            continue;
        }
        // The walk is a note here: when it was not measured its cell is blank and the line still
        // stands.
        const Measured* walk = lookupsOf(*sequence, LookupMode::kLibrary);
        indexed.rows.push_back(
            {{sequence->name, std::to_string(sequence->targets.size())},
             withIndex->time(),
             gettext->time(),
             kIndexedGettextTarget,
             0,
             {walk ? FormatTime(walk->time()) : "", Allocations(withIndex->counter("allocs"))}});
    }
    PrintRatioTable(indexed);

    RatioTable fit;
    fit.title =
        "The apply with the index and the fit check on (and its report read) / with the index "
        "alone";
    fit.labelHeadings = {"apply", "items"};
    fit.oursHeading = "on";
    fit.theirsHeading = "off";
    fit.noteHeadings = {"allocs on"};
    fit.showDifference = true;
    for (const UiSequence* sequence : applies) {
        // Both rows run with the index, which leaves the fit check as the difference between them:
        // an apply of 20 us without it may take 40 us with it.
        const Measured* on = reporter.find(UiName(kApplyFitCheck, *sequence));
        const Measured* off = reporter.find(UiName(kApplyIndexed, *sequence));
        if (on != nullptr && off != nullptr) {
            fit.rows.push_back({{sequence->name, std::to_string(sequence->targets.size())},
                                on->time(),
                                off->time(),
                                kFitCheckTarget,
                                0,
                                {Number("%.1f", on->counter("allocs"))}});
        }
    }
    PrintRatioTable(fit);

    std::vector<std::vector<std::string>> rows;
    // Names the operations in the order they are printed. Each pair has to match a row that
    // RegisterUi registers, or its line never appears.
    const std::pair<const char*, const UiSequence*> operations[] = {
        {kApply, &ui.dialog},        {kApply, &ui.menu},  {kApply, &ui.flatMenu},
        {kExport, &ui.dialog},       {kExport, &ui.menu}, {kStandinWalk, &ui.menu},
        {kStandinWalk, &ui.flatMenu}};
    for (const auto& [what, sequence] : operations) {
        const Measured* measured = reporter.find(UiName(what, *sequence));
        if (measured == nullptr) {
            continue;
        }
        // Compares addresses, not characters. It holds because the table above stores the pointer
        // to kApply itself, an inline constant with one address in the whole program; an equal
        // text from elsewhere would not match. The flat menu has no lookup row, so its cell stays
        // blank.
        const Measured* lookups =
            what == kApply ? lookupsOf(*sequence, LookupMode::kLibrary) : nullptr;
        rows.push_back({what, sequence->name, std::to_string(sequence->languageCase->idsCount),
                        std::to_string(sequence->targets.size()), FormatTime(measured->time()),
                        lookups ? FormatTime(lookups->time()) : "",
                        Number("%.1f", measured->counter("allocs"))});
    }
    if (!rows.empty()) {
        PrintColumns(std::string("Dialogs and menus through the Win32 subset (") + kStandinWalk +
                         ": the apply's Win32 calls without lookups)",
                     {{"operation", true},
                      {"of", true},
                      {"IDS"},
                      {"items"},
                      {"time"},
                      {"its lookups"},
                      {"allocs"}},
                     rows);
    }
}

}  // namespace qarvel_bench
