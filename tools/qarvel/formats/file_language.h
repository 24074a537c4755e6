// How PO and XLIFF files name the catalogue's languages, and which language an imported file is
// for: by the tool's own number, by the file's language tag, or as the translator says.
#ifndef QARVEL_TOOL_FILE_LANGUAGE_H
#define QARVEL_TOOL_FILE_LANGUAGE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/unit_file.h"

namespace qarvel::tool {

// A private-use language tag that names the catalogue's language, "x-qarvel-1" ("x-qarvel-n1"
// for -1): what a file says for a language whose catalogue entry has no usable tag.
std::string LanguageTag(std::int32_t id);
std::optional<std::int32_t> LanguageOfTag(const char* tag);

// PO's Language for the language: gettext's form of its Locale (de_DE), else LanguageTag.
std::string PoLanguage(std::int32_t id, const std::string& locale);

// XLIFF's source-language or target-language: its Locale when well-formed, else LanguageTag.
std::string XliffLanguage(std::int32_t id, const std::string& locale);

// A catalogue language as an import compares it with a file's tag.
struct TaggedLanguage {
    std::int32_t id = 0;
    std::string name;    // as reports name it
    std::string locale;  // the catalogue's Locale as written; empty for none
};

// The language the import of `content` goes into, or ToolError (exit 2, nothing written):
//
// `given` (--language), else the file's own number (X-Qarvel-Language; in XLIFF an x-qarvel tag),
// else the one language its tag names: PO's Language compared with gettext's form of each Locale,
// XLIFF's target-language with each Locale, case ignored; failing every one, the one language
// the tag fits (below), so that "de", as msginit and editors write it, names the catalogue's only
// German. No language, or more than one: refused, naming the tag.
//
// A given language and the file's own number must agree. A tag the import does not go by must fit
// the language: the same language, modifier (script or variant) and region, a region missing on
// either side fitting any ("de" fits de_DE, de_AT does not, sr_RS@latin does not fit sr_RS). A tag
// that does not fit is refused when the language has a tag of its own, or when the file's tag
// names another language of the catalogue; a tag gettext's form cannot read ("German") is let be.
std::int32_t ImportLanguage(const std::string& file, UnitFileFormat format,
                            const UnitFileContent& content, std::optional<std::int32_t> given,
                            const std::vector<TaggedLanguage>& languages);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_FILE_LANGUAGE_H
