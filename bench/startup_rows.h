// A host's start-up on each generated file: the load, the first dialog and the first menu, and a
// language switch, each next to a bare TinyXML load of the same file.
#ifndef QARVEL_BENCH_STARTUP_ROWS_H
#define QARVEL_BENCH_STARTUP_ROWS_H

#include <memory>
#include <vector>

#include "bench_report.h"
#include "language_cases.h"
#include "ui_rows.h"

namespace qarvel_bench {

// The dialog and the menu a host shows first, drawn from the lookup module of one file: 41
// captions and the nested menu where the module holds enough identifiers, else a dialog and a
// flat menu over every identifier it holds.
struct StartUpHost {
    explicit StartUpHost(const LanguageCase& languageCase);

    const LanguageCase* languageCase;
    UiSequence dialog;
    UiSequence menu;
    unsigned int menuId;
    qarvel_test::OwnedWindow dialogWindow;
    qarvel_test::OwnedMenu menuBar;
};

std::vector<std::unique_ptr<StartUpHost>> MakeStartUpHosts(const std::vector<LanguageCase>& cases);

void RegisterStartUp(const std::vector<std::unique_ptr<StartUpHost>>& hosts);
void PrintStartUpTable(const CollectingReporter& reporter,
                       const std::vector<std::unique_ptr<StartUpHost>>& hosts);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_STARTUP_ROWS_H
