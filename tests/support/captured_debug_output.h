// What the process writes to the debugger's output (OutputDebugStringW) while one of these lives,
// as UTF-8. The stand-in is asked to write it to standard error, which is caught; on Windows a
// vectored exception handler sees the exception by which OutputDebugStringW hands its text to a
// debugger, attached or not.
#ifndef QARVEL_TESTS_CAPTURED_DEBUG_OUTPUT_H
#define QARVEL_TESTS_CAPTURED_DEBUG_OUTPUT_H

#include <memory>
#include <string>

namespace qarvel_test {

class CapturedDebugOutput {
public:
    CapturedDebugOutput();
    ~CapturedDebugOutput();
    CapturedDebugOutput(const CapturedDebugOutput&) = delete;
    CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

    std::string text() const;

private:
    struct Capture;
    std::unique_ptr<Capture> capture_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_CAPTURED_DEBUG_OUTPUT_H
