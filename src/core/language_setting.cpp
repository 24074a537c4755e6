#include "core/language_setting.h"

#include <win32_api.h>

#include "core/language_state.h"

namespace qarvel {

namespace {

const wchar_t kSettingKey[] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";
const wchar_t kSettingValue[] = L"Language";
constexpr DWORD kQueryBufferSize = 40;

// Closes the key on every path out of a function.
class OpenRegistryKey {
public:
    explicit OpenRegistryKey(REGSAM access) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, access, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~OpenRegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    OpenRegistryKey(const OpenRegistryKey&) = delete;
    OpenRegistryKey& operator=(const OpenRegistryKey&) = delete;

    bool isOpen() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::uint32_t ReadLanguageSetting() {
    const OpenRegistryKey key(KEY_READ);
    if (!key.isOpen()) {
        return 0;
    }
    BYTE buffer[kQueryBufferSize] = {};
    DWORD size = kQueryBufferSize;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key.get(), kSettingValue, nullptr, &type, buffer, &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        return 0;
    }
    return static_cast<std::uint32_t>(buffer[0]) | static_cast<std::uint32_t>(buffer[1]) << 8 |
           static_cast<std::uint32_t>(buffer[2]) << 16 |
           static_cast<std::uint32_t>(buffer[3]) << 24;
}

int WriteLanguageSetting() {
    const std::uint32_t id = g_languageState.currentLanguageId;
    const OpenRegistryKey key(KEY_WRITE);
    if (!key.isOpen()) {
        return 0;
    }
    const BYTE data[4] = {static_cast<BYTE>(id), static_cast<BYTE>(id >> 8),
                          static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 24)};
    const LSTATUS status =
        RegSetValueExW(key.get(), kSettingValue, 0, REG_DWORD, data, sizeof data);
    return status == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace qarvel
