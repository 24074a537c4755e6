// A menu inserted before "View": the position keys of everything after it shift. Exported from
// the new menu and merged, every language shows each item's own text again.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <string>
#include <vector>

#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
    <Type ID="2" Name="日本語" File="Nihongo.xml"/>
</Languages>
)";

// Builds one language file from bare texts, matched to `ids` by position: texts[0] to texts[5] go
// under Num with command identifiers, the rest under Menu with position keys. So texts[5], About,
// becomes 120 and texts[6], File, becomes 128_0. There are ten ids, so a list may be shorter but
// must not be longer. Texts go into the attribute as they are, so callers pass them already
// escaped for XML.
std::string LanguageFile(const std::vector<std::string>& texts) {
    // A menu key is the menu's identifier followed by zero-based positions, one for each level:
    // 128_1_2 is the third item of the second popup, Zoom inside View.
    const char* const ids[] = {"100", "101",   "110",   "111",     "112",
                               "120", "128_0", "128_1", "128_1_2", "128_2"};
    std::string numbers;
    std::string keys;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string line =
            "            <IDS ID=\"" + std::string(ids[i]) + "\" String=\"" + texts[i] + "\"/>\n";
        (i < 6 ? numbers : keys) += line;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
           "    <Module Module=\"Main\" Min=\"100\" Max=\"199\">\n"
           "        <Sub Sub=\"Num\">\n" +
           numbers + "        </Sub>\n        <Sub Sub=\"Menu\">\n" + keys +
           "        </Sub>\n    </Module>\n</Language>\n";
}

// The menu as it was when the language files were made: File, View (with Zoom), Help.
std::vector<MenuItem> OldMenu() {
    return {Popup(L"&File", {Command(L"&New", 100), Command(L"&Open", 101)}),
            Popup(L"&View", {Command(L"&Toolbar", 110), Command(L"&Status bar", 111),
                             Popup(L"&Zoom", {Command(L"Zoom &in", 112)})}),
            Popup(L"&Help", {Command(L"&About", 120)})};
}

// The new UI: "Edit" inserted before "View".
std::vector<MenuItem> NewMenu() {
    std::vector<MenuItem> items = OldMenu();
    // Edit takes position 1, so View goes from 1 to 2, its Zoom from 1_2 to 2_2, and Help from 2
    // to 3. Commands keep their numbers wherever they stand. The separator takes up a position
    // too, which puts Redo at 1/2.
    items.insert(items.begin() + 1,
                 Popup(L"&Edit", {Command(L"&Undo", 130), Separator(), Command(L"&Redo", 131)}));
    return items;
}

class MenuChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_UnloadQarvel();
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile(
            "English.xml", LanguageFile({"&amp;New", "&amp;Open", "&amp;Toolbar", "&amp;Status bar",
                                         "Zoom &amp;in", "&amp;About", "&amp;File", "&amp;View",
                                         "&amp;Zoom", "&amp;Help"}));
        app_.writeLanguageFile(
            "Deutsch.xml",
            LanguageFile({"&amp;Neu", "Ö&amp;ffnen", "&amp;Symbolleiste", "Status&amp;leiste",
                          "Ver&amp;größern", "Ü&amp;ber", "&amp;Datei", "&amp;Ansicht",
                          "&amp;Zoomen", "&amp;Hilfe"}));
        // Nihongo has no translation of "About" yet.
        app_.writeLanguageFile(
            "Nihongo.xml",
            LanguageFile({"新規(&amp;N)", "開く(&amp;O)", "ツールバー(&amp;T)",
                          "ステータス バー(&amp;S)", "拡大(&amp;I)", "&amp;About",
                          "ファイル(&amp;F)", "表示(&amp;V)", "ズーム(&amp;Z)", "ヘルプ(&amp;H)"}));
        registry_.createSettingKey();
    }
    // gtest calls this before the fixture's members are destroyed, so the library is unloaded
    // before the directory and registry objects go.
    void TearDown() override { QV_UnloadQarvel(); }

    // The new menu as language `id` shows it, applied to a fresh copy.
    std::vector<std::wstring> NewMenuIn(DWORD id) {
        // Unloading first makes the load below read the files and the language setting anew. The
        // test depends on it: language 1 is asked for both before and after the merge and must
        // give different texts.
        QV_UnloadQarvel();
        registry_.setLanguage(id);
        EXPECT_EQ(QV_LoadQarvel(), 1);
        const OwnedMenu menu = BuildMenuBar(NewMenu());
        EXPECT_EQ(QV_SetMenuStrings(menu.get(), 128, L"Main"), 1);
        return DescribeMenu(menu.get());
    }

    TempAppDir app_{"qarvel-menu-change"};
    FreshRegistry registry_;
};

TEST_F(MenuChangeTest, AfterTheMergeEveryLanguageShowsEachItemsOwnText) {
    {
        // Taken before any NewMenuIn call, with the library unloaded in SetUp, so the export holds
        // the texts written in NewMenu. These are the reference texts that merge compares with
        // English.xml.
        const OwnedMenu menu = BuildMenuBar(NewMenu());
        ASSERT_EQ(QV_GetMenuStrings(menu.get(), 128, L"Main"), 1);
    }
    const auto exported = app_.path() / "Language" / "Main_Menu__128.xml";
    ASSERT_TRUE(std::filesystem::exists(exported));

    // Unmerged, the old keys give Edit the View menu's text and leave four items blank.
    EXPECT_EQ(NewMenuIn(1),
              (std::vector<std::wstring>{
                  L"0 &Datei popup", L"0/0 &Neu #100", L"0/1 Ö&ffnen #101", L"1 &Ansicht popup",
                  L"1/0 #130", L"1/1 separator", L"1/2 #131", L"2 &Hilfe popup",
                  L"2/0 &Symbolleiste #110", L"2/1 Status&leiste #111", L"2/2 popup",
                  L"2/2/0 Ver&größern #112", L"3 popup", L"3/0 Ü&ber #120"}));

    const ToolRun run = RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exported)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The three new entries are Edit at 128_1 and commands 130 and 131; the seven kept are File
    // and the six old commands. Only 128_1_2 is obsolete: the old texts of 128_1 and 128_2 have
    // left too, but Edit and View use those keys now.
    EXPECT_EQ(run.out,
              "3 new, 7 kept, 3 moved, 0 changed, 1 obsolete\n"
              "moved: Main 128_1 -> 128_2\n"
              "moved: Main 128_1_2 -> 128_2_2\n"
              "moved: Main 128_2 -> 128_3\n"
              "obsolete: Main 128_1_2\n");

    EXPECT_EQ(NewMenuIn(0),
              (std::vector<std::wstring>{
                  L"0 &File popup", L"0/0 &New #100", L"0/1 &Open #101", L"1 &Edit popup",
                  L"1/0 &Undo #130", L"1/1 separator", L"1/2 &Redo #131", L"2 &View popup",
                  L"2/0 &Toolbar #110", L"2/1 &Status bar #111", L"2/2 &Zoom popup",
                  L"2/2/0 Zoom &in #112", L"3 &Help popup", L"3/0 &About #120"}));
    // New entries have no translation, so Edit, Undo and Redo show the reference text, while the
    // moved popups take Ansicht, Zoomen and Hilfe with them.
    EXPECT_EQ(NewMenuIn(1),
              (std::vector<std::wstring>{
                  L"0 &Datei popup", L"0/0 &Neu #100", L"0/1 Ö&ffnen #101", L"1 &Edit popup",
                  L"1/0 &Undo #130", L"1/1 separator", L"1/2 &Redo #131", L"2 &Ansicht popup",
                  L"2/0 &Symbolleiste #110", L"2/1 Status&leiste #111", L"2/2 &Zoomen popup",
                  L"2/2/0 Ver&größern #112", L"3 &Hilfe popup", L"3/0 Ü&ber #120"}));
    // About is English here for another reason: the file's own entry 120 holds that text, and
    // merge keeps it.
    EXPECT_EQ(
        NewMenuIn(2),
        (std::vector<std::wstring>{
            L"0 ファイル(&F) popup", L"0/0 新規(&N) #100", L"0/1 開く(&O) #101", L"1 &Edit popup",
            L"1/0 &Undo #130", L"1/1 separator", L"1/2 &Redo #131", L"2 表示(&V) popup",
            L"2/0 ツールバー(&T) #110", L"2/1 ステータス バー(&S) #111", L"2/2 ズーム(&Z) popup",
            L"2/2/0 拡大(&I) #112", L"3 ヘルプ(&H) popup", L"3/0 &About #120"}));
}

}  // namespace
}  // namespace qarvel_test
