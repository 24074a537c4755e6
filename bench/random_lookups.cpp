/*
 * Times lookups that jump around a whole file's texts, through the library's index, gettext and
 * hash maps. The constructor turns each chosen file into shuffled lists of targets, one list per
 * kind of lookup, and each target carries the text it must yield. The rows registered from them
 * share those lists, so every mode answers the same questions in the same order. Results come back
 * to the table by row name. The object must outlive the benchmark run, because the registered rows
 * keep raw pointers into it.
 */
#include "random_lookups.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bromix.h"
#include "heap_accounting.h"
#include "lookup_rows.h"
#include "other_lookups.h"
#include "qarvel.h"
#include "registration.h"

namespace qarvel_bench {

namespace {

// Files with other counts get no targets, maps or rows here.
constexpr int kRandomCounts[] = {10000, 50000};
// The index against gettext, which hashes into a catalogue mapped from its file.
constexpr double kRandomGettextTarget = 1.0;

enum class RandomMode { kIndexed, kGettext, kUnorderedMap };
constexpr RandomMode kRandomModes[] = {RandomMode::kIndexed, RandomMode::kGettext,
                                       RandomMode::kUnorderedMap};

const char* RandomModeName(RandomMode mode) {
    switch (mode) {
        case RandomMode::kIndexed:
            return kIndexed;
        case RandomMode::kGettext:
            return "Gettext";
        case RandomMode::kUnorderedMap:
            return "UnorderedMap";
    }
    return "?";
}

// Used both to register a row and to find its result, for example "Random/", the kind's name, then
// "/Gettext/10000".
std::string RandomName(LookupKind kind, RandomMode mode, const LanguageCase& languageCase) {
    return std::string("Random/") + KindName(kind) + "/" + RandomModeName(mode) + "/" +
           std::to_string(languageCase.idsCount);
}

// One lookup and the text it must find; the module's names point into the case's model.
struct RandomTarget {
    const std::string* moduleUtf8 = nullptr;
    // Points at an element of RandomTargets::moduleNames, not into the model, which holds UTF-8
    // only.
    const std::wstring* moduleWide = nullptr;
    unsigned int id = 0;
    std::string keyUtf8;
    std::wstring keyWide;
    std::wstring textWide;
};

// Each kind over what it searches, the first element winning as in the lookups: identifiers of
// each module's "Num" Sub, keys of all its Subs, composite keys of its last Sub.
struct RandomTargets {
    // Not owned: the case must outlive the targets, whose UTF-8 module names also point into its
    // model.
    const LanguageCase* languageCase = nullptr;
    std::vector<std::wstring> moduleNames;
    // Indexed by the LookupKind cast to int, so the enumerators must stay within 0 to 2.
    std::vector<RandomTarget> byKind[3];
};

RandomTargets MakeTargets(const LanguageCase& languageCase) {
    RandomTargets targets;
    targets.languageCase = &languageCase;
    const std::vector<ModuleModel>& modules = languageCase.model.modules;
    targets.moduleNames.reserve(modules.size());
    for (const ModuleModel& module : modules) {
        targets.moduleNames.push_back(BX_Utf82Unicode(module.name));
    }
    // A second loop, because targets take the addresses of elements of moduleNames, which must not
    // grow any more. Returning or moving the whole struct keeps those addresses, as a moved vector
    // hands over its storage.
    for (std::size_t m = 0; m < modules.size(); ++m) {
        const ModuleModel& module = modules[m];
        const auto add = [&](LookupKind kind, const IdsEntry& entry) {
            RandomTarget target;
            target.moduleUtf8 = &module.name;
            target.moduleWide = &targets.moduleNames[m];
            // An ID that does not start with a number gives 0, which does no harm: only kById
            // reads this field, and the other kinds use the key.
            target.id = static_cast<unsigned int>(std::strtoul(entry.id.c_str(), nullptr, 10));
            target.keyUtf8 = entry.id;
            target.keyWide = BX_Utf82Unicode(entry.id);
            target.textWide = BX_Utf82Unicode(entry.text);
            targets.byKind[static_cast<int>(kind)].push_back(std::move(target));
        };
        // New for each module, so the same ID in two modules gives two targets. Only whether
        // emplace inserted matters; the stored bool is not read.
        std::map<std::string, bool> seenIds;
        std::map<std::string, bool> seenKeys;
        for (const SubModel& sub : module.subs) {
            for (const IdsEntry& entry : sub.entries) {
                // The Sub is recognised by its address as the first one, whereas MapLookup goes by
                // the name "Num", so the model must keep that Sub in front. An entry in a module
                // with a single Sub can become three targets, as that Sub is both first and last.
                if (&sub == &module.subs.front() && seenIds.emplace(entry.id, true).second) {
                    add(LookupKind::kById, entry);
                }
                if (seenKeys.emplace(entry.id, true).second) {
                    add(LookupKind::kByKey, entry);
                }
                // The map and gettext look these up by plain key within the module, and the map
                // keeps the first text of a key. An ID here must therefore not occur earlier in
                // the module with a different text, or the check before timing fails.
                if (&sub == &module.subs.back()) {
                    add(LookupKind::kByCompositeKey, entry);
                }
            }
        }
    }
    // One seed for every run, so that runs compare.
    std::mt19937 generator(20260101);
    // One generator runs through the three lists in turn, so a change in the length of one list
    // also changes the order of those after it.
    for (std::vector<RandomTarget>& kind : targets.byKind) {
        std::shuffle(kind.begin(), kind.end(), generator);
    }
    return targets;
}

}  // namespace

// What each mode needs beside the targets, made once per file.
struct RandomCase {
    RandomTargets targets;
    // Null until the constructor of RandomLookups fills it, since a MapLookup can only be made
    // from a model.
    std::unique_ptr<MapLookup> map;
    // Finds nothing useful until bind has named its catalogue, which each gettext run does before
    // its first lookup.
    GettextLookup gettext;
};

namespace {

// The text belongs to whichever side answered. Gettext's answer lies in a buffer that its next hit
// overwrites, so a caller must compare or drop it before looking up again.
const wchar_t* Look(RandomCase& randomCase, LookupKind kind, RandomMode mode,
                    const RandomTarget& target) {
    switch (mode) {
        case RandomMode::kIndexed:
            switch (kind) {
                case LookupKind::kById:
                    return QV_GetString(target.id, target.moduleWide->c_str());
                case LookupKind::kByKey:
                    return QV_GetString(target.keyWide.c_str(), target.moduleWide->c_str());
                case LookupKind::kByCompositeKey:
                    // Only the key is passed: the library has to work out the module from the
                    // composite key itself.
                    return QV_GetString(target.keyWide.c_str());
            }
            break;
        // The others know the module of a composite key from the caller.
        case RandomMode::kGettext:
            return kind == LookupKind::kById
                       ? randomCase.gettext.byId(*target.moduleUtf8, target.id)
                       : randomCase.gettext.byKey(*target.moduleUtf8, target.keyUtf8);
        case RandomMode::kUnorderedMap:
            return kind == LookupKind::kById
                       ? randomCase.map->byId(target.moduleWide->c_str(), target.id)
                       : randomCase.map->byKey(target.moduleWide->c_str(), target.keyWide.c_str());
    }
    return nullptr;
}

// A null pointer is a miss; otherwise the whole text must match, not just a prefix.
bool Finds(const wchar_t* text, const RandomTarget& target) {
    return text != nullptr && target.textWide == text;
}

// One lookup per iteration, each the next target in the shuffled order. Every target is looked
// up and checked once before the timing, which with the index also indexes every module.
void RunRandomLookups(benchmark::State& state, LoadedDocuments& documents, RandomCase& randomCase,
                      LookupKind kind, RandomMode mode) {
    const LanguageCase& languageCase = *randomCase.targets.languageCase;
    // Set only in the indexed mode and destroyed on every way out of the function, so the rows of
    // the other modes run without it.
    std::unique_ptr<IndexSwitch> index;
    if (mode == RandomMode::kIndexed) {
        index = std::make_unique<IndexSwitch>();
        if (!documents.libraryHolds(languageCase)) {
            state.SkipWithError("the library did not load the generated file");
            return;
        }
    }
    // The mode is tested first, so only gettext rows change the process's locale and environment
    // through bind.
    if (mode == RandomMode::kGettext && !randomCase.gettext.bind(languageCase.idsCount)) {
        state.SkipWithError("gettext did not take the compiled catalogue");
        return;
    }
    const std::vector<RandomTarget>& targets = randomCase.targets.byKind[static_cast<int>(kind)];
    for (const RandomTarget& target : targets) {
        if (!Finds(Look(randomCase, kind, mode, target), target)) {
            state.SkipWithError("a lookup did not find the expected text");
            return;
        }
    }
    std::size_t next = 0;
    const wchar_t* text = nullptr;
    // Read after the checking pass, so that what the first lookups allocate is not charged to the
    // timed ones.
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        text = Look(randomCase, kind, mode, targets[next]);
        benchmark::DoNotOptimize(text);
        // Wraps by comparison, as the number of targets need not be a power of two: with 3 targets
        // the order is 0, 1, 2, 0.
        next = next + 1 == targets.size() ? 0 : next + 1;
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    // The loop has already stepped past the target it looked up last, so this steps back. With 3
    // targets, 4 iterations leave next at 1 and the last target is 0; 3 iterations leave it at 0
    // and the last is 2.
    const RandomTarget& last = targets[next == 0 ? targets.size() - 1 : next - 1];
    if (!Finds(text, last)) {
        state.SkipWithError("the last timed lookup did not find the expected text");
        return;
    }
    // kAvgIterations divides the total by the iterations, so 5,000 allocations over 1,000 lookups
    // show as 5.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["texts"] = static_cast<double>(targets.size());
}

bool IsRandomCount(const LanguageCase& languageCase) {
    return std::find(std::begin(kRandomCounts), std::end(kRandomCounts), languageCase.idsCount) !=
           std::end(kRandomCounts);
}

// Counts 1,024 × 1,024 bytes to the megabyte: 1,572,864 bytes give "1.5 MB".
std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

}  // namespace

RandomLookups::RandomLookups(const std::vector<LanguageCase>& cases) {
    for (const LanguageCase& languageCase : cases) {
        if (IsRandomCount(languageCase)) {
            // Allocated on its own, so that its address holds while cases_ grows; the registered
            // rows keep that address.
            auto made = std::make_unique<RandomCase>();
            made->targets = MakeTargets(languageCase);
            made->map = std::make_unique<MapLookup>(languageCase.model);
            cases_.push_back(std::move(made));
        }
    }
}

// Defined here, where RandomCase is a complete type, as the unique_ptrs need to delete it.
RandomLookups::~RandomLookups() = default;

void RandomLookups::registerRows(LoadedDocuments& documents) {
    // Captured as a pointer and used only when the benchmarks run, so the documents must still
    // exist then.
    LoadedDocuments* d = &documents;
    for (const std::unique_ptr<RandomCase>& randomCase : cases_) {
        RandomCase* r = randomCase.get();
        for (const LookupKind kind : kKinds) {
            for (const RandomMode mode : kRandomModes) {
                benchmark::RegisterBenchmark(
                    RandomName(kind, mode, *r->targets.languageCase).c_str(),
                    [r, d, kind, mode](benchmark::State& state) {
                        RunRandomLookups(state, *d, *r, kind, mode);
                    });
            }
        }
    }
}

void RandomLookups::printTable(const CollectingReporter& reporter) const {
    // Zero or less means the system does not know the size, and the title then shows "?".
    const long l2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
    RatioTable table;
    table.title =
        "Lookups of every text in a shuffled order with the index / dgettext (CPU time per "
        "lookup; the CPU's L2 cache holds " +
        (l2 > 0 ? Megabytes(static_cast<double>(l2)) : std::string("?")) + ")";
    table.labelHeadings = {"operation", "IDS", "texts", "file"};
    table.oursHeading = "indexed";
    table.theirsHeading = "gettext";
    table.noteHeadings = {"map", "/ map", "allocs"};
    table.tallyNoun = "shuffled lookups";
    for (const LookupKind kind : kKinds) {
        for (const std::unique_ptr<RandomCase>& randomCase : cases_) {
            const LanguageCase& languageCase = *randomCase->targets.languageCase;
            const Measured* indexed =
                reporter.find(RandomName(kind, RandomMode::kIndexed, languageCase));
            // Every ratio needs the indexed time, so without it the line is dropped. A missing
            // gettext or map result only leaves its own cells empty.
            if (indexed == nullptr) {
                continue;
            }
            const Measured* gettext =
                reporter.find(RandomName(kind, RandomMode::kGettext, languageCase));
            const Measured* map =
                reporter.find(RandomName(kind, RandomMode::kUnorderedMap, languageCase));
            char ratio[32] = "";
            if (map != nullptr) {
                // Below 1 the index is faster: 50 ns against the map's 100 ns gives "0.50x".
                std::snprintf(ratio, sizeof ratio, "%.2fx", indexed->time() / map->time());
            }
            char allocations[32];
            std::snprintf(allocations, sizeof allocations, "%.1f", indexed->counter("allocs"));
            // The target goes in the fourth field and the fifth stays 0, the reverse of the plural
            // rows, which set a limit there. The three notes at the end follow the order of
            // noteHeadings.
            RatioRow row{{KindName(kind), std::to_string(languageCase.idsCount),
                          std::to_string(static_cast<long>(indexed->counter("texts"))),
                          Megabytes(static_cast<double>(languageCase.fileBytes))},
                         indexed->time(),
                         std::nullopt,
                         kRandomGettextTarget,
                         0,
                         {map ? FormatTime(map->time()) : "", ratio, allocations}};
            if (gettext != nullptr) {
                row.theirs = gettext->time();
            }
            table.rows.push_back(row);
        }
    }
    PrintRatioTable(table);
}

}  // namespace qarvel_bench
