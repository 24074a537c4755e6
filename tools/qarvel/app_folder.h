// An application folder as the library finds its texts in it: the catalogue
// Language/Language.xml and the language files in Language/ORVAN/ that it names.
#ifndef QARVEL_TOOL_APP_FOLDER_H
#define QARVEL_TOOL_APP_FOLDER_H

#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xml_file.h"

namespace qarvel::tool {

// A file read by the library's own loader. The document is empty when the file did not load.
struct LoadedXml {
    std::filesystem::path path;
    std::unique_ptr<TiXmlDocument> document;
    XmlLoadResult load;
    std::string text;  // as parsed, line breaks as LF; empty when it did not load

    bool loaded() const { return load.loaded(); }
};

// Whether a loaded file keeps its parsed text, which only readers of the file's own spelling
// need: the rest of its memory is the document's.
enum class ParsedText { kKept, kDropped };

LoadedXml LoadXml(const std::filesystem::path& path, ParsedText text = ParsedText::kKept);

// One Type element of the catalogue.
struct CatalogueEntry {
    const TiXmlElement* element = nullptr;
    // The identifier the library compares this entry with: its own ID, or, without a readable
    // one, that of the nearest entry before it that had one (-1 before any).
    std::int32_t id = -1;
    bool hasOwnId = false;
    std::optional<std::string> name;
    std::optional<std::string> file;
    std::optional<std::string> crashFile;
};

// A language the library can load: the first catalogue entry of its identifier, with a File.
struct Language {
    std::int32_t id = 0;
    std::string name;  // empty when the entry has none
    std::string fileName;
    const CatalogueEntry* entry = nullptr;
    LoadedXml file;
};

class AppFolder {
public:
    // Throws ToolError when the folder has no catalogue file at all, or when `referenceId`
    // names no language. A catalogue or language file that is there but does not load is kept
    // with its load result, for `check` to report.
    static AppFolder Open(const std::filesystem::path& folder,
                          std::optional<std::int32_t> referenceId = std::nullopt,
                          ParsedText texts = ParsedText::kKept);

    AppFolder() = default;
    AppFolder(AppFolder&&) = default;
    AppFolder& operator=(AppFolder&&) = default;
    // The language files' documents go side by side, as they were loaded.
    ~AppFolder();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path languageFolder() const;  // Language/
    std::filesystem::path filesFolder() const;     // Language/ORVAN/
    LoadedXml& catalogue() { return catalogue_; }
    const LoadedXml& catalogue() const { return catalogue_; }
    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    std::vector<Language>& languages() { return languages_; }
    const std::vector<Language>& languages() const { return languages_; }

    // The catalogue's first language unless another was asked for; null when there is none.
    Language* reference();
    const Language* reference() const;

    // Throws ToolError unless the catalogue and every language file loaded and there is a
    // reference language: what every command but `check` needs.
    void requireLoaded() const;

private:
    std::filesystem::path folder_;
    LoadedXml catalogue_;
    std::vector<CatalogueEntry> entries_;
    std::vector<Language> languages_;
    std::optional<std::size_t> reference_;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_APP_FOLDER_H
