// Running the translators' tool in a child process that stops at a chosen step of its file
// replacement (stopping_tool.cpp): killed there without cleanup, or paused there holding the
// folder's lock while another command starts.
#ifndef QARVEL_TESTS_STOPPING_TOOL_H
#define QARVEL_TESTS_STOPPING_TOOL_H

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_fixture.h"
#include "unique_handle.h"

#if !defined(_WIN32)
#include <sys/types.h>
#endif

namespace qarvel_test {

// The exit status of a child killed at its step.
constexpr int kStoppedStatus = 86;

struct StopAt {
    enum Kind { kCrash, kPause };
    Kind kind;
    int step;              // from 1
    int milliseconds = 0;  // of a pause
};

// Starts the child at once; its report files go beside `report` (REPORT.out, REPORT.err).
class StoppingTool {
public:
    StoppingTool(const std::filesystem::path& report, StopAt stop,
                 std::chrono::milliseconds lockWait, const std::vector<std::string>& arguments);
    ~StoppingTool();
    StoppingTool(const StoppingTool&) = delete;
    StoppingTool& operator=(const StoppingTool&) = delete;

    // Waits for the child: its exit status and what the tool printed, if it got so far.
    ToolRun finish();

private:
    std::filesystem::path report_;
#if defined(_WIN32)
    qarvel::UniqueWin32Handle process_;
#else
    pid_t child_ = -1;
#endif
    bool finished_ = false;
    ToolRun run_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_STOPPING_TOOL_H
