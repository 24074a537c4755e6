/*
 * Renders findings either as text lines, in GCC's or Visual Studio's spelling, or as one JSON
 * report with totals per severity. Both printers take the severity's name from the same helper, so
 * a finding is called alike in each. Text is gathered into blocks on its way to the stream, while
 * the JSON report is built whole in memory and then dumped.
 */
#include "formats/diagnostic.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace qarvel::tool {

namespace {

const char* SeverityName(Severity severity) {
    return severity == Severity::kError     ? "error"
           : severity == Severity::kWarning ? "warning"
                                            : "note";
}

}  // namespace

// Pads to three digits and lets longer numbers run on: 7 gives QV007, 1234 gives QV1234. The
// longest int with its sign takes 13 characters with the prefix, so 16 hold it and the terminator.
std::string DiagnosticCode(int number) {
    char code[16];
    std::snprintf(code, sizeof code, "QV%03d", number);
    return code;
}

void PrintDiagnosticsText(const std::vector<Diagnostic>& diagnostics, DiagnosticsStyle style,
                          std::ostream& out) {
    const bool msvc = style == DiagnosticsStyle::kMsvc;
    // The error stream writes each piece at once: the lines go in blocks instead.
    constexpr std::size_t kBlock = 64 * 1024;
    std::string block;
    const auto number = [&block](int value) { block += std::to_string(value); };
    for (const Diagnostic& diagnostic : diagnostics) {
        block += diagnostic.file;
        // A finding about the whole file prints no place, just "path: error: ...".
        if (diagnostic.line > 0) {
            block += msvc ? '(' : ':';
            number(diagnostic.line);
            block += msvc ? ',' : ':';
            number(diagnostic.column);
            if (msvc) {
                block += ')';
            }
        }
        block += ": ";
        block += SeverityName(diagnostic.severity);
        if (msvc) {
            block += ' ';
            block += DiagnosticCode(diagnostic.number);
        }
        block += ": " + diagnostic.message + " [" + diagnostic.check + "]\n";
        // Tested after a complete finding, so a block may pass the limit by one finding but never
        // splits a line.
        if (block.size() >= kBlock) {
            out << block;
            block.clear();
        }
    }
    out << block;
}

void PrintDiagnosticsJson(const std::vector<Diagnostic>& diagnostics, std::ostream& out) {
    // Set to an array at the start, so that a run without findings prints [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        (diagnostic.severity == Severity::kError     ? errors
         : diagnostic.severity == Severity::kWarning ? warnings
                                                     : notes) += 1;
        list.push_back({{"file", diagnostic.file},
                        {"line", diagnostic.line},
                        {"column", diagnostic.column},
                        {"severity", SeverityName(diagnostic.severity)},
                        {"message", diagnostic.message},
                        {"check", diagnostic.check},
                        {"code", DiagnosticCode(diagnostic.number)}});
    }
    const nlohmann::ordered_json report = {
        {"diagnostics", list}, {"errors", errors}, {"warnings", warnings}, {"notes", notes}};
    // Texts from the files may hold bytes that are not UTF-8; they are replaced, not refused.
    out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace qarvel::tool
