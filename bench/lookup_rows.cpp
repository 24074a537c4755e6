/*
 * Measures loads and lookups in one pattern: an untimed run proves that the expected text is
 * found, the benchmark loop is timed, and the outcome is checked again before counters are
 * reported. Load rows empty the library first and end with one more load under heap measurement.
 * Lookup rows instead reuse the document that LoadedDocuments holds, and pass a small lambda per
 * kind of lookup to TimeLookup. A failed check skips the row with an error, so it reports no
 * counters.
 */
#include "lookup_rows.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>

#include "bare_walks.h"
#include "heap_accounting.h"
#include "qarvel.h"

namespace qarvel_bench {

namespace {

// Both heap figures are ratios to the file size: 2,000,000 bytes retained for a file of 500,000
// bytes gives 4. The allocation total covers the whole timed loop, and kAvgIterations divides it
// by the iterations, so 3,000 allocations in 1,000 iterations show as 3.
void ReportHeap(benchmark::State& state, const LanguageCase& languageCase, const HeapUse& use,
                std::uint64_t allocations) {
    const auto fileBytes = static_cast<double>(languageCase.fileBytes);
    state.counters["heap/file_byte"] = static_cast<double>(use.retained) / fileBytes;
    state.counters["peak/file_byte"] = static_cast<double>(use.peak) / fileBytes;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// `lookup` returns the text found; `expected` is what the target element holds.
template <typename Text, typename Lookup>
void TimeLookup(benchmark::State& state, const Text& expected, Lookup&& lookup) {
    // Compares contents, not addresses. The null test must come first, because comparing a
    // standard string with a null pointer is undefined.
    const auto found = [&expected](const auto* text) {
        return text != nullptr && expected == text;
    };
    // This lookup runs before the allocation count is read, so one-time work that it triggers
    // stays out of both the time and the count.
    if (!found(lookup())) {
        state.SkipWithError("the lookup did not find the expected text");
        return;
    }
    // Declared outside the loop so that the result of the last timed lookup can be checked
    // afterwards, without a comparison inside the timing.
    decltype(lookup()) text = nullptr;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        text = lookup();
        benchmark::DoNotOptimize(text);
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (!found(text)) {
        state.SkipWithError("the last timed lookup did not find the expected text");
        return;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

const char* KindName(LookupKind kind) {
    switch (kind) {
        case LookupKind::kById:
            return "ById";
        case LookupKind::kByKey:
            return "ByKey";
        case LookupKind::kByCompositeKey:
            return "ByCompositeKey";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

const std::vector<LookupTarget>& TargetsOf(const LanguageCase& languageCase, LookupKind kind) {
    switch (kind) {
        case LookupKind::kById:
            return languageCase.byId;
        case LookupKind::kByKey:
            return languageCase.byKey;
        case LookupKind::kByCompositeKey:
            // Leaves the switch for the final return, which also gives every other value a valid
            // reference. The reference points into the case and lives as long as it does.
            break;
    }
    return languageCase.byCompositeKey;
}

void LoadLibrary(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase) {
    // This row loads and unloads the library behind the back of `documents`, so its record is
    // dropped first; the next lookup row then loads its case afresh.
    documents.forgetLibraryDocument();
    // Needs at least one target by identifier, since back() on an empty vector is undefined.
    const LookupTarget& probe = languageCase.byId.back();
    // The order matters: the setting selects the language that the load reads, and the lookup
    // needs the loaded document.
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1 ||
        probe.textWide != QV_GetString(probe.id, languageCase.moduleWide.c_str())) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    // Starts the loop with nothing loaded, so that each iteration pays for a complete load and
    // unload.
    QV_UnloadQarvel();
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // The comparison adds 0 or 1, which leaves the error report until after the loop.
        failures += QV_LoadQarvel() != 1;
        QV_UnloadQarvel();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load failed while timed");
        return;
    }
    // One extra load outside the timing. The unload follows the measurement, so that the document
    // still counts as retained heap.
    const HeapUse use = MeasureHeap([] { QV_LoadQarvel(); });
    QV_UnloadQarvel();
    ReportHeap(state, languageCase, use, allocations);
}

void LoadIndexed(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase) {
    documents.forgetLibraryDocument();
    // Lives until the function returns, so the index is on for the check, the loop and the heap
    // measurement, and is switched off on the early returns too.
    const IndexSwitch index;
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1 ||
        !IndexEveryModule(languageCase)) {
        state.SkipWithError("the index did not find a text of every module");
        return;
    }
    QV_UnloadQarvel();
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // A failed load skips the lookups through the short circuit, and an iteration adds at most
        // 1 however many modules miss.
        failures += QV_LoadQarvel() != 1 || !IndexEveryModule(languageCase);
        QV_UnloadQarvel();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load or a lookup failed while timed");
        return;
    }
    // Loading and indexing are measured together, so the retained heap and the peak include the
    // index as well as the document.
    const HeapUse use = MeasureHeap([&] {
        QV_LoadQarvel();
        IndexEveryModule(languageCase);
    });
    QV_UnloadQarvel();
    ReportHeap(state, languageCase, use, allocations);
}

void LoadBare(benchmark::State& state, const LanguageCase& languageCase) {
    const LookupTarget& probe = languageCase.byId.back();
    {
        // The inner block destroys this document before the timing and the heap measurement begin.
        // The comparison stays inside it because the text found may belong to the document.
        TiXmlDocument document;
        const char* text = document.LoadFile(languageCase.filePathUtf8.c_str())
                               ? BareStringById(document, languageCase.moduleUtf8.c_str(), probe.id)
                               : nullptr;
        if (text == nullptr || probe.textUtf8 != text) {
            state.SkipWithError("TinyXML did not load the generated file");
            return;
        }
    }
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // Allocated like the library's document, and destroyed inside the timing like it.
        auto document = std::make_unique<TiXmlDocument>();
        failures += !document->LoadFile(languageCase.filePathUtf8.c_str());
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load failed while timed");
        return;
    }
    // Declared outside the lambda so that the document outlives the measurement; a local one would
    // be freed before the retained heap was read.
    std::unique_ptr<TiXmlDocument> kept;
    const HeapUse use = MeasureHeap([&] {
        kept = std::make_unique<TiXmlDocument>();
        kept->LoadFile(languageCase.filePathUtf8.c_str());
    });
    ReportHeap(state, languageCase, use, allocations);
}

namespace {

// The three lookups as each interface spells them.
struct CppLookups {
    // The C++ interface uses one overloaded name, so the argument types and their number choose
    // the lookup. These wrappers give both interfaces the same member names for LookupThrough.
    static const wchar_t* byId(unsigned int id, const wchar_t* module) {
        return QV_GetString(id, module);
    }
    static const wchar_t* byKey(const wchar_t* key, const wchar_t* module) {
        return QV_GetString(key, module);
    }
    static const wchar_t* byCompositeKey(const wchar_t* key) { return QV_GetString(key); }
};

struct CLookups {
    static const wchar_t* byId(unsigned int id, const wchar_t* module) {
        return QVC_GetStringById(id, module);
    }
    static const wchar_t* byKey(const wchar_t* key, const wchar_t* module) {
        return QVC_GetStringByKey(key, module);
    }
    static const wchar_t* byCompositeKey(const wchar_t* key) {
        return QVC_GetStringByCompositeKey(key);
    }
};

// The interface is a template argument, so the wrapper is bound at compile time and no function
// pointer adds to the timed call.
template <typename Lookups>
void LookupThrough(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    if (!documents.libraryHolds(languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    // The pointers are taken once, before timing. They point into the case and the target, which
    // must both outlive the run.
    const wchar_t* module = languageCase.moduleWide.c_str();
    const wchar_t* key = target.keyWide.c_str();
    switch (kind) {
        case LookupKind::kById:
            TimeLookup(state, target.textWide, [&] {
                // Hides the argument from the optimiser, so that repeated calls with the same
                // input are not folded into one.
                benchmark::DoNotOptimize(module);
                return Lookups::byId(target.id, module);
            });
            break;
        case LookupKind::kByKey:
            TimeLookup(state, target.textWide, [&] {
                benchmark::DoNotOptimize(key);
                return Lookups::byKey(key, module);
            });
            break;
        case LookupKind::kByCompositeKey:
            TimeLookup(state, target.textWide, [&] {
                benchmark::DoNotOptimize(key);
                return Lookups::byCompositeKey(key);
            });
            break;
    }
}

}  // namespace

void LookupLibrary(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    LookupThrough<CppLookups>(state, documents, languageCase, kind, target);
}

void LookupCInterface(benchmark::State& state, LoadedDocuments& documents,
                      const LanguageCase& languageCase, LookupKind kind,
                      const LookupTarget& target) {
    LookupThrough<CLookups>(state, documents, languageCase, kind, target);
}

// TimeLookup's untimed first lookup indexes the module, so the loop times answered lookups.
void LookupIndexed(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    // Switched on before the document is requested and off after the row has finished. The
    // document itself stays loaded for later rows of the same case.
    const IndexSwitch index;
    LookupLibrary(state, documents, languageCase, kind, target);
}

void LookupBare(benchmark::State& state, LoadedDocuments& documents,
                const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    // Borrowed from `documents`, which owns it; asking for another case there would destroy it.
    const TiXmlDocument* document = documents.bare(languageCase);
    if (document == nullptr) {
        state.SkipWithError("TinyXML did not load the generated file");
        return;
    }
    const char* module = languageCase.moduleUtf8.c_str();
    const char* key = target.keyUtf8.c_str();
    switch (kind) {
        case LookupKind::kById:
            // TinyXML holds UTF-8, so the expected text, module and key are the narrow ones here
            // and no conversion enters the timing.
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(module);
                return BareStringById(*document, module, target.id);
            });
            break;
        case LookupKind::kByKey:
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(key);
                return BareStringByKey(*document, key, module);
            });
            break;
        case LookupKind::kByCompositeKey:
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(key);
                return BareStringByCompositeKey(*document, key);
            });
            break;
    }
}

// Results are ignored, since each row checks its own loads. It leaves the library unloaded without
// telling any LoadedDocuments, so it has to run before one records a library case.
void WarmUp(const std::vector<LanguageCase>& cases) {
    for (const LanguageCase& languageCase : cases) {
        for (int round = 0; round < 2; ++round) {
            SetLanguageSetting(languageCase.languageId);
            QV_LoadQarvel();
            QV_UnloadQarvel();
            // The temporary document is destroyed at the end of this statement, so its heap is
            // free again for the next round.
            TiXmlDocument().LoadFile(languageCase.filePathUtf8.c_str());
        }
    }
}

}  // namespace qarvel_bench
