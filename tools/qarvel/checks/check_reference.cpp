// Access keys and shortcuts: each language against the reference, and within each menu level.
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <optional>

#include "access_keys.h"
#include "checks/check_rules.h"
#include "language_entries.h"
#include "menu_key_shape.h"

namespace qarvel::tool {

namespace {

// ASCII letters are folded by hand, so the result for them does not depend on the locale: 'I'
// becomes 'i' even where towlower would choose another letter. Other ASCII characters stay as they
// are, and the rest go through towlower and follow the current C locale.
wchar_t FoldedCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') {
        return static_cast<wchar_t>(c - L'A' + L'a');
    }
    return c < 0x80 ? c : static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

// Modifiers are only counted, not kept by name, because languages name them differently: "Strg+S"
// and "Ctrl+S" are both key "S" with one modifier.
struct Shortcut {
    std::string key;
    int modifiers = 0;
};

// The text after the first tab, split at its last '+': "Ctrl+Shift+S" is key "S" with two
// modifiers, "Ctrl++" key "+" with one.
std::optional<Shortcut> ShortcutOf(std::string_view text) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        return std::nullopt;
    }
    std::string rest(text.substr(tab + 1));
    Shortcut shortcut;
    // A '+' at the end is the key itself, not a separator. "Ctrl++" loses the key and then the
    // separator, leaving "Ctrl"; a lone "+" leaves nothing and so has no modifiers.
    if (!rest.empty() && rest.back() == '+') {
        shortcut.key = "+";
        rest.pop_back();
        if (!rest.empty() && rest.back() == '+') {
            rest.pop_back();
        }
    } else {
        const std::size_t plus = rest.rfind('+');
        shortcut.key = plus == std::string::npos ? rest : rest.substr(plus + 1);
        rest = plus == std::string::npos ? std::string() : rest.substr(0, plus);
    }
    if (!rest.empty()) {
        // Modifiers are one more than the '+' signs left between them: "Ctrl+Shift" has one sign
        // and gives 2. A tab with nothing after it still gives a shortcut, with an empty key and 0
        // modifiers.
        shortcut.modifiers = 1;
        for (char c : rest) {
            shortcut.modifiers += c == '+' ? 1 : 0;
        }
    }
    return shortcut;
}

// Case is ignored, so "Ctrl+s" and "Ctrl+S" have the same key.
bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldedCase(static_cast<unsigned char>(a[i])) !=
            FoldedCase(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Meant for texts that have a tab, which callers know from ShortcutOf. Without one, npos + 1 wraps
// to 0 and the whole text comes back.
std::string_view SuffixOf(std::string_view text) {
    return text.substr(text.find('\t') + 1);
}

}  // namespace

const TiXmlBase& TextPlace(const Entry& entry) {
    return PlaceOfAttribute(*entry.element, "String");
}

TranslatedEntries TranslatedEntriesOf(const FirstEntries& reference, const FirstEntries& first) {
    // Both lists are in the order of their keys, each key once: one walk along both pairs them.
    TranslatedEntries translated;
    auto original = reference.begin();
    for (const Entry* entry : first) {
        // The reference position only moves forward and stays put when there is no pair. With
        // reference keys 1, 3, 5 and translated keys 2, 3, key 2 stops at 3 without a match, and
        // key 3 then pairs with it.
        while (original != reference.end() && KeyBefore(**original, *entry)) {
            ++original;
        }
        // Two keys are equal when neither is before the other. The loop has ruled out one
        // direction, so only the other is tested.
        const bool paired = original != reference.end() && !KeyBefore(*entry, **original);
        // An empty text is untranslated, not mistranslated: status counts it.
        if (paired && !entry->text.empty()) {
            translated.emplace_back(entry, (*original)->text);
        }
    }
    return translated;
}

void CheckAgainstReference(const TranslatedEntries& translated, const Language& language,
                           std::vector<Diagnostic>& found) {
    ForEachTranslated(translated, [&](const Entry& translatedEntry, std::string_view original) {
        const Entry* entry = &translatedEntry;
        const std::string_view originalText = original;
        const auto warn = [&](const char* check, const std::string& message) {
            found.push_back(DiagnosticAt(language.file, TextPlace(*entry), check, message));
        };
        // Only the presence of an access key is compared, as a translation may well choose another
        // letter. Clashes between letters are left to CheckMenuLevels.
        const bool hadKey = AccessKeyOf(originalText).has_value();
        const bool hasKey = AccessKeyOf(entry->text).has_value();
        if (hadKey != hasKey) {
            warn("access-key", std::string(hadKey ? "access key lost" : "access key added") +
                                   ": the reference has " + Quoted(originalText) + ", this " +
                                   Quoted(entry->text));
        }
        const std::optional<Shortcut> had = ShortcutOf(originalText);
        const std::optional<Shortcut> has = ShortcutOf(entry->text);
        if (had && !has) {
            warn("shortcut", "shortcut lost: the reference shows " +
                                 Quoted(SuffixOf(originalText)) + " after a tab, this text none");
        } else if (!had && has) {
            warn("shortcut", "shortcut added: " + Quoted(SuffixOf(entry->text)) +
                                 " after a tab, the reference shows none");
        } else if (had && has &&
                   (!SameKey(had->key, has->key) || had->modifiers != has->modifiers)) {
            // Key and modifier count both have to agree: "Strg+S" matches "Ctrl+S", but
            // "Ctrl+Shift+S" does not, with 2 modifiers against 1.
            warn("shortcut", "shortcut changed: the reference shows " +
                                 Quoted(SuffixOf(originalText)) + ", this text " +
                                 Quoted(SuffixOf(entry->text)));
        }
    });
}

// Gathers each menu's items from two sources, the menu keys themselves and the commands in the
// exports, and then looks for access keys used twice within one menu.
void CheckMenuLevels(const Language& language, const FirstEntries& first,
                     const std::vector<ExportFile>& menuExports, std::vector<Diagnostic>& found) {
    // Items of each level: module, and the key of the menu that holds them.
    std::map<std::pair<std::string, std::string>, std::vector<const Entry*>> levels;
    for (const Entry* entry : first) {
        if (IsMenuKey(entry->id)) {
            levels[{std::string(entry->moduleName), std::string(MenuKeyParent(entry->id))}]
                .push_back(entry);
        }
    }
    // A command item is taken to be in the menu the nearest menu key before it opens. Commands
    // that follow a submenu in its parent's menu are thus counted among the submenu's items:
    // the export's order alone does not tell where a submenu ends.
    for (const ExportFile& exported : menuExports) {
        // Starts empty for each export, so commands listed before its first menu key belong to no
        // level and are left out.
        std::optional<std::string> level;
        for (const ExportEntry& item : exported.entries) {
            if (IsMenuKey(item.id)) {
                level = item.id;
                continue;
            }
            const Entry* entry = first.find({exported.module, item.id});
            if (level && entry != nullptr) {
                levels[{exported.module, *level}].push_back(entry);
            }
        }
    }
    for (auto& [level, items] : levels) {
        // Document order decides which item counts as the holder of a key and which as the repeat.
        // It also puts copies of the same entry side by side, as std::unique needs.
        std::sort(items.begin(), items.end(), [](const Entry* a, const Entry* b) {
            return a->element->Row() != b->element->Row()
                       ? a->element->Row() < b->element->Row()
                       : a->element->Column() < b->element->Column();
        });
        // A command can be listed more than once under the same menu. Without this step it would
        // be reported as clashing with itself.
        items.erase(std::unique(items.begin(), items.end()), items.end());
        std::map<wchar_t, const Entry*> byKey;
        for (const Entry* item : items) {
            const std::optional<wchar_t> key = AccessKeyOf(item->text);
            if (!key) {
                continue;
            }
            // The first holder stays in the map, so with the keys S, s and S the second and third
            // items are each reported against the first.
            const auto [earlier, isFirst] = byKey.try_emplace(FoldedCase(*key), item);
            if (isFirst) {
                continue;
            }
            found.push_back(
                DiagnosticAt(language.file, TextPlace(*item), "duplicate-access-key",
                             "access key '" + Utf8Of(*key) + "' of " + Quoted(item->text) +
                                 " is taken by " + Quoted(earlier->second->text) + " at line " +
                                 std::to_string(earlier->second->element->Row()) +
                                 " in the same menu: pressing it only moves between them"));
        }
    }
}

}  // namespace qarvel::tool
