// PO files and templates of a language's units, read and written by gettext's libgettextpo.
#ifndef QARVEL_TOOL_PO_FILE_H
#define QARVEL_TOOL_PO_FILE_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "formats/unit_file.h"
#include "translation_units.h"

namespace qarvel::tool {

// A template (languages.target unset) has empty translations and no language of its own. Throws
// ToolError when the file cannot be written. The file is replaced whole (ReplaceUnitFile).
void WritePoFile(const std::filesystem::path& file, const UnitFileLanguages& languages,
                 const std::vector<TranslationUnit>& units, ReplacementSteps* steps = nullptr);

// Throws ToolError, "FILE:LINE: error: ..." where the reader says the line, for a file that
// cannot be read or does not parse, or is in another encoding than UTF-8.
UnitFileContent ReadPoFile(const std::filesystem::path& file);

// The language the header near the start of the file seems to name, read before the file is:
// a guess at which language file an import needs, never the language it is for, which only
// ReadPoFile tells.
std::optional<std::int32_t> PoLanguageGuess(const std::filesystem::path& file);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_PO_FILE_H
