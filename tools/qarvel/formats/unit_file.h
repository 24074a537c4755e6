// What PO and XLIFF files hold besides their units: which languages they translate between.
#ifndef QARVEL_TOOL_UNIT_FILE_H
#define QARVEL_TOOL_UNIT_FILE_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_replacement.h"
#include "translation_units.h"

namespace qarvel::tool {

enum class UnitFileFormat { kPo, kPoTemplate, kXliff };

// By the file's extension (.po, .pot, .xlf or .xliff, in any case); none for another.
std::optional<UnitFileFormat> UnitFileFormatOf(const std::filesystem::path& file);

struct UnitFileLanguages {
    std::string project;  // the application folder's name
    std::int32_t reference = 0;
    std::string referenceName;
    std::string referenceLocale;         // the catalogue's Locale; empty for none
    std::optional<std::int32_t> target;  // none in a template
    std::string targetName;
    std::string targetLocale;
};

struct UnitFileContent {
    // The number the file gives its language: PO's X-Qarvel-Language, XLIFF's x-qarvel tag (or
    // the prop-group of older files).
    std::optional<std::int32_t> language;
    std::string tag;          // PO's Language, XLIFF's target-language, as written; empty for none
    std::string pluralForms;  // PO's Plural-Forms as written; empty for none
    std::vector<ImportedUnit> units;
};

// Replaces the translator's file with the bytes whole or not at all, as the language files are
// replaced: beside it, flushed, read back, renamed over it. Throws ToolError when it could not.
void ReplaceUnitFile(const std::filesystem::path& file, const std::string& bytes,
                     ReplacementSteps* steps);

// The language identifier as a file's header spells it: plain decimal, as the catalogue.
std::optional<std::int32_t> HeaderLanguageId(const std::string& text);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_UNIT_FILE_H
