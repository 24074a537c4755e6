// The registry calls: handles and access rights here, keys and values in the store.
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string_view>

#include "registry_store.h"
#include "win32_standin.h"

namespace win32_standin {

namespace {

// Answers the registry calls by turning each HKEY into a store key plus the access it was opened
// with, then passing the work to the store functions. Opening or creating a key puts such a pair
// into one process-wide table and hands out its number; the value calls look the number up, check
// the recorded access and read or write through the store key. Predefined hives need no entry and
// carry full access. The table's mutex covers the lookup alone, not the store work that follows.
struct OpenKey {
    StoreKey key;
    REGSAM access = 0;
};

// Tested with a bitwise and, so either right alone makes an open or create ask the store for a
// writable key.
const REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Handles are looked up, never dereferenced, so a stale or made-up one is refused as by Win32.
class HandleTable {
public:
    // Built on first use, which C++ makes safe when several threads arrive together.
    static HandleTable& Instance() {
        static HandleTable table;
        return table;
    }

    HKEY add(const StoreKey& key, REGSAM access) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Numbers go up by 4 and are not reused after a close: the first handle is 0x1004, the
        // next 0x1008. A closed handle therefore can't come to mean a key opened later.
        nextHandle_ += 4;
        keys_[nextHandle_] = OpenKey{key, access};
        return reinterpret_cast<HKEY>(nextHandle_);
    }

    // Copies the entry out under the lock, so a caller keeps a valid key and access even if
    // another thread closes the handle meanwhile. `found` is left untouched when the handle is
    // unknown.
    bool find(HKEY handle, OpenKey& found) {
        if (const int hive = HiveIndex(handle); hive >= 0) {
            found = OpenKey{HiveKey(static_cast<Hive>(hive)), KEY_ALL_ACCESS};
            return true;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = keys_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == keys_.end()) {
            return false;
        }
        found = it->second;
        return true;
    }

    LSTATUS close(HKEY handle) {
        // Closing a hive succeeds and changes nothing, so it stays usable; closing an ordinary
        // handle twice gives ERROR_INVALID_HANDLE the second time.
        if (HiveIndex(handle) >= 0) {
            return ERROR_SUCCESS;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1 ? ERROR_SUCCESS
                                                                          : ERROR_INVALID_HANDLE;
    }

private:
    static int HiveIndex(HKEY handle) {
        // The position here is cast to Hive in find(), so this order must match that enumeration's
        // values.
        const HKEY hives[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
        for (int i = 0; i < 4; ++i) {
            if (handle == hives[i]) {
                return i;
            }
        }
        return -1;
    }

    std::mutex mutex_;
    std::map<std::uintptr_t, OpenKey> keys_;
    std::uintptr_t nextHandle_ = 0x1000;
};

// Lets a null name, which Win32 takes for the key itself or its default value, reach the store as
// an empty one; building a view from a null pointer would be undefined.
std::wstring_view NameOrEmpty(LPCWSTR name) {
    return name == nullptr ? std::wstring_view() : std::wstring_view(name);
}

// Out of memory a call fails, as Win32's do, rather than end the process.
template <typename Call>
LSTATUS FailingOutOfMemory(Call&& call) noexcept {
    // An exception other than bad_alloc would run into the noexcept and terminate the process.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace

}  // namespace win32_standin

using win32_standin::FailingOutOfMemory;
using win32_standin::HandleTable;
using win32_standin::NameOrEmpty;
using win32_standin::OpenKey;
using win32_standin::StoredValue;
using win32_standin::StoreKey;

LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM desired,
                             PHKEY result) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        if (result == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *result = nullptr;
        // The result is already null here, so any failure from now on, running out of memory in
        // add() included, leaves the caller no stale handle.
        OpenKey parent;
        if (!HandleTable::Instance().find(key, parent)) {
            return ERROR_INVALID_HANDLE;
        }
        StoreKey opened;
        const LSTATUS status = win32_standin::OpenStoreKey(
            parent.key, NameOrEmpty(subKey), (desired & win32_standin::kWriteRights) != 0, opened);
        // The access asked for is recorded with the handle, and later value calls are judged by
        // it.
        if (status == ERROR_SUCCESS) {
            *result = HandleTable::Instance().add(opened, desired);
        }
        return status;
    });
}

LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPWSTR /*keyClass*/,
                               DWORD /*options*/, REGSAM desired,
                               LPSECURITY_ATTRIBUTES /*security*/, PHKEY result,
                               LPDWORD disposition) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        // Unlike opening, creating requires a subkey name, so null is refused rather than read as
        // empty.
        if (result == nullptr || subKey == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *result = nullptr;
        OpenKey parent;
        if (!HandleTable::Instance().find(key, parent)) {
            return ERROR_INVALID_HANDLE;
        }
        StoreKey opened;
        bool createdNew = false;
        const LSTATUS status = win32_standin::CreateStoreKey(
            parent.key, subKey, (desired & win32_standin::kWriteRights) != 0, opened, createdNew);
        if (status == ERROR_SUCCESS) {
            *result = HandleTable::Instance().add(opened, desired);
            // The disposition is optional and is written on success alone.
            if (disposition != nullptr) {
                *disposition = createdNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            }
        }
        return status;
    });
}

LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD dataSize) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        // Data without a size is refused, which is why a null `dataSize` further down implies that
        // no data was asked for.
        if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
            return ERROR_INVALID_PARAMETER;
        }
        OpenKey open;
        if (!HandleTable::Instance().find(key, open)) {
            return ERROR_INVALID_HANDLE;
        }
        if ((open.access & KEY_QUERY_VALUE) == 0) {
            return ERROR_ACCESS_DENIED;
        }
        StoredValue value;
        const LSTATUS status =
            win32_standin::ReadStoreValue(open.key, NameOrEmpty(valueName), value);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        if (type != nullptr) {
            *type = value.type;
        }
        if (dataSize == nullptr) {
            return ERROR_SUCCESS;
        }
        const auto size = static_cast<DWORD>(value.data.size());
        // The caller's capacity has to be read before the same variable receives the value's size.
        const DWORD room = *dataSize;
        *dataSize = size;
        if (data == nullptr) {
            return ERROR_SUCCESS;  // a size query
        }
        // Type and needed size are already reported at this point: a 12-byte value with room for 8
        // sets the size to 12, leaves the buffer alone and returns ERROR_MORE_DATA, so the caller
        // can retry with enough room.
        if (room < size) {
            return ERROR_MORE_DATA;
        }
        // An empty value may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (size > 0) {
            std::memcpy(data, value.data.data(), size);
        }
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type,
                              const BYTE* data, DWORD dataSize) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        OpenKey open;
        if (!HandleTable::Instance().find(key, open)) {
            return ERROR_INVALID_HANDLE;
        }
        if ((open.access & KEY_SET_VALUE) == 0) {
            return ERROR_ACCESS_DENIED;
        }
        // Null data is accepted with a size of 0, which stores an empty value.
        if (data == nullptr && dataSize > 0) {
            return ERROR_NOACCESS;
        }
        return win32_standin::WriteStoreValue(open.key, NameOrEmpty(valueName), type, data,
                                              dataSize);
    });
}

LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        OpenKey open;
        if (!HandleTable::Instance().find(key, open)) {
            return ERROR_INVALID_HANDLE;
        }
        if ((open.access & KEY_SET_VALUE) == 0) {
            return ERROR_ACCESS_DENIED;
        }
        return win32_standin::DeleteStoreValue(open.key, NameOrEmpty(valueName));
    });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return FailingOutOfMemory([&]() -> LSTATUS {
        if (subKey == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        OpenKey parent;
        if (!HandleTable::Instance().find(key, parent)) {
            return ERROR_INVALID_HANDLE;
        }
        StoreKey target;
        // Opened without asking for write access, just to resolve the name to a store key; a
        // failure to open it is returned as it is.
        const LSTATUS status = win32_standin::OpenStoreKey(parent.key, subKey, false, target);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        return win32_standin::DeleteStoreKey(target);
    });
}

// Needs no out-of-memory wrapper, since erasing from the map allocates nothing.
LSTATUS WINAPI RegCloseKey(HKEY key) {
    return HandleTable::Instance().close(key);
}
