/*
 * Decides which catalogue language a PO or XLIFF file is for, and spells the tags such files
 * carry. A file's tag and each catalogue Locale are brought to one comparable form: a number, a
 * lower-case key, and a parsed gettext name. The import looks first for a decided number, from the
 * caller or the file. Without one, the tag must single out one language; with one, the tag serves
 * as a cross-check that can refuse the import. Nothing here writes: a refusal is a ToolError
 * thrown before a language is returned.
 */
#include "formats/file_language.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "gettext_language_name.h"
#include "language_tag.h"
#include "tool_error.h"

namespace qarvel::tool {

namespace {

// Shared by the writer and the reader of these tags, so that what one spells the other recognizes.
// The comparison is exact, case included.
constexpr const char* kTagPrefix = "x-qarvel-";

// Plain ranges instead of <cctype>: the C locale has no say, and a negative char is simply not a
// letter.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Changes ASCII letters alone, so the bytes of UTF-8 sequences stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// gettext's ll[_CC][@modifier], in lower case. Its language is ISO 639's two or three letters,
// so that a name such as "German" is no language at all.
struct GettextName {
    std::string language;
    // Empty when the name gives none, which Fits takes as matching any region.
    std::string region;
    std::string modifier;
};

// Cuts the parts off from the right, so each step sees what is left before it: "sr_RS@latin"
// yields modifier "latin", then region "rs", then language "sr". A part that is announced but
// malformed, as in "de_" or "de@", makes the whole name unreadable rather than being dropped.
std::optional<GettextName> ParseGettextName(std::string_view text) {
    GettextName name;
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        const std::string_view modifier = text.substr(at + 1);
        if (modifier.empty() || !std::all_of(modifier.begin(), modifier.end(), [](char c) {
                return IsAsciiLetter(c) || IsAsciiDigit(c);
            })) {
            return std::nullopt;
        }
        name.modifier = Lower(modifier);
        text = text.substr(0, at);
    }
    const std::size_t underscore = text.find('_');
    if (underscore != std::string_view::npos) {
        const std::string_view region = text.substr(underscore + 1);
        const bool letters =
            region.size() == 2 && std::all_of(region.begin(), region.end(), IsAsciiLetter);
        // Regions may also be three-digit area codes, as in "es_419".
        const bool digits =
            region.size() == 3 && std::all_of(region.begin(), region.end(), IsAsciiDigit);
        if (!letters && !digits) {
            return std::nullopt;
        }
        name.region = Lower(region);
        text = text.substr(0, underscore);
    }
    if (text.size() < 2 || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), IsAsciiLetter)) {
        return std::nullopt;
    }
    name.language = Lower(text);
    return name;
}

// Not transitive: "de" fits both de_DE and de_AT, which do not fit each other. So one tag can fit
// several languages, and the caller has to count them.
bool Fits(const GettextName& a, const GettextName& b) {
    return a.language == b.language && a.modifier == b.modifier &&
           (a.region.empty() || b.region.empty() || a.region == b.region);
}

// A tag as the import compares it: the number an x-qarvel tag gives, the key it names a language
// by (PO: gettext's form; XLIFF: the tag), and gettext's form of it for fitting.
struct ComparedTag {
    std::optional<std::int32_t> number;
    std::string key;
    std::optional<GettextName> name;

    // False for a Locale that gives nothing to compare with; a mismatch then does not count
    // against the file unless its tag names another language.
    bool any() const { return name.has_value() || !key.empty(); }
};

ComparedTag FileTag(UnitFileFormat format, const std::string& tag) {
    ComparedTag compared;
    compared.number = LanguageOfTag(tag.c_str());
    // The number settles the language, so key and name stay empty and play no part in the
    // comparisons.
    if (compared.number) {
        return compared;
    }
    const bool xliff = format == UnitFileFormat::kXliff;
    // A PO editor may write BCP 47 (de-DE); gettext's own names with '_' or '@' never are.
    const std::string gettext =
        xliff || IsWellFormedLanguageTag(tag) ? GettextLanguageName(tag) : tag;
    // PO keys are in gettext's form on both sides, so de-DE in a file and de-DE in the catalogue
    // meet as "de_de".
    compared.key = Lower(xliff ? tag : gettext);
    compared.name = ParseGettextName(gettext);
    return compared;
}

// Gives an empty tag for a Locale that is malformed or is itself an x-qarvel tag. The number is
// never set here, as the language already has its id.
ComparedTag CatalogueTag(UnitFileFormat format, const TaggedLanguage& language) {
    ComparedTag compared;
    if (!IsWellFormedLanguageTag(language.locale) || LanguageOfTag(language.locale.c_str())) {
        return compared;
    }
    const std::string gettext = GettextLanguageName(language.locale);
    compared.key = Lower(format == UnitFileFormat::kXliff ? language.locale : gettext);
    compared.name = ParseGettextName(gettext);
    return compared;
}

// The languages the file's tag names: an x-qarvel tag its number, whether the catalogue has it
// or not; another the languages of the same key, else those it fits.
std::vector<std::int32_t> Named(UnitFileFormat format, const ComparedTag& tag,
                                const std::vector<TaggedLanguage>& languages) {
    if (tag.number) {
        return {*tag.number};
    }
    std::vector<std::int32_t> same;
    std::vector<std::int32_t> fitting;
    for (const TaggedLanguage& language : languages) {
        const ComparedTag theirs = CatalogueTag(format, language);
        // Empty keys must not match each other, or a tag without a gettext form would name each
        // language lacking a usable Locale.
        if (!tag.key.empty() && tag.key == theirs.key) {
            same.push_back(language.id);
        } else if (tag.name && theirs.name && Fits(*tag.name, *theirs.name)) {
            fitting.push_back(language.id);
        }
    }
    // An equal key shuts out the mere fits: with de and de_AT in the catalogue, "de" names the
    // first alone instead of being ambiguous.
    return same.empty() ? fitting : same;
}

// The pointer goes into the caller's vector and holds as long as that is unchanged; null when the
// id is not there.
const TaggedLanguage* Find(const std::vector<TaggedLanguage>& languages, std::int32_t id) {
    const auto found =
        std::find_if(languages.begin(), languages.end(),
                     [&](const TaggedLanguage& language) { return language.id == id; });
    return found != languages.end() ? &*found : nullptr;
}

// "language 1 (Deutsch, de-DE)"
std::string Described(const std::vector<TaggedLanguage>& languages, std::int32_t id) {
    std::string text = "language " + std::to_string(id);
    const TaggedLanguage* language = Find(languages, id);
    // An id the catalogue lacks, or one with neither name nor locale, is described by its number.
    if (language == nullptr || (language->name.empty() && language->locale.empty())) {
        return text;
    }
    std::string about = language->name;
    if (!language->locale.empty()) {
        about += (about.empty() ? "" : ", ") + language->locale;
    }
    return text + " (" + about + ")";
}

// "language 1 (...) and language 2 (...)"
std::string DescribedAll(const std::vector<TaggedLanguage>& languages,
                         const std::vector<std::int32_t>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += i == 0 ? "" : i + 1 == ids.size() ? " and " : ", ";
        text += Described(languages, ids[i]);
    }
    return text;
}

}  // namespace

std::string LanguageTag(std::int32_t id) {
    const std::string digits = std::to_string(id);
    // The minus sign becomes "n": -1 gives "x-qarvel-n1", which LanguageOfTag turns back.
    return kTagPrefix + (id < 0 ? "n" + digits.substr(1) : digits);
}

std::optional<std::int32_t> LanguageOfTag(const char* tag) {
    if (tag == nullptr || std::strncmp(tag, kTagPrefix, std::strlen(kTagPrefix)) != 0) {
        return std::nullopt;
    }
    std::string digits = tag + std::strlen(kTagPrefix);
    if (!digits.empty() && digits[0] == 'n') {
        digits[0] = '-';
    }
    return HeaderLanguageId(digits);
}

std::string PoLanguage(std::int32_t id, const std::string& locale) {
    // Private-use tags, x-qarvel's too, have no such form.
    const std::string name = GettextLanguageName(locale);
    // An empty result is how a locale without a gettext form shows; the numbered tag then keeps
    // the language identifiable.
    return name.empty() ? LanguageTag(id) : name;
}

std::string XliffLanguage(std::int32_t id, const std::string& locale) {
    // An x-qarvel tag would read back as the number it spells, whichever language wrote it.
    const bool usable = IsWellFormedLanguageTag(locale) && !LanguageOfTag(locale.c_str());
    return usable ? locale : LanguageTag(id);
}

std::int32_t ImportLanguage(const std::string& file, UnitFileFormat format,
                            const UnitFileContent& content, std::optional<std::int32_t> given,
                            const std::vector<TaggedLanguage>& languages) {
    const bool xliff = format == UnitFileFormat::kXliff;
    // Checked before the tag is looked at, because two explicit numbers that disagree leave no
    // language to check it against.
    if (given && content.language && *given != *content.language) {
        throw ToolError(file + ": is for " + Described(languages, *content.language) +
                        (xliff ? "" : " (X-Qarvel-Language)") + ", not " +
                        Described(languages, *given) + " that --language names; nothing imported");
    }
    const std::optional<std::int32_t> decided = given ? given : content.language;
    // Without a tag there is nothing to cross-check, so the number decides alone.
    if (content.tag.empty()) {
        if (!decided) {
            throw ToolError(file + ": names no language; give --language");
        }
        return *decided;
    }
    const std::string field = std::string(xliff ? "target-language " : "Language ") + content.tag;
    const ComparedTag tag = FileTag(format, content.tag);
    const std::vector<std::int32_t> named = Named(format, tag, languages);
    if (!decided) {
        // The tag has to decide by itself here, so none and several are both refused, each with
        // its own wording.
        if (named.size() != 1) {
            throw ToolError(file + ": its " + field +
                            (named.empty() ? " is the tag of no language in the catalogue"
                                           : " names " + DescribedAll(languages, named)) +
                            "; give --language");
        }
        return named.front();
    }
    const TaggedLanguage* language = Find(languages, *decided);
    // A decided language that is not in the catalogue gets an empty tag; it can still be refused
    // below if the file's tag names another.
    const ComparedTag own = language != nullptr ? CatalogueTag(format, *language) : ComparedTag();
    // With de_DE decided, "de" has a different key but fits by name, while "de_AT" fails both
    // tests. An x-qarvel tag is held to its number.
    const bool fits = tag.number ? *tag.number == *decided
                                 : (!tag.key.empty() && tag.key == own.key) ||
                                       (tag.name && own.name && Fits(*tag.name, *own.name));
    const bool namesAnother =
        std::any_of(named.begin(), named.end(), [&](std::int32_t id) { return id != *decided; });
    const bool readable = tag.number || tag.name || !named.empty();
    // All three conditions are needed for a refusal: the tag does not fit, it could be made sense
    // of, and there is evidence against it, either the language's own tag or another language that
    // the file's tag names.
    if (!fits && readable && (own.any() || namesAnother)) {
        const char* decider = given   ? "--language"
                              : xliff ? "the file's header"
                                      : "X-Qarvel-Language";
        throw ToolError(file + ": its " + field + " names another language than " +
                        Described(languages, *decided) + ", which " + decider +
                        " names; correct the header (nothing imported)");
    }
    return *decided;
}

}  // namespace qarvel::tool
