// A start with the user's language asked for when GetUserPreferredUILanguages fails or answers
// oddly, which neither the stand-in nor Wine can be made to do: the executable's own definition
// of the call stands in for the stand-in's, for every caller in the process (so natively only,
// and in an executable of its own).
#include <gtest/gtest.h>
#include <win32_api.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// What the call answers: its result, its last error, and the list it writes, whose size it gives.
struct Answer {
    bool sizeQuerySucceeds;
    bool listSucceeds;
    DWORD error;
    std::wstring list;  // written as it stands: no NULs are added
};

Answer g_answer;

}  // namespace
}  // namespace qarvel_test

extern "C" BOOL GetUserPreferredUILanguages(DWORD, PULONG count, PZZWSTR buffer, PULONG size) {
    const qarvel_test::Answer& answer = qarvel_test::g_answer;
    const bool succeeds = buffer == nullptr ? answer.sizeQuerySucceeds : answer.listSucceeds;
    if (!succeeds) {
        SetLastError(answer.error);
        return FALSE;
    }
    if (buffer != nullptr) {
        if (*size < answer.list.size()) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::copy(answer.list.begin(), answer.list.end(), buffer);
    }
    *size = static_cast<ULONG>(answer.list.size());
    *count = static_cast<ULONG>(std::count(answer.list.begin(), answer.list.end(), L'\0') / 2);
    return TRUE;
}

namespace qarvel_test {
namespace {

struct FailureCase {
    const char* what;
    Answer answer;
    unsigned int expected;
    const char* notice;  // the end of the start's line on the debugger's output
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.what;
}

class PreferredLanguagesFailureTest : public LanguageFixture,
                                      public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        app_.writeCatalogue(XmlDocument("Languages",
                                        "<Type ID=\"0\" File=\"0.xml\" Locale=\"en-US\"/>"
                                        "<Type ID=\"1\" File=\"1.xml\" Locale=\"de-DE\"/>"));
        app_.writeLanguageFile("0.xml", OneStringLanguageFile("L0"));
        app_.writeLanguageFile("1.xml", OneStringLanguageFile("L1"));
        QV_UseSystemLanguage(1);
        QV_SetDebugOutput(1);
    }
    void TearDown() override {
        QV_UseSystemLanguage(0);
        QV_SetDebugOutput(0);
        LanguageFixture::TearDown();
    }
};

TEST_P(PreferredLanguagesFailureTest, TheStartTakesWhatTheAnswerAllows) {
    const FailureCase& c = GetParam();
    g_answer = c.answer;
    const CapturedDebugOutput captured;
    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE) << "no failure of the host's";
    EXPECT_EQ(QV_GetLanguage(), c.expected);
    EXPECT_EQ(LoadedText(), L"L" + std::to_wstring(c.expected));
    const std::string text = captured.text();
    const std::string notice = std::string(c.notice) + "\n";
    ASSERT_GE(text.size(), notice.size()) << text;
    EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
}

const FailureCase kCases[] = {
    {"the size query fails",
     {false, false, ERROR_INVALID_PARAMETER, L""},
     0,
     "not found; the user's preferred UI languages could not be read, error 87, language 0 is "
     "used"},
    {"the list grew after the size query",
     {true, false, ERROR_INSUFFICIENT_BUFFER, std::wstring(L"de-AT\0\0", 7)},
     0,
     "could not be read, error 122, language 0 is used"},
    {"an empty list",
     {true, true, ERROR_SUCCESS, std::wstring(2, L'\0')},
     0,
     "no catalogue language matches the user's preferred UI languages (), language 0 is used"},
    {"a list without its NULs is read no further than its size",
     {true, true, ERROR_SUCCESS, L"de-AT"},
     1,
     "the user's preferred UI languages (de-AT) take language 1 (de-DE)"},
    {"what is no tag matches nothing",
     {true, true, ERROR_SUCCESS, std::wstring(L"d\u00e9-AT\0-\0\0", 9)},
     0,
     "no catalogue language matches the user's preferred UI languages (d\xC3\xA9-AT, -), language "
     "0 is used"},
};

INSTANTIATE_TEST_SUITE_P(Answers, PreferredLanguagesFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace qarvel_test
