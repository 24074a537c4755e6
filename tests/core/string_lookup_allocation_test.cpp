// Lookups allocate nothing once their module is parsed, however long the module name or key. This
// executable replaces the global operator new to count every allocation of the process, the
// library's included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "language_fixture.h"
#include "qarvel.h"
#include "replaced_allocator.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};
// Allocations left before one fails; negative for none failing.
std::atomic<std::int64_t> g_allocationsBeforeFailure{-1};

}  // namespace

void* qarvel_test::TestAllocate(std::size_t size) noexcept {
    ++g_allocations;
    if (g_allocationsBeforeFailure >= 0 && g_allocationsBeforeFailure-- == 0) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

namespace qarvel_test {
namespace {

// Forty characters each, past any small-string buffer in UTF-8 or wide.
const wchar_t kModule[] = L"Seiten\u00FCbersicht und Druckvorschau f\u00FCr 26";
// The literal is split because a hex escape takes in all hex digits that follow: the "be" of
// "bersicht" would become part of \xBC. The later \xBC is followed by "r", which is no hex digit.
const char kModuleUtf8[] =
    "Seiten\xC3\xBC"
    "bersicht und Druckvorschau f\xC3\xBCr 26";
const wchar_t kKey[] = L"Hinweis_beim_\u00D6ffnen_gesperrter_Datei_150";
const char kKeyUtf8[] =
    "Hinweis_beim_\xC3\x96"
    "ffnen_gesperrter_Datei_150";
// The key without its "_150": the Sub name a composite lookup must find, while 150 selects the
// module through Min 100 and Max 199.
const char kPrefixUtf8[] =
    "Hinweis_beim_\xC3\x96"
    "ffnen_gesperrter_Datei";

class LookupAllocationTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        ASSERT_EQ(std::wstring(kModule).size(), 40u);
        ASSERT_EQ(std::wstring(kKey).size(), 40u);
        const std::string module = std::string("<Module Module=\"") + kModuleUtf8 +
                                   "\" Min=\"100\" Max=\"199\">"
                                   "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"eins\"/>"
                                   "<IDS ID=\"7\" String=\"sieben \xC3\xBC\" Few=\"wenige\"/></Sub>"
                                   "<Sub Sub=\"Other\"><IDS ID=\"Other_1\" String=\"x\"/></Sub>"
                                   "<Sub Sub=\"" +
                                   kPrefixUtf8 + "\"><IDS ID=\"" + kPrefixUtf8 +
                                   "_1\" String=\"y\"/><IDS ID=\"" + kKeyUtf8 +
                                   "\" String=\"Hinweis\" One=\"ein Hinweis\"/></Sub></Module>\n";
        app_.writeCatalogue(
            XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\" Locale=\"pl\"/>"));
        app_.writeLanguageFile("Strings.xml",
                               XmlDocument("Language", "<Module Module=\"Before\"/>\n" + module));
        const std::uint64_t before = g_allocations;
        ASSERT_EQ(QV_LoadQarvel(), 1);
        if (g_allocations == before) {
            // MinGW's DLLs allocate through the C++ runtime DLL, which a replacement in the
            // executable does not reach.
#if defined(_WIN32)
            GTEST_SKIP() << "the library's allocations are not visible to this executable";
#else
            FAIL() << "loading allocated nothing that this executable saw";
#endif
        }
    }
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }
};

// How many allocations `lookup` made, and what it returned.
template <typename Lookup>
std::uint64_t AllocationsOf(Lookup&& lookup, const wchar_t*& result) {
    // The callable is taken by its own type, as wrapping it in a std::function could allocate
    // within the measured span.
    const std::uint64_t before = g_allocations;
    result = lookup();
    return g_allocations - before;
}

struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to plain function pointers.
    const wchar_t* (*lookup)();
    const wchar_t* expected;
};

const Case kCases[] = {
    {"by identifier", [] { return QV_GetString(7u, kModule); }, L"sieben \u00FC"},
    {"by identifier, missing", [] { return QV_GetString(8u, kModule); }, L""},
    {"by key", [] { return QV_GetString(kKey, kModule); }, L"Hinweis"},
    {"by key, missing",
     [] { return QV_GetString(L"Hinweis_beim_\u00D6ffnen_gesperrter_Datei_151", kModule); }, L""},
    {"by key, other module",
     [] { return QV_GetString(kKey, L"Seiten\u00FCbersicht und Druckvorschau f\u00FCr 27"); }, L""},
    {"by composite key", [] { return QV_GetString(kKey); }, L"Hinweis"},
    {"by composite key, missing",
     [] { return QV_GetString(L"Hinweis_beim_\u00D6ffnen_gesperrter_Datei_152"); }, L""},
    // The plural forms read the found element's attributes, by Polish's rules.
    {"plural by identifier", [] { return QV_GetPluralString(7u, kModule, 3); }, L"wenige"},
    {"plural by key", [] { return QV_GetPluralString(kKey, kModule, 1); }, L"ein Hinweis"},
    {"plural by composite key", [] { return QV_GetPluralString(kKey, 5); }, L"Hinweis"},
    {"plural, missing", [] { return QV_GetPluralString(8u, kModule, 1); }, L""},
};

void ExpectNoAllocations() {
    for (const Case& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        const wchar_t* result = nullptr;
        EXPECT_EQ(AllocationsOf(testCase.lookup, result), 0u);
        // Checks the text too: a lookup that gave up early would also allocate nothing.
        EXPECT_STREQ(result, testCase.expected);
    }
}

// A module's content is parsed on the first lookup into it; from then on lookups allocate nothing.
TEST_F(LookupAllocationTest, LookupsWithLongNamesAllocateNothingOnceTheirModuleIsParsed) {
    const wchar_t* result = nullptr;
    EXPECT_GT(AllocationsOf([] { return QV_GetString(1u, kModule); }, result), 0u);
    EXPECT_STREQ(result, L"eins");
    ExpectNoAllocations();
}

// Out of memory while a module is parsed, the lookup fails as any lookup that runs out of memory
// does, and the module is parsed whole by the next lookup: never half of it kept, never twice.
TEST_F(LookupAllocationTest, AModuleParseThatRunsOutOfMemoryIsDoneAgainWhole) {
    bool completed = false;
    for (std::int64_t failing = 0; !completed; ++failing) {
        SCOPED_TRACE(failing);
        ASSERT_EQ(QV_LoadQarvel(), 1);
        g_allocationsBeforeFailure = failing;
        try {
            QV_GetString(kKey, kModule);
            completed = true;
        } catch (const std::bad_alloc&) {
        }
        g_allocationsBeforeFailure = -1;
        EXPECT_STREQ(QV_GetString(kKey, kModule), L"Hinweis");
        EXPECT_STREQ(QV_GetString(7u, kModule), L"sieben \u00FC");
        EXPECT_STREQ(QV_GetString(L"Other_1", kModule), L"x");
        ASSERT_LT(failing, 1000);
    }
}

// A load that runs out of memory, anywhere, throws and leaves nothing that answers, never the
// part of the file parsed before: whether it parses the file's modules on first use or, for a
// file it cannot prove, at once.
TEST_F(LookupAllocationTest, ALoadOutOfMemoryLeavesNothingLoaded) {
    for (const char* afterRoot : {"", "stray text"}) {
        SCOPED_TRACE(afterRoot);
        app_.writeLanguageFile(
            "Strings.xml", XmlDocument("Language", std::string("<Module Module=\"Main\">"
                                                               "<Sub Sub=\"Num\"><IDS ID=\"1\" "
                                                               "String=\"eins\"/></Sub></"
                                                               "Module>\n<Module Module=\"Z\">") +
                                                       std::string(2000, 'z') + "</Module>\n") +
                               afterRoot);
        bool loaded = false;
        for (std::int64_t failing = 0; !loaded; ++failing) {
            SCOPED_TRACE(failing);
            QV_UnloadQarvel();
            g_allocationsBeforeFailure = failing;
            try {
                loaded = QV_LoadQarvel() == 1;
            } catch (const std::bad_alloc&) {
            }
            g_allocationsBeforeFailure = -1;
            EXPECT_STREQ(QV_GetString(1u, L"Main"), loaded ? L"eins" : L"");
            ASSERT_LT(failing, 1000);
        }
    }
}

// The index of a module is made on its first lookup; from then on lookups allocate nothing.
// Switching off, and loading a file, drop the index: the next lookup makes it again.
TEST_F(LookupAllocationTest, WithTheIndexOnlyAModulesFirstLookupAllocates) {
    const auto byIdentifier = [] { return QV_GetString(7u, kModule); };
    const auto inModuleBefore = [] { return QV_GetString(1u, L"Before"); };
    const wchar_t* result = nullptr;
    QV_UseLookupIndex(1);
    EXPECT_GT(AllocationsOf(byIdentifier, result), 0u);
    EXPECT_STREQ(result, L"sieben \u00FC");
    // The one index made by identifier also serves the lookups by key and by composite key, and
    // the misses.
    ExpectNoAllocations();
    // Indexes are made per module: "Before" has not been looked up yet, so it allocates once even
    // though it holds no entries.
    EXPECT_GT(AllocationsOf(inModuleBefore, result), 0u);
    EXPECT_EQ(AllocationsOf(inModuleBefore, result), 0u);

    QV_UseLookupIndex(0);
    ExpectNoAllocations();
    QV_UseLookupIndex(1);
    EXPECT_GT(AllocationsOf(byIdentifier, result), 0u);
    EXPECT_EQ(AllocationsOf(byIdentifier, result), 0u);

    ASSERT_EQ(QV_LoadQarvel(), 1);
    // The load dropped the index but left the switch on, so this lookup has to build it again.
    EXPECT_GT(AllocationsOf(byIdentifier, result), 0u);
    ExpectNoAllocations();
}

}  // namespace
}  // namespace qarvel_test
