/*
 * Points the standard error descriptor at a temporary file from construction to destruction,
 * keeping a duplicate to restore it from, and flushes `stderr` before each switch so that buffered
 * text goes where it was meant to.
 */
#include "captured_stderr.h"

#if !defined(_WIN32)

#include <stdexcept>

#include <unistd.h>

namespace qarvel_test {

CapturedStderr::CapturedStderr() : file_(std::tmpfile()) {
    if (file_ == nullptr) {
        throw std::runtime_error("cannot create a file for standard error");
    }
    std::fflush(stderr);
    savedStderr_ = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file_), STDERR_FILENO);
}

CapturedStderr::~CapturedStderr() {
    std::fflush(stderr);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    std::fclose(file_);
}

std::string CapturedStderr::text() const {
    std::fflush(stderr);
    std::string result;
    const long end = std::ftell(file_);
    // Rewinding also moves standard error's write position, as both descriptors share one file
    // offset.
    std::rewind(file_);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        result.append(buffer, count);
    }
    std::fseek(file_, end, SEEK_SET);
    return result;
}

}  // namespace qarvel_test

#endif
