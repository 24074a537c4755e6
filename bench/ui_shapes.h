// The dialog and the menus the benchmark applies and exports, and the lookups each apply makes,
// drawn from one module of a generated language file.
#ifndef QARVEL_BENCH_UI_SHAPES_H
#define QARVEL_BENCH_UI_SHAPES_H

#include <string>
#include <vector>

#include "generated_language_files.h"

namespace qarvel_bench {

// A module in the middle of the file, so that finding the module is part of every lookup.
constexpr int kLookupModule = 10;

constexpr unsigned int kNestedMenuId = 128;
constexpr unsigned int kFlatMenuId = 129;
constexpr int kDialogControls = 40;
// Commands of the nested menu: six top-level popups of 29 commands each, two levels below them.
constexpr int kNestedMenuCommands = 174;

// A command (a separator when its identifier is 0) or an item that opens a submenu.
struct MenuShape {
    bool popup = false;
    unsigned int id = 0;
    std::vector<MenuShape> items;
};

// One lookup of an apply: by key in the module when `key` is not empty, else by identifier.
struct UiLookup {
    unsigned int id = 0;
    std::string key;
};

// `count` identifiers of the module's "Num" Sub, spread evenly over it, in file order.
std::vector<unsigned int> SpreadIds(const ModuleModel& module, int count);

// The first of `ids` is the dialog's own, one control for each of the others.
std::vector<UiLookup> DialogLookups(const std::vector<unsigned int>& ids);

// Six top-level popups, each with commands, two separators and two popups, each of those with
// a popup of its own; takes kNestedMenuCommands identifiers.
std::vector<MenuShape> NestedMenuShape(const std::vector<unsigned int>& commandIds);
// One top-level popup holding every command.
std::vector<MenuShape> FlatMenuShape(const std::vector<unsigned int>& commandIds);

// In the order the menu apply makes them: menu keys for the top level and for popups below it,
// identifiers for commands, nothing for separators.
std::vector<UiLookup> MenuLookups(unsigned int menuId, const std::vector<MenuShape>& topLevel);

// The generated file of `idsCount` texts with the menus' keys added to the lookup module's
// "Menu" Sub, as a language file holds a menu's keys next to its other texts.
LanguageModel BenchLanguageModel(int idsCount);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_UI_SHAPES_H
