// GetUserPreferredUILanguages: Win32's buffer protocol, and the list a process is given by the
// locale variables it starts with, as the stand-in reads them.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>
#include <vector>

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

// POSIX leaves the declaration of environ to the program; RunProbe copies the parent's entries
// from it.
extern char** environ;
#endif

namespace {

// The list in the current environment, through the size query.
std::wstring CurrentList(ULONG& count) {
    // A null buffer with a size of 0 asks only for the size, which the second call then takes as
    // the room it has.
    ULONG size = 0;
    count = 0;
    EXPECT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
    // The # filler is in no language name and is not NUL, so a character the call fails to write
    // shows up in later comparisons.
    std::wstring list(size, L'#');
    EXPECT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size));
    EXPECT_EQ(size, list.size());
    return list;
}

TEST(GetUserPreferredUILanguages, TheSizeQueryCountsBothNulsAndTheListEndsInThem) {
    ULONG count = 0;
    ULONG size = 0;
    ASSERT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
    // The shortest list is two letters, the NUL that ends the name and the NUL that ends the list:
    // 2 + 1 + 1 = 4.
    ASSERT_GE(size, 4u);  // at least one language of two letters
    EXPECT_GE(count, 1u);

    const std::wstring list = CurrentList(count);
    ASSERT_EQ(list.size(), size);
    EXPECT_EQ(list.substr(list.size() - 2), std::wstring(2, L'\0'));
    ULONG names = 0;
    // Each step jumps past the NUL that ends a name, and an empty name ends the walk. For de-AT,
    // NUL, fr, NUL, NUL, start goes 0, 6, 9; index 9 holds the last NUL, so two names are counted.
    for (std::size_t start = 0; list[start] != L'\0'; start = list.find(L'\0', start) + 1) {
        ++names;
    }
    EXPECT_EQ(names, count);
    // Flags 0 is MUI_LANGUAGE_NAME.
    std::wstring byDefault(size, L'#');
    ULONG defaultCount = 0;
    // size still holds the full length from the query above, so the buffer is just large enough.
    EXPECT_TRUE(GetUserPreferredUILanguages(0, &defaultCount, byDefault.data(), &size));
    EXPECT_EQ(byDefault, list);
    EXPECT_EQ(defaultCount, count);
}

TEST(GetUserPreferredUILanguages, ABufferTooSmallIsLeftAloneAndFails) {
    ULONG count = 0;
    const std::wstring list = CurrentList(count);
    // One character, and one short of enough: a list of en-US takes 5 + 2 = 7 characters, so the
    // sizes tried are 1 and 6.
    for (const ULONG size : {ULONG{1}, static_cast<ULONG>(list.size() - 1)}) {
        SCOPED_TRACE(size);
        std::wstring buffer(list.size(), L'#');
        // The call gets a copy because it may write through the pointer, while size is still
        // needed for the check below.
        ULONG given = size;
        // Cleared first, so that an error left by an earlier call can't satisfy the check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &given));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(buffer.substr(size), std::wstring(list.size() - size, L'#'))
            << "nothing past the size given";
    }
    // A larger buffer takes the list and is given its size.
    std::wstring larger(list.size() + 8, L'#');
    // On input the size is the room in the buffer, on output the length of the list: 15 goes in
    // and 7 comes back for en-US alone.
    ULONG size = static_cast<ULONG>(larger.size());
    ASSERT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, larger.data(), &size));
    EXPECT_EQ(size, list.size());
    EXPECT_EQ(larger.substr(0, list.size()), list);
}

TEST(GetUserPreferredUILanguages, MixedFormatsAndANullBufferGivenASizeAreRefused) {
    ULONG count = 0;
    ULONG size = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(
        GetUserPreferredUILanguages(MUI_LANGUAGE_NAME | MUI_LANGUAGE_ID, &count, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    size = 8;
    EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
}

#if !defined(_WIN32)
// Win32 documents nothing for them, and Wine reads through them.
TEST(GetUserPreferredUILanguages, TheStandinRefusesNullPointers) {
    ULONG count = 0;
    ULONG size = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, nullptr, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    size = 8;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    SetLastError(ERROR_SUCCESS);
    // size is still 8 with a null buffer, which gave ERROR_INSUFFICIENT_BUFFER just above, so this
    // also fixes the order: the unsupported format is reported before the buffer is looked at.
    EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_ID, &count, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

// The stand-in's reading of the variables, each case in a process of its own. Windows reads none
// of them, and a Windows process that Wine starts from another takes the locale of the Wine
// process that started it, whatever its Windows environment says: there the LC_ALL cases are
// runs of the probe of their own, each started with its LC_ALL (CMakeLists.txt).

// The locale variables of a child run; null leaves a variable out.
struct LocaleEnvironment {
    // A list separated by colons, unlike the other three, which hold one locale each.
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
};

struct ListCase {
    const char* what;
    LocaleEnvironment environment;
    // The names in the order the list must have them; RunProbe hands them to the probe as its
    // arguments.
    std::vector<std::string> expected;
};

// The environment fields go by position: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. In
// de_AT:fr::de:de_AT the empty entry and the second de_AT drop out, and en-GB from LANG comes
// last. Where neither LANGUAGE nor the locale yields a language, en-US is expected.
const ListCase kCases[] = {
    {"LC_ALL", {nullptr, "de_AT.UTF-8", nullptr, nullptr}, {"de-AT"}},
    {"LC_ALL, Japanese", {nullptr, "ja_JP.UTF-8", nullptr, nullptr}, {"ja-JP"}},
    {"the runner's C.UTF-8", {nullptr, "C.UTF-8", nullptr, nullptr}, {"en-US"}},
    {"LANG alone", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, {"de-DE"}},
    {"LC_MESSAGES before LANG", {nullptr, nullptr, "pt_BR.UTF-8", "de_DE.UTF-8"}, {"pt-BR"}},
    {"LC_ALL before LC_MESSAGES", {nullptr, "fr_FR.UTF-8", "pt_BR", "de_DE"}, {"fr-FR"}},
    {"an empty LC_ALL counts for nothing", {nullptr, "", nullptr, "es_419.UTF-8"}, {"es-419"}},
    {"LANGUAGE first, each once, then the locale",
     {"de_AT:fr::de:de_AT", nullptr, nullptr, "en_GB.UTF-8"},
     {"de-AT", "fr", "de", "en-GB"}},
    {"LANGUAGE beside C counts for nothing, as for gettext",
     {"de", nullptr, nullptr, "C"},
     {"en-US"}},
    {"nothing set", {nullptr, nullptr, nullptr, nullptr}, {"en-US"}},
    {"codeset and modifier are left out, subtags take their case",
     {nullptr, nullptr, nullptr, "sr_rs@latin"},
     {"sr-RS"}},
    {"a script", {nullptr, nullptr, nullptr, "zh-hant-tw"}, {"zh-Hant-TW"}},
    {"what names no language",
     {"../x:de_:_AT:toolongsubtag_x", nullptr, nullptr, "x/../y"},
     {"en-US"}},
    {"what names no language in LANGUAGE",
     {"../x:de_:_AT:d:de_toolongsub", nullptr, nullptr, "it_IT.UTF-8"},
     {"it-IT"}},
};

// The = belongs to each name compared: without it, LANG would also match variables that merely
// begin with those letters. Other locale variables, such as LC_CTYPE, don't match and are passed
// on to the child.
bool IsLocaleVariable(const char* entry) {
    for (const char* name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0) {
            return true;
        }
    }
    return false;
}

// Returns the probe's exit status, where the caller takes 0 as success, or -1 if it could not be
// started or did not exit normally. An exit status is never negative, so the two can't be
// confused.
int RunProbe(const LocaleEnvironment& locale, const std::vector<std::string>& expected) {
    std::vector<std::string> environment;
    // The parent's own locale variables are dropped, so the result doesn't depend on the locale
    // the tests run under.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsLocaleVariable(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    // names and values are matched by index, so both must keep the same order.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const char* values[] = {locale.language, locale.lcAll, locale.lcMessages, locale.lang};
    for (int i = 0; i < 4; ++i) {
        // Null and empty differ here: null adds no entry, while an empty string adds LC_ALL= with
        // nothing after it.
        if (values[i] != nullptr) {
            environment.push_back(std::string(names[i]) + "=" + values[i]);
        }
    }
    std::vector<std::string> arguments{QARVEL_PROBE_PATH};
    arguments.insert(arguments.end(), expected.begin(), expected.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // argv and envp point into these strings, so both vectors of strings must be complete
        // before the pointers are taken and stay unchanged until the spawn.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t child = -1;
    // The path is used as it stands, without a PATH search, and envp is the child's whole
    // environment. Failure comes back as the return value, not through errno.
    const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data());
    if (error != 0) {
        ADD_FAILURE() << "posix_spawn failed: " << error;
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(GetUserPreferredUILanguages, TheLocaleVariablesAProcessStartsWithNameItsLanguages) {
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A failed case doesn't stop the loop, and the trace above tells which one it was.
        EXPECT_EQ(RunProbe(c.environment, c.expected), 0);
    }
}

#endif

}  // namespace
