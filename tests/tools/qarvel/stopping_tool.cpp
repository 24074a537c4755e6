// The translators' tool, stopped at a chosen step of its file replacement: killed there without
// any cleanup, as by kill -9 or a power loss, or paused there while it holds the folder's lock
// (REPORT.paused appears when the pause begins).
//   stopping_tool REPORT crash|pause STEP MILLISECONDS LOCK_WAIT_MS TOOL_ARGUMENT...
// STEP counts from 1; a run that never reaches it runs to its end. The tool's output goes to
// REPORT.out and REPORT.err, its exit status is the program's, and a crash exits with
// kStoppedStatus (stopping_tool.h).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_replacement.h"
#include "stopping_tool.h"
#include "tool.h"

#if defined(_WIN32)
#include <win32_api.h>
#else
#include <unistd.h>
#endif

namespace {

[[noreturn]] void DieWithoutCleanup() {
#if defined(_WIN32)
    TerminateProcess(GetCurrentProcess(), qarvel_test::kStoppedStatus);
#endif
    _exit(qarvel_test::kStoppedStatus);
}

class StopAtStep : public qarvel::ReplacementSteps {
public:
    StopAtStep(std::string report, bool crash, int step, int milliseconds)
        : report_(std::move(report)), crash_(crash), step_(step), milliseconds_(milliseconds) {}

    void reached(const char*) override {
        if (++reached_ != step_) {
            return;
        }
        if (crash_) {
            DieWithoutCleanup();
        }
        // Where the test sees that the pause began.
        std::ofstream(std::filesystem::u8path(report_ + ".paused"));
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds_));
    }

private:
    std::string report_;
    bool crash_;
    int step_;
    int milliseconds_;
    int reached_ = 0;
};

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 5) {
        std::cerr << "usage: stopping_tool REPORT crash|pause STEP MILLISECONDS LOCK_WAIT_MS "
                     "TOOL_ARGUMENT...\n";
        return 64;
    }
    const std::string report = arguments[0];
    StopAtStep steps(report, arguments[1] == "crash", std::stoi(arguments[2]),
                     std::stoi(arguments[3]));
    qarvel::tool::RunHooks hooks;
    hooks.steps = &steps;
    hooks.lockWait = std::chrono::milliseconds(std::stoi(arguments[4]));
    std::ostringstream out;
    std::ostringstream err;
    const int status = qarvel::tool::RunTool(
        std::vector<std::string>(arguments.begin() + 5, arguments.end()), out, err, hooks);
    std::ofstream(std::filesystem::u8path(report + ".out"), std::ios::binary) << out.str();
    std::ofstream(std::filesystem::u8path(report + ".err"), std::ios::binary) << err.str();
    return status;
}

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    return Run(qarvel::tool::Utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
