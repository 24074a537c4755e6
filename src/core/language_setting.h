// The persisted choice of language: a REG_DWORD under the machine-wide key, or the host's own.
#ifndef QARVEL_CORE_LANGUAGE_SETTING_H
#define QARVEL_CORE_LANGUAGE_SETTING_H

#include <cstdint>

namespace qarvel {

// The persisted language identifier; 0 when the key or value is missing, unreadable or no DWORD.
std::uint32_t ReadLanguageSetting();

// Persists the current language identifier; 1 on success, 0 when the key is missing or refused.
// The machine-wide key is never created, that is the installer's job; a host's own under
// HKEY_CURRENT_USER is.
int WriteLanguageSetting();

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_SETTING_H
