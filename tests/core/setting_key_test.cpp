// The host's own setting key: where the persisted language is read and written instead of the
// installer's machine-wide key.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>
#include <vector>

#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel_c.h"

namespace qarvel_test {
namespace {

// The machine-wide key in use when a host names none. TearDown selects it again, because the
// chosen key belongs to the process and would otherwise carry over into the next test.
const wchar_t kDefaultKey[] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";
const wchar_t kHostA[] = L"Software\\QarvelSettingKeyTest\\HostA";
const wchar_t kHostB[] = L"Software\\QarvelSettingKeyTest\\HostB";
const wchar_t kHostsParent[] = L"Software\\QarvelSettingKeyTest";

// The persisted REG_DWORD under a key, or -1 when there is none.
long long PersistedUnder(HKEY root, const wchar_t* subKey) {
    // A REG_DWORD fits in a long long without turning negative, so -1 cannot be mistaken for a
    // stored value, and a stored 0 stays distinct from no value.
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return -1;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    // A value longer than four bytes makes the query fail, and a four-byte value of another type
    // is caught by the type check, so both count as none.
    const LSTATUS status =
        RegQueryValueExW(key, L"Language", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

class SettingKeyTest : public LanguageFixture {
protected:
    // Language 1 answers "one" and language 0 answers "zero", so LoadedText() shows which file a
    // load really took, independently of QV_GetLanguage.
    void SetUp() override {
        LanguageFixture::SetUp();
        DeleteHostKeys();
        addLanguageOne(
            "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
            "String=\"one\"/></Sub></Module>");
        app_.writeLanguageFile("Strings.xml", OneStringLanguageFile("zero"));
    }
    void TearDown() override {
        // EXPECT rather than ASSERT: a failed ASSERT would return here and skip the clean-up
        // below.
        EXPECT_EQ(QV_SetSettingKey(HKEY_LOCAL_MACHINE, kDefaultKey), 1);
        DeleteHostKeys();
        LanguageFixture::TearDown();
    }
    // The real registry keeps HKEY_CURRENT_USER between tests; the stand-in's store is new.
    static void DeleteHostKeys() {
        // Results are ignored, since most tests make only some of these keys. The parent goes last
        // because RegDeleteKeyW refuses a key that still has sub-keys.
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostA);
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostB);
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostsParent);
    }
};

TEST_F(SettingKeyTest, RefusedKeysLeaveTheKeyInUse) {
    // Host A's key is chosen first, so that a refusal which fell back to the machine-wide key
    // would show in the checks after the loop.
    ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, kHostA), 1);
    // The two sides of the limit: 255 characters are taken, 256 are refused.
    const std::wstring longest(255, L'k');
    const std::wstring tooLong(256, L'k');
    struct Refused {
        const char* what;
        HKEY root;
        const wchar_t* subKey;
    };
    const std::vector<Refused> cases = {
        {"null sub-key", HKEY_CURRENT_USER, nullptr},
        {"empty sub-key", HKEY_CURRENT_USER, L""},
        {"256 characters", HKEY_CURRENT_USER, tooLong.c_str()},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, kHostB},
        {"HKEY_USERS", HKEY_USERS, kHostB},
        {"null root", nullptr, kHostB},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.what);
        EXPECT_EQ(QV_SetSettingKey(refused.root, refused.subKey), 0);
        EXPECT_EQ(QVC_SetSettingKey(refused.root, refused.subKey), 0);
    }
    // Still host A's key: the switch is persisted there.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_SetLanguage(1), 1);
    EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, kHostA), 1);
    // Comes last because it succeeds and so replaces host A's key. No switch follows, so nothing
    // is persisted under it.
    EXPECT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, longest.c_str()), 1);
}

// Every key QV_SetSettingKey takes is one the switch can persist under: up to 255 characters,
// as one name or as the last of several.
TEST_F(SettingKeyTest, TheLongestKeysTakenPersistTheSwitch) {
    // The separator counts towards the limit: the parent with its backslash is 30 characters, so
    // 225 letters follow to make 255.
    const std::wstring parent = std::wstring(kHostsParent) + L"\\";
    const std::vector<std::wstring> keys = {std::wstring(254, L'q'), std::wstring(255, L'q'),
                                            parent + std::wstring(255 - parent.size(), L'q')};
    for (const std::wstring& key : keys) {
        SCOPED_TRACE(key.size());
        ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, key.c_str()), 1);
        // Loading again reads the new key, which holds nothing yet, so the switch to 1 starts from
        // language 0 each time.
        ASSERT_EQ(QV_LoadQarvel(), 1);
        EXPECT_EQ(QV_SetLanguage(1), 1);
        EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, key.c_str()), 1);
        // DeleteHostKeys does not know these names, so each key is removed here. The third leaves
        // its parent behind, which TearDown deletes.
        EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()), ERROR_SUCCESS);
    }
}

TEST_F(SettingKeyTest, WithoutACallTheMachineWideKeyIsUsed) {
    registry_.setLanguage(1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    // The switch goes to 0 so that the machine-wide value has to change from 1 for the next check
    // to pass.
    EXPECT_EQ(QV_SetLanguage(0), 1);
    EXPECT_EQ(registry_.persistedLanguage(), 0u);
    EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, kHostA), -1);
}

TEST_F(SettingKeyTest, AHostsOwnKeyUnderTheUserIsMadeOnTheFirstSwitch) {
    registry_.setLanguage(1);  // the installer's choice, which this host does not share
    ASSERT_EQ(QVC_SetSettingKey(HKEY_CURRENT_USER, kHostA), 1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // The machine-wide 1 is not used as a default when the host's own key is missing.
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(LoadedText(), L"zero");
    EXPECT_EQ(QV_SetLanguage(1), 1);
    EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, kHostA), 1);
    EXPECT_EQ(QV_SetLanguage(0), 1);
    // Language 0 is written as a value; removing the value instead would give -1 here.
    EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, kHostA), 0);
    EXPECT_EQ(registry_.persistedLanguage(), 1u);  // the machine-wide value untouched
}

TEST_F(SettingKeyTest, HostsWithDifferentKeysDoNotSeeEachOthersLanguage) {
    ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, kHostA), 1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ASSERT_EQ(QV_SetLanguage(1), 1);

    ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, kHostB), 1);
    // The key is read by the load, so each change of key is followed by one before the language is
    // checked.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 0u);
    EXPECT_EQ(LoadedText(), L"zero");

    ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, kHostA), 1);
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 1u);
    EXPECT_EQ(LoadedText(), L"one");
    // Loading with host B's key only reads: no value appears until a switch is made.
    EXPECT_EQ(PersistedUnder(HKEY_CURRENT_USER, kHostB), -1);
    EXPECT_FALSE(registry_.persistedLanguage().has_value());
}

TEST_F(SettingKeyTest, DiagnosticsNameTheKeyInUse) {
    QV_SetDebugOutput(1);
    ASSERT_EQ(QV_SetSettingKey(HKEY_CURRENT_USER, kHostB), 1);
    {
        // The capture lives in its own block, so it ends before the failing switch below writes
        // its own diagnostics.
        const CapturedDebugOutput output;
        ASSERT_EQ(QV_LoadQarvel(), 1);
        EXPECT_NE(output.text().find(
                      "HKEY_CURRENT_USER\\Software\\QarvelSettingKeyTest\\HostB: not found"),
                  std::string::npos)
            << output.text();
    }
    // The machine-wide key the installer made is not written by a host without its own.
    ASSERT_EQ(QV_SetSettingKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\Missing"), 1);
    EXPECT_EQ(QV_SetLanguage(1), 0);
    const wchar_t* text = nullptr;
    EXPECT_EQ(QV_GetLastError(&text), QV_ERROR_REGISTRY_WRITE_REFUSED);
    // rfind with position 0 tests for a prefix: the message must begin with the full key name.
    EXPECT_EQ(std::wstring(text).rfind(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVAN\\Missing: ", 0), 0u)
        << std::wstring(text).size();
    QV_SetDebugOutput(0);
}

}  // namespace
}  // namespace qarvel_test
