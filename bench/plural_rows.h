// The category of a count by CLDR's plural rules against the `n != 1` a program writes without
// them, over counts 0 to 1,023 in turn.
#ifndef QARVEL_BENCH_PLURAL_ROWS_H
#define QARVEL_BENCH_PLURAL_ROWS_H

#include "bench_report.h"

namespace qarvel_bench {

void RegisterPluralRows();
void PrintPluralTable(const CollectingReporter& reporter);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_PLURAL_ROWS_H
