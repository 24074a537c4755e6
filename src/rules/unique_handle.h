// The one owner of every operating-system handle the rules hold: a descriptor, a stream, a
// folder listing, a Win32 handle. Each kind names its invalid value and how it is closed, since
// -1 and INVALID_HANDLE_VALUE are handles to unique_ptr.
#ifndef QARVEL_RULES_UNIQUE_HANDLE_H
#define QARVEL_RULES_UNIQUE_HANDLE_H

#include <cstdio>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#include <win32_api.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace qarvel {

// `Close` gives `static T invalid()` and `static void close(T)`.
template <typename T, typename Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Close::invalid(); }

    // Gives the handle up without closing it.
    T release() { return std::exchange(value_, Close::invalid()); }

    void reset(T value = Close::invalid()) {
        const T previous = std::exchange(value_, value);
        if (previous != Close::invalid()) {
            Close::close(previous);
        }
    }

private:
    T value_ = Close::invalid();
};

struct StreamClose {
    static std::FILE* invalid() { return nullptr; }
    static void close(std::FILE* file) { std::fclose(file); }
};
using UniqueFile = UniqueHandle<std::FILE*, StreamClose>;

struct DescriptorClose {
    static int invalid() { return -1; }
#if defined(_WIN32)
    static void close(int descriptor) {
        _close(descriptor);
    }
#else
    static void close(int descriptor) {
        ::close(descriptor);
    }
#endif
};
using UniqueDescriptor = UniqueHandle<int, DescriptorClose>;

#if defined(_WIN32)

struct Win32HandleClose {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE handle) { CloseHandle(handle); }
};
// What CreateFileW opens; it fails with INVALID_HANDLE_VALUE.
using UniqueWin32Handle = UniqueHandle<HANDLE, Win32HandleClose>;

struct SearchClose {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE search) { FindClose(search); }
};
using UniqueSearch = UniqueHandle<HANDLE, SearchClose>;

#else

struct DirectoryClose {
    static DIR* invalid() { return nullptr; }
    static void close(DIR* directory) { ::closedir(directory); }
};
using UniqueDirectory = UniqueHandle<DIR*, DirectoryClose>;

#endif

}  // namespace qarvel

#endif  // QARVEL_RULES_UNIQUE_HANDLE_H
