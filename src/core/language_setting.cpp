/*
 * Keeps the chosen language ID in a registry value under the key that settingRoot and
 * settingSubKey in g_languageState name. Each read or write opens that key afresh through
 * OpenRegistryKey, so a change by QV_SetSettingKey applies from the next call on.
 * ReadPersistedLanguage keeps a missing setting apart from an unreadable one, while
 * ReadLanguageSetting reduces both to an ID. WriteLanguageSetting stores currentLanguageId, so
 * that has to be set beforehand.
 */
#include "core/language_setting.h"

#include <win32_api.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/language_state.h"
#include "qarvel.h"

namespace qarvel {

namespace {

const wchar_t kSettingValue[] = L"Language";
// Larger than a DWORD needs, so that a short value of another type is still read and its type can
// be named. A value over 40 bytes fails the query with ERROR_MORE_DATA and is reported as
// unreadable instead.
constexpr DWORD kQueryBufferSize = 40;

HKEY RootKey() {
    return g_languageState.settingRoot == SettingRoot::kCurrentUser ? HKEY_CURRENT_USER
                                                                    : HKEY_LOCAL_MACHINE;
}

// The key as messages show it; its choice of root must stay in step with RootKey.
std::wstring KeyName() {
    const wchar_t* const root = g_languageState.settingRoot == SettingRoot::kCurrentUser
                                    ? L"HKEY_CURRENT_USER\\"
                                    : L"HKEY_LOCAL_MACHINE\\";
    return root + std::wstring(g_languageState.settingSubKey);
}

std::wstring ValueName() {
    return KeyName() + L"\\" + kSettingValue;
}

std::wstring ErrorText(LSTATUS status) {
    return L"error " + std::to_wstring(status);
}

// Closes the key on every path out of a function.
class OpenRegistryKey {
public:
    explicit OpenRegistryKey(REGSAM access) {
        const wchar_t* const subKey = g_languageState.settingSubKey;
        // Nobody installs a key for each user: the host's own under HKEY_CURRENT_USER is made on
        // the first write. The machine-wide one stays the installer's to make.
        if ((access & KEY_SET_VALUE) != 0 &&
            g_languageState.settingRoot == SettingRoot::kCurrentUser) {
            // This call opens the key if it exists and makes it otherwise, so later writes take
            // the same path. KEY_READ does not include KEY_SET_VALUE, so reading creates nothing.
            status_ = RegCreateKeyExW(RootKey(), subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      access, nullptr, &key_, nullptr);
        } else {
            status_ = RegOpenKeyExW(RootKey(), subKey, 0, access, &key_);
        }
        if (status_ != ERROR_SUCCESS) {
            // isOpen and the destructor go by the handle alone, so it must be null after a
            // failure.
            key_ = nullptr;
        }
    }
    ~OpenRegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    // A copy would close the same handle a second time.
    OpenRegistryKey(const OpenRegistryKey&) = delete;
    OpenRegistryKey& operator=(const OpenRegistryKey&) = delete;

    bool isOpen() const { return key_ != nullptr; }
    HKEY get() const { return key_; }
    LSTATUS status() const { return status_; }

private:
    HKEY key_ = nullptr;
    LSTATUS status_ = ERROR_SUCCESS;
};

}  // namespace

LanguageSetting ReadPersistedLanguage() {
    LanguageSetting setting;
    const OpenRegistryKey key(KEY_READ);
    if (!key.isOpen()) {
        // Missing until an installer or a first switch of language has made it.
        if (key.status() == ERROR_FILE_NOT_FOUND) {
            setting.missing = KeyName();
        } else {
            // With access denied, for example, `missing` stays empty: the setting counts as
            // persisted, with ID 0.
            ReportFailure(
                QV_ERROR_REGISTRY_READ_REFUSED,
                KeyName() + L": could not be opened for reading, " + ErrorText(key.status()));
        }
        return setting;
    }
    // Zeroed because the registry does not tie REG_DWORD to four bytes: those a shorter value
    // lacks read as 0.
    BYTE buffer[kQueryBufferSize] = {};
    DWORD size = kQueryBufferSize;
    DWORD type = REG_NONE;
    const LSTATUS status =
        RegQueryValueExW(key.get(), kSettingValue, nullptr, &type, buffer, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        setting.missing = ValueName();
        return setting;
    }
    if (status != ERROR_SUCCESS) {
        ReportFailure(QV_ERROR_REGISTRY_READ_REFUSED,
                      ValueName() + L": could not be read, " + ErrorText(status));
        return setting;
    }
    if (type != REG_DWORD) {
        ReportNotice(ValueName() + L": of type " + std::to_wstring(type) +
                     L", not REG_DWORD, language 0 is used");
        return setting;
    }
    // Lowest byte first: 04 08 00 00 gives 0x0804, which is 2052. Each byte is widened before its
    // shift, as a plain BYTE would become a signed int and 0x80 or more shifted by 24 would not
    // fit it.
    setting.id =
        static_cast<std::uint32_t>(buffer[0]) | static_cast<std::uint32_t>(buffer[1]) << 8 |
        static_cast<std::uint32_t>(buffer[2]) << 16 | static_cast<std::uint32_t>(buffer[3]) << 24;
    return setting;
}

std::uint32_t ReadLanguageSetting() {
    const LanguageSetting setting = ReadPersistedLanguage();
    if (!setting.persisted()) {
        ReportNotice(setting.missing + L": not found, language 0 is used");
    }
    return setting.id;
}

int WriteLanguageSetting() {
    const std::uint32_t id = g_languageState.currentLanguageId;
    const OpenRegistryKey key(KEY_WRITE);
    if (!key.isOpen()) {
        ReportFailure(QV_ERROR_REGISTRY_WRITE_REFUSED,
                      KeyName() + L": could not be opened for writing, " + ErrorText(key.status()));
        return 0;
    }
    // The reverse of the order ReadPersistedLanguage assembles: 1031, or 0x0407, is stored as 07
    // 04 00 00.
    const BYTE data[4] = {static_cast<BYTE>(id), static_cast<BYTE>(id >> 8),
                          static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 24)};
    const LSTATUS status =
        RegSetValueExW(key.get(), kSettingValue, 0, REG_DWORD, data, sizeof data);
    if (status != ERROR_SUCCESS) {
        ReportFailure(QV_ERROR_REGISTRY_WRITE_REFUSED,
                      ValueName() + L": could not be written, " + ErrorText(status));
        return 0;
    }
    return 1;
}

}  // namespace qarvel

// Everything is checked before the state is touched, so a refused call returns 0 and leaves the
// former key in force. The key is not opened here; whether it exists shows at the next read or
// write.
int QV_SetSettingKey(HKEY root, const wchar_t* subKey) {
    using qarvel::SettingRoot;
    if (subKey == nullptr || (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER)) {
        return 0;
    }
    const std::wstring_view name(subKey);
    if (name.empty() || name.size() > qarvel::kMaxSettingSubKeyLength) {
        return 0;
    }
    qarvel::LanguageState& state = qarvel::g_languageState;
    state.settingRoot =
        root == HKEY_CURRENT_USER ? SettingRoot::kCurrentUser : SettingRoot::kLocalMachine;
    // The copy below writes no terminator and relies on these zeros. Without them, "XY" set over
    // "ABCDEF" would read as "XYCDEF". The length limit leaves at least one zero at the end.
    std::fill(std::begin(state.settingSubKey), std::end(state.settingSubKey), L'\0');
    std::copy(name.begin(), name.end(), state.settingSubKey);
    return 1;
}
