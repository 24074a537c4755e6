// Findings of `check`, printed as compilers print theirs so that editors jump to them.
#ifndef QARVEL_TOOL_DIAGNOSTIC_H
#define QARVEL_TOOL_DIAGNOSTIC_H

#include <ostream>
#include <string>
#include <vector>

namespace qarvel::tool {

// A note says what may be worth doing; it never fails a check, not even with --werror.
enum class Severity { kError, kWarning, kNote };

struct Diagnostic {
    // As printed, in UTF-8: a path held by every finding would hold each of its parts apart.
    std::string file;
    int line = 0;  // 0 when the finding is about the file as a whole
    int column = 0;
    Severity severity = Severity::kError;
    std::string message;
    std::string check;  // the name of the rule, e.g. "duplicate-id"
    int number = 0;     // the rule's stable number; 0 for none
};

// A rule's number as reports spell it: "QV007".
std::string DiagnosticCode(int number);

// How a finding's place and rule are spelled: GCC's "path:line:col: error: message [check]", or
// Visual Studio's "path(line,col): error QV002: message [check]", which its error list reads.
enum class DiagnosticsStyle { kGnu, kMsvc };

// One finding per line.
void PrintDiagnosticsText(const std::vector<Diagnostic>& diagnostics, DiagnosticsStyle style,
                          std::ostream& out);

// {"diagnostics": [{"file", "line", "column", "severity", "message", "check", "code"}], "errors":
// N, "warnings": N, "notes": N}
void PrintDiagnosticsJson(const std::vector<Diagnostic>& diagnostics, std::ostream& out);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_DIAGNOSTIC_H
