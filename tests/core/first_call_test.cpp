// What the library answers before anything has set it up. The language state lives as long as
// the process, so this runs in an executable of its own, as one ordered story.
#include <gtest/gtest.h>

#include <string>

#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "scoped_environment.h"

namespace qarvel_test {
namespace {

TEST(FirstCall, BeforeStartUp) {
    const ScopedEnvironment notAskedFor("QARVEL_DEBUG_OUTPUT", nullptr);
    const CapturedDebugOutput debugOutput;
    FreshRegistry registry;
    TempAppDir app;
    app.writeCatalogue(
        XmlDocument("Languages", "<Type ID=\"3\" File=\"Three.xml\" Name=\"Three\"/>"));
    app.writeLanguageFile("Three.xml", OneStringLanguageFile("three"));
    registry.setLanguage(3);

    EXPECT_EQ(QV_GetLanguage(), 4294967295u);

    const wchar_t* miss = QV_GetString(1u, L"Main");
    EXPECT_STREQ(miss, L"");
    EXPECT_EQ(QV_GetString(L"1", L"Main"), miss);
    EXPECT_EQ(QV_GetString(L"Num_1"), miss);

    // No catalogue path yet: the list fails and stays as it was.
    ovix::DList<std::wstring> names;
    names.pushBack(L"kept");
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_EQ(names.size(), 1);
    const wchar_t* why = nullptr;
    EXPECT_EQ(QV_GetLastError(&why), QV_ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(why,
                 L"Language\\Language.xml: where it is is not known yet (QV_LoadQarvel or "
                 L"QV_GetCrashRptFilePath finds it)");

    // Loading fails for want of a catalogue path; the persisted language becomes current.
    EXPECT_EQ(QV_SetLanguage(7), 0);
    EXPECT_EQ(QV_GetLanguage(), 3u);
    EXPECT_EQ(QV_GetLastError(&why), QV_ERROR_FILE_NOT_FOUND);
    EXPECT_NE(std::wstring(why).find(L"not known yet"), std::wstring::npos) << why;
    EXPECT_EQ(QV_GetString(1u, L"Main"), miss);
    EXPECT_EQ(QV_GetAllLangType(names), -1);

    EXPECT_EQ(QV_LoadQarvel(), 1);
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"three");
    EXPECT_EQ(QV_GetAllLangType(names), 3);
    QV_UnloadQarvel();
    EXPECT_EQ(debugOutput.text(), "") << "nothing for the debugger unless asked for";
}

}  // namespace
}  // namespace qarvel_test
