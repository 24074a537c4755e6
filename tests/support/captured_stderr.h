// Standard error caught in a file for a test's inspection. POSIX only.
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

}  // namespace qarvel_test

#endif

#endif  // QARVEL_TESTS_CAPTURED_STDERR_H
