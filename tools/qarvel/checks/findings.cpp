// What every rule of `check` makes its findings with.
#include <cstring>
#include <string>
#include <utility>

#include "checks/check_list.h"
#include "checks/check_rules.h"
#include "tool_paths.h"

namespace qarvel::tool {

// A check name that is not in the list still gives a finding, as an error with number 0, so a
// rule's result is not lost.
Diagnostic DiagnosticOf(const std::filesystem::path& file, int line, int column, std::string check,
                        std::string message) {
    // Looked up before `check` is moved into the result below.
    const CheckInfo* info = FindCheck(check);
    return {Utf8Path(file),
            line,
            column,
            info ? info->severity : Severity::kError,
            std::move(message),
            std::move(check),
            info ? info->number : 0};
}

Diagnostic DiagnosticAt(const LoadedXmlFile& file, const TiXmlBase& node, std::string check,
                        std::string message) {
    return DiagnosticOf(file.path, node.Row(), node.Column(), std::move(check), std::move(message));
}

// The reference points into the element's document and is valid only as long as that is.
const TiXmlBase& PlaceOfAttribute(const TiXmlElement& element, const char* name) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (std::strcmp(attribute->Name(), name) == 0) {
            return *attribute;
        }
    }
    return element;
}

// Only tabs and line breaks are rewritten. Quotes and backslashes inside the text stay as they
// are, so the result is for reading, not for parsing back.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Keeps each finding on its line; a menu text's shortcut follows a tab.
        quoted += c == '\t'   ? std::string("\\t")
                  : c == '\n' ? std::string("\\n")
                              : std::string(1, c);
    }
    return quoted + "\"";
}

Diagnostic LoadFailure(const LoadedXmlFile& file) {
    std::string reason = XmlLoadFailureReason(file.load);
    // The reason continues with a colon, so a full stop before it has to go; the check for empty
    // guards back().
    if (!reason.empty() && reason.back() == '.') {
        reason.pop_back();  // TinyXML's descriptions end in one
    }
    std::string message = reason + ": the library does not load this file";
    if (file.load.status == XmlLoadStatus::kMalformed) {
        return DiagnosticOf(file.path, file.load.row, file.load.column, "not-well-formed",
                            std::move(message));
    }
    // The parser gives no position for this status, so the finding points at the file's start. The
    // remaining failures concern the file as a whole.
    if (file.load.status == XmlLoadStatus::kUtf16) {
        return DiagnosticOf(file.path, 1, 1, "not-well-formed", std::move(message));
    }
    return DiagnosticOf(file.path, 0, 0, "unreadable", std::move(message));
}

}  // namespace qarvel::tool
