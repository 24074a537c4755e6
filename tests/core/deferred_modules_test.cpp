// A language file's modules are parsed on first use. A file broken anywhere must still fail at
// QV_LoadQarvel, exactly as the whole-file load fails it; lookups into every module, in any
// order, must answer as they always did; and a switch or an unload must drop modules never
// asked for.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "language_fixture.h"
#include "qarvel.h"
#include "qarvel_c.h"

namespace qarvel_test {
namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Four modules with texts by identifier, key and composite key, the last two never asked for
// by a host's first dialog.
const char kModules[] =
    "  <Module Module=\"Main\" Min=\"1\" Max=\"9\">\n"
    "    <Sub Sub=\"Num\"><IDS ID=\"1\" String=\"main one\"/><IDS ID=\"2\" String=\"main "
    "two\"/></Sub>\n"
    "    <Sub Sub=\"Menu\"><IDS ID=\"Menu_3\" String=\"main menu\"/></Sub>\n"
    "  </Module>\n"
    "  <!-- the dialogs -->\n"
    "  <Module Module=\"Dialog\" Min=\"10\" Max=\"19\">\n"
    "    <Sub Sub=\"Num\"><IDS ID=\"1\" String=\"dialog one\"/></Sub>\n"
    "    <Sub Sub=\"Caption\"><IDS ID=\"Caption_11\" String=\"dialog &amp; caption\"/></Sub>\n"
    "  </Module>\n"
    "  <Module Module=\"Empty\" Min=\"20\" Max=\"29\"/>\n"
    "  <Module Module=\"Late\" Min=\"30\" Max=\"39\">\n"
    "    <Sub Sub=\"Num\"><IDS ID=\"1\" String=\"late \xC3\xA9\"/></Sub>\n"
    "    <Sub Sub=\"Tip\"><IDS ID=\"Tip_31\" String=\"late tip\"/></Sub>\n"
    "  </Module>\n";

struct BreakageCase {
    const char* name;
    std::string lastModule;  // follows kModules, inside the root
    std::string afterRoot;
    int code;
};

void PrintTo(const BreakageCase& breakage, std::ostream* out) {
    *out << breakage.name;
}

class LateBreakageTest : public LanguageFixture,
                         public ::testing::WithParamInterface<BreakageCase> {};

// The failure the whole-file load reports: TinyXML's own error and position, or the limit.
std::wstring WholeLoadReason(const std::string& bytes, int code) {
    if (code == QV_ERROR_NESTED_TOO_DEEP) {
        return L": nested deeper than 256 elements";
    }
    TiXmlDocument document;
    document.Parse(bytes.c_str());
    const std::string description = document.ErrorDesc();
    return L", line " + std::to_wstring(document.ErrorRow()) + L", column " +
           std::to_wstring(document.ErrorCol()) + L": " +
           std::wstring(description.begin(), description.end());
}

TEST_P(LateBreakageTest, FailsAtTheLoadAsTheWholeFileLoadFails) {
    const BreakageCase& c = GetParam();
    const std::string bytes = XmlDocument("Language", kModules + c.lastModule + "\n") + c.afterRoot;
    app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
    app_.writeLanguageFile("Strings.xml", bytes);

    EXPECT_EQ(QV_LoadQarvel(), 0);
    const wchar_t* text = nullptr;
    EXPECT_EQ(QV_GetLastError(&text), c.code);
    const std::wstring message = text;
    const std::wstring reason = WholeLoadReason(bytes, c.code);
    ASSERT_GE(message.size(), reason.size());
    EXPECT_EQ(message.substr(message.size() - reason.size()), reason);
    EXPECT_NE(message.find(L"Strings.xml"), std::wstring::npos);
    // Nothing of the file is there to answer, not even its sound first module.
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"");
    EXPECT_STREQ(QV_GetString(L"Caption_11"), L"");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LateBreakageTest,
    ::testing::Values(
        BreakageCase{"MismatchedEndTag", "<Module Module=\"Z\"><Sub></Sbu></Module>", "",
                     QV_ERROR_MALFORMED_XML},
        BreakageCase{"DuplicateAttribute",
                     "<Module Module=\"Z\"><Sub Sub=\"a\"><IDS ID=\"1\" ID=\"2\"/></Sub></Module>",
                     "", QV_ERROR_MALFORMED_XML},
        BreakageCase{"UnterminatedComment", "<Module Module=\"Z\"><Sub><!-- open </Sub></Module>",
                     "", QV_ERROR_MALFORMED_XML},
        BreakageCase{"BadAttributeSyntax", "<Module Module=\"Z\"><Sub Sub=a\"b\"/></Module>", "",
                     QV_ERROR_MALFORMED_XML},
        BreakageCase{"AttributeWithoutEquals", "<Module Module=\"Z\"><Sub Sub \"a\"/></Module>", "",
                     QV_ERROR_MALFORMED_XML},
        BreakageCase{"UnterminatedValue", "<Module Module=\"Z\"><Sub Sub=\"a/></Module>", "",
                     QV_ERROR_MALFORMED_XML},
        BreakageCase{
            "NestedTooDeep",
            "<Module Module=\"Z\">" + Repeated("<a>", 300) + Repeated("</a>", 300) + "</Module>",
            "", QV_ERROR_NESTED_TOO_DEEP}),
    [](const ::testing::TestParamInfo<BreakageCase>& info) { return info.param.name; });

class DeferredModulesTest : public LanguageFixture {};

// TinyXML reads on past the root without an error, and ignores what it cannot read there: the
// file loads, whole, as before.
TEST_F(DeferredModulesTest, StrayTextAfterTheRootLoadsAsBefore) {
    app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
    app_.writeLanguageFile("Strings.xml", XmlDocument("Language", kModules) + "stray <x> text");
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLastError(nullptr), QV_ERROR_NONE);
    EXPECT_STREQ(QV_GetString(L"Tip_31"), L"late tip");
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"main one");
}

struct Lookup {
    const wchar_t* (*ask)();
    const wchar_t* expected;
};

// Last module first, and back: every module's first lookup parses it, whichever lookup it is.
const Lookup kLookups[] = {
    {[] { return QV_GetString(L"Tip_31"); }, L"late tip"},
    {[] { return QV_GetString(1u, L"Late"); }, L"late \u00E9"},
    {[] { return QV_GetString(1u, L"Empty"); }, L""},
    {[] { return QV_GetString(L"Caption_11", L"Dialog"); }, L"dialog & caption"},
    {[] { return QV_GetString(1u, L"Dialog"); }, L"dialog one"},
    {[] { return QV_GetString(L"Caption_11"); }, L"dialog & caption"},
    {[] { return QV_GetString(2u, L"Main"); }, L"main two"},
    {[] { return QV_GetString(L"Menu_3"); }, L"main menu"},
    {[] { return QV_GetString(L"Menu_3", L"Main"); }, L"main menu"},
    {[] { return QV_GetString(3u, L"Main"); }, L""},
    {[] { return QV_GetString(L"Tip_31", L"Main"); }, L""},
};

void ExpectEveryLookup() {
    for (const Lookup& lookup : kLookups) {
        EXPECT_STREQ(lookup.ask(), lookup.expected);
    }
}

TEST_F(DeferredModulesTest, LookupsIntoEveryModuleAnswerAsTheWholeLoad) {
    loadModules(kModules);
    ExpectEveryLookup();
    ExpectEveryLookup();
}

TEST_F(DeferredModulesTest, IndexedLookupsIntoEveryModuleAnswerAsTheWholeLoad) {
    loadModules(kModules);
    QV_UseLookupIndex(1);
    ExpectEveryLookup();
    QV_UseLookupIndex(0);
    ExpectEveryLookup();
}

TEST_F(DeferredModulesTest, ASwitchAndAnUnloadDropModulesNeverParsed) {
    loadModules(kModules);
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"main one");
    addLanguageOne(
        "<Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
        "String=\"english one\"/></Sub></Module>\n"
        "<Module Module=\"Late\" Min=\"30\" Max=\"39\"><Sub Sub=\"Tip\"><IDS ID=\"Tip_31\" "
        "String=\"english tip\"/></Sub></Module>\n");
    ASSERT_EQ(QV_SetLanguage(1), 1);
    EXPECT_STREQ(QV_GetString(L"Tip_31"), L"english tip");
    EXPECT_STREQ(QV_GetString(1u, L"Dialog"), L"");
    ASSERT_EQ(QV_SetLanguage(0), 1);
    EXPECT_STREQ(QV_GetString(L"Tip_31"), L"late tip");
    QV_UnloadQarvel();
    EXPECT_STREQ(QV_GetString(1u, L"Dialog"), L"");
    EXPECT_STREQ(QVC_GetStringByCompositeKey(L"Caption_11"), L"");
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ExpectEveryLookup();
}

}  // namespace
}  // namespace qarvel_test
