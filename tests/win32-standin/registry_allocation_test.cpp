// Out of memory, the registry's calls fail with an error and leave the process running. This
// executable replaces the global operator new so that a test can make every allocation fail.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "fresh_registry.h"
#include "replaced_allocator.h"
#include "running_under_wine.h"

namespace {

std::atomic<bool> g_failAllocations{false};

}  // namespace

void* qarvel_test::TestAllocate(std::size_t size) noexcept {
    if (g_failAllocations.load()) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

namespace {

const wchar_t kKey[] = L"Software\\QarvelAllocation";

// Every allocation fails while one lives; nothing the test checks is allocated meanwhile.
class FailingAllocations {
public:
    FailingAllocations() { g_failAllocations = true; }
    ~FailingAllocations() { g_failAllocations = false; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// Under Wine the registry is Wine's, which takes nothing from this process's operator new; the
// stand-in keeps its store in files and allocates for every call.
TEST(RegistryAllocationTest, EveryCallFailsWithNotEnoughMemoryAndTheStoreIsUnchanged) {
    const qarvel_test::FreshRegistry registry;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD before = 3;
    ASSERT_EQ(RegSetValueExW(key, L"Language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before),
                             sizeof before),
              ERROR_SUCCESS);

    const DWORD after = 4;
    LSTATUS set = ERROR_SUCCESS;
    LSTATUS query = ERROR_SUCCESS;
    LSTATUS open = ERROR_SUCCESS;
    LSTATUS create = ERROR_SUCCESS;
    LSTATUS removeValue = ERROR_SUCCESS;
    HKEY opened = nullptr;
    HKEY created = nullptr;
    DWORD read = 0;
    DWORD size = sizeof read;
    {
        const FailingAllocations failing;
        set = RegSetValueExW(key, L"Language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&after),
                             sizeof after);
        query = RegQueryValueExW(key, L"Language", nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                                 &size);
        open = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &opened);
        create = RegCreateKeyExW(key, L"Child", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, &created, nullptr);
        removeValue = RegDeleteValueW(key, L"Missing");
    }
    if (qarvel_test::RunningUnderWine()) {
        EXPECT_EQ(set, ERROR_SUCCESS);
        EXPECT_EQ(query, ERROR_SUCCESS);
        EXPECT_EQ(read, after);
        EXPECT_EQ(open, ERROR_SUCCESS);
        EXPECT_EQ(create, ERROR_SUCCESS);
        EXPECT_EQ(removeValue, ERROR_FILE_NOT_FOUND);
    } else {
        EXPECT_EQ(set, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(query, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(open, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(create, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(created, nullptr);
        EXPECT_EQ(removeValue, ERROR_NOT_ENOUGH_MEMORY);

        // The failed write left the value as it was.
        read = 0;
        size = sizeof read;
        ASSERT_EQ(RegQueryValueExW(key, L"Language", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, before);
    }
    for (const HKEY handle : {opened, created}) {
        if (handle != nullptr) {
            RegCloseKey(handle);
        }
    }
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QarvelAllocation\\Child");
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
}

}  // namespace
