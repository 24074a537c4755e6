/*
 * Creates uniquely named temporary directories and deletes them with their contents on
 * destruction. On top of that it builds an application directory, points the library's application
 * path at it, and writes test files below it.
 */
#include "temp_app_dir.h"

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

#include "bromix.h"

namespace fs = std::filesystem;

namespace qarvel_test {

fs::path PathFromUtf8(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::wstring WidePath(const fs::path& path) {
#if defined(_WIN32)
    return path.wstring();
#else
    // Off Windows wchar_t text is not the native path form, so the path is converted by way of
    // UTF-8.
    return BX_Utf82Unicode(path.u8string());
#endif
}

TempDir::TempDir(const std::string& nameHint) {
    std::random_device entropy;
    std::mt19937_64 generator(
        entropy() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / PathFromUtf8(nameHint + "-" + std::to_string(generator()));
        // False means the directory already exists; another number is then tried, so a directory
        // made by someone else is never adopted and later deleted.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

TempAppDir::TempAppDir(const std::string& nameHint) : dir_(nameHint) {
    fs::create_directories(path() / "Language" / "ORVAN");
    BX_SetAppPath(widePath());
}

TempAppDir::~TempAppDir() {
    // Runs before dir_ is destroyed, so the path is reset while the directory still exists.
    BX_SetAppPath(L"");
}

std::wstring TempAppDir::widePath() const {
    return WidePath(path()) + static_cast<wchar_t>(fs::path::preferred_separator);
}

void TempAppDir::writeCatalogue(const std::string& xml) const {
    writeFile(fs::path("Language") / "Language.xml", xml);
}

void TempAppDir::writeLanguageFile(const std::string& fileName, const std::string& xml) const {
    writeFile(fs::path("Language") / "ORVAN" / PathFromUtf8(fileName), xml);
}

void TempAppDir::writeFile(const fs::path& relative, const std::string& contents) const {
    const fs::path target = path() / relative;
    // Missing parent folders are created, so a nested relative path needs no preparation.
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) {
        throw std::runtime_error("cannot write " + target.u8string());
    }
}

}  // namespace qarvel_test
