/*
 * Fills in the script and region a tag leaves out, and answers questions about scripts, from
 * tables included as source. Both searches are binary, so kLikelySubtags must be sorted by key
 * text and kScripts by code. An entry names its script and region by index into kScripts and
 * kRegions, while keys and modifiers are offsets into shared text.
 */
#include "likely_subtags.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace qarvel {
namespace {

struct LikelySubtagEntry {
    std::uint16_t key;  // offset of its NUL-terminated key in kLikelyKeys
    std::uint8_t script;
    std::uint8_t region;
};

struct ScriptEntry {
    // Four letters and the NUL, as the code is compared and copied as a C string.
    char code[5];
    bool right_to_left;
    std::uint16_t modifier;  // offset of its NUL-terminated name in kScriptModifiers
};

#include "likely_subtags_table.inc"

std::string_view KeyOf(const LikelySubtagEntry& entry) {
    return kLikelyKeys + entry.key;
}

const LikelySubtagEntry* Find(const std::string& key) {
    const auto found = std::lower_bound(
        std::begin(kLikelySubtags), std::end(kLikelySubtags), key,
        [](const LikelySubtagEntry& entry, const std::string& k) { return KeyOf(entry) < k; });
    // lower_bound gives the first key not below the one sought, which may be a different key, so
    // equality is checked separately.
    if (found == std::end(kLikelySubtags) || KeyOf(*found) != key)
        return nullptr;
    return found;
}

const ScriptEntry* FindScript(std::string_view script) {
    if (script.size() != 4)
        return nullptr;
    // The search is by exact bytes, so arab and ARAB are both turned into Arab first.
    const std::string code = TitleCaseSubtag(script);
    const auto found = std::lower_bound(
        std::begin(kScripts), std::end(kScripts), code,
        [](const ScriptEntry& entry, const std::string& c) { return entry.code < c; });
    if (found == std::end(kScripts) || found->code != code)
        return nullptr;
    return found;
}

}  // namespace

LikelySubtags LikelySubtagsOf(const LanguageTagParts& parts) {
    LikelySubtags result{TitleCaseSubtag(parts.script), UpperCaseSubtag(parts.region)};
    const std::string language = LookupLanguage(parts);
    if (language.empty())
        return result;

    // Most specific first: sr-Latn-RS tries sr_Latn_RS, sr_RS, sr_Latn, sr and und_Latn, while
    // zh-TW tries only zh_TW and zh.
    std::vector<std::string> keys;
    if (!result.script.empty() && !result.region.empty()) {
        keys.push_back(language + '_' + result.script + '_' + result.region);
    }
    if (!result.region.empty())
        keys.push_back(language + '_' + result.region);
    if (!result.script.empty())
        keys.push_back(language + '_' + result.script);
    keys.push_back(language);
    if (!result.script.empty())
        keys.push_back("und_" + result.script);

    for (const std::string& key : keys) {
        if (const LikelySubtagEntry* entry = Find(key)) {
            if (result.script.empty())
                result.script = kScripts[entry->script].code;
            if (result.region.empty())
                result.region = kRegions[entry->region];
            break;
        }
    }
    return result;
}

bool IsRightToLeftScript(std::string_view script) {
    const ScriptEntry* entry = FindScript(script);
    return entry != nullptr && entry->right_to_left;
}

std::string ScriptModifier(std::string_view script) {
    if (const ScriptEntry* entry = FindScript(script))
        return kScriptModifiers + entry->modifier;
    return LowerCaseSubtag(script);
}

}  // namespace qarvel
