/*
 * Turns each caption finding into one line of text and keeps the lines until the host collects
 * them. The report hangs off g_languageState: RecordFitFinding makes it on demand and appends to
 * it, QV_GetFitReport hands the gathered text over and starts a new batch, and DiscardFitReport
 * frees both texts, the one the host last received included. Recording does not look at the
 * FitCheckEnabled flag itself.
 */
#include "core/fit_report.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/diagnostics.h"
#include "core/language_state.h"
#include "qarvel.h"

namespace qarvel {

// Findings gather in `pending`; reading hands them over to `handedOut`, which the host's pointer
// names until the next reading.
struct FitReport {
    std::wstring pending;
    int pendingCount = 0;
    std::wstring handedOut;
};

namespace {

FitReport& Report() {
    if (g_languageState.fitReport == nullptr) {
        g_languageState.fitReport = new FitReport();
    }
    return *g_languageState.fitReport;
}

// One line per finding, whatever the caption holds.
void AppendOnOneLine(std::wstring& line, std::wstring_view text) {
    // Start of the text not copied yet. For a, CR, LF, b, the CR flushes "a", the LF flushes an
    // empty run, and the append after the loop adds "b".
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' || text[i] == L'\r') {
            line.append(text.data() + runStart, i - runStart);
            line += text[i] == L'\n' ? L"\\n" : L"\\r";
            runStart = i + 1;
        }
    }
    line.append(text.data() + runStart, text.size() - runStart);
}

void AppendNumber(std::wstring& line, long long value) {
    char digits[24];
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    wchar_t wide[24];
    const std::size_t length = static_cast<std::size_t>(end - digits);
    std::copy(digits, digits + length, wide);
    line.append(wide, length);
}

// Written straight into the report: once it has grown to a dialog's findings, recording them
// allocates nothing.
void AppendFindingLine(std::wstring& line, const FitFinding& finding) {
    line += finding.moduleName;
    if (finding.menuBar) {
        line += L", menu ";
        AppendNumber(line, finding.ownerId);
        line += L", menu bar, \"";
    } else {
        line += L", dialog ";
        AppendNumber(line, finding.ownerId);
        line += L", control ";
        AppendNumber(line, finding.controlId);
        line += L", \"";
    }
    AppendOnOneLine(line, finding.caption);
    line += L"\": needs ";
    AppendNumber(line, finding.needed);
    line += finding.height ? L" px of height, has " : L" px of width, has ";
    AppendNumber(line, finding.available);
}

}  // namespace

bool FitCheckEnabled() {
    return g_languageState.fitCheckEnabled;
}

void EnableFitCheck(bool enable) {
    g_languageState.fitCheckEnabled = enable;
}

void RecordFitFinding(const FitFinding& finding) {
    FitReport& report = Report();
    std::wstring& pending = report.pending;
    const std::size_t start = pending.size();
    try {
        AppendFindingLine(pending, finding);
        // Passed on before the line break is added: the notice needs none, and growing `pending`
        // could move the text under the view.
        ReportNotice(std::wstring_view(pending).substr(start));
        pending += L'\n';
    } catch (...) {
        pending.resize(start);  // no half line in the report
        throw;
    }
    // Counted last, so a finding that threw leaves the count equal to the finished lines.
    ++report.pendingCount;
}

void DiscardFitReport() {
    delete g_languageState.fitReport;
    g_languageState.fitReport = nullptr;
}

}  // namespace qarvel

void QV_SetFitCheck(int enable) {
    qarvel::EnableFitCheck(enable != 0);
}

int QV_GetFitReport(const wchar_t** text) {
    qarvel::FitReport* report = qarvel::g_languageState.fitReport;
    if (report == nullptr) {
        if (text != nullptr) {
            *text = qarvel::kEmptyString;
        }
        return 0;
    }
    // Swapping before clearing saves the new findings and drops the text of the previous reading;
    // both buffers keep their memory for reuse. This happens even when `text` is null.
    report->handedOut.swap(report->pending);
    report->pending.clear();
    const int count = report->pendingCount;
    report->pendingCount = 0;
    if (text != nullptr) {
        *text = report->handedOut.c_str();
    }
    return count;
}
