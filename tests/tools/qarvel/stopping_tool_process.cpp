/*
 * Starts the stopping_tool program as a child process and collects how it ended. The constructor
 * turns the stop, the lock wait and the tool's arguments into a command line and launches it,
 * through CreateProcessW on Windows and posix_spawn elsewhere. finish() waits for the child, takes
 * its exit status, then reads and deletes the two report files; later calls return the stored
 * result. A child that could not be started is reported as a test failure, and finish() then
 * returns without waiting.
 */
#include <gtest/gtest.h>

#include <system_error>

#include "stopping_tool.h"

#if defined(_WIN32)
#include <win32_api.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the child
// gets the parent's environment.
extern char** environ;
#endif

namespace qarvel_test {

namespace {

std::filesystem::path ProgramPath() {
    std::string path = QARVEL_STOPPING_TOOL;
#if defined(_WIN32)
    // Built on the Unix side; Wine shows the Unix root as drive Z.
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
#endif
    return std::filesystem::u8path(path);
}

// The order is a contract with Run in stopping_tool.cpp, which reads the first five by position
// and passes the rest to the tool. So the milliseconds are sent for a crash too: a crash at step 3
// with no lock wait gives REPORT crash 3 0 0.
std::vector<std::string> ChildArguments(const std::filesystem::path& report, StopAt stop,
                                        std::chrono::milliseconds lockWait,
                                        const std::vector<std::string>& arguments) {
    std::vector<std::string> all{ArgumentPath(report),
                                 stop.kind == StopAt::kCrash ? "crash" : "pause",
                                 std::to_string(stop.step), std::to_string(stop.milliseconds),
                                 std::to_string(lockWait.count())};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

#if defined(_WIN32)

// As the C runtime splits a command line again: quotes around each argument, backslashes
// doubled only where they come before a quote.
std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Two backslashes before a quote become five, two pairs and one that escapes the quote;
        // before another character they stay two.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // The closing quote follows, so trailing backslashes are doubled, or the last one would escape
    // it.
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

#endif

}  // namespace

StoppingTool::StoppingTool(const std::filesystem::path& report, StopAt stop,
                           std::chrono::milliseconds lockWait,
                           const std::vector<std::string>& arguments)
    : report_(report) {
    const std::vector<std::string> all = ChildArguments(report, stop, lockWait, arguments);
#if defined(_WIN32)
    const std::wstring program = ProgramPath().wstring();
    std::wstring commandLine = QuotedArgument(program);
    for (const std::string& argument : all) {
        commandLine += L" " + QuotedArgument(std::filesystem::u8path(argument).wstring());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return;
    }
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
#else
    const std::string program = ProgramPath().string();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), all.begin(), all.end());
    // These point into the strings of argv, which must stay unchanged until the spawn. The null
    // pointer marks the end of the list.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const int error =
        ::posix_spawn(&child_, program.c_str(), nullptr, nullptr, pointers.data(), environ);
    if (error != 0) {
        // After a failed spawn the pid is unspecified; -1 tells finish() that there is no child.
        child_ = -1;
        ADD_FAILURE() << "posix_spawn failed: " << error;
    }
#endif
}

// Blocks until the child has ended, so that none outlives its test and the report files are
// removed even if the test returned early.
StoppingTool::~StoppingTool() {
    finish();
}

ToolRun StoppingTool::finish() {
    if (finished_) {
        return run_;
    }
    finished_ = true;
#if defined(_WIN32)
    if (!process_) {
        return run_;
    }
    WaitForSingleObject(process_.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    run_.status = static_cast<int>(code);
#else
    if (child_ < 0) {
        return run_;
    }
    int status = 0;
    // A signal can interrupt the wait; then it is simply started again.
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1, which keeps it apart from
    // kStoppedStatus.
    run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    std::error_code error;
    const std::filesystem::path out = std::filesystem::path(report_).concat(".out");
    const std::filesystem::path err = std::filesystem::path(report_).concat(".err");
    run_.out = ReadFileText(out);
    run_.err = ReadFileText(err);
    // A child killed at its step has written no reports, as Run writes them after the tool
    // returns. With an error code, remove does not throw.
    std::filesystem::remove(out, error);
    std::filesystem::remove(err, error);
    return run_;
}

}  // namespace qarvel_test
