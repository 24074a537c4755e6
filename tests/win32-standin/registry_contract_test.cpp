/*
 * Checks the Win32 registry calls for the results Windows gives: status codes, reported types and
 * sizes, name matching, access rights and deletion. Tests derive from one fixture, which clears
 * the same three nested keys before and after each test, and they hold their handles in a small
 * owner class that closes them on scope exit. A typical test creates a key, writes raw bytes, then
 * reads them back through another handle. Outside Windows, further tests fork child processes,
 * change directory permissions and plant files to check the store on disk. Children report through
 * exit codes, because a test failure recorded in a forked copy would not reach the parent.
 */
#include <gtest/gtest.h>
#include <win32_api.h>

#include <cwctype>
#include <ostream>
#include <string>
#include <vector>

#include "fresh_registry.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "planted_temporaries.h"
#include "temp_app_dir.h"
#endif

namespace {

// The three paths nest, so they have to be deleted from the longest to the shortest: a key that
// still has subkeys is refused.
const wchar_t kTestKey[] = L"Software\\QarvelContract";
const wchar_t kChildKey[] = L"Software\\QarvelContract\\Child";
const wchar_t kGrandchildKey[] = L"Software\\QarvelContract\\Child\\Grandchild";

// Owns at most one key handle and closes it when it goes out of scope, including when an ASSERT
// leaves a test early. Copying is disabled because two owners would close the same handle twice.
class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() { reset(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    // The held handle is closed before the new call, so one object can be reopened repeatedly
    // without leaking. For the same reason, parent must not be this object's own handle: it would
    // already be closed when used.
    LSTATUS open(HKEY parent, const wchar_t* path, REGSAM access) {
        reset();
        return RegOpenKeyExW(parent, path, 0, access, &key_);
    }
    // Closes the held handle first, as open does. A caller that doesn't care whether the key was
    // new leaves disposition null.
    LSTATUS create(HKEY parent, const wchar_t* path, REGSAM access, DWORD* disposition = nullptr) {
        reset();
        return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                               &key_, disposition);
    }
    HKEY get() const { return key_; }
    // Clearing key_ after the close makes a second reset, or the destructor after a reset, do
    // nothing.
    void reset() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
            key_ = nullptr;
        }
    }

private:
    HKEY key_ = nullptr;
};

// The + 1 takes in the terminating null, which c_str() guarantees, so the result is what a REG_SZ
// value stores. L"Deutsch" has 7 characters and gives 8 * sizeof(wchar_t) bytes.
std::vector<BYTE> Bytes(const std::wstring& text) {
    const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(first, first + (text.size() + 1) * sizeof(wchar_t));
}

// The byte count comes from the vector, so a REG_DWORD needs exactly four elements. An empty
// vector passes a size of 0, and its data pointer may then be null.
LSTATUS SetValue(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Deleting before the test as well as after it removes keys left by a run that was cut short.
// registry_ is a member, so it is built before the constructor's body and destroyed after the
// destructor's body: both deletions happen while it is alive.
class RegistryContractTest : public ::testing::Test {
protected:
    RegistryContractTest() { DeleteTestKeys(); }
    ~RegistryContractTest() override { DeleteTestKeys(); }

    // Results are ignored because most tests create only some of these keys, and a missing one
    // just reports ERROR_FILE_NOT_FOUND. A subkey with another name under kTestKey would block the
    // last deletion, so a test that adds one must remove it itself.
    static void DeleteTestKeys() {
        RegDeleteKeyW(HKEY_CURRENT_USER, kGrandchildKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kChildKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kTestKey);
    }

    qarvel_test::FreshRegistry registry_;
};

TEST_F(RegistryContractTest, OpeningAMissingKeyFailsWithFileNotFoundAndNoHandle) {
    // A non-null starting value proves that the failing call itself cleared the handle.
    HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Asking for write access changes nothing: the missing key is reported as missing, not as
    // access denied.
    EXPECT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, KEY_WRITE, &key),
        ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryContractTest, CreateMakesEveryMissingKeyAndReportsWhetherItWasNew) {
    ScopedKey key;
    DWORD disposition = 0;
    // One call has to make QarvelContract, Child and Grandchild, since the fixture has deleted all
    // three.
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kGrandchildKey, KEY_ALL_ACCESS, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kGrandchildKey, KEY_ALL_ACCESS, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    // Opening the middle key shows that it exists as a key of its own, not just as part of the
    // longer path.
    ScopedKey parent;
    EXPECT_EQ(parent.open(HKEY_CURRENT_USER, kChildKey, KEY_READ), ERROR_SUCCESS);
}

TEST_F(RegistryContractTest, KeyAndValueNamesIgnoreCase) {
    ScopedKey writer;
    ASSERT_EQ(writer.create(HKEY_CURRENT_USER, kChildKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // The bytes are in little-endian order, so {7, 0, 0, 0} reads back as the DWORD 7 below.
    ASSERT_EQ(SetValue(writer.get(), L"Language", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);

    ScopedKey reader;
    // Three parts of the path differ in case from the one created, and the query below changes the
    // case of the value name too.
    ASSERT_EQ(reader.open(HKEY_CURRENT_USER, L"SOFTWARE\\qarvelcontract\\CHILD", KEY_READ),
              ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExW(reader.get(), L"LANGUAGE", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
}

// Win32 takes key names of up to 255 characters (Wine one more) and value names far longer; a store
// that names a file after each must take them too, however many bytes their characters spell.
struct LongName {
    // Serves as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* what;
    std::wstring keyName;
    std::wstring valueName;
};

// GoogleTest finds this overload through the argument's namespace and prints the short label
// instead of names that run to 2000 characters.
void PrintTo(const LongName& name, std::ostream* out) {
    *out << name.what;
}

class LongNameTest : public RegistryContractTest, public ::testing::WithParamInterface<LongName> {};

TEST_P(LongNameTest, IsCreatedWrittenAndFoundAgainInAnyCase) {
    const LongName& name = GetParam();
    const std::wstring path = std::wstring(kTestKey) + L"\\" + name.keyName;
    {
        // The inner scope closes the writing handle, so the lookup below starts again from the
        // path alone.
        ScopedKey writer;
        ASSERT_EQ(writer.create(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS), ERROR_SUCCESS);
        ASSERT_EQ(SetValue(writer.get(), name.valueName.c_str(), REG_DWORD, {9, 0, 0, 0}),
                  ERROR_SUCCESS);
    }
    // The whole path is upper-cased, not just the long part. towupper follows the current C locale
    // and returns a character unchanged when it has no upper-case form there.
    std::wstring upper = path;
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    ScopedKey reader;
    ASSERT_EQ(reader.open(HKEY_CURRENT_USER, upper.c_str(), KEY_READ), ERROR_SUCCESS);
    BYTE data[4] = {};
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(reader.get(), name.valueName.c_str(), nullptr, nullptr, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(data[0], 9);
    // A name one character shorter or longer is another key.
    ScopedKey other;
    // For Key255 this asks for 254 letters, and for the cases whose key is Short it asks for Shor.
    // A store that cut long names down to a common prefix could wrongly find the first.
    EXPECT_EQ(other.open(HKEY_CURRENT_USER, path.substr(0, path.size() - 1).c_str(), KEY_READ),
              ERROR_FILE_NOT_FOUND);
    // The fixture knows nothing of this subkey, so the test deletes it. Left behind, it would keep
    // kTestKey from being deleted and carry over into later tests.
    reader.reset();
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str()), ERROR_SUCCESS);
}

// Lengths 254 to 256 sit around the limit for key names. The accented letter takes two bytes in
// UTF-8, so 255 of them make 510 bytes and 2000 make 4000, well past the 255 bytes that many file
// systems allow in one file name.
INSTANTIATE_TEST_SUITE_P(
    RegistryContractTest, LongNameTest,
    ::testing::Values(LongName{"Key254", std::wstring(254, L'k'), L"Language"},
                      LongName{"Key255", std::wstring(255, L'k'), L"Language"},
                      LongName{"Key256", std::wstring(256, L'k'), L"Language"},
                      LongName{"Key255Accented", std::wstring(255, L'\u00E9'), L"Language"},
                      LongName{"Value300", L"Short", std::wstring(300, L'v')},
                      LongName{"Value2000Accented", L"Short", std::wstring(2000, L'\u00E9')}),
    [](const ::testing::TestParamInfo<LongName>& info) { return info.param.what; });

TEST_F(RegistryContractTest, AKeyNameOf257CharactersIsRefused) {
    // One character more than the longest name accepted above. Both create and open must reject
    // the length itself, so open reports an invalid parameter rather than a missing key.
    const std::wstring path = std::wstring(kTestKey) + L"\\" + std::wstring(257, L'k');
    ScopedKey key;
    EXPECT_EQ(key.create(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.get(), nullptr);
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, path.c_str(), KEY_READ), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryContractTest, TheUsersAndTheMachinesHivesAreKeptApart) {
    // One path under both hives, each with its own value: neither is seen through the other.
    const HKEY hives[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    // The fixture clears only the user's hive, so a machine key left by an earlier run has to go
    // here, or the missing-key check below would fail.
    for (const HKEY hive : hives) {
        RegDeleteKeyW(hive, kTestKey);
    }
    {
        ScopedKey user;
        ASSERT_EQ(user.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
        ASSERT_EQ(SetValue(user.get(), L"Language", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    }
    ScopedKey machine;
    // Checked while the path exists only under the user's hive: a store that shared keys between
    // hives would find it.
    EXPECT_EQ(machine.open(HKEY_LOCAL_MACHINE, kTestKey, KEY_READ), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(machine.create(HKEY_LOCAL_MACHINE, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(machine.get(), L"Language", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS);
    machine.reset();

    for (const HKEY hive : hives) {
        ScopedKey key;
        ASSERT_EQ(key.open(hive, kTestKey, KEY_READ), ERROR_SUCCESS);
        BYTE data[4] = {};
        DWORD size = sizeof data;
        ASSERT_EQ(RegQueryValueExW(key.get(), L"Language", nullptr, nullptr, data, &size),
                  ERROR_SUCCESS);
        // The second write must not have replaced the first, so the user's hive still gives 1 and
        // the machine's gives 2.
        EXPECT_EQ(data[0], hive == HKEY_CURRENT_USER ? 1 : 2);
    }
    // Removes the machine key that the fixture would leave, and lets the next check show that the
    // user's key of the same path survives.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTestKey), ERROR_SUCCESS);
    ScopedKey user;
    EXPECT_EQ(user.open(HKEY_CURRENT_USER, kTestKey, KEY_READ), ERROR_SUCCESS);
}

TEST_F(RegistryContractTest, AValueWrittenIsReadBackThroughANewHandle) {
    {
        ScopedKey writer;
        // KEY_WRITE without read access is enough both to create the key and to set its values.
        ASSERT_EQ(writer.create(HKEY_CURRENT_USER, kTestKey, KEY_WRITE), ERROR_SUCCESS);
        ASSERT_EQ(SetValue(writer.get(), L"Language", REG_DWORD, {1, 2, 3, 4}), ERROR_SUCCESS);
        // Writing the same name again replaces the data, so the reader must see 5, 0, 0, 0 and
        // nothing of 1, 2, 3, 4.
        ASSERT_EQ(SetValue(writer.get(), L"Language", REG_DWORD, {5, 0, 0, 0}), ERROR_SUCCESS);
    }
    ScopedKey reader;
    ASSERT_EQ(reader.open(HKEY_CURRENT_USER, kTestKey, KEY_READ), ERROR_SUCCESS);
    DWORD type = REG_NONE;
    // The buffer is larger than the value on purpose: size goes in as 8 and must come back as 4.
    BYTE data[8] = {};
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(reader.get(), L"Language", nullptr, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::vector<BYTE>(data, data + 4), (std::vector<BYTE>{5, 0, 0, 0}));
}

// ---- RegQueryValueExW reports type and size as Win32 does, whatever the buffer.

struct QueryCase {
    const char* name;
    DWORD storedType;
    std::vector<BYTE> stored;
    // When false, the data pointer is null and the call is a pure size query.
    bool withBuffer;
    // The capacity told to the call, in bytes. The real buffer is one byte longer.
    DWORD bufferSize;
    // Type and size are expected in full whatever this status is; the data is compared only on
    // success.
    LSTATUS expectedStatus;
};

void PrintTo(const QueryCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QueryValueTest : public RegistryContractTest,
                       public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryValueTest, ReportsTypeAndSize) {
    const QueryCase& query = GetParam();
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key.get(), L"Value", query.storedType, query.stored), ERROR_SUCCESS);

    // The extra byte is a guard. With a capacity of 40 the buffer holds 41 bytes, so a 40-byte
    // value that overran by one would change buffer[40].
    std::vector<BYTE> buffer(query.bufferSize + 1, 0xEE);
    // A marker that matches none of the stored types, so a call that left type alone would be
    // noticed.
    DWORD type = 0xDEAD;
    DWORD size = query.bufferSize;
    EXPECT_EQ(RegQueryValueExW(key.get(), L"Value", nullptr, &type,
                               query.withBuffer ? buffer.data() : nullptr, &size),
              query.expectedStatus);
    EXPECT_EQ(type, query.storedType);
    // On ERROR_MORE_DATA this is the size needed, not the size offered: 44 bytes stored against a
    // capacity of 40 must report 44.
    EXPECT_EQ(size, query.stored.size());
    if (query.withBuffer && query.expectedStatus == ERROR_SUCCESS) {
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + query.stored.size()),
                  query.stored);
        // The byte just after the value must keep its fill. For a four-byte value that is
        // buffer[4], for the empty value buffer[0].
        EXPECT_EQ(buffer[query.stored.size()], 0xEE) << "wrote past the value's size";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, QueryValueTest,
    ::testing::Values(
        QueryCase{"DwordIntoFortyBytes", REG_DWORD, {1, 0, 0, 0}, true, 40, ERROR_SUCCESS},
        QueryCase{"StringKeepsItsTypeAndByteSize", REG_SZ, Bytes(L"Deutsch"), true, 40,
                  ERROR_SUCCESS},
        QueryCase{"LongerThanTheBufferIsMoreData", REG_DWORD, std::vector<BYTE>(44, 1), true, 40,
                  ERROR_MORE_DATA},
        QueryCase{"ExactlyTheBufferSize", REG_BINARY, std::vector<BYTE>(40, 2), true, 40,
                  ERROR_SUCCESS},
        QueryCase{"NoBufferAsksForTheSize", REG_SZ, Bytes(L"English"), false, 0, ERROR_SUCCESS},
        QueryCase{"EmptyValue", REG_BINARY, {}, true, 40, ERROR_SUCCESS}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST_F(RegistryContractTest, AMissingValueIsFileNotFound) {
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    BYTE data[40];
    DWORD size = sizeof data;
    // The key exists and the handle can read, so the error can come only from the value's name.
    EXPECT_EQ(RegQueryValueExW(key.get(), L"Language", nullptr, nullptr, data, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryContractTest, AHandleGrantsOnlyTheRightsItWasOpenedWith) {
    ScopedKey installer;
    ASSERT_EQ(installer.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(installer.get(), L"Language", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);

    ScopedKey reader;
    ASSERT_EQ(reader.open(HKEY_CURRENT_USER, kTestKey, KEY_READ), ERROR_SUCCESS);
    // KEY_READ carries no right to set values, and deleting a value needs that same right.
    EXPECT_EQ(SetValue(reader.get(), L"Language", REG_DWORD, {2, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(reader.get(), L"Language"), ERROR_ACCESS_DENIED);

    ScopedKey writer;
    ASSERT_EQ(writer.open(HKEY_CURRENT_USER, kTestKey, KEY_WRITE), ERROR_SUCCESS);
    BYTE data[40];
    DWORD size = sizeof data;
    // KEY_WRITE does not include the right to query values, so a write handle can't read back even
    // what it could write.
    EXPECT_EQ(RegQueryValueExW(writer.get(), L"Language", nullptr, nullptr, data, &size),
              ERROR_ACCESS_DENIED);

    // The refused query may have changed size, so it is set again before the buffer is offered
    // once more.
    size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(reader.get(), L"Language", nullptr, nullptr, data, &size),
              ERROR_SUCCESS);
    // Still 1: neither the refused write of 2 nor the refused deletion touched the value.
    EXPECT_EQ(data[0], 1);
}

TEST_F(RegistryContractTest, ClosedAndMadeUpHandlesAreRefused) {
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // A plain copy, closed directly so that the status of the first and second close can be
    // compared; reset would discard both.
    const HKEY closed = key.get();
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    key.open(HKEY_CURRENT_USER, kTestKey, KEY_READ);  // the guard must not close `closed` again

    const HKEY madeUp = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7A5C));
    BYTE data[4];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(madeUp, L"Language", nullptr, nullptr, data, &size),
              ERROR_INVALID_HANDLE);
    // Query, set and open are tried in turn, as each takes the handle on its own path and must
    // refuse it before looking at names.
    EXPECT_EQ(RegSetValueExW(madeUp, L"Language", 0, REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(madeUp, L"x", 0, KEY_READ, &opened), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryContractTest, AKeyWithSubkeysIsNotDeleted) {
    ScopedKey grandchild;
    ASSERT_EQ(grandchild.create(HKEY_CURRENT_USER, kGrandchildKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // Closed first, so that the refusal below is due to the subkey and not to an open handle.
    grandchild.reset();

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kChildKey), ERROR_ACCESS_DENIED);
    ScopedKey child;
    // The refused deletion must leave the tree whole, so the deepest key still opens.
    EXPECT_EQ(child.open(HKEY_CURRENT_USER, kGrandchildKey, KEY_READ), ERROR_SUCCESS);
    child.reset();

    // From the bottom up the same deletion succeeds, and repeating it afterwards reports a missing
    // key.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kGrandchildKey), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kChildKey), ERROR_SUCCESS);
    EXPECT_EQ(child.open(HKEY_CURRENT_USER, kChildKey, KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kChildKey), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryContractTest, AnOpenHandleToADeletedKeyReportsKeyDeleted) {
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kChildKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // Deletion succeeds although a handle is still open. That handle is then neither invalid nor
    // usable: reads and writes through it report the deletion, which differs from the error for a
    // closed handle.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kChildKey), ERROR_SUCCESS);
    BYTE data[4];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(key.get(), L"Language", nullptr, nullptr, data, &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(SetValue(key.get(), L"Language", REG_DWORD, {1, 0, 0, 0}), ERROR_KEY_DELETED);
}

TEST_F(RegistryContractTest, ADeletedValueIsGone) {
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key.get(), L"Language", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key.get(), L"Language"), ERROR_SUCCESS);
    DWORD size = 0;
    // With no buffer and a size of 0 this is a size query, which must report a missing value too
    // rather than succeed with size 0.
    EXPECT_EQ(RegQueryValueExW(key.get(), L"Language", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key.get(), L"Language"), ERROR_FILE_NOT_FOUND);
}

// The cases below are about the stand-in's file store, which Windows does not have: its
// persistence is the system's, and its machine-wide hive is refused by access control instead.
#if !defined(_WIN32)

int RunInChild(int (*body)()) {
    // The body is a plain function pointer, so a lambda passed here can't capture anything; it
    // sees the parent's state through the memory copied by fork.
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips static destructors, exit handlers and the flushing of copied stdio buffers,
        // which belong to the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no exit code can equal, so a crash is never taken
    // for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryContractTest, AValueSurvivesTheProcessThatWroteIt) {
    // Only the child writes, so nothing held in the parent's memory can supply the value. Exit
    // code 1 means the key could not be created, 2 that the value could not be set.
    const int written = RunInChild([] {
        ScopedKey key;
        if (key.create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", KEY_ALL_ACCESS) !=
            ERROR_SUCCESS) {
            return 1;
        }
        return SetValue(key.get(), L"Language", REG_DWORD, {3, 0, 0, 0}) == ERROR_SUCCESS ? 0 : 2;
    });
    ASSERT_EQ(written, 0);
    EXPECT_EQ(registry_.persistedLanguage(), std::optional<DWORD>(3));
}

TEST_F(RegistryContractTest, AReaderNeverSeesAHalfWrittenValue) {
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // The two values differ in both length and fill, so a cut-off value or a mixture of them
    // equals neither.
    const std::vector<BYTE> small(1000, 'a');
    const std::vector<BYTE> large(200000, 'b');
    // Written before the fork, so the reader finds a complete value even if it runs before the
    // child's first write.
    ASSERT_EQ(SetValue(key.get(), L"Value", REG_BINARY, small), ERROR_SUCCESS);

    const pid_t writer = fork();
    if (writer == 0) {
        ScopedKey own;
        own.open(HKEY_CURRENT_USER, kTestKey, KEY_WRITE);
        for (int i = 0; i < 200; ++i) {
            // Even rounds write the 200000 bytes and odd rounds the 1000, so consecutive writes
            // keep changing the size.
            SetValue(own.get(), L"Value", REG_BINARY, i % 2 == 0 ? large : small);
        }
        _exit(0);
    }
    // Sized for the larger value, so ERROR_MORE_DATA can't be a legitimate answer. Any failed read
    // counts as torn.
    std::vector<BYTE> buffer(large.size());
    int torn = 0;
    for (int i = 0; i < 200; ++i) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (RegQueryValueExW(key.get(), L"Value", nullptr, nullptr, buffer.data(), &size) !=
            ERROR_SUCCESS) {
            ++torn;
            continue;
        }
        const std::vector<BYTE> seen(buffer.begin(), buffer.begin() + size);
        // The conditional applies to the whole comparison: 0 is added when either complete value
        // was seen, otherwise 1.
        torn += seen == small || seen == large ? 0 : 1;
    }
    int status = 0;
    // The writer must have ended before the fixture deletes the key it is writing to.
    waitpid(writer, &status, 0);
    EXPECT_EQ(torn, 0);
}

// Read-only store directories. Root ignores permission bits, so the check then runs as nobody.
TEST_F(RegistryContractTest, AStoreThatCannotBeWrittenRefusesWithAccessDenied) {
    qarvel_test::TempDir store("qarvel-readonly-registry");
    Win32StandinSetRegistryRoot(store.path().c_str());
    {
        ScopedKey key;
        ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", KEY_ALL_ACCESS),
                  ERROR_SUCCESS);
        ASSERT_EQ(SetValue(key.get(), L"Language", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    }
    namespace fs = std::filesystem;
    // Only directories lose their write bit, since creating, renaming or removing a file needs
    // write permission on its directory. The read and search bits stay, so another user can still
    // look values up.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(store.path())) {
        if (entry.is_directory()) {
            chmod(entry.path().c_str(), 0555);
        }
    }
    // The iterator visits what lies below the root but not the root itself.
    chmod(store.path().c_str(), 0555);

    const int outcome = RunInChild([] {
        // Privileges are dropped in the child alone, because the parent still has to restore the
        // permissions and could not become root again. Code 10 marks a failed switch, apart from
        // the codes for failed checks.
        if (geteuid() == 0 && setuid(65534) != 0) {
            return 10;
        }
        const wchar_t* path = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";
        ScopedKey key;
        if (key.open(HKEY_LOCAL_MACHINE, path, KEY_WRITE) != ERROR_ACCESS_DENIED)
            return 1;
        if (key.create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\Other", KEY_WRITE) !=
            ERROR_ACCESS_DENIED) {
            return 2;
        }
        // Refusing writes must not block reads: the key still opens and gives the 1 stored before
        // the directories were locked.
        if (key.open(HKEY_LOCAL_MACHINE, path, KEY_READ) != ERROR_SUCCESS)
            return 3;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(key.get(), L"Language", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            value != 1) {
            return 4;
        }
        // Even a handle that holds the right cannot write into a store that refuses it.
        if (SetValue(HKEY_LOCAL_MACHINE, L"Language", REG_DWORD, {2, 0, 0, 0}) !=
            ERROR_ACCESS_DENIED) {
            return 5;
        }
        return 0;
    });
    // Write permission comes back before the outcome is checked, so the temporary directory can be
    // removed even when the child reported a failure.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(store.path())) {
        if (entry.is_directory()) {
            chmod(entry.path().c_str(), 0755);
        }
    }
    chmod(store.path().c_str(), 0755);
    EXPECT_EQ(outcome, 0);
}

// A writer killed between writing a value and renaming it into place leaves its temporary file,
// one killed while making or deleting a subkey its temporary key folder; the next write into the
// same key removes them once they are old, and nothing else.
TEST_F(RegistryContractTest, AWriteRemovesStaleTemporaryFilesAndKeyFolders) {
    namespace fs = std::filesystem;
    using qarvel_test::PlantedEntry;
    qarvel_test::TempDir store("qarvel-stale-registry");
    qarvel_test::TempDir elsewhere("qarvel-stale-elsewhere");
    Win32StandinSetRegistryRoot(store.path().c_str());
    ScopedKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key.get(), L"Value", REG_BINARY, {1}), ERROR_SUCCESS);
    // The key's folder is found by searching for the file that holds the value, whose name is v-
    // and the value's name in upper case. This way the test doesn't depend on how hives and keys
    // map to folders.
    fs::path keyDirectory;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(store.path())) {
        if (entry.path().filename() == "v-VALUE") {
            keyDirectory = entry.path().parent_path();
        }
    }
    // Without a folder, the entries below would be planted in the wrong place.
    ASSERT_FALSE(keyDirectory.empty());

    // The flag is true for the three entries that must disappear: stale, and named .tmp- plus
    // exactly six letters or digits. The others each miss one condition: they are recent, held or
    // a link, or the name has five or seven characters, an underscore, an upper-case prefix, no
    // leading dot or a v- in front.
    const qarvel_test::PlantedTemporaries planted(
        keyDirectory, elsewhere.path(),
        {{".tmp-Ab12Cd", PlantedEntry::kStaleFile, true},
         {".tmp-zzzzzz", PlantedEntry::kStaleFile, true},
         {".tmp-000000", PlantedEntry::kRecentFile, false},
         {".tmp-Held00", PlantedEntry::kHeldStaleFile, false},
         {".tmp-Dir000", PlantedEntry::kStaleDirectory, true},
         {".tmp-Dir001", PlantedEntry::kRecentDirectory, false},
         {".tmp-Link00", PlantedEntry::kSymlink, false},
         {".tmp-Ab12C", PlantedEntry::kStaleFile, false},
         {".tmp-Ab12Cd3", PlantedEntry::kStaleFile, false},
         {".tmp-Ab_2Cd", PlantedEntry::kStaleFile, false},
         {".TMP-Ab12Cd", PlantedEntry::kStaleFile, false},
         {"tmp-Ab12Cd", PlantedEntry::kStaleFile, false},
         {"v-.tmp-Ab12Cd", PlantedEntry::kStaleFile, false}});
    // This ordinary write is what sets off the cleanup; no separate call is made for it.
    ASSERT_EQ(SetValue(key.get(), L"Value", REG_BINARY, {2}), ERROR_SUCCESS);

    // Comparing the full list of names catches both a leftover that stayed and an entry wrongly
    // removed.
    EXPECT_EQ(qarvel_test::FolderNames(keyDirectory), planted.namesAfterCleanup());
    for (const fs::path& path : planted.beyondTheFolder()) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    BYTE data = 0;
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExW(key.get(), L"Value", nullptr, nullptr, &data, &size), ERROR_SUCCESS);
    // The write that cleaned up must also have stored its own value, replacing 1 with 2.
    EXPECT_EQ(data, 2);
}

#endif

}  // namespace
