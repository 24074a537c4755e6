#include "store_temporaries.h"

#include <chrono>
#include <system_error>

#include "stale_temporaries.h"

namespace win32_standin {

namespace {

// As mkstemp and mkdtemp name them.
constexpr qarvel::TemporaryNames kStoreTemporaries{
    ".tmp-", 6, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"};
// Far longer than any store write takes; a writer's lock protects it longer.
constexpr int kGraceSeconds = 10 * 60;

}  // namespace

std::string TemporaryTemplate(const std::filesystem::path& directory) {
    return (directory / (std::string(kStoreTemporaries.prefix) +
                         std::string(kStoreTemporaries.randomLength, 'X')))
        .string();
}

void RemoveStaleTemporaries(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    qarvel::RemoveStaleTemporaries(directory.string(), kStoreTemporaries, kGraceSeconds);
    // A key folder on its way in (made, then renamed into place) or out (renamed away, then
    // removed) is held by nobody: its age alone tells a killed writer's.
    std::error_code error;
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::seconds(kGraceSeconds);
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->symlink_status(ignored).type() == fs::file_type::directory &&
            qarvel::IsTemporaryName(kStoreTemporaries, entry->path().filename().native()) &&
            fs::last_write_time(entry->path(), ignored) <= cutoff && !ignored) {
            fs::remove_all(entry->path(), ignored);
        }
    }
}

}  // namespace win32_standin
