#include "ui_rows.h"

#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "bare_walks.h"
#include "bromix.h"
#include "heap_accounting.h"
#include "qarvel.h"

namespace fs = std::filesystem;

namespace qarvel_bench {

// Resolves the expected texts ahead of the timing. The sequence keeps a pointer to languageCase,
// which therefore has to outlive it. A lookup without a text throws, as it could not be checked
// later.
UiSequence MakeSequence(const std::string& name, const LanguageCase& languageCase,
                        const std::vector<UiLookup>& lookups) {
    // As the lookups find them: identifiers in the "Num" Sub, keys in any Sub, the first wins.
    std::map<std::string, const std::string*> byId;
    // emplace leaves an existing key alone, which is what makes the first entry win in both maps.
    std::map<std::string, const std::string*> byKey;
    for (const SubModel& sub : languageCase.model.modules[kLookupModule].subs) {
        for (const IdsEntry& entry : sub.entries) {
            if (sub.name == "Num") {
                byId.emplace(entry.id, &entry.text);
            }
            byKey.emplace(entry.id, &entry.text);
        }
    }
    UiSequence sequence{name, &languageCase, {}};
    for (const UiLookup& lookup : lookups) {
        const bool isKey = !lookup.key.empty();
        const auto& texts = isKey ? byKey : byId;
        // Entries hold their identifiers as text, so a numeric id is searched in decimal form:
        // 1200 as "1200".
        const auto text = texts.find(isKey ? lookup.key : std::to_string(lookup.id));
        if (text == texts.end()) {
            throw std::logic_error("a lookup of " + name + " has no text in the file");
        }
        // Both encodings are converted here so that no timed lookup pays for a conversion.
        sequence.targets.push_back({lookup.id, lookup.key, BX_Utf82Unicode(lookup.key),
                                    *text->second, BX_Utf82Unicode(*text->second)});
    }
    return sequence;
}

std::vector<qarvel_test::MenuItem> MenuItems(const std::vector<MenuShape>& shapes) {
    std::vector<qarvel_test::MenuItem> items;
    for (const MenuShape& shape : shapes) {
        // Popups are tested first: one whose id is 0 would otherwise become a separator.
        if (shape.popup) {
            items.push_back(qarvel_test::Popup(L"popup", MenuItems(shape.items)));
        } else if (shape.id == 0) {
            items.push_back(qarvel_test::Separator());
        } else {
            // The captions are placeholders that differ from the expected texts, so an item the
            // apply misses shows up in the check.
            items.push_back(qarvel_test::Command(L"command", shape.id));
        }
    }
    return items;
}

qarvel_test::OwnedWindow BuildDialog(const UiSequence& sequence) {
    qarvel_test::OwnedWindow dialog = qarvel_test::CreateDialogWindow(L"dialog");
    // Target 0 is the dialog itself, whose caption is its title; the controls start at target 1.
    for (std::size_t i = 1; i < sequence.targets.size(); ++i) {
        qarvel_test::CreateControl(dialog.get(), static_cast<int>(sequence.targets[i].id),
                                   L"control");
    }
    return dialog;
}

// The captions of the dialog and its controls, in the order the apply looks them up.
std::vector<std::wstring> DialogTexts(HWND dialog) {
    std::vector<std::wstring> texts{qarvel_test::WindowText(dialog)};
    // Walks direct children alone; controls nested inside another control would not be compared.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        texts.push_back(qarvel_test::WindowText(child));
    }
    return texts;
}

// The texts of every item but the separators below the top level, depth-first.
void AppendMenuTexts(HMENU menu, bool topLevel, std::vector<std::wstring>& texts) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        HMENU subMenu = GetSubMenu(menu, position);
        // A separator is known by its id of 0 and its lack of a sub menu. At the top level nothing
        // is left out, so an item there with the id 0 still needs a target in the sequence.
        if (!topLevel && subMenu == nullptr && GetMenuItemID(menu, position) == 0) {
            continue;
        }
        // Holds 1023 characters and the terminator. A longer text would be cut and fail the
        // comparison.
        WCHAR text[1024] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
        texts.emplace_back(text);
        // A popup's own text goes in before those of its items, and the sequence has to follow the
        // same order.
        if (subMenu != nullptr) {
            AppendMenuTexts(subMenu, false, texts);
        }
    }
}

bool ShowsTheTexts(const std::vector<std::wstring>& texts, const UiSequence& sequence) {
    // Comparing the sizes first catches missing or extra items and keeps the index below valid for
    // both lists.
    if (texts.size() != sequence.targets.size()) {
        return false;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != sequence.targets[i].textWide) {
            return false;
        }
    }
    return true;
}

namespace {

// The Win32 calls the menu apply makes, with one text for every item and no lookup: what the
// Win32 subset itself costs the apply.
void WalkLikeTheApply(HMENU menu, bool topLevel) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        HMENU subMenu = GetSubMenu(menu, position);
        const UINT id = GetMenuItemID(menu, position);
        // Top-level items and popups are addressed by position, because a popup has no command id
        // to find it by. Commands further down go by id, and separators, with the id 0, are left
        // alone.
        if (topLevel || subMenu != nullptr) {
            ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(position), L"item");
            // A top-level item without a sub menu passes a null menu here, so the recursion relies
            // on GetMenuItemCount giving no positive count for it.
            WalkLikeTheApply(GetSubMenu(menu, position), false);
        } else if (id != 0) {
            ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING, id, L"item");
        }
    }
}

// `check` tells whether `run` did its work; it runs before and after the timed loop only.
template <typename Run, typename Check>
void TimeUiOperation(benchmark::State& state, Run&& run, Check&& check) {
    // This untimed run gives the first check something to look at and keeps one-time work out of
    // the measurement. If the check fails, the function returns before the loop starts.
    run();
    if (!check()) {
        state.SkipWithError("the operation did not give the expected result");
        return;
    }
    // Read after the first run and check, and again before the last check, because the checks
    // allocate too and would be counted as the operation's.
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        run();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (!check()) {
        state.SkipWithError("the last timed operation did not give the expected result");
        return;
    }
    // kAvgIterations divides by the iterations: 3000 allocations over 1000 iterations are shown as
    // 3.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The export holds one IDS element for each lookup the apply makes.
bool ExportHolds(const fs::path& file, std::size_t count) {
    TiXmlDocument document;
    if (!document.LoadFile(file.u8string().c_str()) || document.RootElement() == nullptr) {
        return false;
    }
    const TiXmlElement* module = document.RootElement()->FirstChildElement("Module");
    std::size_t found = 0;
    // Without a Module element the loop does not start and found stays 0, so the check fails for
    // any count above 0.
    for (const TiXmlElement* ids = module ? module->FirstChildElement("IDS") : nullptr;
         ids != nullptr; ids = ids->NextSiblingElement("IDS")) {
        ++found;
    }
    return found == count;
}

// An export replaces its file, so the timed runs leave it in place; the check removes it first,
// so that the file it reads comes from the export just made.
template <typename Export>
bool ExportsAfresh(const fs::path& file, const Export& run, std::size_t count) {
    // The error code overload keeps a failed removal from throwing; a file that is not there is no
    // error.
    std::error_code ignored;
    fs::remove(file, ignored);
    run();
    return ExportHolds(file, count);
}

// Holds the library's fit check on or off for one benchmark. The setting outlives a call, so the
// constructor sets it in both cases and the destructor turns it off on whichever path the function
// is left.
class FitCheckSwitch {
public:
    explicit FitCheckSwitch(FitCheck fitCheck) : on_(fitCheck == FitCheck::kOn) {
        QV_SetFitCheck(on_ ? 1 : 0);
    }
    ~FitCheckSwitch() {
        QV_SetFitCheck(0);
        QV_GetFitReport(nullptr);
    }
    // A copy's destructor would switch the check off while the original still needs it.
    FitCheckSwitch(const FitCheckSwitch&) = delete;
    FitCheckSwitch& operator=(const FitCheckSwitch&) = delete;
    // Reads the report as the host does, which also keeps it from growing across iterations.
    void readReport() const {
        // With the check off nothing is read, so those rows time the apply alone.
        if (on_) {
            const wchar_t* report = nullptr;
            benchmark::DoNotOptimize(QV_GetFitReport(&report));
        }
    }

private:
    bool on_;
};

}  // namespace

const char* ModeName(LookupMode mode) {
    switch (mode) {
        case LookupMode::kLibrary:
            return "Library";
        case LookupMode::kLibraryIndexed:
            return "LibraryIndexed";
        case LookupMode::kBareTinyXml:
            return "BareTinyXml";
        case LookupMode::kBareIdText:
            return "BareIdText";
        case LookupMode::kGettext:
            return "Gettext";
        case LookupMode::kUnorderedMap:
            return "UnorderedMap";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new mode lacks a name.
    return "?";
}

// Members are initialized in the order the class declares them, so dialog has to be declared
// before dialogWindow, which reads it, and gettext before gettextBound. The walked menu bars
// repeat the shapes of the other two, so a walk can overwrite captions without touching the
// applied ones. map and gettext hold the texts of tenThousand alone, so those lookup modes suit
// dialog and menu but not flatMenu.
UiBench::UiBench(const LanguageCase& tenThousand, const LanguageCase& fiftyThousand)
    : dialog(MakeSequence(
          "Dialog40", tenThousand,
          DialogLookups(SpreadIds(tenThousand.model.modules[kLookupModule], kDialogControls + 1)))),
      menu(MakeSequence("Menu204", tenThousand,
                        MenuLookups(kNestedMenuId, NestedShape(tenThousand)))),
      flatMenu(MakeSequence("FlatMenu2000", fiftyThousand,
                            MenuLookups(kFlatMenuId, FlatShape(fiftyThousand)))),
      dialogWindow(BuildDialog(dialog)),
      menuBar(qarvel_test::BuildMenuBar(MenuItems(NestedShape(tenThousand)))),
      flatMenuBar(qarvel_test::BuildMenuBar(MenuItems(FlatShape(fiftyThousand)))),
      walkedMenuBar(qarvel_test::BuildMenuBar(MenuItems(NestedShape(tenThousand)))),
      walkedFlatMenuBar(qarvel_test::BuildMenuBar(MenuItems(FlatShape(fiftyThousand)))),
      map(tenThousand.model),
      gettextBound(gettext.bind(tenThousand.idsCount)) {}

// Called anew for the sequence and for each menu bar; they match because the same case has to give
// the same shape.
std::vector<MenuShape> UiBench::NestedShape(const LanguageCase& languageCase) {
    return NestedMenuShape(
        SpreadIds(languageCase.model.modules[kLookupModule], kNestedMenuCommands));
}

std::vector<MenuShape> UiBench::FlatShape(const LanguageCase& languageCase) {
    const ModuleModel& module = languageCase.model.modules[kLookupModule];
    // Asks for as many ids as the first Sub has entries. front() needs a module with at least one
    // Sub.
    return FlatMenuShape(SpreadIds(module, static_cast<int>(module.subs.front().entries.size())));
}

void ApplyDialog(benchmark::State& state, LoadedDocuments& documents, UiBench& ui,
                 FitCheck fitCheck, ApplyLookups lookups) {
    // The untimed apply before the timing indexes the module.
    std::optional<IndexSwitch> index;
    if (lookups == ApplyLookups::kIndexed) {
        index.emplace();
    }
    if (!documents.libraryHolds(*ui.dialog.languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    const HWND dialog = ui.dialogWindow.get();
    const unsigned int dialogId = ui.dialog.targets.front().id;
    const wchar_t* module = ui.dialog.languageCase->moduleWide.c_str();
    const FitCheckSwitch fit(fitCheck);
    TimeUiOperation(
        state,
        [&] {
            QV_SetDlgStrings(dialog, dialogId, module);
            fit.readReport();
        },
        [&] { return ShowsTheTexts(DialogTexts(dialog), ui.dialog); });
}

void ApplyMenu(benchmark::State& state, LoadedDocuments& documents, const UiSequence& sequence,
               HMENU menu, unsigned int menuId, FitCheck fitCheck, ApplyLookups lookups) {
    // The untimed apply before the timing indexes the module.
    std::optional<IndexSwitch> index;
    if (lookups == ApplyLookups::kIndexed) {
        index.emplace();
    }
    if (!documents.libraryHolds(*sequence.languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    const wchar_t* module = sequence.languageCase->moduleWide.c_str();
    const FitCheckSwitch fit(fitCheck);
    TimeUiOperation(
        state,
        [&] {
            QV_SetMenuStrings(menu, menuId, module);
            fit.readReport();
        },
        [&] {
            std::vector<std::wstring> texts;
            AppendMenuTexts(menu, true, texts);
            return ShowsTheTexts(texts, sequence);
        });
}

void ExportDialog(benchmark::State& state, const BenchDirectory& directory, UiBench& ui) {
    const HWND dialog = ui.dialogWindow.get();
    const unsigned int dialogId = ui.dialog.targets.front().id;
    const LanguageCase& languageCase = *ui.dialog.languageCase;
    // Has to be the name the library gives its export, since the check looks nowhere else: dialog
    // 100 of module "Foo" is expected in "Foo__100.xml".
    const fs::path file =
        directory.exportFile(languageCase.moduleUtf8 + "__" + std::to_string(dialogId) + ".xml");
    const wchar_t* module = languageCase.moduleWide.c_str();
    const auto run = [=] { QV_GetDlgStrings(dialog, dialogId, module); };
    // The check calls run once more itself, outside the timed loop and the allocation count.
    TimeUiOperation(state, run, [&] { return ExportsAfresh(file, run, ui.dialog.targets.size()); });
}

void ExportMenu(benchmark::State& state, const BenchDirectory& directory, UiBench& ui) {
    const HMENU menu = ui.menuBar.get();
    const LanguageCase& languageCase = *ui.menu.languageCase;
    // Unlike a dialog's export, a menu's has "_Menu" between the module and the id:
    // "Foo_Menu__100.xml".
    const fs::path file = directory.exportFile(languageCase.moduleUtf8 + "_Menu__" +
                                               std::to_string(kNestedMenuId) + ".xml");
    const wchar_t* module = languageCase.moduleWide.c_str();
    const auto run = [=] { QV_GetMenuStrings(menu, kNestedMenuId, module); };
    TimeUiOperation(state, run, [&] { return ExportsAfresh(file, run, ui.menu.targets.size()); });
}

void WalkMenu(benchmark::State& state, HMENU menu) {
    TimeUiOperation(
        state, [=] { WalkLikeTheApply(menu, true); },
        [=] {
            // Looks at the first item of the first popup, which shows that the walk went below the
            // bar. Eight characters are enough: a longer caption is cut to seven and still differs
            // from "item".
            WCHAR text[8] = {};
            GetMenuStringW(GetSubMenu(menu, 0), 0, text, 8, MF_BYPOSITION);
            return std::wstring(text) == L"item";
        });
}

void RunUiLookups(benchmark::State& state, LoadedDocuments& documents, UiBench& ui,
                  const UiSequence& sequence, LookupMode mode) {
    const LanguageCase& languageCase = *sequence.languageCase;
    const TiXmlDocument* document = nullptr;
    const bool library = mode == LookupMode::kLibrary || mode == LookupMode::kLibraryIndexed;
    // An optional, so that the switch lives until the function returns and not just to the end of
    // the if block. It is set before the library is asked for the file.
    std::optional<IndexSwitch> index;
    if (mode == LookupMode::kLibraryIndexed) {
        index.emplace();
    }
    if (library && !documents.libraryHolds(languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    if (mode == LookupMode::kBareTinyXml || mode == LookupMode::kBareIdText) {
        document = documents.bare(languageCase);
        if (document == nullptr) {
            state.SkipWithError("TinyXML did not load the generated file");
            return;
        }
    }
    // The catalogue was bound in UiBench's constructor; a failure there is reported here, in the
    // row that needs it.
    if (mode == LookupMode::kGettext && !ui.gettextBound) {
        state.SkipWithError("gettext did not take the compiled catalogue");
        return;
    }
    const char* moduleUtf8 = languageCase.moduleUtf8.c_str();
    const wchar_t* moduleWide = languageCase.moduleWide.c_str();
    // Narrow texts for the bare walks, wide ones for everything else.
    const auto lookUp = [&](const UiTarget& target) -> const void* {
        const bool isKey = !target.keyUtf8.empty();
        switch (mode) {
            case LookupMode::kLibrary:
            case LookupMode::kLibraryIndexed:
                return isKey ? QV_GetString(target.keyWide.c_str(), moduleWide)
                             : QV_GetString(target.id, moduleWide);
            case LookupMode::kBareTinyXml:
                return isKey ? BareStringByKey(*document, target.keyUtf8.c_str(), moduleUtf8)
                             : BareStringById(*document, moduleUtf8, target.id);
            // Differs from kBareTinyXml for numeric ids alone; keys take the same walk, so a
            // sequence of keys would time the same code in both modes.
            case LookupMode::kBareIdText:
                return isKey ? BareStringByKey(*document, target.keyUtf8.c_str(), moduleUtf8)
                             : BareStringByIdText(*document, moduleUtf8, target.id);
            case LookupMode::kGettext:
                return isKey ? ui.gettext.byKey(languageCase.moduleUtf8, target.keyUtf8)
                             : ui.gettext.byId(languageCase.moduleUtf8, target.id);
            case LookupMode::kUnorderedMap:
                return isKey ? ui.map.byKey(moduleWide, target.keyWide.c_str())
                             : ui.map.byId(moduleWide, target.id);
        }
        return nullptr;
    };
    // Must name exactly the modes whose lookup returns char text. A narrow mode left out here
    // would have its bytes read as wide characters in the check.
    const bool narrow = mode == LookupMode::kBareTinyXml || mode == LookupMode::kBareIdText;
    const auto allFound = [&] {
        for (const UiTarget& target : sequence.targets) {
            const void* text = lookUp(target);
            // Null is tested first, because comparing a string with a null pointer is undefined.
            if (text == nullptr ||
                (narrow ? target.textUtf8 != static_cast<const char*>(text)
                        : target.textWide != static_cast<const wchar_t*>(text))) {
                return false;
            }
        }
        return true;
    };
    TimeUiOperation(
        state,
        [&] {
            for (const UiTarget& target : sequence.targets) {
                const void* text = lookUp(target);
                // The loop has no other use for the text; without this the compiler could drop
                // lookups it can see through.
                benchmark::DoNotOptimize(text);
            }
        },
        allFound);
}

}  // namespace qarvel_bench
