#include "file_links.h"

#include <system_error>

#if defined(_WIN32)
#include <chrono>
#include <string>
#include <thread>

#include "running_under_wine.h"
#endif

namespace qarvel_test {

namespace {

#if defined(_WIN32)
bool Exists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine's own extensions, exported by its kernel32; the result is on the process heap.
std::string UnixName(const std::filesystem::path& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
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

std::wstring Widened(const std::string& text) {
    return std::filesystem::u8path(text).wstring();
}

// Wine starts a Unix program by its DOS name; its end is not reported back, so the link is
// waited for.
bool UnixSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    const std::string unixTarget = UnixName(target);
    const std::string unixLink = UnixName(link);
    const std::wstring ln = DosName("/bin/ln");
    if (unixTarget.empty() || unixLink.empty() || ln.empty()) {
        return false;
    }
    std::wstring commandLine =
        L"ln -s \"" + Widened(unixTarget) + L"\" \"" + Widened(unixLink) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(ln.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int attempt = 0; attempt < 500 && !Exists(link); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Exists(link);
}
#endif

}  // namespace

bool MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link,
                      LinkTo kind) {
#if defined(_WIN32)
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (kind == LinkTo::kFolder) {
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    }
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && Exists(link)) {
        return true;
    }
    return RunningUnderWine() && !Exists(link) && UnixSymbolicLink(target, link);
#else
    std::error_code error;
    if (kind == LinkTo::kFolder) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
    return !error;
#endif
}

}  // namespace qarvel_test
