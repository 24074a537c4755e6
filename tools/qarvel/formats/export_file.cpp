/*
 * Turns export files into module names and entries, and refuses with a ToolError what is not laid
 * out as an export. The single-file reader does the work; the other two call it for a list of
 * paths and for a folder, and differ in what a refusal means: the list stops at it, the folder
 * scan passes over the file. Texts are checked for storability while they are read, and the strict
 * XML check comes last.
 */
#include "formats/export_file.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "app_folder.h"
#include "formats/strict_xml.h"
#include "storable_text.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

ExportFile ReadExportFile(const std::filesystem::path& path) {
    const LoadedXmlFile file = LoadedXmlFile::Load(path);
    if (!file.loaded()) {
        // When the strict check finds the fault it throws here, and its message wins. If it lets
        // the file pass, the parser's own row and column are reported below.
        if (file.load.status == XmlLoadStatus::kMalformed) {
            RequireStrictXml(path);  // it names the line where TinyXML may name none
        }
        std::string where = Utf8Path(path);
        if (file.load.status == XmlLoadStatus::kMalformed) {
            where += ":" + std::to_string(file.load.row) + ":" + std::to_string(file.load.column);
        }
        throw ToolError(where + ": " + XmlLoadFailureReason(file.load));
    }
    RequireUtf8Declaration(path, *file.document);
    const TiXmlElement* root = file.document->RootElement();
    const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr;
    const char* moduleName = module ? module->Attribute("Module") : nullptr;
    if (moduleName == nullptr) {
        throw ToolError(Utf8Path(path) + ": not an export file (no Module element with a name)");
    }
    // A language file given in place of an export would merge as an export of nothing.
    if (module->FirstChildElement("Sub") != nullptr) {
        throw ToolError(Utf8Path(path) +
                        ": a language file, not an export (its Module holds Sub elements); give "
                        "the file the library exports from a dialog or menu");
    }
    ExportFile exported;
    exported.path = path;
    // Safe to dereference because the name was found present above.
    exported.module = *WholeAttribute(*module, "Module");
    RequireStorableText(path, module->Row(), "the module name", exported.module);
    for (const TiXmlElement* ids = module->FirstChildElement("IDS"); ids != nullptr;
         ids = ids->NextSiblingElement("IDS")) {
        const std::string* id = WholeAttribute(*ids, "ID");
        // An IDS without an ID names no entry and is skipped; one without a String is kept with an
        // empty text.
        if (id == nullptr) {
            continue;
        }
        const std::string* text = WholeAttribute(*ids, "String");
        ExportEntry entry{*id, text ? *text : "", {}, ids->Row()};
        RequireStorableText(path, entry.row, "the ID", entry.id);
        RequireStorableText(path, entry.row, "the String", entry.text);
        for (const PluralCategory category : kFormCategories) {
            const char* name = PluralAttributeName(category);
            // Forms are stored in the order of kFormCategories, whatever order the attributes have
            // in the file, and an absent attribute adds none.
            if (const std::string* form = WholeAttribute(*ids, name)) {
                RequireStorableText(path, entry.row, std::string("the ") + name, *form);
                entry.forms.push_back({category, *form});
            }
        }
        exported.entries.push_back(std::move(entry));
    }
    if (exported.entries.empty()) {
        throw ToolError(Utf8Path(path) +
                        ": not an export file (its Module holds no IDS with an ID)");
    }
    // That the parser loaded the file is not enough: nothing is returned until the strict check
    // has passed too. Coming last, it leaves the more telling layout messages above to be given
    // first.
    RequireStrictXml(path);
    return exported;
}

std::vector<ExportFile> ReadExportFiles(const std::vector<std::string>& paths) {
    std::vector<ExportFile> exports;
    for (const std::string& path : paths) {
        exports.push_back(ReadExportFile(PathFromUtf8(path)));
    }
    return exports;
}

std::vector<ExportFile> MenuExportsIn(const std::filesystem::path& languageFolder) {
    std::vector<std::filesystem::path> paths;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so it counts as having no menu exports.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(languageFolder, error)) {
        const std::string name = Utf8Path(item.path().filename());
        if (name.find("_Menu__") != std::string::npos && item.path().extension() == ".xml") {
            paths.push_back(item.path());
        }
    }
    // Directory iteration has no set order; sorting makes the result the same from run to run.
    std::sort(paths.begin(), paths.end());
    std::vector<ExportFile> exports;
    for (const auto& path : paths) {
        try {
            exports.push_back(ReadExportFile(path));
        } catch (const ToolError&) {
            // Another kind of file of a similar name; not the tool's to judge here.
        }
    }
    return exports;
}

}  // namespace qarvel::tool
