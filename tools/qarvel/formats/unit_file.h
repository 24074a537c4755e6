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
    std::optional<std::int32_t> target;  // none in a template
    std::string targetName;
};

struct UnitFileContent {
    std::optional<std::int32_t> language;  // as the file's header names it
    std::vector<ImportedUnit> units;
};

// Replaces the translator's file with the bytes whole or not at all, as the language files are
// replaced: beside it, flushed, read back, renamed over it. Throws ToolError when it could not.
void ReplaceUnitFile(const std::filesystem::path& file, const std::string& bytes,
                     ReplacementSteps* steps);

// A private-use language tag that names the catalogue's language, "x-qarvel-1" ("x-qarvel-n1"
// for -1): editors want a tag there, and the catalogue knows its languages by number only.
std::string LanguageTag(std::int32_t id);
std::optional<std::int32_t> LanguageOfTag(const char* tag);

// The language identifier as a file's header spells it: plain decimal, as the catalogue.
std::optional<std::int32_t> HeaderLanguageId(const std::string& text);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_UNIT_FILE_H
