// The tables qarvel_bench prints after its run: every ratio against its target, the heap per file
// byte and the dialog and menu rows.
#ifndef QARVEL_BENCH_RATIO_TABLES_H
#define QARVEL_BENCH_RATIO_TABLES_H

#include <vector>

#include "bench_report.h"
#include "language_cases.h"
#include "ui_rows.h"

namespace qarvel_bench {

void PrintTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases);
void PrintUiTable(const CollectingReporter& reporter, const UiBench& ui);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_RATIO_TABLES_H
