// What went wrong while loading, for the debugger's output and for QV_GetLastError.
#ifndef QARVEL_CORE_DIAGNOSTICS_H
#define QARVEL_CORE_DIAGNOSTICS_H

#include <memory>
#include <string_view>

class TiXmlDocument;

namespace qarvel {

class DeferredXmlContent;

// Writes "Qarvel: <line>" to the debugger's output and keeps the line as the last failure.
void ReportFailure(int code, std::wstring_view line);
// Only the debugger's output: for what is worth knowing but no failure.
void ReportNotice(std::wstring_view line);
void ClearLastFailure();

// LoadXmlFile, with a failure reported under the path; with `deferred`, LoadXmlFileDeferring.
bool LoadXmlFileReporting(TiXmlDocument& document, const wchar_t* path,
                          std::unique_ptr<DeferredXmlContent>* deferred = nullptr);

}  // namespace qarvel

#endif  // QARVEL_CORE_DIAGNOSTICS_H
