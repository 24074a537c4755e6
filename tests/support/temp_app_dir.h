// A fresh application directory per test, with the "Language\ORVAN" folders the library reads.
#ifndef QARVEL_TESTS_TEMP_APP_DIR_H
#define QARVEL_TESTS_TEMP_APP_DIR_H

#include <filesystem>
#include <string>

namespace qarvel_test {

// A unique, empty directory under the system's temporary folder, removed again on destruction.
class TempDir {
public:
    // `nameHint` is UTF-8 and becomes part of the directory's name.
    explicit TempDir(const std::string& nameHint = "qarvel-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Makes BX_GetAppPath point at a fresh directory for the test's lifetime.
class TempAppDir {
public:
    explicit TempAppDir(const std::string& nameHint = "qarvel-app");
    ~TempAppDir();

    const std::filesystem::path& path() const { return dir_.path(); }
    // The directory as BX_GetAppPath reports it: wide, with a trailing separator.
    std::wstring widePath() const;

    // Contents are UTF-8 bytes written as they are; names are UTF-8.
    void writeCatalogue(const std::string& xml) const;
    void writeLanguageFile(const std::string& fileName, const std::string& xml) const;
    void writeFile(const std::filesystem::path& relative, const std::string& contents) const;

private:
    TempDir dir_;
};

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::wstring WidePath(const std::filesystem::path& path);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_TEMP_APP_DIR_H
