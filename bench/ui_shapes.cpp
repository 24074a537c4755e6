/*
 * Builds the benchmark's menus as trees of plain values and flattens each tree into the list of
 * lookups an apply makes on it. Identifiers picked by SpreadIds feed the shape builders, and
 * MenuLookups then walks the finished shape depth first. BenchLanguageModel runs that same walk
 * over the same shapes to learn which menu keys the generated file must contain, so a change to a
 * shape or to the key format reaches both the file and the lookups.
 */
#include "ui_shapes.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace qarvel_bench {

namespace {

MenuShape Command(unsigned int id) {
    return MenuShape{false, id, {}};
}
MenuShape Separator() {
    return MenuShape{false, 0, {}};
}
MenuShape Popup(std::vector<MenuShape> items) {
    return MenuShape{true, 0, std::move(items)};
}

// Deals out the identifiers in order, each position once, and throws when they run out instead of
// reusing one. It holds a reference to the caller's vector, which must outlive it and stay
// unchanged.
class IdSource {
public:
    explicit IdSource(const std::vector<unsigned int>& ids) : ids_(ids) {}
    unsigned int next() {
        if (next_ == ids_.size()) {
            throw std::logic_error("the menu shape needs more command identifiers");
        }
        return ids_[next_++];
    }
    void appendCommands(std::vector<MenuShape>& items, int count) {
        for (int i = 0; i < count; ++i) {
            items.push_back(Command(next()));
        }
    }

private:
    const std::vector<unsigned int>& ids_;
    std::size_t next_ = 0;
};

// Walks the items in preorder, so a popup's key comes right before the lookups of its own items.
// Commands and separators take up positions too: in the first nested popup, 128_0, five commands
// and a separator fill positions 0 to 5, so its first popup has the key 128_0_6 and the one inside
// that, after three commands, 128_0_6_3.
void AppendLookups(const std::string& parentKey, const std::vector<MenuShape>& items,
                   std::vector<UiLookup>& lookups) {
    for (std::size_t position = 0; position < items.size(); ++position) {
        const MenuShape& item = items[position];
        if (item.popup) {
            const std::string key = parentKey + "_" + std::to_string(position);
            lookups.push_back({0, key});
            AppendLookups(key, item.items, lookups);
        } else if (item.id != 0) {
            lookups.push_back({item.id, ""});
        }
    }
}

}  // namespace

std::vector<unsigned int> SpreadIds(const ModuleModel& module, int count) {
    const std::vector<IdsEntry>& entries = module.subs.front().entries;
    // With count no larger than the number of entries, the indexes computed below are distinct and
    // in range.
    if (count <= 0 || static_cast<std::size_t>(count) > entries.size()) {
        throw std::logic_error("the module has too few identifiers");
    }
    std::vector<unsigned int> ids;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the rounding: 4 identifiers out of 10 entries take
        // the indexes 0, 2, 5 and 7.
        const std::size_t index = static_cast<std::size_t>(i) * entries.size() / count;
        ids.push_back(
            static_cast<unsigned int>(std::strtoul(entries[index].id.c_str(), nullptr, 10)));
    }
    return ids;
}

std::vector<UiLookup> DialogLookups(const std::vector<unsigned int>& ids) {
    std::vector<UiLookup> lookups;
    for (const unsigned int id : ids) {
        lookups.push_back({id, ""});
    }
    return lookups;
}

// Each top-level popup takes 5 + 8 + 4 + 8 + 4 = 29 identifiers, which makes 174 for the six; any
// beyond that stay unused, and fewer make IdSource throw.
std::vector<MenuShape> NestedMenuShape(const std::vector<unsigned int>& commandIds) {
    IdSource ids(commandIds);
    std::vector<MenuShape> topLevel;
    for (int top = 0; top < 6; ++top) {
        const auto popupWithOneBelow = [&ids] {
            // The innermost popup draws its three identifiers first, although it is placed after
            // three commands of the popup around it. Identifiers therefore do not rise in display
            // order.
            std::vector<MenuShape> below;
            ids.appendCommands(below, 3);
            std::vector<MenuShape> items;
            ids.appendCommands(items, 3);
            items.push_back(Popup(std::move(below)));
            ids.appendCommands(items, 2);
            return Popup(std::move(items));
        };
        std::vector<MenuShape> items;
        ids.appendCommands(items, 5);
        items.push_back(Separator());
        items.push_back(popupWithOneBelow());
        ids.appendCommands(items, 4);
        items.push_back(Separator());
        items.push_back(popupWithOneBelow());
        ids.appendCommands(items, 4);
        topLevel.push_back(Popup(std::move(items)));
    }
    return topLevel;
}

std::vector<MenuShape> FlatMenuShape(const std::vector<unsigned int>& commandIds) {
    std::vector<MenuShape> items;
    for (const unsigned int id : commandIds) {
        items.push_back(Command(id));
    }
    return {Popup(std::move(items))};
}

std::vector<UiLookup> MenuLookups(unsigned int menuId, const std::vector<MenuShape>& topLevel) {
    std::vector<UiLookup> lookups;
    // Every top-level item is looked up by its key, whatever its kind.
    for (std::size_t position = 0; position < topLevel.size(); ++position) {
        // The menu identifier is written as a signed number, so 0xFFFFFFFF would give the key -1_0
        // for the first item.
        const std::string key =
            std::to_string(static_cast<std::int32_t>(menuId)) + "_" + std::to_string(position);
        lookups.push_back({0, key});
        AppendLookups(key, topLevel[position].items, lookups);
    }
    return lookups;
}

LanguageModel BenchLanguageModel(int idsCount) {
    LanguageModel model =
        GenerateLanguageModel(idsCount, 0x51A7u + static_cast<unsigned>(idsCount));
    // The keys depend on the shapes alone, not on the commands' identifiers.
    std::vector<std::string> keys;
    // The nested shape needs exactly this many identifiers. Their value does not matter here,
    // because command lookups have an empty key and are skipped below; 30 nested keys and the flat
    // menu's single 129_0 remain.
    const std::vector<unsigned int> anyIds(kNestedMenuCommands, 1);
    for (const auto& [menuId, shape] : {std::pair{kNestedMenuId, NestedMenuShape(anyIds)},
                                        std::pair{kFlatMenuId, FlatMenuShape(anyIds)}}) {
        for (const UiLookup& lookup : MenuLookups(menuId, shape)) {
            if (!lookup.key.empty()) {
                keys.push_back(lookup.key);
            }
        }
    }
    SubModel* menuSub = nullptr;
    // Iterating by reference matters: the pointer kept here leads into the model itself, so the
    // entries appended below are part of what is returned.
    for (SubModel& sub : model.modules[kLookupModule].subs) {
        if (sub.name == "Menu") {
            menuSub = &sub;
        }
    }
    if (menuSub == nullptr) {
        throw std::logic_error("the generated module has no Menu Sub");
    }
    AppendEntries(*menuSub, keys, 0x3E17u + static_cast<unsigned>(idsCount));
    return model;
}

}  // namespace qarvel_bench
