// Export files as the library writes them from a live dialog or menu: root Language, one Module
// with the module name, and its IDS elements in the order of the walk.
#ifndef QARVEL_TOOL_EXPORT_FILE_H
#define QARVEL_TOOL_EXPORT_FILE_H

#include <filesystem>
#include <string>
#include <vector>

#include "plural_forms.h"

namespace qarvel::tool {

struct ExportEntry {
    std::string id;
    std::string text;
    // A plural text's forms beside String, where the export was written with them by hand: the
    // library's own exports are captions, of one form.
    PluralForms forms;
    int row = 0;
};

struct ExportFile {
    std::filesystem::path path;
    std::string module;
    std::vector<ExportEntry> entries;
};

// Throws ToolError for a file that does not load or is not laid out as an export: a language
// file, or one without entries.
ExportFile ReadExportFile(const std::filesystem::path& path);

// The files named on the command line (UTF-8), in order; throws for the first that cannot be
// read. One after the other: each is small, and threads would keep the memory of their parse.
std::vector<ExportFile> ReadExportFiles(const std::vector<std::string>& paths);

// The menu exports in an application's Language folder (named <module>_Menu__<id>.xml), sorted
// by name. Files that do not read as exports are left out.
std::vector<ExportFile> MenuExportsIn(const std::filesystem::path& languageFolder);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_EXPORT_FILE_H
