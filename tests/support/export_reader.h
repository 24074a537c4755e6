// Reads an export file back and checks its fixed structure, so tests compare only its entries.
#ifndef QARVEL_TESTS_EXPORT_READER_H
#define QARVEL_TESTS_EXPORT_READER_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qarvel_test {

struct ExportFile {
    std::string moduleName;  // UTF-8
    // ID and String of every IDS element, in document order, UTF-8.
    std::vector<std::pair<std::string, std::string>> entries;
};

// Fails the current test (and returns an empty file) when the file is missing or its structure
// is not: declaration 1.0/UTF-8, root Language with one Module child carrying only the Module
// attribute, and IDS children with exactly ID then String.
ExportFile ReadExportFile(const std::filesystem::path& path);

// A language file that translates every entry of an export: integer IDs into a "Num" Sub, menu
// keys into a "Menu" Sub, each String prefixed with `prefix`.
std::string LanguageFileFromExport(const ExportFile& file, const std::string& prefix);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_EXPORT_READER_H
