// The fallback language: its file answers what the current language's file leaves without a
// text, through every lookup and so through the dialog and menu apply, with the index as without.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language_fixture.h"
#include "qarvel.h"
#include "qarvel_c.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

// Language 1, current: a text, an empty one, an element without String, and none, per lookup.
const std::string kDeutsch = XmlDocument(
    "Language",
    "<Module Module=\"Main\" Min=\"1\" Max=\"99\">"
    "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Eins\"/><IDS ID=\"2\" String=\"\"/><IDS ID=\"3\"/>"
    "</Sub>"
    "<Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"Datei\"/><IDS ID=\"7_1\" String=\"\"/></Sub>"
    "<Sub Sub=\"Msg\"><IDS ID=\"Msg_10\" String=\"Gespeichert\"/><IDS ID=\"Msg_11\" String=\"\"/>"
    "</Sub></Module>\n");

// Language 0, the fallback: every text, and a module the current file lacks after the first one,
// which a load leaves to be parsed on first use.
const std::string kEnglish = XmlDocument(
    "Language",
    "<Module Module=\"Main\" Min=\"1\" Max=\"99\">"
    "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"One\"/><IDS ID=\"2\" String=\"Two\"/>"
    "<IDS ID=\"3\" String=\"Three\"/><IDS ID=\"4\" String=\"Four\"/><IDS ID=\"5\" String=\"\"/>"
    "</Sub>"
    "<Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"File\"/><IDS ID=\"7_1\" String=\"Edit\"/>"
    "<IDS ID=\"7_2\" String=\"View\"/></Sub>"
    "<Sub Sub=\"Msg\"><IDS ID=\"Msg_10\" String=\"Saved\"/><IDS ID=\"Msg_11\" String=\"Not "
    "saved\"/>"
    "<IDS ID=\"Msg_12\" String=\"Closed\"/></Sub></Module>\n"
    "<Module Module=\"Extra\" Min=\"100\" Max=\"199\">"
    "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Extra one\"/></Sub>"
    "<Sub Sub=\"Extra\"><IDS ID=\"Extra_100\" String=\"Extra composite\"/></Sub></Module>\n");

// Each entry stands for one situation: 0 and 1 have the files above, 2 a file with a single text,
// 3 a file that is never written, 4 one with unterminated markup, and 5 no File at all. Number 7
// is left out, so it can serve as an unknown language.
const std::string kCatalogue = XmlDocument("Languages",
                                           "<Type ID=\"0\" File=\"English.xml\"/>"
                                           "<Type ID=\"1\" File=\"Deutsch.xml\"/>"
                                           "<Type ID=\"2\" File=\"Nihongo.xml\"/>"
                                           "<Type ID=\"3\" File=\"Missing.xml\"/>"
                                           "<Type ID=\"4\" File=\"Broken.xml\"/>"
                                           "<Type ID=\"5\" Name=\"no file\"/>");

// One lookup with its two expected answers. Where these differ, the text must come from the
// fallback's file; where they agree, the fallback must change nothing.
struct FallbackCase {
    const char* what;
    // A callable and not a stored result, because the same lookup is repeated as the fallback is
    // set and cleared, and the returned pointer leads to memory that later lookups reuse.
    std::function<const wchar_t*()> lookUp;
    const wchar_t* alone;         // the current language's answer without a fallback
    const wchar_t* withFallback;  // with language 0 as the fallback
};

// The rows go through the lookups by id, by key and by composite key, and then their C
// counterparts. A composite key names no module: the number after the underscore picks it by
// range, so Msg_10 falls in Main's 1 to 99 and Extra_100 in Extra's 100 to 199. The u suffix on
// the ids selects the overload that takes a number.
const std::vector<FallbackCase>& Cases() {
    static const std::vector<FallbackCase> cases = {
        {"id, a text", [] { return QV_GetString(1u, L"Main"); }, L"Eins", L"Eins"},
        {"id, an empty text", [] { return QV_GetString(2u, L"Main"); }, L"", L"Two"},
        {"id, no String", [] { return QV_GetString(3u, L"Main"); }, L"", L"Three"},
        {"id, no element", [] { return QV_GetString(4u, L"Main"); }, L"", L"Four"},
        {"id, empty in the fallback too", [] { return QV_GetString(5u, L"Main"); }, L"", L""},
        {"id, nowhere", [] { return QV_GetString(9u, L"Main"); }, L"", L""},
        {"id, a module only the fallback has", [] { return QV_GetString(1u, L"Extra"); }, L"",
         L"Extra one"},
        {"key, a text", [] { return QV_GetString(L"7_0", L"Main"); }, L"Datei", L"Datei"},
        {"key, an empty text", [] { return QV_GetString(L"7_1", L"Main"); }, L"", L"Edit"},
        {"key, no element", [] { return QV_GetString(L"7_2", L"Main"); }, L"", L"View"},
        {"key, nowhere", [] { return QV_GetString(L"7_9", L"Main"); }, L"", L""},
        {"composite, a text", [] { return QV_GetString(L"Msg_10"); }, L"Gespeichert",
         L"Gespeichert"},
        {"composite, an empty text", [] { return QV_GetString(L"Msg_11"); }, L"", L"Not saved"},
        {"composite, no element", [] { return QV_GetString(L"Msg_12"); }, L"", L"Closed"},
        {"composite, a range only the fallback has", [] { return QV_GetString(L"Extra_100"); }, L"",
         L"Extra composite"},
        {"composite, no number", [] { return QV_GetString(L"Msg_"); }, L"", L""},
        {"C, by id", [] { return QVC_GetStringById(4u, L"Main"); }, L"", L"Four"},
        {"C, by key", [] { return QVC_GetStringByKey(L"7_1", L"Main"); }, L"", L"Edit"},
        {"C, composite", [] { return QVC_GetStringByCompositeKey(L"Msg_12"); }, L"", L"Closed"},
    };
    return cases;
}

// The parameter switches the lookup index on or off, so each test runs against both ways of
// finding a text and must see the same answers.
class FallbackTest : public LanguageFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // Chosen before the load, so the language file is loaded with the index already on or off.
        QV_UseLookupIndex(GetParam() ? 1 : 0);
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile("English.xml", kEnglish);
        app_.writeLanguageFile("Deutsch.xml", kDeutsch);
        app_.writeLanguageFile("Nihongo.xml", OneStringLanguageFile("Ichi"));
        // Two elements are left open, which makes this a malformed file.
        app_.writeLanguageFile("Broken.xml", "<Language><Module Module=\"Main\">");
        registry_.createSettingKey();
        registry_.setLanguage(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // language 1 loaded.
        ASSERT_EQ(QV_LoadQarvel(), 1);
    }
    // The index setting belongs to the library and not to the fixture, so it is put back for the
    // tests that follow.
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }

    // Each answer is copied into a string, so that the comparison is by content and not by
    // address. The trace names the row, since a failure would otherwise show just the two texts.
    static void ExpectAnswers(bool withFallback) {
        for (const FallbackCase& c : Cases()) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(std::wstring(c.lookUp()), withFallback ? c.withFallback : c.alone);
        }
    }
};

// Going back to the plain answers after each clear shows that the fallback leaves no trace in the
// current language. The second round does the same through the C functions.
TEST_P(FallbackTest, TheFallbackAnswersWhatTheCurrentLanguageHasNoTextFor) {
    ExpectAnswers(false);
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE);
    ExpectAnswers(true);
    QV_ClearFallbackLanguage();
    ExpectAnswers(false);
    ASSERT_EQ(QVC_SetFallbackLanguage(0), 1);
    ExpectAnswers(true);
    QVC_ClearFallbackLanguage();
    ExpectAnswers(false);
}

// Both checks are about addresses. A caller can recognise a miss by its pointer, also when the
// fallback's file was searched in vain or the module exists in neither file.
TEST_P(FallbackTest, AMissStaysTheOneConstantAndAFallbackAnswerTakesOneSlot) {
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    const wchar_t* miss = QV_GetString(L"no underscore");
    EXPECT_EQ(QV_GetString(9u, L"Main"), miss);
    EXPECT_EQ(QV_GetString(L"7_9", L"Main"), miss);
    EXPECT_EQ(QV_GetString(1u, L"Nowhere"), miss);

    // Alternating answers of both files: five slots, each intact, then the first again.
    const wchar_t* four = QV_GetString(4u, L"Main");
    // Of these five answers, three come from the fallback and two from the current file. If a
    // fallback answer used up a slot for the failed search too, eight slots would be needed and
    // the first text would already be overwritten.
    const wchar_t* one = QV_GetString(1u, L"Main");
    const wchar_t* edit = QV_GetString(L"7_1", L"Main");
    const wchar_t* datei = QV_GetString(L"7_0", L"Main");
    const wchar_t* closed = QV_GetString(L"Msg_12");
    EXPECT_STREQ(four, L"Four");
    EXPECT_STREQ(one, L"Eins");
    EXPECT_STREQ(edit, L"Edit");
    EXPECT_STREQ(datei, L"Datei");
    EXPECT_STREQ(closed, L"Closed");
    // The sixth answer takes the first slot again, so the pointer that read "Four" now reads
    // "Two". A caller must copy a text it wants to keep for longer than four further answers.
    EXPECT_EQ(QV_GetString(2u, L"Main"), four);
    EXPECT_STREQ(four, L"Two");
}

// The fallback belongs to the library's state and not to the current language, so it outlives
// switches, a refused switch and a reload; unloading is what ends it.
TEST_P(FallbackTest, SwitchingLanguageKeepsTheFallback) {
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    ASSERT_EQ(QV_SetLanguage(2), 1);
    // Language 2 has a text for id 1 and nothing else, so this answer shows that the switch took
    // place and the next that the fallback is still consulted.
    EXPECT_EQ(std::wstring(QV_GetString(1u, L"Main")), L"Ichi");
    EXPECT_EQ(std::wstring(QV_GetString(4u, L"Main")), L"Four");
    EXPECT_EQ(QV_SetLanguage(5), 0);  // refused: back to the persisted language 2
    EXPECT_EQ(std::wstring(QV_GetString(L"Msg_12")), L"Closed");
    ASSERT_EQ(QV_SetLanguage(0), 1);  // the fallback itself: the same answers
    EXPECT_EQ(std::wstring(QV_GetString(1u, L"Main")), L"One");
    ASSERT_EQ(QV_SetLanguage(2), 1);
    // Loads again without unloading first, which replaces the current file and keeps the fallback.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(std::wstring(QV_GetString(L"7_2", L"Main")), L"View");

    QV_UnloadQarvel();  // drops it with the current file
    ASSERT_EQ(QV_LoadQarvel(), 1);
    // Key 7_2 is absent from language 2, so an empty answer proves that the fallback did not come
    // back with the reload.
    EXPECT_EQ(std::wstring(QV_GetString(L"7_2", L"Main")), L"");
}

struct FailureCase {
    unsigned int language;
    int error;
    // Searched for as a part of the message, since the full text contains the path of the
    // temporary folder.
    const wchar_t* named;  // what the failure's line names
};

TEST_P(FallbackTest, AFallbackThatDoesNotLoadIsReportedAndLeavesNone) {
    // In order: a number the catalogue lacks, an entry without a File, a file that does not exist,
    // and one that is not well formed.
    const FailureCase cases[] = {
        {7, QV_ERROR_UNKNOWN_LANGUAGE, L"no language 7"},
        {5, QV_ERROR_UNKNOWN_LANGUAGE, L"no language 5 with a file"},
        {3, QV_ERROR_FILE_NOT_FOUND, L"Missing.xml"},
        {4, QV_ERROR_MALFORMED_XML, L"Broken.xml"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.language);
        // A working fallback is set anew in each round; otherwise the check that it is gone would
        // prove nothing after the first round.
        ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
        EXPECT_EQ(QV_SetFallbackLanguage(c.language), 0);
        const wchar_t* text = nullptr;
        EXPECT_EQ(QV_GetLastError(&text), c.error);
        EXPECT_NE(std::wstring(text).find(c.named), std::wstring::npos) << text;
        // Id 4 has a text in the English file but none in the German one, so it reveals whether a
        // fallback is in force.
        EXPECT_EQ(std::wstring(QV_GetString(4u, L"Main")), L"") << "the fallback before is gone";
        EXPECT_EQ(QV_GetLastError(nullptr), c.error) << "a lookup leaves the failure as it is";
        // The current language must be untouched by the failed call.
        EXPECT_EQ(std::wstring(QV_GetString(1u, L"Main")), L"Eins");
    }
    EXPECT_EQ(QVC_SetFallbackLanguage(7), 0);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_UNKNOWN_LANGUAGE);
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE) << "the call clears the failure before";
}

TEST_P(FallbackTest, TheFallbackAnswersWhenTheCurrentFileDidNotLoad) {
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    // Overwrites the current language's file with unterminated markup, so that the reload fails
    // while the fallback stays set.
    app_.writeLanguageFile("Deutsch.xml", "<Language><Module>");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    // The German file had "Eins" here. Getting "One" shows that its texts are gone after the
    // failed load, and that lookups go on to the fallback without a current file.
    EXPECT_EQ(std::wstring(QV_GetString(1u, L"Main")), L"One");
    EXPECT_EQ(std::wstring(QV_GetString(L"Msg_12")), L"Closed");
}

// Applies texts to real windows and menus, which get them through the same lookups, so one dialog
// can show both languages side by side.
TEST_P(FallbackTest, DialogsAndMenusTakeTheFallbacksTexts) {
    ASSERT_EQ(QV_SetFallbackLanguage(0), 1);
    const OwnedWindow dialog = CreateDialogWindow(L"before");
    const HWND one = CreateControl(dialog.get(), 1, L"before");
    const HWND three = CreateControl(dialog.get(), 3, L"before");
    const HWND five = CreateControl(dialog.get(), 5, L"before");
    // The 2 is the id of the dialog's own caption, and each control is looked up by its control
    // id. Id 2 is empty in German, hence "Two" from the fallback.
    EXPECT_EQ(QV_SetDlgStrings(dialog.get(), 2, L"Main"), 1);
    EXPECT_EQ(WindowText(dialog.get()), L"Two");
    EXPECT_EQ(WindowText(one), L"Eins");
    EXPECT_EQ(WindowText(three), L"Three");
    EXPECT_EQ(WindowText(five), L"before") << "empty in both: the caption stays";

    const OwnedMenu menu =
        BuildMenuBar({Popup(L"a", {Command(L"x", 4)}), Popup(L"b", {Command(L"y", 1)}),
                      Popup(L"c", {Command(L"z", 2)})});
    // Popups have no command id, so their key is made of the 7 and their position: 7_0, 7_1 and
    // 7_2. Commands are looked up by their own id. Position 0 is thus the German "Datei", while
    // the command with id 4 beneath it falls back to "Four".
    EXPECT_EQ(QVC_SetMenuStrings(menu.get(), 7, L"Main"), 1);
    EXPECT_EQ(DescribeMenu(menu.get()),
              (std::vector<std::wstring>{L"0 Datei popup", L"0/0 Four #4", L"1 Edit popup",
                                         L"1/0 Eins #1", L"2 View popup", L"2/0 Two #2"}));
}

// Runs every test of the fixture twice, and the name's ending tells which of the two ways of
// looking up has failed.
INSTANTIATE_TEST_SUITE_P(WalkAndIndex, FallbackTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Indexed" : "Walked";
                         });

}  // namespace
}  // namespace qarvel_test
