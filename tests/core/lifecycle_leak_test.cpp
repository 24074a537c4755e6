// Many whole life cycles of the library in one process. Built only where LeakSanitizer watches:
// whatever a cycle leaves behind adds up and is reported at exit.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <filesystem>
#include <string>

#include "language_fixture.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

// Holds one entry for each way of asking: a number, a menu key and a composite key. The 5 of Msg_5
// lies within the module's range of 1 to 9, as that lookup names no module.
std::string LanguageFile(const std::string& open, const std::string& file,
                         const std::string& saved) {
    return XmlDocument("Language",
                       "<Module Module=\"Main\" Min=\"1\" Max=\"9\">"
                       "<Sub Sub=\"Num\"><IDS ID=\"100\" String=\"" +
                           open + "\"/></Sub><Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"" + file +
                           "\"/></Sub><Sub Sub=\"Msg\"><IDS ID=\"Msg_5\" String=\"" + saved +
                           "\"/></Sub></Module>\n");
}

class LifecycleLeakTest : public LanguageFixture {
protected:
    // The last cycle, 9999, is odd and leaves the lookup index switched on, so it is switched off
    // here before the base cleans up.
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }
};

TEST_F(LifecycleLeakTest, TenThousandCyclesOfEveryCall) {
    app_.writeCatalogue(XmlDocument("Languages",
                                    "<Type ID=\"0\" Name=\"English\" File=\"English.xml\" "
                                    "CrashFile=\"Crash\\English.txt\"/>"
                                    "<Type ID=\"1\" Name=\"Deutsch\" File=\"Deutsch.xml\"/>"));
    app_.writeLanguageFile("English.xml", LanguageFile("Open", "File", "Saved"));
    app_.writeLanguageFile("Deutsch.xml", LanguageFile("\u00D6ffnen", "Datei", "Gespeichert"));
    // With the key there a switch can be persisted, which the result of 1 from each switch in the
    // loop depends on.
    registry_.createSettingKey();
    // The windows and the menu are made once and outlive all cycles, so what adds up comes from
    // the calls in the loop.
    const OwnedWindow dialog = CreateDialogWindow(L"Dialog");
    HWND control = CreateControl(dialog.get(), 100, L"Button");
    const OwnedMenu menu = BuildMenuBar({Popup(L"File", {Command(L"Open", 100), Separator()})});
    const std::wstring texts[2][3] = {{L"Open", L"File", L"Saved"},
                                      {L"\u00D6ffnen", L"Datei", L"Gespeichert"}};

    for (int cycle = 0; cycle < 10000; ++cycle) {
        // Every other cycle with the lookup index, which each load and the unload drop.
        QV_UseLookupIndex(cycle % 2);
        ASSERT_EQ(QV_LoadQarvel(), 1) << "cycle " << cycle;
        // Each switch is persisted, so the next load starts in the language this cycle ends with,
        // and the cycles alternate between the two files.
        const unsigned int other = QV_GetLanguage() == 0 ? 1 : 0;
        // The language left is the fallback, which the switch keeps and the unload drops, or
        // every third cycle the clearing before it.
        ASSERT_EQ(QV_SetFallbackLanguage(QV_GetLanguage()), 1) << "cycle " << cycle;
        ASSERT_EQ(QV_SetLanguage(other), 1) << "cycle " << cycle;
        // Neither file has an entry 99, so this lookup misses in the current language and in the
        // fallback as well.
        ASSERT_STREQ(QV_GetString(99u, L"Main"), L"") << "cycle " << cycle;
        const std::wstring* expected = texts[other];
        ASSERT_EQ(QV_GetString(100u, L"Main"), expected[0]) << "cycle " << cycle;
        ASSERT_EQ(QV_GetString(L"7_0", L"Main"), expected[1]) << "cycle " << cycle;
        ASSERT_EQ(QV_GetString(L"Msg_5"), expected[2]) << "cycle " << cycle;

        ovix::DList<std::wstring> names;
        ASSERT_EQ(QV_GetAllLangType(names), static_cast<int>(other)) << "cycle " << cycle;
        ASSERT_EQ(names.size(), 2) << "cycle " << cycle;
        // Only language 0 has a crash file, so the path is null exactly when the switch went to 1.
        ASSERT_EQ(QV_GetCrashRptFilePath() == nullptr, other == 1) << "cycle " << cycle;

        ASSERT_EQ(QV_SetDlgStrings(dialog.get(), 300, L"Main"), 1);
        ASSERT_EQ(WindowText(control), expected[0]) << "cycle " << cycle;
        // Menu 7 and position 0 make the key 7_0, so the first popup takes the second of the
        // expected texts.
        ASSERT_EQ(QV_SetMenuStrings(menu.get(), 7, L"Main"), 1);
        ASSERT_EQ(DescribeMenu(menu.get()).front(), L"0 " + expected[1] + L" popup")
            << "cycle " << cycle;
        ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 300, L"Main"), 1) << "cycle " << cycle;
        ASSERT_EQ(QV_GetMenuStrings(menu.get(), 7, L"Main"), 1) << "cycle " << cycle;
        // Cycles 0 and 6 clear the fallback with the index off, 3 and 9 with it on, so both ways
        // of dropping it meet both lookups.
        if (cycle % 3 == 0) {
            QV_ClearFallbackLanguage();
        }
        QV_UnloadQarvel();
    }
    // Named after the module and the menu number, this file shows that reading the menu's strings
    // in the loop really wrote them out.
    EXPECT_TRUE(std::filesystem::exists(app_.path() / "Language" / "Main_Menu__7.xml"));
}

}  // namespace
}  // namespace qarvel_test
