// The C interface answers as the C++ one does, through the plain names, and refuses null
// pointers cleanly.
#include "qarvel_c.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "captured_debug_output.h"
#include "language_fixture.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

// Entries 0 and 1 can be loaded. Entry 2 has neither a file nor a name: it serves as the language
// that fails to load, and it is absent from the list. Entry 3 has a name outside ASCII, given as
// UTF-8 bytes, to check its conversion to wide text.
const std::string kCatalogue = XmlDocument(
    "Languages",
    "<Type ID=\"0\" File=\"English.xml\" Name=\"English\" CrashFile=\"Crash\\en.txt\"/>\n"
    "<Type ID=\"1\" File=\"Deutsch.xml\" Name=\"Deutsch\"/>\n"
    "<Type ID=\"2\" Name=\"\"/>\n"
    "<Type ID=\"3\" Name=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\"/>\n");

// Just the two texts differ between the languages. Identifiers 200 and 7 lie outside the module's
// range of 100 to 199 and are still found when the module is named.
std::string Modules(const std::string& open, const std::string& caption) {
    return "<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
           "  <Sub Sub=\"Num\"><IDS ID=\"101\" String=\"" +
           open + "\"/><IDS ID=\"200\" String=\"" + caption +
           "\"/><IDS ID=\"7\" String=\"OK\"/></Sub>\n"
           "  <Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"File\"/></Sub>\n"
           "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"Saved\"/></Sub>\n"
           "</Module>\n";
}

// The names and terminators a REG_MULTI_SZ of these names holds.
std::wstring MultiString(const std::vector<std::wstring>& names) {
    std::wstring joined;
    for (const std::wstring& name : names) {
        joined += name;
        joined += L'\0';
    }
    // The closing NUL follows the one after the last name. Without names the result is a single
    // NUL, while the library gives two for an empty list, so the test of empty lists spells out
    // its expectation itself.
    return joined + L'\0';
}

class CInterfaceTest : public LanguageFixture {
protected:
    void SetUp() override {
        // The base class is set up first, because app_ and registry_, used below, are inherited
        // from it.
        LanguageFixture::SetUp();
        app_.writeCatalogue(kCatalogue);
        app_.writeLanguageFile("English.xml", XmlDocument("Language", Modules("Open", "Options")));
        // The literal is split because a hex escape takes in every hex digit after it: written in
        // one piece, \x96 would swallow the two letters f.
        app_.writeLanguageFile("Deutsch.xml", XmlDocument("Language", Modules("\xC3\x96"
                                                                              "ffnen",
                                                                              "Optionen")));
        registry_.createSettingKey();
    }
};

// The call is stored as a function so that it runs inside the loop, once without and once with the
// index, and not while the table is built.
struct LookupCase {
    const char* what;
    std::function<const wchar_t*()> call;
    const wchar_t* expected;
};

TEST_F(CInterfaceTest, LookupsAnswerAsTheCppOnesAndRefuseNulls) {
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    const std::vector<LookupCase> cases = {
        {"by id", [] { return QVC_GetStringById(101u, L"MainFrame"); }, L"Open"},
        {"by id, other module", [] { return QVC_GetStringById(101u, L"Options"); }, L""},
        {"by id, null module", [] { return QVC_GetStringById(101u, nullptr); }, L""},
        {"by key", [] { return QVC_GetStringByKey(L"128_0", L"MainFrame"); }, L"File"},
        {"by key, null key", [] { return QVC_GetStringByKey(nullptr, L"MainFrame"); }, L""},
        {"by key, null module", [] { return QVC_GetStringByKey(L"128_0", nullptr); }, L""},
        {"composite", [] { return QVC_GetStringByCompositeKey(L"Msg_150"); }, L"Saved"},
        {"composite, null", [] { return QVC_GetStringByCompositeKey(nullptr); }, L""},
    };
    for (const bool indexed : {false, true}) {
        QVC_UseLookupIndex(indexed ? 1 : 0);
        for (const LookupCase& lookup : cases) {
            SCOPED_TRACE(std::string(lookup.what) + (indexed ? ", indexed" : ""));
            const wchar_t* text = lookup.call();
            // This has to stop the test on null, since building a std::wstring from a null pointer
            // is undefined.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::wstring(text), lookup.expected);
        }
    }
    // The switch belongs to the library and not to the fixture, so it is put back for the tests
    // that follow.
    QVC_UseLookupIndex(0);
}

TEST_F(CInterfaceTest, ResultsUseTheSameFiveSlotsAsTheCppLookups) {
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    const wchar_t* first = QVC_GetStringById(101u, L"MainFrame");
    // The first result and these four fill the five slots, so the first text must still be intact
    // afterwards. The C++ lookup is used here to show that both interfaces draw on the same slots.
    for (int i = 0; i < 4; ++i) {
        QV_GetString(L"Msg_150");
    }
    EXPECT_STREQ(first, L"Open");
    // This compares addresses, not texts: the pointer that read "Open" now leads to "Saved". A
    // caller that needs a text for longer has to copy it.
    EXPECT_EQ(QVC_GetStringByCompositeKey(L"Msg_150"), first);  // the sixth result: slot one again
}

TEST_F(CInterfaceTest, SwitchingPersistsAndFailuresAreReported) {
    registry_.setLanguage(0);
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    EXPECT_EQ(QVC_GetLanguage(), 0u);
    EXPECT_EQ(QVC_SetLanguage(1), 1);
    EXPECT_EQ(QVC_GetLanguage(), 1u);
    // The registry is read directly, so the check does not rest on the library's own answer.
    EXPECT_EQ(registry_.persistedLanguage(), 1u);
    EXPECT_EQ(std::wstring(QVC_GetStringById(200u, L"MainFrame")), L"Optionen");

    EXPECT_EQ(QVC_SetLanguage(2), 0);  // no file: back to the persisted language
    EXPECT_EQ(QVC_GetLanguage(), 1u);
    const wchar_t* text = nullptr;
    EXPECT_EQ(QVC_GetLastError(&text), QV_ERROR_UNKNOWN_LANGUAGE);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::wstring(text).find(L"no language 2"), std::wstring::npos);
    // Reading the error does not clear it: a second call gives the same code, and the text may be
    // declined with null.
    EXPECT_EQ(QVC_GetLastError(nullptr), QV_ERROR_UNKNOWN_LANGUAGE);

    QVC_UnloadQarvel();
    EXPECT_EQ(std::wstring(QVC_GetStringById(200u, L"MainFrame")), L"");
}

TEST_F(CInterfaceTest, DebugOutputIsSwitchedThroughTheCCall) {
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    // On comes before off, so the test ends with the output switched off.
    for (const int enable : {1, 0}) {
        SCOPED_TRACE(enable);
        QVC_SetDebugOutput(enable);
        // Made anew in each pass, so what the first pass printed can't be found in the second.
        const CapturedDebugOutput output;
        EXPECT_EQ(QVC_SetLanguage(2), 0);  // a failure, reported when asked for
        // One comparison covers both directions: the prefix must be there when enabled and must be
        // missing when not.
        EXPECT_EQ(output.text().find("Qarvel: ") != std::string::npos, enable == 1)
            << output.text();
    }
}

struct ListCase {
    const char* what;
    unsigned int capacity;  // kExact: exactly the size needed
    bool written;
};
// A marker, not a real capacity: the loop replaces it with the size of the expected list.
constexpr unsigned int kExact = ~0u;

TEST_F(CInterfaceTest, TheListFillsTheCallersBufferOnlyWhenItFits) {
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    // 8 elements for each of the first two names, 4 for the third and 1 closing NUL make 21. Entry
    // 2 of the catalogue, with its empty name, adds nothing.
    const std::wstring expected = MultiString({L"English", L"Deutsch", L"\u65E5\u672C\u8A9E"});
    const std::vector<ListCase> cases = {
        {"no room", 0, false},
        {"one short", static_cast<unsigned int>(expected.size() - 1), false},
        {"exact", kExact, true},
        {"larger", 100, true},
    };
    for (const ListCase& list : cases) {
        SCOPED_TRACE(list.what);
        const unsigned int capacity =
            list.capacity == kExact ? static_cast<unsigned int>(expected.size()) : list.capacity;
        // One element more than the library is told of, so that a write past the capacity is seen.
        // It also keeps the pointer non-null when the capacity is 0.
        std::vector<wchar_t> buffer(capacity + 1, L'#');
        unsigned int needed = 0;
        // The result is 0 whether the list fits or not, because it is the persisted language.
        // Whether the list was written has to be judged from needed.
        EXPECT_EQ(QVC_GetAllLangType(buffer.data(), capacity, &needed), 0);
        EXPECT_EQ(needed, expected.size());
        if (list.written) {
            // The length is given explicitly, as the text would otherwise end at the first NUL.
            EXPECT_EQ(std::wstring(buffer.data(), expected.size()), expected);
            EXPECT_EQ(buffer[expected.size()], L'#');  // nothing past the list
        } else {
            EXPECT_EQ(std::wstring(buffer.begin(), buffer.end()), std::wstring(capacity + 1, L'#'));
        }
    }
}

TEST_F(CInterfaceTest, TheListTakesNullPointers) {
    // Language 1 is persisted so that the 1 expected from each call below can be told from the 0
    // of the other list tests.
    registry_.setLanguage(1);
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    unsigned int needed = 0;
    EXPECT_EQ(QVC_GetAllLangType(nullptr, 0, &needed), 1);  // the size alone
    EXPECT_EQ(needed, 21u);
    // A capacity without a buffer is treated as a question for the size, and nothing is written
    // through the null pointer.
    EXPECT_EQ(QVC_GetAllLangType(nullptr, 100, &needed), 1);
    std::vector<wchar_t> buffer(needed, L'#');
    EXPECT_EQ(QVC_GetAllLangType(buffer.data(), needed, nullptr), 1);  // fits: written
    EXPECT_EQ(std::wstring(buffer.data(), 8), std::wstring(L"English\0", 8));
    std::vector<wchar_t> small(4, L'#');
    EXPECT_EQ(QVC_GetAllLangType(small.data(), 4, nullptr), 1);  // does not fit: untouched
    EXPECT_EQ(std::wstring(small.begin(), small.end()), L"####");
}

TEST_F(CInterfaceTest, AnEmptyOrUnreadableCatalogueGivesAnEmptyListOfTwoNuls) {
    struct EmptyCase {
        const char* what;
        std::string catalogue;  // empty: none at all
        int result;
    };
    const std::vector<EmptyCase> cases = {
        {"no entries", XmlDocument("Languages", ""), 0},
        {"only an empty name", XmlDocument("Languages", "<Type ID=\"0\" Name=\"\"/>"), 0},
        {"no catalogue", "", -1},
    };
    // Loaded before the catalogue is changed: the results below follow the file as it is at each
    // call, not as it was at the load.
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    for (const EmptyCase& empty : cases) {
        SCOPED_TRACE(empty.what);
        // Removing the file first lets the last case run with no catalogue at all, as an empty
        // string in the table means that none is written. That case is told apart by its result of
        // -1.
        std::filesystem::remove(app_.path() / "Language" / "Language.xml");
        if (!empty.catalogue.empty()) {
            app_.writeCatalogue(empty.catalogue);
        }
        // Two elements for the expected NULs and a third that must stay untouched.
        wchar_t buffer[3] = {L'#', L'#', L'#'};
        unsigned int needed = 0;
        EXPECT_EQ(QVC_GetAllLangType(buffer, 3, &needed), empty.result);
        EXPECT_EQ(needed, 2u);
        EXPECT_EQ(std::wstring(buffer, 3), std::wstring(L"\0\0#", 3));
    }
}

TEST_F(CInterfaceTest, CrashFileAndAppPath) {
    EXPECT_EQ(std::wstring(QVC_GetCrashRptFilePath()), app_.widePath() + L"Crash\\en.txt");
    // Changing the persisted value alone changes the answer: no load comes between the two calls.
    registry_.setLanguage(1);
    EXPECT_EQ(QVC_GetCrashRptFilePath(), nullptr);  // Deutsch names none

    // The application directory through the C call: another folder, then the same again.
    TempAppDir other("qarvel-c-app");
    other.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Other.xml\"/>"));
    other.writeLanguageFile("Other.xml", OneStringLanguageFile("other folder"));
    // The other folder's catalogue has just entry 0, so the persisted language has to be 0 before
    // it is loaded.
    registry_.setLanguage(0);
    const std::wstring otherPath = WidePath(other.path());
    // The new folder's texts are looked up after another load, so each change of path here is
    // followed by one.
    QVC_SetAppPath(otherPath.c_str());
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    EXPECT_EQ(std::wstring(QVC_GetStringById(1u, L"Main")), L"other folder");
    const std::wstring appPath = app_.widePath();
    QVC_SetAppPath(appPath.c_str());
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    EXPECT_EQ(std::wstring(QVC_GetStringById(101u, L"MainFrame")), L"Open");
    QVC_SetAppPath(nullptr);  // as an empty path: the executable's directory
    // The load is expected to fail there, which shows that the earlier folder is no longer used.
    EXPECT_EQ(QVC_LoadQarvel(), 0);
    QVC_SetAppPath(appPath.c_str());
}

TEST_F(CInterfaceTest, DialogsAndMenusAreAppliedAndExported) {
    ASSERT_EQ(QVC_LoadQarvel(), 1);
    OwnedWindow dialog = CreateDialogWindow(L"before");
    const HWND ok = CreateControl(dialog.get(), 7, L"before");
    // 200 is both the dialog identifier and the identifier of its caption; the control's caption
    // is found by its own identifier 7.
    EXPECT_EQ(QVC_SetDlgStrings(dialog.get(), 200, L"MainFrame"), 1);
    EXPECT_EQ(WindowText(dialog.get()), L"Options");
    EXPECT_EQ(WindowText(ok), L"OK");
    OwnedMenu menu = BuildMenuBar({Popup(L"before", {Command(L"before", 101)})});
    EXPECT_EQ(QVC_SetMenuStrings(menu.get(), 128, L"MainFrame"), 1);
    // Each line gives an item's position, nested ones after a slash, then its text, and then
    // either "popup" or the command identifier.
    EXPECT_EQ(DescribeMenu(menu.get()),
              (std::vector<std::wstring>{L"0 File popup", L"0/0 Open #101"}));

    EXPECT_EQ(QVC_GetDlgStrings(dialog.get(), 200, L"MainFrame"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(app_.path() / "Language" / "MainFrame__200.xml"));
    EXPECT_EQ(QVC_GetMenuStrings(menu.get(), 128, L"MainFrame"), 1);
    EXPECT_TRUE(
        std::filesystem::is_regular_file(app_.path() / "Language" / "MainFrame_Menu__128.xml"));

    // Null handles and names are refused as by the C++ calls.
    EXPECT_EQ(QVC_SetMenuStrings(nullptr, 128, L"MainFrame"), 0);
    EXPECT_EQ(QVC_GetDlgStrings(dialog.get(), 200, nullptr), 0);
    EXPECT_EQ(QVC_GetMenuStrings(menu.get(), 128, nullptr), 0);
    // Compared with the C++ call's own answer instead of a fixed number, so the two interfaces are
    // held to the same behaviour whatever it is.
    EXPECT_EQ(QVC_SetDlgStrings(dialog.get(), 200, nullptr),
              QV_SetDlgStrings(dialog.get(), 200, nullptr));
}

}  // namespace
}  // namespace qarvel_test
