// A random menu tree and dialog, exported, loaded back as a language file and applied: every
// exported caption has to come back, and a second export has to be byte for byte the first.
//
// The generator keeps to what can round-trip at all. Below the top level a command is found by
// its identifier, so identifiers there are unique (the first text of an identifier wins), and
// none is below kFirstCommand: an apply gives each item that opens a submenu its position as its
// identifier, and a search by command that meets such an item first takes it for the command, as
// Win32 does. 0xFFFFFFFF is a command like any other. Dialog and control identifiers are unique
// among these too. Module names hold no path separator, which no export accepts.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bromix.h"
#include "fresh_registry.h"
#include "fuzz_support.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "window_builder.h"

namespace {

using qarvel_fuzz::Check;
using qarvel_test::MenuItem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Built once per process, so its folder serves each input in turn and files left by one input are
// there for the next. The catalogue names a single language whose Fuzz.xml is not written here:
// the entry point writes it from the exported texts before it loads the library.
struct Setup {
    Setup() {
        app.writeCatalogue(
            "<Languages><Type ID=\"0\" Name=\"Fuzz\" File=\"Fuzz.xml\"/></Languages>");
    }
    qarvel_test::FreshRegistry registry;
    qarvel_test::TempAppDir app{"qarvel-fuzz-window-export"};
};

// Characters that strain the path through XML and menus: markup characters, quotes, the ampersand
// of access keys (twice, so it is drawn more often), tabs and line breaks, the underscore that
// separates positions in menu keys, and non-ASCII text up to U+FFFF.
const wchar_t kCaptionChars[] = L"aZ09 &&\t\n\r\"'<>=;/\\_-\u00e9\u00df\u65e5\u672c\u20ac\uffff";

// Mostly short texts or ones of up to 1100 characters, which is past the 1024-character buffers of
// MenuText and WindowText, so the cut at the buffer's end is exercised too. The loop also stops
// when the input runs dry; otherwise a drained provider, which returns the lower bound, would pad
// the text with lone surrogates.
std::wstring Caption(FuzzedDataProvider& input) {
    std::wstring caption;
    const std::size_t length = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 12)
                                                   : input.ConsumeIntegralInRange(0, 1100);
    for (std::size_t i = 0; i < length && input.remaining_bytes() > 0; ++i) {
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
                caption += static_cast<wchar_t>(input.ConsumeIntegralInRange(0xD800, 0xDFFF));
                break;
            case 1:
                // Starts at 1 because a NUL would end the caption early wherever it is read as a C
                // string.
                caption += static_cast<wchar_t>(input.ConsumeIntegralInRange(1, 0x10FFFF));
                break;
            default:
                // std::size counts the literal's terminating NUL, so the last real character is at
                // size - 2.
                caption += kCaptionChars[input.ConsumeIntegralInRange<std::size_t>(
                    0, std::size(kCaptionChars) - 2)];
                break;
        }
    }
    return caption;
}

// Half of the draws take an edge value: zero, one, and the ends of the signed and unsigned ranges.
// These matter because identifiers are printed as signed numbers, so 0xFFFFFFFF appears as -1 and
// INT_MIN keeps its minus sign.
unsigned int Identifier(FuzzedDataProvider& input) {
    const unsigned int edges[] = {0u, 1u, static_cast<unsigned int>(INT_MAX),
                                  static_cast<unsigned int>(INT_MIN), 0xFFFFFFFFu};
    return input.ConsumeBool() ? input.PickValueInArray(edges) : input.ConsumeIntegral<unsigned>();
}

// Above any position the generator gives an item.
constexpr unsigned int kFirstCommand = 16;

// Identifiers below the top level, unique; 0 (a separator's) may repeat.
unsigned int CommandIdentifier(FuzzedDataProvider& input, std::set<unsigned int>& used) {
    unsigned int id = Identifier(input);
    // Moves 1 to 15 out of the range of positions: 5 becomes 21. Zero stays zero.
    if (id != 0 && id < kFirstCommand) {
        id += kFirstCommand;
    }
    // Steps to the next free number. After 0xFFFFFFFF it goes on at 16 rather than wrapping to 0,
    // which would end the loop with a separator's identifier and then walk through the reserved
    // low numbers.
    while (id != 0 && !used.insert(id).second) {
        id = id == 0xFFFFFFFFu ? kFirstCommand : id + 1;
    }
    return id;
}

// Builds one menu level and recurses for submenus. The budget is shared by the whole tree and
// bounds its size, while the depth limit bounds the recursion. Below depth 6 a level has at most
// two items. An exhausted input yields a count of 0, so generation ends by itself.
std::vector<MenuItem> Items(FuzzedDataProvider& input, int depth, std::set<unsigned int>& used,
                            int& budget, bool topLevel) {
    std::vector<MenuItem> items;
    const int count = input.ConsumeIntegralInRange(0, depth > 6 ? 2 : 6);
    for (int i = 0; i < count && budget > 0; ++i) {
        --budget;
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0:
                items.push_back(qarvel_test::Separator());
                break;
            case 1: {
                // Top-level identifiers may repeat and are not recorded as used, because the
                // export keys top-level items by position and not by identifier.
                const unsigned int id =
                    topLevel ? Identifier(input) : CommandIdentifier(input, used);
                items.push_back(qarvel_test::Command(Caption(input), id));
                break;
            }
            default:
                // At depth 12 this choice adds no item, though it has used up one unit of the
                // budget.
                if (depth < 12) {
                    // The caption is drawn in its own statement because the order in which
                    // function arguments are evaluated is unspecified. Drawn inside the call, the
                    // same input could build different menus under different compilers.
                    std::wstring caption = Caption(input);
                    items.push_back(
                        qarvel_test::Popup(caption, Items(input, depth + 1, used, budget, false)));
                }
                break;
        }
    }
    return items;
}

// Covers an empty name, names that need XML escaping, non-ASCII and spaces in file names, and
// names that hold the underscore or dot the export file names use themselves.
std::wstring ModuleName(FuzzedDataProvider& input) {
    const wchar_t* const names[] = {
        L"Main", L"", L"\u00dcbersicht", L"a&b\"<>'", L"\u65e5 \u672c", L"_Menu_", L"x.y"};
    return input.PickValueInArray(names);
}

// The first entry where the two differ, for the report.
void CheckSame(const Entries& expected, const Entries& actual, const char* what) {
    // Order counts as well as content. On a difference the loop below stops at the first unequal
    // entry or at the end of the shorter list, and the report prints "-" for the side that has run
    // out.
    if (expected == actual) {
        return;
    }
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
        ++i;
    }
    std::fprintf(stderr, "entry %zu of %zu/%zu: expected [%s] [%s], got [%s] [%s]\n", i,
                 expected.size(), actual.size(),
                 i < expected.size() ? expected[i].first.c_str() : "-",
                 i < expected.size() ? expected[i].second.c_str() : "-",
                 i < actual.size() ? actual[i].first.c_str() : "-",
                 i < actual.size() ? actual[i].second.c_str() : "-");
    Check(false, what);
}

const char kStaleTemporary[] = ".qarvel-stale001.tmp";

// AT_SYMLINK_NOFOLLOW makes the call age the link itself. Without it the catalogue behind the link
// would be aged and the link would still look fresh.
void MakeOld(const std::filesystem::path& path) {
    const timespec anHourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// What a killed export leaves behind, an hour ago: its temporary file, and a link named like one
// that points at the catalogue.
void PlantStaleTemporaries(const std::filesystem::path& folder) {
    std::ofstream(folder / kStaleTemporary) << "<Lang";
    MakeOld(folder / kStaleTemporary);
    const std::filesystem::path link = folder / ".qarvel-linked01.tmp";
    // The folder outlives an input, so a link from an earlier one may still be there, and
    // create_symlink throws if the name is taken.
    std::error_code ignored;
    std::filesystem::remove(link, ignored);
    std::filesystem::create_symlink("Language.xml", link);
    MakeOld(link);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ID and String of each IDS under the export's one Module, in file order.
Entries ExportEntries(const std::string& bytes) {
    TiXmlDocument document;
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    Check(!document.Error(), "an export is well-formed");
    // IDS elements lie directly under Module in an export, with no Sub level between. LanguageFile
    // adds that level when it turns the entries into a language file.
    const TiXmlElement* module =
        document.RootElement() ? document.RootElement()->FirstChildElement("Module") : nullptr;
    Check(module != nullptr, "an export has a Module");
    Entries entries;
    for (const TiXmlElement* ids = module->FirstChildElement(); ids != nullptr;
         ids = ids->NextSiblingElement()) {
        const char* id = ids->Attribute("ID");
        const char* text = ids->Attribute("String");
        Check(id != nullptr && text != nullptr, "every IDS has ID and String");
        entries.emplace_back(id, text);
    }
    return entries;
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    TiXmlBase::EncodeString(text, &escaped);
    return escaped;
}

std::string LanguageFile(const std::string& module, const Entries& entries) {
    std::string numbers;
    std::string keys;
    for (const auto& [id, text] : entries) {
        // An underscore marks a menu key: "128_0_2" goes to the Menu part, while a plain
        // identifier such as "-1" goes to Num. Commands, controls and the dialog's title thus
        // share Num, which is why their identifiers must not collide.
        std::string& sub = id.find('_') == std::string::npos ? numbers : keys;
        sub += "<IDS ID=\"" + Escaped(id) + "\" String=\"" + Escaped(text) + "\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Module Module=\"" +
           Escaped(module) + "\"><Sub Sub=\"Num\">\n" + numbers + "</Sub><Sub Sub=\"Menu\">\n" +
           keys + "</Sub></Module></Language>\n";
}

// Returns at most 1023 characters. Captions can be longer, so the comparisons expect the export to
// hold the same shortened text.
std::string MenuText(HMENU menu, int position) {
    WCHAR text[1024] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
    return BX_Unicode2Utf8(text);
}

std::string WindowText(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return BX_Unicode2Utf8(text);
}

// What the menu shows now, walked the way the export walks it, read by position only.
void DescribeSubMenu(HMENU menu, const std::string& parentKey, Entries& entries) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const UINT id = GetMenuItemID(menu, position);
        // The submenu handle decides, not the identifier, since 0xFFFFFFFF is also a valid command
        // here.
        if (GetSubMenu(menu, position) == nullptr) {
            if (id != 0) {
                entries.emplace_back(std::to_string(static_cast<int>(id)),
                                     MenuText(menu, position));
            }
            continue;
        }
        const std::string key = parentKey + "_" + std::to_string(position);
        // A longer key drops the item and everything below it. With menu identifier 0 and
        // one-digit positions, "0_6" has 3 characters and each level adds 2, so 63 levels reach
        // exactly 127 and the 64th is left out.
        if (key.size() <= 127) {
            entries.emplace_back(key, MenuText(menu, position));
            DescribeSubMenu(GetSubMenu(menu, position), key, entries);
        }
    }
}

// Every top-level item gets an entry under its position, separators and plain commands included,
// unlike in the levels below. Item 2 of menu 128 is "128_2".
Entries DescribeMenu(HMENU menu, unsigned int menuId) {
    Entries entries;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const std::string key =
            std::to_string(static_cast<int>(menuId)) + "_" + std::to_string(position);
        entries.emplace_back(key, MenuText(menu, position));
        if (HMENU subMenu = GetSubMenu(menu, position)) {
            DescribeSubMenu(subMenu, key, entries);
        }
    }
    return entries;
}

// The title comes first under the dialog's own identifier, then the direct children in window
// order. The export must list them in the same order, as CheckSame compares by index.
Entries DescribeDialog(HWND dialog, unsigned int dialogId) {
    Entries entries{{std::to_string(static_cast<int>(dialogId)), WindowText(dialog)}};
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        entries.emplace_back(std::to_string(GetDlgCtrlID(child)), WindowText(child));
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    FuzzedDataProvider input(data, size);

    // The order of the draws from here on defines what an input means; moving one changes what
    // saved inputs generate.
    const std::wstring module = ModuleName(input);
    const unsigned int menuId = Identifier(input);
    std::set<unsigned int> usedIds;
    int budget = 200;
    std::vector<MenuItem> items = Items(input, 0, usedIds, budget, true);
    // A chain of submenus deep enough for menu keys past their 127 characters.
    const int chain = input.ConsumeIntegralInRange(0, 70);
    // Items stops at depth 12, too shallow to reach the key limit, so up to 70 single-item levels
    // are wrapped around a last list of commands and added as one more top-level item.
    if (chain > 0) {
        std::vector<MenuItem> bottom = Items(input, 12, usedIds, budget, false);
        for (int level = 0; level < chain; ++level) {
            bottom = {qarvel_test::Popup(Caption(input), std::move(bottom))};
        }
        items.push_back(std::move(bottom.front()));
    }
    const qarvel_test::OwnedMenu menu = qarvel_test::BuildMenuBar(items);

    // The dialog's texts share the module's numbers with the menu's commands.
    unsigned int dialogId = Identifier(input);
    // If a command already has 100, the dialog gets 101. Stepping past 0xFFFFFFFF wraps to 0,
    // which is well defined for unsigned numbers.
    while (!usedIds.insert(dialogId).second) {
        ++dialogId;
    }
    const qarvel_test::OwnedWindow dialog = qarvel_test::CreateDialogWindow(Caption(input));
    const int controls = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < controls; ++i) {
        unsigned int id = Identifier(input);
        while (!usedIds.insert(id).second) {
            ++id;
        }
        qarvel_test::CreateControl(dialog.get(), static_cast<int>(id), Caption(input));
    }

    const std::string moduleUtf8 = BX_Unicode2Utf8(module);
    const std::filesystem::path folder = setup.app.path() / "Language";
    PlantStaleTemporaries(folder);
    // The identifier is signed in the file name too: menu 0xFFFFFFFF of module Main is expected in
    // "Main_Menu__-1.xml".
    const std::filesystem::path menuFile =
        folder / qarvel_test::PathFromUtf8(moduleUtf8 + "_Menu__" +
                                           std::to_string(static_cast<int>(menuId)) + ".xml");
    const std::filesystem::path dialogFile =
        folder / qarvel_test::PathFromUtf8(moduleUtf8 + "__" +
                                           std::to_string(static_cast<int>(dialogId)) + ".xml");

    Check(QV_GetMenuStrings(menu.get(), menuId, module.c_str()) == 1, "menu export written");
    Check(QV_GetDlgStrings(dialog.get(), dialogId, module.c_str()) == 1, "dialog export written");
    Check(!std::filesystem::exists(folder / kStaleTemporary),
          "an export removes what a killed export left behind");
    Check(std::filesystem::exists(folder / "Language.xml"),
          "an export's clean-up never follows a link out of its own files");
    const std::string menuExport = ReadBytes(menuFile);
    const std::string dialogExport = ReadBytes(dialogFile);
    const Entries menuEntries = ExportEntries(menuExport);
    const Entries dialogEntries = ExportEntries(dialogExport);
    // Compared before anything is applied, so a wrong export is told apart from a wrong apply.
    CheckSame(DescribeMenu(menu.get(), menuId), menuEntries, "the menu export lists the menu");
    CheckSame(DescribeDialog(dialog.get(), dialogId), dialogEntries,
              "the dialog export lists the dialog");

    Entries all = menuEntries;
    all.insert(all.end(), dialogEntries.begin(), dialogEntries.end());
    // Must be written before the load that follows, which reads the texts both apply calls then
    // use.
    setup.app.writeLanguageFile("Fuzz.xml", LanguageFile(moduleUtf8, all));
    Check(QV_LoadQarvel() == 1, "an export's texts load as a language file");
    QV_SetMenuStrings(menu.get(), menuId, module.c_str());
    QV_SetDlgStrings(dialog.get(), dialogId, module.c_str());
    CheckSame(menuEntries, DescribeMenu(menu.get(), menuId), "every menu text comes back");
    CheckSame(dialogEntries, DescribeDialog(dialog.get(), dialogId),
              "every dialog text comes back");

    // The apply has changed the identifiers of items that open submenus, and this export must not
    // show it. The first export's bytes were read earlier, because these calls write to the same
    // file names.
    Check(QV_GetMenuStrings(menu.get(), menuId, module.c_str()) == 1, "menu export rewritten");
    Check(QV_GetDlgStrings(dialog.get(), dialogId, module.c_str()) == 1, "dialog export rewritten");
    Check(ReadBytes(menuFile) == menuExport, "a second menu export is the first");
    Check(ReadBytes(dialogFile) == dialogExport, "a second dialog export is the first");

    // File names vary with module and identifier, so without this the shared folder would grow
    // with each input.
    std::filesystem::remove(menuFile);
    std::filesystem::remove(dialogFile);
    QV_UnloadQarvel();
    return 0;
}
