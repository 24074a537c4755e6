/*
 * Creates a symbolic link for the lifetime of an object and records whether that worked, so that
 * the destructor touches only a link it made. POSIX uses std::filesystem and Windows its own API.
 * Under Wine the work goes to the Unix programs ln and rm: paths are translated to Unix names, the
 * program is started, and the file system is polled until the effect shows.
 */
#include "file_links.h"

#include <system_error>

#if defined(_WIN32)
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "running_under_wine.h"
#endif

namespace qarvel_test {

namespace {

#if defined(_WIN32)
bool Exists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine's own extensions, exported by its kernel32; the results are on the process heap.
std::string UnixName(const std::filesystem::path& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    // The step through a plain function pointer avoids the compiler's warning about casting
    // between unlike function types. Without the export the result is an empty string, which
    // callers treat as failure.
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = toUnix != nullptr ? toUnix(path.c_str()) : nullptr;
    const std::string unixName = name != nullptr ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return unixName;
}

std::wstring DosName(const char* unixName) {
    using ToDos = wchar_t*(__cdecl*)(const char*);
    const auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    wchar_t* name = toDos != nullptr ? toDos(unixName) : nullptr;
    const std::wstring dosName = name != nullptr ? name : L"";
    HeapFree(GetProcessHeap(), 0, name);
    return dosName;
}

// Wine starts a Unix program by its DOS name; its end is not reported back, so the caller
// waits for what it does.
bool StartUnixProgram(const char* program, const std::vector<std::string>& arguments) {
    const std::wstring dosName = DosName(program);
    if (dosName.empty()) {
        return false;
    }
    // The command line starts with the program's bare name and quotes each argument, so paths with
    // spaces stay whole: ln "-s" "/tmp/a b" "/tmp/c". CreateProcessW may write to this buffer, so
    // it must not be const.
    std::wstring commandLine = std::filesystem::u8path(program).filename().wstring();
    for (const std::string& argument : arguments) {
        commandLine += L" \"" + std::filesystem::u8path(argument).wstring() + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(dosName.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    // Closing the handles does not end the process; it only gives up the means to wait on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Polls up to 500 times, 10 ms apart, so it gives up after about five seconds. The last call to
// done() catches a change during the final sleep.
template <typename Done>
bool WaitFor(Done done) {
    for (int attempt = 0; attempt < 500 && !done(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
#endif

}  // namespace

SymbolicLink::SymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link,
                           LinkTo kind)
    : link_(link) {
#if defined(_WIN32)
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (kind == LinkTo::kFolder) {
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    }
    // Success alone is not enough: the link must also be there, or the Wine path below is tried.
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && Exists(link)) {
        made_ = true;
        return;
    }
    // Something already at the link's path is left alone. If it were a folder, ln would put the
    // new link inside it.
    if (!RunningUnderWine() || Exists(link)) {
        return;
    }
    const std::string unixTarget = UnixName(target);
    const std::string unixLink = UnixName(link);
    byWine_ = true;
    made_ = !unixTarget.empty() && !unixLink.empty() &&
            StartUnixProgram("/bin/ln", {"-s", unixTarget, unixLink}) &&
            WaitFor([&] { return Exists(link); });
#else
    std::error_code error;
    if (kind == LinkTo::kFolder) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
    made_ = !error;
#endif
}

SymbolicLink::~SymbolicLink() {
    if (!made_) {
        return;
    }
#if defined(_WIN32)
    if (byWine_) {
        if (StartUnixProgram("/bin/rm", {UnixName(link_)})) {
            // Waits so that the link is normally gone before the destructor returns; a timeout is
            // ignored.
            WaitFor([&] { return !Exists(link_); });
        }
        return;
    }
    // A link to a folder goes as a folder does, a link to a file as a file.
    if (!RemoveDirectoryW(link_.c_str())) {
        DeleteFileW(link_.c_str());
    }
#else
    std::error_code ignored;
    std::filesystem::remove(link_, ignored);
#endif
}

}  // namespace qarvel_test
