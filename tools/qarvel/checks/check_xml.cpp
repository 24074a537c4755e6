// The file as a strict XML 1.0 parser reads it, where TinyXML reads on (strict_xml.h).
#include <string>

#include "checks/check_rules.h"
#include "formats/strict_xml.h"

namespace qarvel::tool {

void CheckXml(const LoadedXmlFile& file, std::vector<Diagnostic>& found) {
    // The bytes on disk: the text TinyXML was handed ends at a NUL, which XML forbids too.
    const StrictXmlRead read = StrictXmlReadOf(file.path);
    // A file that cannot be read now was read a moment ago: it is not this check's to report.
    const std::optional<StrictXmlError>& error = read.error;
    if (!read.readable || !error) {
        return;
    }
    found.push_back(
        DiagnosticOf(file.path, error->line, error->column, "xml",
                     "not well-formed XML 1.0: " + error->reason +
                         "; the library reads on, but other XML tools refuse the file"));
}

}  // namespace qarvel::tool
