/*
 * Gives a test a registry without the setting key and lets it create the key, write the language
 * value in any type or size, and read it back. Off Windows the store is first pointed at a
 * temporary directory, and only then are the keys deleted. Each access opens the key through a
 * small owner that closes it again, so no handle outlives a call.
 */
#include "fresh_registry.h"

#include <stdexcept>

#include "temp_app_dir.h"

namespace qarvel_test {

namespace {

const wchar_t kSettingKey[] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";

class Key {
public:
    Key(REGSAM access, bool create) {
        const LSTATUS status =
            create ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, nullptr, 0, access,
                                     nullptr, &key_, nullptr)
                   : RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, access, &key_);
        // A null handle is the only sign of failure, so callers must test get() before they use
        // it.
        if (status != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~Key() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

FreshRegistry::FreshRegistry() {
#if !defined(_WIN32)
    store_ = std::make_unique<TempDir>("qarvel-registry");
    Win32StandinSetRegistryRoot(store_->path().u8string().c_str());
#endif
    deleteSettingKeys();
}

FreshRegistry::~FreshRegistry() {
    deleteSettingKeys();
#if !defined(_WIN32)
    // The store is detached here, before the member store_ is destroyed and its directory removed.
    Win32StandinSetRegistryRoot(nullptr);
#endif
}

void FreshRegistry::deleteSettingKeys() {
    // The inner key goes first, because RegDeleteKeyW refuses a key that has subkeys. Results are
    // ignored, since the keys may well be missing.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN");
}

void FreshRegistry::createSettingKey() const {
    if (Key(KEY_ALL_ACCESS, true).get() == nullptr) {
        throw std::runtime_error("cannot create the setting key");
    }
}

bool FreshRegistry::settingKeyExists() const {
    return Key(KEY_READ, false).get() != nullptr;
}

void FreshRegistry::setLanguage(DWORD id) const {
    // Lowest byte first, as REG_DWORD is stored: 0x0102 becomes 02 01 00 00.
    setLanguageValue(REG_DWORD, {static_cast<BYTE>(id), static_cast<BYTE>(id >> 8),
                                 static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 24)});
}

void FreshRegistry::setLanguageValue(DWORD type, const std::vector<BYTE>& data) const {
    const Key key(KEY_ALL_ACCESS, true);
    if (key.get() == nullptr || RegSetValueExW(key.get(), L"Language", 0, type, data.data(),
                                               static_cast<DWORD>(data.size())) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot write the language setting");
    }
}

std::optional<DWORD> FreshRegistry::persistedLanguage() const {
    const Key key(KEY_READ, false);
    if (key.get() == nullptr) {
        return std::nullopt;
    }
    BYTE data[4] = {};
    // Holds the buffer's size on the way in and the value's size on the way out. A longer value
    // fails the query, and a shorter one fails the size check.
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key.get(), L"Language", nullptr, &type, data, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data) {
        return std::nullopt;
    }
    // The top byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<DWORD>(data[0] | data[1] << 8 | data[2] << 16 |
                              static_cast<DWORD>(data[3]) << 24);
}

}  // namespace qarvel_test
