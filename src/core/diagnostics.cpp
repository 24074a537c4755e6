/*
 * Keeps the latest failure, a code and one line of text, in g_languageState and copies each line
 * to the debugger's output when that is switched on. LoadXmlFileReporting turns a failed load into
 * such a line, path first and reason after, and hands it to ReportFailure. A successful load
 * clears nothing, so an earlier failure stays readable through QV_GetLastError until
 * ClearLastFailure runs or another replaces it.
 */
#include "core/diagnostics.h"

#include <win32_api.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/language_state.h"
#include "native_path.h"
#include "qarvel.h"
#include "wide_utf8.h"
#include "xml_file.h"

namespace qarvel {

namespace {

// The environment is read only while the setting is kNotAskedYet, and the answer is stored, so
// later changes to the variable go unnoticed. Only the exact text "1" switches output on; "true"
// or "01" count as off.
bool DebugOutputWanted() {
    if (g_languageState.debugOutput == DebugOutput::kNotAskedYet) {
        const char* setting = std::getenv("QARVEL_DEBUG_OUTPUT");
        g_languageState.debugOutput = setting != nullptr && std::strcmp(setting, "1") == 0
                                          ? DebugOutput::kOn
                                          : DebugOutput::kOff;
    }
    return g_languageState.debugOutput == DebugOutput::kOn;
}

void WriteDebugOutput(std::wstring_view line) {
    // Tested first, so that no string is built while output is off.
    if (!DebugOutputWanted()) {
        return;
    }
    std::wstring output = L"Qarvel: ";
    output += line;
    output += L'\n';
    OutputDebugStringW(output.c_str());
}

// A UTF-16 file shares the code for malformed XML; only the reason text can tell the two apart.
// kLoaded leaves the switch for the final return.
int ErrorCode(XmlLoadStatus status) {
    switch (status) {
        case XmlLoadStatus::kLoaded:
            break;
        case XmlLoadStatus::kNotFound:
            return QV_ERROR_FILE_NOT_FOUND;
        case XmlLoadStatus::kNotRegularFile:
            return QV_ERROR_NOT_A_REGULAR_FILE;
        case XmlLoadStatus::kUnreadable:
            return QV_ERROR_FILE_UNREADABLE;
        case XmlLoadStatus::kUtf16:
        case XmlLoadStatus::kMalformed:
            return QV_ERROR_MALFORMED_XML;
        case XmlLoadStatus::kTooDeep:
            return QV_ERROR_NESTED_TOO_DEEP;
        case XmlLoadStatus::kTooManyAttributes:
            return QV_ERROR_TOO_MANY_ATTRIBUTES;
    }
    return QV_ERROR_NONE;
}

std::wstring Reason(const XmlLoadResult& result) {
    std::wstring reason = wide_utf8::WideFromUtf8(XmlLoadFailureReason(result).c_str());
    if (result.status == XmlLoadStatus::kMalformed) {
        return L", line " + std::to_wstring(result.row) + L", column " +
               std::to_wstring(result.column) + L": " + reason;
    }
    return L": " + reason;
}

}  // namespace

void ReportFailure(int code, std::wstring_view line) {
    // Comes before the state changes: if building the output line runs out of memory, the previous
    // failure's code and text are still a matching pair.
    WriteDebugOutput(line);
    g_languageState.lastErrorCode = code;
    WriteTextBuffer(g_languageState.lastErrorText, line);
}

// Goes to the debugger's output only; the kept failure stays as it is.
void ReportNotice(std::wstring_view line) {
    WriteDebugOutput(line);
}

void ClearLastFailure() {
    g_languageState.lastErrorCode = QV_ERROR_NONE;
    WriteTextBuffer(g_languageState.lastErrorText, std::wstring_view());
}

// The path must not be null, as its first character is read on failure. A non-null deferred
// selects the deferring load, which receives the pointer it refers to.
bool LoadXmlFileReporting(TiXmlDocument& document, const wchar_t* path,
                          std::unique_ptr<DeferredXmlContent>* deferred) {
    // Positions only name where a file is malformed.
    const XmlLoadResult result =
        deferred != nullptr
            ? LoadXmlFileDeferring(document, NativePath(path), *deferred)
            : LoadXmlFile(document, NativePath(path), nullptr, nullptr, XmlPositions::kErrorOnly);
    if (!result.loaded()) {
        // A path too long for its buffer was left empty there rather than cut.
        const std::wstring name =
            *path != L'\0'
                ? std::wstring(path)
                : L"a path longer than " + std::to_wstring(kTextBufferSize - 1) + L" characters";
        ReportFailure(ErrorCode(result.status), name + Reason(result));
    }
    return result.loaded();
}

}  // namespace qarvel

void QV_SetDebugOutput(int enable) {
    // Either value replaces kNotAskedYet, so after this call the environment variable is no longer
    // consulted.
    qarvel::g_languageState.debugOutput =
        enable != 0 ? qarvel::DebugOutput::kOn : qarvel::DebugOutput::kOff;
}

// Reading does not clear the failure, so a repeated call gives the same answer. With a null text,
// only the code is returned.
int QV_GetLastError(const wchar_t** text) {
    if (text != nullptr) {
        *text = qarvel::g_languageState.lastErrorText;
    }
    return qarvel::g_languageState.lastErrorCode;
}
