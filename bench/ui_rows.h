// The dialog and menu rows: applies and exports through the Win32 subset, the apply's Win32
// calls alone, and the lookups of one apply made by the library and by other ways of finding the
// same texts.
#ifndef QARVEL_BENCH_UI_ROWS_H
#define QARVEL_BENCH_UI_ROWS_H

#include <benchmark/benchmark.h>
#include <win32_api.h>

#include <string>
#include <vector>

#include "language_cases.h"
#include "loaded_documents.h"
#include "other_lookups.h"
#include "ui_shapes.h"
#include "window_builder.h"

namespace qarvel_bench {

// One lookup of an apply and the text it must find.
struct UiTarget {
    unsigned int id = 0;
    std::string keyUtf8;  // empty for a lookup by identifier
    std::wstring keyWide;
    std::string textUtf8;
    std::wstring textWide;
};

// The lookups of one apply, in its order, on one generated file.
struct UiSequence {
    std::string name;
    const LanguageCase* languageCase = nullptr;
    std::vector<UiTarget> targets;
};

// The lookups of an apply as the file answers them; throws when one has no text there.
UiSequence MakeSequence(const std::string& name, const LanguageCase& languageCase,
                        const std::vector<UiLookup>& lookups);
std::vector<qarvel_test::MenuItem> MenuItems(const std::vector<MenuShape>& shapes);
// A dialog with one control for each lookup after the first, the dialog's own.
qarvel_test::OwnedWindow BuildDialog(const UiSequence& sequence);
// The captions of the dialog and its controls, in the order the apply looks them up.
std::vector<std::wstring> DialogTexts(HWND dialog);
// The texts of every item but the separators below the top level, depth-first.
void AppendMenuTexts(HMENU menu, bool topLevel, std::vector<std::wstring>& texts);
bool ShowsTheTexts(const std::vector<std::wstring>& texts, const UiSequence& sequence);

// How a row finds its texts; another way of finding them is one more mode.
enum class LookupMode {
    kLibrary,
    kLibraryIndexed,
    kBareTinyXml,
    kBareIdText,
    kGettext,
    kUnorderedMap
};

constexpr LookupMode kOtherModes[] = {LookupMode::kBareTinyXml, LookupMode::kBareIdText,
                                      LookupMode::kGettext, LookupMode::kUnorderedMap};

const char* ModeName(LookupMode mode);

// Everything the dialog and menu rows work on, for the 10,000- and the 50,000-text files.
class UiBench {
public:
    UiBench(const LanguageCase& tenThousand, const LanguageCase& fiftyThousand);

    UiSequence dialog;
    UiSequence menu;
    UiSequence flatMenu;
    qarvel_test::OwnedWindow dialogWindow;
    qarvel_test::OwnedMenu menuBar;
    qarvel_test::OwnedMenu flatMenuBar;
    qarvel_test::OwnedMenu walkedMenuBar;
    qarvel_test::OwnedMenu walkedFlatMenuBar;
    MapLookup map;
    GettextLookup gettext;
    bool gettextBound;

private:
    static std::vector<MenuShape> NestedShape(const LanguageCase& languageCase);
    static std::vector<MenuShape> FlatShape(const LanguageCase& languageCase);
};

// With the fit check on, every apply is followed by the reading of its report, as a host that
// turns the check on does; it stays on for the run only, and so does the lookup index.
enum class FitCheck { kOff, kOn };
enum class ApplyLookups { kWalk, kIndexed };
void ApplyDialog(benchmark::State& state, LoadedDocuments& documents, UiBench& ui,
                 FitCheck fitCheck = FitCheck::kOff, ApplyLookups lookups = ApplyLookups::kWalk);
void ApplyMenu(benchmark::State& state, LoadedDocuments& documents, const UiSequence& sequence,
               HMENU menu, unsigned int menuId, FitCheck fitCheck = FitCheck::kOff,
               ApplyLookups lookups = ApplyLookups::kWalk);
void ExportDialog(benchmark::State& state, const BenchDirectory& directory, UiBench& ui);
void ExportMenu(benchmark::State& state, const BenchDirectory& directory, UiBench& ui);
// The Win32 calls the menu apply makes, with one text for every item and no lookup: what the
// Win32 subset itself costs the apply.
void WalkMenu(benchmark::State& state, HMENU menu);
// Runs the lookups of one apply the way `mode` finds texts; every text found is checked once
// before and once after the timed loop. With the index, the untimed run before the loop indexes
// the module.
void RunUiLookups(benchmark::State& state, LoadedDocuments& documents, UiBench& ui,
                  const UiSequence& sequence, LookupMode mode);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_UI_ROWS_H
