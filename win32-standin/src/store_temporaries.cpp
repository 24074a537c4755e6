#include "store_temporaries.h"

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
    qarvel::RemoveStaleTemporaries(directory.string(), kStoreTemporaries, kGraceSeconds);
}

}  // namespace win32_standin
