#include "temporary_file.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "temporary_file_name.h"

namespace qarvel {

namespace {

void AppendAscii(NativeString& out, std::string_view ascii) {
    out.append(ascii.begin(), ascii.end());
}

unsigned int ProcessId() {
#if defined(_WIN32)
    return static_cast<unsigned int>(_getpid());
#else
    return static_cast<unsigned int>(::getpid());
#endif
}

// Names only need to differ between writers, which creating them exclusively checks; the clock,
// process and thread tell concurrent writers apart without a source that might be missing.
std::mt19937 NameGenerator() {
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto thread =
        static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Folded into one seed: seed_seq and the distributions would leave template code exported
    // from the library in builds that do not inline it.
    const std::uint64_t seed = now ^ (thread * 0x9e3779b97f4a7c15ULL) ^ ProcessId();
    return std::mt19937(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

}  // namespace

TemporaryNameSource::TemporaryNameSource() : generator_(NameGenerator()) {}

NativeString TemporaryNameSource::next(const NativeString& folder, const TemporaryNames& names) {
    NativeString path = folder;
    AppendAscii(path, names.prefix);
    for (std::size_t i = 0; i < names.randomLength; ++i) {
        path.push_back(
            static_cast<NativeChar>(names.alphabet[generator_() % names.alphabet.size()]));
    }
    AppendAscii(path, names.suffix);
    return path;
}

NativeString FolderOf(const NativeString& path) {
#if defined(_WIN32)
    const std::size_t separator = path.find_last_of(L"\\/");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == NativeString::npos ? NativeString() : path.substr(0, separator + 1);
}

}  // namespace qarvel
