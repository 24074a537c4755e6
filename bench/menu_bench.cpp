// QV_SetMenuStrings on a flat menu of 2,000 and of 20,000 commands under one top-level popup,
// next to the same texts set item by item with ModifyMenuW by command, as the library once set
// them, and by position; and QV_GetMenuStrings on the same menus, next to their texts read item
// by item with GetMenuStringW by command, as the library once read them, and by position. It
// runs against the Win32 stand-in and, cross-built, against the real Win32 under Wine, whose
// search by command walks the menu from its start for every item. The lookup index is on, so
// that the apply's lookups cost little next to its menu calls. Times are real time: under Wine
// part of a menu call may be another process's work. After the run two tables give the apply's
// and the export's time over the time by command, the export of 20,000 commands under Wine with
// its goal; the exit code is non-zero only when a benchmark could not measure.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <win32_api.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_report.h"
#include "bromix.h"
#include "fresh_registry.h"
#include "generated_language_files.h"
#include "qarvel.h"
#include "running_under_wine.h"
#include "temp_app_dir.h"
#include "window_builder.h"

namespace {

constexpr int kCommandCounts[] = {2000, 20000};
constexpr unsigned int kFirstMenuId = 130;
const char kModule[] = "MainFrame";
const wchar_t kModuleWide[] = L"MainFrame";
const wchar_t kUntranslated[] = L"command";

const char kApply[] = "SetMenuStrings";
const char kByCommand[] = "ModifyMenuByCommand";
const char kByPosition[] = "ModifyMenuByPosition";
const char kExport[] = "GetMenuStrings";
const char kReadByCommand[] = "GetMenuStringByCommand";
const char kReadByPosition[] = "GetMenuStringByPosition";

std::string NameOf(const char* row, int commands) {
    return std::string(row) + "/" + std::to_string(commands);
}

// One module: the commands' texts in its "Num" Sub, each menu's top-level key in its "Menu" Sub.
qarvel_bench::LanguageModel MenuLanguageModel() {
    const int most = kCommandCounts[std::size(kCommandCounts) - 1];
    qarvel_bench::ModuleModel module{kModule, 1, most, {{"Num", {}}, {"Menu", {}}}};
    std::vector<std::string> ids;
    for (int id = 1; id <= most; ++id) {
        ids.push_back(std::to_string(id));
    }
    qarvel_bench::AppendEntries(module.subs[0], ids, 1);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < std::size(kCommandCounts); ++i) {
        keys.push_back(std::to_string(kFirstMenuId + i) + "_0");
    }
    qarvel_bench::AppendEntries(module.subs[1], keys, 2);
    return qarvel_bench::LanguageModel{{module}};
}

std::vector<qarvel_test::MenuItem> UntranslatedPopup(int commands) {
    std::vector<qarvel_test::MenuItem> items;
    for (int position = 0; position < commands; ++position) {
        items.push_back(qarvel_test::Command(kUntranslated, static_cast<UINT>(position + 1)));
    }
    return {qarvel_test::Popup(kUntranslated, std::move(items))};
}

// A menu bar of one top-level popup holding the commands 1 to `commands`, and the texts the
// language file gives them.
struct FlatMenu {
    FlatMenu(const qarvel_bench::ModuleModel& module, std::size_t index)
        : menuId(kFirstMenuId + static_cast<unsigned int>(index)),
          commands(kCommandCounts[index]),
          bar(qarvel_test::BuildMenuBar(UntranslatedPopup(commands))),
          popupText(BX_Utf82Unicode(module.subs[1].entries[index].text)) {
        for (int position = 0; position < commands; ++position) {
            commandTexts.push_back(
                BX_Utf82Unicode(module.subs[0].entries[static_cast<std::size_t>(position)].text));
        }
    }

    HMENU popup() const { return GetSubMenu(bar.get(), 0); }

    unsigned int menuId;
    int commands;
    qarvel_test::OwnedMenu bar;
    std::wstring popupText;
    std::vector<std::wstring> commandTexts;  // of the command at each position
};

std::vector<std::unique_ptr<FlatMenu>> BuildMenus(const qarvel_bench::LanguageModel& model) {
    std::vector<std::unique_ptr<FlatMenu>> menus;
    for (std::size_t i = 0; i < std::size(kCommandCounts); ++i) {
        menus.push_back(std::make_unique<FlatMenu>(model.modules.front(), i));
    }
    return menus;
}

// As the library sets it: only the text, so the item keeps its submenu.
void SetPopupText(const FlatMenu& menu, const wchar_t* text) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text);  // only read when setting
    SetMenuItemInfoW(menu.bar.get(), 0, TRUE, &info);
}

// Every item back to its untranslated text, so that a row's first run shows what it does.
void Untranslate(const FlatMenu& menu) {
    SetPopupText(menu, kUntranslated);
    const HMENU popup = menu.popup();
    for (int position = 0; position < menu.commands; ++position) {
        ModifyMenuW(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                    static_cast<UINT_PTR>(position + 1), kUntranslated);
    }
}

std::wstring TextAt(HMENU menu, int position) {
    WCHAR text[1024] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
    return text;
}

// The popup still opens its submenu, and every item shows the language file's text.
bool ShowsTheTexts(const FlatMenu& menu) {
    const HMENU popup = menu.popup();
    if (popup == nullptr || GetMenuItemCount(popup) != menu.commands ||
        TextAt(menu.bar.get(), 0) != menu.popupText) {
        return false;
    }
    for (int position = 0; position < menu.commands; ++position) {
        if (GetMenuItemID(popup, position) != static_cast<UINT>(position + 1) ||
            TextAt(popup, position) != menu.commandTexts[static_cast<std::size_t>(position)]) {
            return false;
        }
    }
    return true;
}

// `run` sets every text once; it is checked after an untimed first run and after the timed loop.
template <typename Run>
void TimeMenuRow(benchmark::State& state, const FlatMenu& menu, Run&& run) {
    Untranslate(menu);
    run();
    if (!ShowsTheTexts(menu)) {
        state.SkipWithError("the menu does not show the language file's texts");
        return;
    }
    for (auto _ : state) {
        run();
    }
    if (!ShowsTheTexts(menu)) {
        state.SkipWithError(
            "after the timed runs the menu does not show the language file's texts");
    }
}

void Apply(benchmark::State& state, const FlatMenu& menu) {
    TimeMenuRow(state, menu, [&] { QV_SetMenuStrings(menu.bar.get(), menu.menuId, kModuleWide); });
}

void ModifyByCommand(benchmark::State& state, const FlatMenu& menu) {
    TimeMenuRow(state, menu, [&] {
        SetPopupText(menu, menu.popupText.c_str());
        const HMENU popup = menu.popup();
        for (int position = 0; position < menu.commands; ++position) {
            const UINT id = static_cast<UINT>(position + 1);
            ModifyMenuW(popup, id, MF_BYCOMMAND | MF_STRING, id,
                        menu.commandTexts[static_cast<std::size_t>(position)].c_str());
        }
    });
}

void ModifyByPosition(benchmark::State& state, const FlatMenu& menu) {
    TimeMenuRow(state, menu, [&] {
        SetPopupText(menu, menu.popupText.c_str());
        const HMENU popup = menu.popup();
        for (int position = 0; position < menu.commands; ++position) {
            ModifyMenuW(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(position + 1),
                        menu.commandTexts[static_cast<std::size_t>(position)].c_str());
        }
    });
}

// The texts an export or a read must find: the menu as the apply leaves it.
bool Translate(benchmark::State& state, const FlatMenu& menu) {
    QV_SetMenuStrings(menu.bar.get(), menu.menuId, kModuleWide);
    if (!ShowsTheTexts(menu)) {
        state.SkipWithError("the apply left the menu without the language file's texts");
        return false;
    }
    return true;
}

// The popup's key and text, then each command's identifier and text, in the menu's order.
bool ExportsTheTexts(const FlatMenu& menu, const std::filesystem::path& file) {
    TiXmlDocument document;
    if (!document.LoadFile(file.string().c_str())) {
        return false;
    }
    const TiXmlElement* module =
        TiXmlHandle(&document).FirstChild("Language").FirstChild("Module").ToElement();
    const TiXmlElement* ids = module != nullptr ? module->FirstChildElement("IDS") : nullptr;
    const auto next = [&ids](const std::string& id, const std::wstring& text) {
        const bool matches = ids != nullptr && ids->Attribute("ID") != nullptr &&
                             ids->Attribute("String") != nullptr && id == ids->Attribute("ID") &&
                             BX_Unicode2Utf8(text) == ids->Attribute("String");
        ids = ids != nullptr ? ids->NextSiblingElement("IDS") : nullptr;
        return matches;
    };
    if (!next(std::to_string(menu.menuId) + "_0", menu.popupText)) {
        return false;
    }
    for (int position = 0; position < menu.commands; ++position) {
        if (!next(std::to_string(position + 1),
                  menu.commandTexts[static_cast<std::size_t>(position)])) {
            return false;
        }
    }
    return ids == nullptr;
}

void Export(benchmark::State& state, const FlatMenu& menu, const std::filesystem::path& folder) {
    if (!Translate(state, menu)) {
        return;
    }
    const std::filesystem::path file =
        folder / ("MainFrame_Menu__" + std::to_string(menu.menuId) + ".xml");
    if (QV_GetMenuStrings(menu.bar.get(), menu.menuId, kModuleWide) != 1 ||
        !ExportsTheTexts(menu, file)) {
        state.SkipWithError("the export does not list the menu's texts");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(QV_GetMenuStrings(menu.bar.get(), menu.menuId, kModuleWide));
    }
}

// `read` gives the text of the command at a position; every text is checked after an untimed
// first run.
template <typename Read>
void TimeReadRow(benchmark::State& state, const FlatMenu& menu, Read&& read) {
    if (!Translate(state, menu)) {
        return;
    }
    const HMENU popup = menu.popup();
    WCHAR text[1024] = {};
    for (int position = 0; position < menu.commands; ++position) {
        read(popup, position, text);
        if (menu.commandTexts[static_cast<std::size_t>(position)] != text) {
            state.SkipWithError("a read does not give the command's text");
            return;
        }
    }
    for (auto _ : state) {
        for (int position = 0; position < menu.commands; ++position) {
            read(popup, position, text);
        }
        benchmark::DoNotOptimize(text);
    }
}

void ReadByCommand(benchmark::State& state, const FlatMenu& menu) {
    TimeReadRow(state, menu, [](HMENU popup, int position, WCHAR* text) {
        GetMenuStringW(popup, static_cast<UINT>(position + 1), text, 1024, MF_BYCOMMAND);
    });
}

void ReadByPosition(benchmark::State& state, const FlatMenu& menu) {
    TimeReadRow(state, menu, [](HMENU popup, int position, WCHAR* text) {
        GetMenuStringW(popup, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
    });
}

void Register(const std::vector<std::unique_ptr<FlatMenu>>& menus,
              const std::filesystem::path& exportFolder) {
    for (const std::unique_ptr<FlatMenu>& owned : menus) {
        const FlatMenu* menu = owned.get();
        const auto add = [menu](const char* row,
                                void (*measure)(benchmark::State&, const FlatMenu&)) {
            benchmark::RegisterBenchmark(
                NameOf(row, menu->commands).c_str(),
                [menu, measure](benchmark::State& state) { measure(state, *menu); })
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        };
        add(kApply, Apply);
        add(kByCommand, ModifyByCommand);
        add(kByPosition, ModifyByPosition);
        benchmark::RegisterBenchmark(
            NameOf(kExport, menu->commands).c_str(),
            [menu, exportFolder](benchmark::State& state) { Export(state, *menu, exportFolder); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        add(kReadByCommand, ReadByCommand);
        add(kReadByPosition, ReadByPosition);
    }
}

struct RatioRows {
    const char* title;
    const char* ours;
    const char* oursHeading;
    const char* byCommand;
    const char* byPosition;
};

const RatioRows kApplyRows = {
    "QV_SetMenuStrings / the same texts by ModifyMenuW by command (real time per menu; by "
    "position: ModifyMenuW by position)",
    kApply, "apply", kByCommand, kByPosition};
const RatioRows kExportRows = {
    "QV_GetMenuStrings / the same texts read by GetMenuStringW by command (real time per menu; "
    "by position: GetMenuStringW by position)",
    kExport, "export", kReadByCommand, kReadByPosition};

qarvel_bench::RatioTable RatioTableOf(const qarvel_bench::CollectingReporter& reporter,
                                      const RatioRows& rows) {
    qarvel_bench::RatioTable table;
    table.title = rows.title;
    table.labelHeadings = {"commands"};
    table.oursHeading = rows.oursHeading;
    table.theirsHeading = "by command";
    table.noteHeadings = {"by position"};
    for (const int commands : kCommandCounts) {
        const qarvel_bench::Measured* apply = reporter.find(NameOf(rows.ours, commands));
        const qarvel_bench::Measured* byCommand = reporter.find(NameOf(rows.byCommand, commands));
        const qarvel_bench::Measured* byPosition = reporter.find(NameOf(rows.byPosition, commands));
        if (apply == nullptr || byCommand == nullptr) {
            continue;
        }
        table.rows.push_back(
            {{std::to_string(commands)},
             apply->realTime(),
             byCommand->realTime(),
             0,
             0,
             {byPosition != nullptr ? qarvel_bench::FormatTime(byPosition->realTime()) : ""}});
    }
    return table;
}

// The export of 20,000 commands took 551 ms under Wine while it read each caption by command,
// which grows with the square of the commands; its goal is 0.15 times that, where it was measured.
constexpr int kExportGoalCommands = 20000;
constexpr double kExportBeforeUnderWine = 551e6;  // ns
constexpr double kExportGoalShare = 0.15;

void GiveTheExportItsGoal(qarvel_bench::RatioTable& table) {
    table.noteHeadings.push_back("goal");
    for (qarvel_bench::RatioRow& row : table.rows) {
        std::string goal = "-";
        if (row.label.front() == std::to_string(kExportGoalCommands)) {
            if (qarvel_test::RunningUnderWine()) {
                row.limit = kExportGoalShare * kExportBeforeUnderWine;
                goal = "limit: 0.15 x 551 ms, the export before, read by command";
            } else {
                goal = "under Wine: 0.15 x 551 ms";
            }
        }
        row.notes.push_back(goal);
    }
}

// The language loaded with the lookup index on, for as long as the benchmark runs.
class LoadedLanguage {
public:
    LoadedLanguage() {
        QV_UseLookupIndex(1);
        if (QV_LoadQarvel() != 1) {
            QV_UseLookupIndex(0);
            throw std::runtime_error("the library did not load the menus' language file");
        }
    }
    ~LoadedLanguage() {
        QV_UnloadQarvel();
        QV_UseLookupIndex(0);
    }
    LoadedLanguage(const LoadedLanguage&) = delete;
    LoadedLanguage& operator=(const LoadedLanguage&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    return qarvel_bench::BenchmarkMain(argc, argv, "qarvel_menu_bench", [] {
        const qarvel_test::FreshRegistry registry;
        const qarvel_test::TempAppDir app("qarvel-menu-bench");
        const qarvel_bench::LanguageModel model = MenuLanguageModel();
        app.writeCatalogue(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Languages>\n    <Type ID=\"0\" Name=\"Menus\" File=\"Menus.xml\"/>\n</Languages>\n");
        app.writeLanguageFile("Menus.xml", qarvel_bench::ToXml(model));
        registry.setLanguage(0);
        const LoadedLanguage language;
        const std::vector<std::unique_ptr<FlatMenu>> menus = BuildMenus(model);
        Register(menus, app.path() / "Language");

        qarvel_bench::CollectingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        qarvel_bench::PrintRatioTable(RatioTableOf(reporter, kApplyRows));
        qarvel_bench::RatioTable exportTable = RatioTableOf(reporter, kExportRows);
        GiveTheExportItsGoal(exportTable);
        qarvel_bench::PrintRatioTable(exportTable);
        return qarvel_bench::AllMeasured(reporter) ? 0 : 1;
    });
}
