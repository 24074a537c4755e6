/*
 * Collects debug output for as long as a `CapturedDebugOutput` lives. On Windows the constructor
 * empties this file's globals and registers a vectored exception handler, which appends the texts
 * it sees until the destructor removes it; elsewhere `Capture` sets an environment variable and
 * catches standard error. The Windows globals are shared by all instances, so captures there must
 * not overlap.
 */
#include "captured_debug_output.h"

#if defined(_WIN32)

#include <win32_api.h>

#include <string>
#include <vector>

namespace qarvel_test {

namespace {

// Raised by OutputDebugStringW with the wide text where Windows does so, followed, when no
// debugger took it, by the ANSI form that older systems and Wine raise alone.
constexpr DWORD kWidePrintException = 0x4001000A;

std::wstring g_captured;
bool g_wideSeen = false;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(const char* text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // When the conversion fails and gives size 0, one zero element remains and the result is an
    // empty string.
    std::vector<wchar_t> out(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    return out.data();
}

LONG CALLBACK SeeDebugOutput(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.NumberParameters >= 2 && record.ExceptionInformation[1] != 0) {
        if (record.ExceptionCode == kWidePrintException) {
            g_captured += reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]);
            g_wideSeen = true;
        } else if (record.ExceptionCode == DBG_PRINTEXCEPTION_C) {
            // An ANSI form that follows a wide one repeats the same text and is dropped; clearing
            // the flag afterwards lets a later ANSI-only message through.
            if (!g_wideSeen) {
                g_captured +=
                    FromAnsi(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
            }
            g_wideSeen = false;
        }
    }
    // The handler only observes: the search goes on, so OutputDebugStringW's own handling of the
    // exception still takes place.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

struct CapturedDebugOutput::Capture {
    PVOID handler = nullptr;
};

CapturedDebugOutput::CapturedDebugOutput() : capture_(std::make_unique<Capture>()) {
    g_captured.clear();
    g_wideSeen = false;
    capture_->handler = AddVectoredExceptionHandler(1, SeeDebugOutput);
}

CapturedDebugOutput::~CapturedDebugOutput() {
    RemoveVectoredExceptionHandler(capture_->handler);
}

std::string CapturedDebugOutput::text() const {
    return Utf8(g_captured);
}

}  // namespace qarvel_test

#else

#include "captured_stderr.h"
#include "scoped_environment.h"

namespace qarvel_test {

struct CapturedDebugOutput::Capture {
    // Members are destroyed in reverse order, so standard error is restored before the variable
    // is.
    ScopedEnvironment wanted{"WIN32_STANDIN_DEBUG_OUTPUT", "1"};
    CapturedStderr stderrText;
};

CapturedDebugOutput::CapturedDebugOutput() : capture_(std::make_unique<Capture>()) {}

CapturedDebugOutput::~CapturedDebugOutput() = default;

std::string CapturedDebugOutput::text() const {
    return capture_->stderrText.text();
}

}  // namespace qarvel_test

#endif
