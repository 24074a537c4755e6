// A registry without the library's setting key at the start of every test. On POSIX the
// stand-in's store is a fresh directory; on Windows the key itself is deleted before and after.
#ifndef QARVEL_TESTS_FRESH_REGISTRY_H
#define QARVEL_TESTS_FRESH_REGISTRY_H

#include <win32_api.h>

#include <memory>
#include <optional>
#include <vector>

namespace qarvel_test {

class TempDir;

class FreshRegistry {
public:
    FreshRegistry();
    ~FreshRegistry();
    FreshRegistry(const FreshRegistry&) = delete;
    FreshRegistry& operator=(const FreshRegistry&) = delete;

    // What an installer does: HKLM\SOFTWARE\ORVAN\ORVANSTUDIO, without values.
    void createSettingKey() const;
    bool settingKeyExists() const;
    // Creates the key when needed.
    void setLanguage(DWORD id) const;
    void setLanguageValue(DWORD type, const std::vector<BYTE>& data) const;
    // The persisted REG_DWORD, or nothing when key or value are missing or not a DWORD.
    std::optional<DWORD> persistedLanguage() const;

private:
    static void deleteSettingKeys();
    std::unique_ptr<TempDir> store_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_FRESH_REGISTRY_H
