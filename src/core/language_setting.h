// The persisted choice of language: a REG_DWORD in the machine-wide part of the registry.
#ifndef QARVEL_CORE_LANGUAGE_SETTING_H
#define QARVEL_CORE_LANGUAGE_SETTING_H

#include <cstdint>

namespace qarvel {

// The persisted language identifier; 0 when the key or value is missing, unreadable or no DWORD.
std::uint32_t ReadLanguageSetting();

// Persists the current language identifier; 1 on success, 0 when the key is missing or refused.
// The key is never created: that is the installer's job.
int WriteLanguageSetting();

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_SETTING_H
