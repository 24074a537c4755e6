// Standard error caught in a file for a test's inspection, and the environment variable that
// makes the stand-in write the debugger's output there. POSIX only: on Windows that output goes
// to a debugger.
#ifndef QARVEL_TESTS_CAPTURED_STDERR_H
#define QARVEL_TESTS_CAPTURED_STDERR_H

#if !defined(_WIN32)

#include <cstdio>
#include <string>

namespace qarvel_test {

class CapturedStderr {
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Everything written to standard error since construction.
    std::string text() const;

private:
    std::FILE* file_ = nullptr;
    int savedStderr_ = -1;
};

// Sets an environment variable (a null value removes it) for its lifetime, then restores what was
// there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string savedValue_;
};

}  // namespace qarvel_test

#endif

#endif  // QARVEL_TESTS_CAPTURED_STDERR_H
