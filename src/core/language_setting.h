// The persisted choice of language: a REG_DWORD under the machine-wide key, or the host's own.
#ifndef QARVEL_CORE_LANGUAGE_SETTING_H
#define QARVEL_CORE_LANGUAGE_SETTING_H

#include <cstdint>
#include <string>

namespace qarvel {

// What the setting holds. A key or value that is not there, the fresh install's case, leaves
// nothing persisted; one that is there but cannot be read or is no DWORD reads as language 0.
struct LanguageSetting {
    std::uint32_t id = 0;
    std::wstring missing;  // the key or value that is not there; empty when one is persisted

    bool persisted() const { return missing.empty(); }
};

// Reports a value that cannot be read or is no DWORD; what is missing is the caller's to tell of.
LanguageSetting ReadPersistedLanguage();

// The persisted language identifier; 0 when the key or value is missing (told as a notice),
// unreadable or no DWORD.
std::uint32_t ReadLanguageSetting();

// Persists the current language identifier; 1 on success, 0 when the key is missing or refused.
// The machine-wide key is never created, that is the installer's job; a host's own under
// HKEY_CURRENT_USER is.
int WriteLanguageSetting();

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_SETTING_H
