/*
 * Turns a parsed language tag into language, region and modifier, in that order. The script is
 * settled first, because it can supply a missing region or claim the modifier, and a variant gets
 * the modifier only if it is still free.
 */
#include "gettext_language_name.h"

#include "language_tag.h"
#include "likely_subtags.h"

namespace qarvel {
namespace {

// The script CLDR gives the language in the region (or alone), with no script in the tag.
std::string ImpliedScript(const LanguageTagParts& parts, std::string_view region) {
    // The tag's script is left out on purpose; with it, the lookup could not tell what the
    // language and region imply by themselves.
    LanguageTagParts plain;
    plain.language = parts.language;
    plain.extlangs = parts.extlangs;
    plain.region = region;
    return LikelySubtagsOf(plain).script;
}

}  // namespace

std::string GettextLanguageName(std::string_view tag) {
    const auto parts = ParseLanguageTag(tag);
    if (!parts || parts->language.empty())
        return {};
    std::string region = UpperCaseSubtag(parts->region);

    std::string modifier;
    if (!parts->script.empty()) {
        const std::string script = LikelySubtagsOf(*parts).script;
        if (ImpliedScript(*parts, region) != script) {
            std::string likely_region;
            if (region.empty()) {
                LanguageTagParts in_script;
                in_script.language = parts->language;
                in_script.extlangs = parts->extlangs;
                in_script.script = parts->script;
                likely_region = LikelySubtagsOf(in_script).region;
            }
            // For zh-Hant, zh alone implies Hans, but the likely region TW implies Hant, so the
            // region carries the script: zh_TW. For sr-Latn the likely region RS still implies
            // Cyrl, so the region stays empty and the script becomes the modifier: sr@latin.
            if (!likely_region.empty() && ImpliedScript(*parts, likely_region) == script) {
                region = likely_region;
            } else {
                modifier = ScriptModifier(script);
            }
        }
    }
    // With two or more variants none is used, as the form has room for one modifier.
    if (modifier.empty() && parts->variants.size() == 1) {
        modifier = LowerCaseSubtag(parts->variants.front());
    }

    std::string name = LookupLanguage(*parts);
    if (!region.empty())
        name += '_' + region;
    if (!modifier.empty())
        name += '@' + modifier;
    return name;
}

}  // namespace qarvel
