// The rules of `qarvel check`, one group per file. Each adds its findings to `found`; check.cpp
// runs them, sorts the findings and prints them.
#ifndef QARVEL_TOOL_CHECK_RULES_H
#define QARVEL_TOOL_CHECK_RULES_H

#include <tinyxml.h>

#include <string>
#include <string_view>
#include <vector>

#include "app_folder.h"
#include "formats/diagnostic.h"
#include "formats/export_file.h"

namespace qarvel::tool {

// A finding at an element or attribute, with TinyXML's line and column of it.
Diagnostic DiagnosticAt(const LoadedXml& file, const TiXmlBase& node, Severity severity,
                        std::string check, std::string message);

// Where an element's attribute of that name stands, for a finding about its value; the element
// itself when it has none.
const TiXmlBase& PlaceOfAttribute(const TiXmlElement& element, const char* name);

// A text in double quotes, as messages name IDs, names and texts; tabs and line breaks as \t, \n.
std::string Quoted(std::string_view text);

// A file that did not load: not well-formed, beyond the loader's limits, missing or unreadable.
Diagnostic LoadFailure(const LoadedXml& file);

// The catalogue's entries: duplicate IDs, entries without File or Name, files named twice, File
// values that are no plain file name.
void CheckCatalogue(const AppFolder& app, std::vector<Diagnostic>& found);

// The layout of a loaded language file: root, Module, Sub and IDS where the lookups look.
void CheckStructure(const LoadedXml& file, std::vector<Diagnostic>& found);

// Entries, Subs and Modules that no lookup ever reaches, and the modules' key ranges.
void CheckReachability(const LoadedXml& file, std::vector<Diagnostic>& found);

// Texts the parser reads otherwise than they look: IDs that are no plain numbers, bare '&'.
void CheckTexts(const LoadedXml& file, std::vector<Diagnostic>& found);

// Access keys and shortcuts of a language against the reference, entry by entry.
void CheckAgainstReference(const Language& reference, const Language& language,
                           std::vector<Diagnostic>& found);

// Two items of one menu level with the same access key.
void CheckMenuLevels(const Language& language, const std::vector<ExportFile>& menuExports,
                     std::vector<Diagnostic>& found);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_CHECK_RULES_H
