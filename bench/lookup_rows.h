// The load and lookup rows: the library's, the library's with the lookup index, its C
// interface's and bare TinyXML's, each checked to find the expected text before and after it is
// timed.
#ifndef QARVEL_BENCH_LOOKUP_ROWS_H
#define QARVEL_BENCH_LOOKUP_ROWS_H

#include <benchmark/benchmark.h>

#include <vector>

#include "language_cases.h"
#include "loaded_documents.h"

namespace qarvel_bench {

enum class LookupKind { kById, kByKey, kByCompositeKey };

constexpr LookupKind kKinds[] = {LookupKind::kById, LookupKind::kByKey,
                                 LookupKind::kByCompositeKey};

const char* KindName(LookupKind kind);
const std::vector<LookupTarget>& TargetsOf(const LanguageCase& languageCase, LookupKind kind);

// Time, allocations and the heap per file byte that a load leaves, and its peak.
void LoadLibrary(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase);
// A load followed by indexing every module, and the heap that both leave.
void LoadIndexed(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase);
void LoadBare(benchmark::State& state, const LanguageCase& languageCase);

void LookupLibrary(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target);
// The same lookups through qarvel_c.h, whose calls forward to the C++ ones.
void LookupCInterface(benchmark::State& state, LoadedDocuments& documents,
                      const LanguageCase& languageCase, LookupKind kind,
                      const LookupTarget& target);
void LookupIndexed(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target);
void LookupBare(benchmark::State& state, LoadedDocuments& documents,
                const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target);

// The first loads of a process are markedly slower (code and heap pages still to fault in), and
// would otherwise fall on whichever benchmark happens to run first.
void WarmUp(const std::vector<LanguageCase>& cases);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_LOOKUP_ROWS_H
