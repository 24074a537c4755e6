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

#include "formats/xml_splice.h"
#include "language_catalogue_reader.h"
#include "xml_file.h"

namespace qarvel::tool {

// Whether a loaded file keeps its parsed text, which only readers of the file's own spelling
// need: the rest of its memory is the document's.
enum class ParsedText { kKept, kDropped };

// A file read by the library's own loader. The document is empty when the file did not load.
struct LoadedXmlFile {
    std::filesystem::path path;
    std::unique_ptr<TiXmlDocument> document;
    XmlLoadResult load;
    std::string text;  // as parsed, line breaks as LF; empty when it did not load
    // The file loaded a second time, for a command that writes it back and splices the edit into
    // it; null unless asked for.
    std::unique_ptr<SpliceSource> source;

    // Loads through the library's own loader; a file that does not load gives an empty document.
    static LoadedXmlFile Load(const std::filesystem::path& path,
                              ParsedText text = ParsedText::kKept,
                              XmlPositions positions = XmlPositions::kEveryNode);

    bool loaded() const { return load.loaded(); }
};

// Throws ToolError unless the loaded file has a root element, under which a command adds entries.
void RequireRootElement(const LoadedXmlFile& file);

// A language the library can load: the first catalogue entry of its identifier, with a File.
struct Language {
    std::int32_t id = 0;
    std::string name;  // empty when the entry has none
    std::string fileName;
    const CatalogueEntry* entry = nullptr;
    LoadedXmlFile file;
};

// The language as reports name it: its display name, else "language ID <id>".
std::string LanguageName(const Language& language);

// A catalogue entry the library would use whose File is no plain file name in Language/ORVAN
// (language_file_path.h). The tool never opens what it names.
struct UnsafeFileName {
    const CatalogueEntry* entry = nullptr;
    const char* reason = "";
};

// What Open does about unsafe file names: every command refuses the folder, except `check`,
// which reports them.
enum class UnsafeFileNames { kRefuse, kKeepForReport };

// Why the entry's File is refused: the message that follows the catalogue's `path:line:col: `.
std::string UnsafeFileNameMessage(const UnsafeFileName& unsafe);

// Which language files keep their documents: a command that reads or edits only the reference
// and perhaps one translation loads every other file just for its load result, which
// requireLoaded judges, and gives its document back on the thread that loaded it.
// With `referenceSource`, the reference is loaded a second time as its `source`, for a command
// that splices an edit of it into a file. The kept files load side by side; the files only
// judged, then the source, take turns on `lanes` threads beside them, so that no more documents
// are held at once than there are threads: 0 gives each judged file a thread, and the source one
// after them.
struct KeptDocuments {
    bool all = true;
    std::optional<std::int32_t> besideReference;
    bool referenceSource = false;
    std::size_t lanes = 0;

    static KeptDocuments All() { return {}; }
    static KeptDocuments Reference(std::optional<std::int32_t> andLanguage = std::nullopt) {
        return {false, andLanguage};
    }
};

class AppFolder {
public:
    // Throws ToolError when the folder has no catalogue file at all, when `referenceId` names
    // no language, or, unless kept for a report, when an entry's File is unsafe; then no
    // language file has been read. A catalogue or language file that is there but does not load
    // is kept with its load result, for `check` to report; a language whose document is not
    // `kept` has it empty.
    static AppFolder Open(const std::filesystem::path& folder,
                          std::optional<std::int32_t> referenceId = std::nullopt,
                          UnsafeFileNames unsafe = UnsafeFileNames::kRefuse,
                          ParsedText texts = ParsedText::kKept,
                          KeptDocuments kept = KeptDocuments::All());

    AppFolder() = default;
    AppFolder(AppFolder&&) = default;
    AppFolder& operator=(AppFolder&&) = default;
    // The language files' documents and sources go side by side, as they were loaded.
    ~AppFolder();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path languageFolder() const;  // Language/
    std::filesystem::path filesFolder() const;     // Language/ORVAN/
    LoadedXmlFile& catalogue() { return catalogue_; }
    const LoadedXmlFile& catalogue() const { return catalogue_; }
    const std::vector<CatalogueEntry>& entries() const { return entries_->all(); }
    const CatalogueEntries& catalogueEntries() const { return *entries_; }
    const std::vector<UnsafeFileName>& unsafeFileNames() const { return unsafeFileNames_; }
    std::vector<Language>& languages() { return languages_; }
    const std::vector<Language>& languages() const { return languages_; }

    // The language of that ID. Throws ToolError when the catalogue has none with a File.
    Language& languageWithId(std::int32_t id);

    // The catalogue's first language unless another was asked for; null when there is none.
    Language* reference();
    const Language* reference() const;

    // Throws ToolError unless the catalogue and every language file loaded and there is a
    // reference language: what every command but `check` needs.
    void requireLoaded() const;

    // Throws ToolError when a write to these files, all in Language/ or Language/ORVAN/, would
    // go through a symbolic link (on Windows a reparse point): the Language folder, its ORVAN
    // folder or a target itself. Every command calls it before it writes anything. The folder
    // the user named and what lies above it are the user's choice.
    void requireNoLinksTo(const std::vector<std::filesystem::path>& targets) const;

private:
    std::filesystem::path folder_;
    LoadedXmlFile catalogue_;
    std::unique_ptr<CatalogueEntries> entries_;
    std::vector<UnsafeFileName> unsafeFileNames_;
    std::vector<Language> languages_;
    std::optional<std::size_t> reference_;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_APP_FOLDER_H
