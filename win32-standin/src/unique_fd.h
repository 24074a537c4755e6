// The store's own owner of a POSIX descriptor: the stand-in stands below the library and takes
// nothing from it.
#ifndef QARVEL_WIN32_STANDIN_UNIQUE_FD_H
#define QARVEL_WIN32_STANDIN_UNIQUE_FD_H

#include <unistd.h>

#include <utility>

namespace win32_standin {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace win32_standin

#endif  // QARVEL_WIN32_STANDIN_UNIQUE_FD_H
