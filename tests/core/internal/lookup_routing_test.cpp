// Which of the two answers a lookup: the walk over the loaded document or the lookup index. The
// index keeps what it read when it indexed a module, so an entry put in front of the one it found
// tells them apart. Built from the library's own objects, to reach the document.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>

#include "core/language_state.h"
#include "qarvel.h"

namespace qarvel {
namespace {

const char kDocument[] =
    "<Language><Module Module=\"Main\" Min=\"100\" Max=\"199\">"
    "<Sub Sub=\"Num\"><IDS ID=\"100\" String=\"by id\"/></Sub>"
    "<Sub Sub=\"Menu\"><IDS ID=\"7_0\" String=\"by key\"/></Sub>"
    "<Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"by composite key\"/></Sub>"
    "</Module></Language>";

struct RoutingCase {
    const char* name;
    const char* sub;
    const char* id;
    const char* text;
    std::function<std::wstring(const char* id)> lookUp;
};

void PrintTo(const RoutingCase& routingCase, std::ostream* out) {
    *out << routingCase.name;
}

class LookupRoutingTest : public ::testing::TestWithParam<RoutingCase> {
protected:
    void SetUp() override {
        TiXmlDocument& document = ReplaceDocument(g_languageState.current);
        document.Parse(kDocument);
        ASSERT_FALSE(document.Error());
    }
    void TearDown() override {
        QV_UseLookupIndex(0);
        QV_UnloadQarvel();
    }
    // An entry of the same key in front of the one there, behind the index's back; the indexed
    // one stays, so what the index points at stays valid.
    static void InsertInFront(const char* subName, const char* id) {
        TiXmlElement* sub = g_languageState.current.document->RootElement()
                                ->FirstChildElement("Module")
                                ->FirstChildElement("Sub");
        while (sub != nullptr && std::string(sub->Attribute("Sub")) != subName) {
            sub = sub->NextSiblingElement("Sub");
        }
        ASSERT_NE(sub, nullptr);
        TiXmlElement entry("IDS");
        entry.SetAttribute("ID", id);
        entry.SetAttribute("String", "put in front");
        sub->InsertBeforeChild(sub->FirstChild(), entry);
    }
};

TEST_P(LookupRoutingTest, SwitchedOnTheIndexAnswersSwitchedOffTheWalk) {
    const RoutingCase& c = GetParam();
    const std::wstring text(c.text, c.text + std::string(c.text).size());
    QV_UseLookupIndex(1);
    ASSERT_EQ(c.lookUp(c.id), text) << "the first lookup indexes the module";
    InsertInFront(c.sub, c.id);
    EXPECT_EQ(c.lookUp(c.id), text) << "the index answers as it read the module";

    QV_UseLookupIndex(0);
    EXPECT_EQ(c.lookUp(c.id), L"put in front") << "the walk reads the document as it is now";

    QV_UseLookupIndex(1);
    EXPECT_EQ(c.lookUp(c.id), L"put in front") << "switched on again, the index is made anew";
}

std::wstring Wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::string(ascii).size());
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, LookupRoutingTest,
    ::testing::Values(RoutingCase{"ById", "Num", "100", "by id",
                                  [](const char* id) {
                                      return std::wstring(QV_GetString(std::stoul(id), L"Main"));
                                  }},
                      RoutingCase{"ByKey", "Menu", "7_0", "by key",
                                  [](const char* id) {
                                      return std::wstring(QV_GetString(Wide(id).c_str(), L"Main"));
                                  }},
                      RoutingCase{"ByCompositeKey", "Msg", "Msg_150", "by composite key",
                                  [](const char* id) {
                                      return std::wstring(QV_GetString(Wide(id).c_str()));
                                  }}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qarvel
