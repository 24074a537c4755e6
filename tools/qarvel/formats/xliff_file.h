// XLIFF 1.2 files of a language's units, through TinyXML and the project's own loader and printer.
#ifndef QARVEL_TOOL_XLIFF_FILE_H
#define QARVEL_TOOL_XLIFF_FILE_H

#include <filesystem>
#include <string>
#include <vector>

#include "formats/unit_file.h"
#include "translation_units.h"

namespace qarvel::tool {

// One <file> with a trans-unit per unit, each with xml:space="preserve" and a target whose state
// is translated, needs-review-translation or new, valid against the XLIFF 1.2 strict schema.
// A unit with a text that XML 1.0 cannot hold (a control character, bytes that are no UTF-8) is
// left out, and its context returned. Replaced whole (ReplaceUnitFile); throws ToolError when
// the file cannot be written.
std::vector<std::string> WriteXliffFile(const std::filesystem::path& file,
                                        const UnitFileLanguages& languages,
                                        const std::vector<TranslationUnit>& units,
                                        ReplacementSteps* steps = nullptr);

// The trans-units of every <file>, in groups too. Throws ToolError, "FILE:LINE: error: ...", for
// a file that cannot be read, is not well-formed or is no XLIFF 1.x.
UnitFileContent ReadXliffFile(const std::filesystem::path& file);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_XLIFF_FILE_H
