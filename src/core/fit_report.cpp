/*
 * Collects captions that do not fit as lines of text and hands them to the host in batches.
 * RecordFitFinding formats a finding and appends it to a report that is created on first use and
 * hangs off g_languageState; QV_GetFitReport passes the gathered text on and starts a new batch.
 * DiscardFitReport frees the report, and with it the text that the host was last given.
 */
#include "core/fit_report.h"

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

// Allocates on the first finding, or the first after DiscardFitReport, which is the owner's only
// delete here. Reading does not go through this function, so it never creates a report.
FitReport& Report() {
    if (g_languageState.fitReport == nullptr) {
        g_languageState.fitReport = new FitReport();
    }
    return *g_languageState.fitReport;
}

// One line per finding, whatever the caption holds.
void AppendOnOneLine(std::wstring& line, std::wstring_view text) {
    // Line breaks become the two characters \n or \r, so that a real '\n' in the report only ends
    // a finding.
    for (wchar_t c : text) {
        if (c == L'\n') {
            line += L"\\n";
        } else if (c == L'\r') {
            line += L"\\r";
        } else {
            line += c;
        }
    }
}

std::wstring FindingLine(const FitFinding& finding) {
    std::wstring line(finding.moduleName);
    if (finding.menuBar) {
        line += L", menu " + std::to_wstring(finding.ownerId) + L", menu bar, \"";
    } else {
        line += L", dialog " + std::to_wstring(finding.ownerId) + L", control " +
                std::to_wstring(finding.controlId) + L", \"";
    }
    AppendOnOneLine(line, finding.caption);
    line += L"\": needs " + std::to_wstring(finding.needed) + L" px of " +
            (finding.height ? L"height" : L"width") + L", has " +
            std::to_wstring(finding.available);
    return line;
}

}  // namespace

// RecordFitFinding does not look at this switch; whoever measures has to ask first.
bool FitCheckEnabled() {
    return g_languageState.fitCheckEnabled;
}

// Switching off keeps the findings gathered so far, which can still be read.
void EnableFitCheck(bool enable) {
    g_languageState.fitCheckEnabled = enable;
}

void RecordFitFinding(const FitFinding& finding) {
    const std::wstring line = FindingLine(finding);
    FitReport& report = Report();
    report.pending += line;
    report.pending += L'\n';
    ++report.pendingCount;
    ReportNotice(line);
}

void DiscardFitReport() {
    delete g_languageState.fitReport;
    // Null makes the next finding start a fresh report and keeps QV_GetFitReport off the freed
    // one.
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
    // The swap moves the new text to where the host's pointer may stay, and the previous batch,
    // now in `pending`, is cleared. This happens with a null `text` too: after two findings a call
    // returns 2 and the next returns 0, whether or not the text was fetched.
    report->handedOut.swap(report->pending);
    report->pending.clear();
    const int count = report->pendingCount;
    report->pendingCount = 0;
    if (text != nullptr) {
        *text = report->handedOut.c_str();
    }
    return count;
}
