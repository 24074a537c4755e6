// The registry's on-disk store. A key is a directory, a value is a file in it; names are kept
// case-folded in the file names and with their own case inside. Nothing is cached, so every
// process sees every other's writes, and every change is renamed into place whole.
//
// Layout below the root:
//   HKEY_LOCAL_MACHINE/                 one directory per hive
//     k-SOFTWARE/                       a key: "k-" and its encoded, upper-cased name
//       name                            the key's name in its own case
//       v-LANGUAGE                      a value: type, name in its own case, then the data
//       .tmp-XXXXXX                     a change on its way in; files left by a crash go with
//                                       a later write into the same key
#ifndef QARVEL_WIN32_STANDIN_REGISTRY_STORE_H
#define QARVEL_WIN32_STANDIN_REGISTRY_STORE_H

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "win32_standin.h"

namespace win32_standin {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine, Users };

// A hive exists before anything is written to it; any other key whose directory is gone has
// been deleted.
struct StoreKey {
    std::filesystem::path directory;
    bool isHive = false;
};

struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// nullptr or "" restores the default root.
void SetStoreRoot(const char* directory);

StoreKey HiveKey(Hive hive);

// Key paths are backslash-separated; an empty path names the parent itself. Opening or creating
// for writing fails with ERROR_ACCESS_DENIED when the key's directory is not writable.
LSTATUS OpenStoreKey(const StoreKey& parent, std::wstring_view path, bool forWriting,
                     StoreKey& opened);
LSTATUS CreateStoreKey(const StoreKey& parent, std::wstring_view path, bool forWriting,
                       StoreKey& opened, bool& createdNew);
LSTATUS DeleteStoreKey(const StoreKey& key);

LSTATUS ReadStoreValue(const StoreKey& key, std::wstring_view name, StoredValue& value);
LSTATUS WriteStoreValue(const StoreKey& key, std::wstring_view name, DWORD type, const BYTE* data,
                        std::size_t size);
LSTATUS DeleteStoreValue(const StoreKey& key, std::wstring_view name);

}  // namespace win32_standin

#endif  // QARVEL_WIN32_STANDIN_REGISTRY_STORE_H
