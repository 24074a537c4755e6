// A load that leaves the root's child elements to be parsed on first use must load and fail
// exactly as the whole-file load does, and, once each element is parsed, hold the same document.
#include "xml_deferred_content.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "xml_file.h"

namespace qarvel {
namespace {

// Two trees are compared by their printed text, which covers elements, attributes, text and
// comments in order. The result is copied into a string before the printer, which owns the
// characters, goes away.
std::string Printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.Str();
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Three good modules, then the case's last one: a fault there is far past what a host shows
// first.
std::string LanguageFile(const std::string& lastModule) {
    // The three modules hold an entity and a character reference, so that parsing them later has
    // something to decode, and the declaration and line breaks give errors a real row and column.
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n";
    for (const char* name : {"A", "B", "C"}) {
        file += std::string("  <Module Module=\"") + name +
                "\" Min=\"1\" Max=\"9\">\n    <Sub Sub=\"Num\">\n"
                "      <IDS ID=\"1\" String=\"one &amp; &#x263A;\"/>\n    </Sub>\n  </Module>\n";
    }
    return file + lastModule + "\n</Language>\n";
}

struct DeferredCase {
    // Also becomes the test's name through the lambda at the end of the table, so it may hold only
    // letters and digits and must be unique.
    const char* name;
    std::string bytes;
    // Expected of both loads, the whole one and the deferring one.
    XmlLoadStatus status;
    bool deferred;  // whether the load leaves the content to first use
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const DeferredCase& deferredCase, std::ostream* out) {
    *out << deferredCase.name;
}

class DeferredLoadTest : public ::testing::TestWithParam<DeferredCase> {};

TEST_P(DeferredLoadTest, LoadsAndFailsAsTheWholeFileLoad) {
    const DeferredCase& c = GetParam();
    TiXmlDocument whole;
    // The whole-file load is the measure: whatever it reports and holds, the deferring load has to
    // match.
    const XmlLoadResult wholeResult =
        LoadXmlBytes(whole, c.bytes, nullptr, XmlPositions::kErrorOnly);
    TiXmlDocument document;
    std::unique_ptr<DeferredXmlContent> deferred;
    const XmlLoadResult result = LoadXmlBytesDeferring(document, c.bytes, deferred);

    EXPECT_EQ(result.status, c.status);
    // Checked against the table as well, so a wrong idea of what TinyXML accepts shows up as such
    // and not as a fault of the deferring load.
    EXPECT_EQ(wholeResult.status, c.status);
    // The caller may show these to the user, so an error must read the same and point to the same
    // place whichever load found it.
    EXPECT_EQ(result.description, wholeResult.description);
    EXPECT_EQ(result.row, wholeResult.row);
    EXPECT_EQ(result.column, wholeResult.column);
    // The pointer stays null when the load failed and also when the document was parsed whole at
    // once.
    EXPECT_EQ(deferred != nullptr, c.deferred);
    if (deferred != nullptr) {
        // Modules not yet parsed print as empty elements, so all are filled in before the
        // comparison.
        deferred->CompleteAll();
    }
    // Compared after a failed load too: both must leave the same document behind.
    EXPECT_EQ(Printed(document), Printed(whole));
}

// The cases fall into three groups: files left to first use, files that load but are parsed whole
// at once, and files that fail. Faults built with LanguageFile come after three good modules, so a
// load that put off checking the later content would wrongly report kLoaded. NestedTooDeep is well
// formed, with 300 elements inside the root and the module, so its depth alone makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Files, DeferredLoadTest,
    ::testing::Values(
        DeferredCase{"AllGood", LanguageFile("  <Module Module=\"Z\"><Sub/></Module>"),
                     XmlLoadStatus::kLoaded, true},
        DeferredCase{"CommentsTextAndCdataWhereTheyAreParsedWhole",
                     LanguageFile("  <!-- z -->\n  <Module Module=\"Z\"><!-- c --><Sub> t "
                                  "<![CDATA[<x>]]></Sub></Module>between<Empty/>"),
                     XmlLoadStatus::kLoaded, true},
        DeferredCase{"UnquotedAttributeAndSpacedEndTag",
                     LanguageFile("  <Module Module=Z ><Sub/></Module  >"), XmlLoadStatus::kLoaded,
                     true},
        DeferredCase{"ByteOrderMark", "\xEF\xBB\xBF<L><M m=\"\xC3\x84\"><S/></M></L>",
                     XmlLoadStatus::kLoaded, true},
        // TinyXML skips these marks as white space when it reads UTF-8, and so must each
        // module's parse.
        DeferredCase{"ZeroWidthMarksBetweenNodes",
                     "\xEF\xBB\xBF<L>\xEF\xBF\xBE<M>\xEF\xBF\xBF<S/>\xEF\xBB\xBF<!-- c -->"
                     "\xEF\xBF\xBE</M></L>",
                     XmlLoadStatus::kLoaded, true},
        DeferredCase{"LegacyDeclaration",
                     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                     "<L><M m=\"\xC4\xE9\"><S s=\"\xE2\x80\"/></M></L>",
                     XmlLoadStatus::kLoaded, true},
        DeferredCase{"UndeclaredLegacy", "<L><M m=\"\xE9\xC4\"><S s=\"\xE2\"/></M></L>",
                     XmlLoadStatus::kLoaded, true},
        DeferredCase{"UndeclaredUtf8", "<L><M m=\"\xC3\x84\"><S s=\"\xE6\x97\xA5\"/></M></L>",
                     XmlLoadStatus::kLoaded, true},
        // Loaded whole: TinyXML reads these without an error, in ways a module at a time
        // would not repeat.
        DeferredCase{"StrayTextAfterTheRoot",
                     LanguageFile("  <Module Module=\"Z\"><Sub/></Module>") + "stray <x>",
                     XmlLoadStatus::kLoaded, false},
        DeferredCase{"CommentLeftOpenAfterTheRoot",
                     LanguageFile("  <Module Module=\"Z\"><Sub/></Module>") + "<!-- open",
                     XmlLoadStatus::kLoaded, false},
        DeferredCase{"SecondElementAfterTheRoot",
                     LanguageFile("  <Module Module=\"Z\"><Sub/></Module>") + "<Other/>",
                     XmlLoadStatus::kLoaded, false},
        DeferredCase{"TextDirectlyInAModule",
                     LanguageFile("  <Module Module=\"Z\">text<Sub/></Module>"),
                     XmlLoadStatus::kLoaded, false},
        DeferredCase{"UnknownMarkup", LanguageFile("  <Module Module=\"Z\"><!DOCTYPE x></Module>"),
                     XmlLoadStatus::kLoaded, false},
        DeferredCase{"EncodingWithAReference",
                     "<?xml version=\"1.0\" encoding=\"UTF&#45;8\"?><L><M><S/></M></L>",
                     XmlLoadStatus::kLoaded, false},
        // Broken in the last module: the load fails at once, as it always did.
        DeferredCase{"MismatchedEndTag",
                     LanguageFile("  <Module Module=\"Z\"><Sub></Sbu></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"DuplicateAttribute",
                     LanguageFile("  <Module Module=\"Z\"><Sub Sub=\"a\" Sub=\"b\"/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"DuplicateAttributeOnTheModule",
                     LanguageFile("  <Module Module=\"Z\" Module=\"Y\"><Sub/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"CommentLeftOpenInAModule",
                     LanguageFile("  <Module Module=\"Z\"><!-- open </Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"QuoteInAnUnquotedValue",
                     LanguageFile("  <Module Module=\"Z\"><Sub Sub=a\"b\"/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"AttributeWithoutValue",
                     LanguageFile("  <Module Module=\"Z\"><Sub Sub \"a\"/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"ValueLeftOpen",
                     LanguageFile("  <Module Module=\"Z\"><Sub Sub=\"a/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"BadReference",
                     LanguageFile("  <Module Module=\"Z\"><IDS String=\"&#xZZ;\"/></Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"StartTagCutShort",
                     LanguageFile("  <Module Module=\"Z\"><Sub Sub=\"a\"</Module>"),
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"RootLeftOpen", "<Language><Module Module=\"Z\"><Sub/></Module>",
                     XmlLoadStatus::kMalformed, false},
        DeferredCase{"NestedTooDeep",
                     LanguageFile("  <Module Module=\"Z\">" + Repeated("<a>", 300) +
                                  Repeated("</a>", 300) + "</Module>"),
                     XmlLoadStatus::kTooDeep, false},
        DeferredCase{"Empty", "  \n", XmlLoadStatus::kMalformed, false}),
    [](const ::testing::TestParamInfo<DeferredCase>& info) { return info.param.name; });

// The second module has one Sub more than the first, and a comment stands between them, so a
// module filled with the other's content or a lost comment changes the printed text.
const char kTwoModules[] =
    "<Language><Module Module=\"A\" Min=\"1\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"a\"/>"
    "</Sub></Module><!-- x --><Module Module=\"B\"><Sub Sub=\"Num\"><IDS ID=\"2\" String=\"b\"/>"
    "</Sub><Sub Sub=\"Menu\"/></Module></Language>";

TEST(DeferredContentTest, AModuleHoldsItsStartTagUntilItIsParsedAndIsParsedOnce) {
    TiXmlDocument whole;
    ASSERT_TRUE(LoadXmlBytes(whole, kTwoModules).loaded());
    TiXmlDocument document;
    std::unique_ptr<DeferredXmlContent> deferred;
    ASSERT_TRUE(LoadXmlBytesDeferring(document, kTwoModules, deferred).loaded());
    ASSERT_NE(deferred, nullptr);
    // These pointers are used before and after the parsing: a module is filled in place, and its
    // element is not replaced by another.
    const TiXmlElement* first = document.RootElement()->FirstChildElement();
    const TiXmlElement* second = first->NextSiblingElement();
    EXPECT_STREQ(first->Attribute("Min"), "1");
    EXPECT_STREQ(second->Attribute("Module"), "B");
    // No children is how a module that still waits looks from outside. Its attributes can be read
    // already, as the two lines before show.
    EXPECT_EQ(first->FirstChild(), nullptr);
    EXPECT_EQ(second->FirstChild(), nullptr);

    deferred->Complete(*second);
    // The second call must find the work done; parsing again would add the two Sub elements twice.
    deferred->Complete(*second);
    const TiXmlElement* wholeSecond =
        whole.RootElement()->FirstChildElement()->NextSiblingElement();
    EXPECT_EQ(Printed(*second), Printed(*wholeSecond));
    // Completing one module leaves the others waiting.
    EXPECT_EQ(first->FirstChild(), nullptr);

    EXPECT_TRUE(deferred->pending());
    // One module is done and one still waits. CompleteAll has to skip the first, or the comparison
    // with the whole document would find its content doubled.
    deferred->CompleteAll();
    EXPECT_FALSE(deferred->pending());
    EXPECT_EQ(Printed(document), Printed(whole));
}

// Complete goes by the element itself, not by its name or attributes: the other document is loaded
// from the same bytes, so its modules look exactly alike.
TEST(DeferredContentTest, AnElementOfAnotherDocumentIsLeftAlone) {
    TiXmlDocument document;
    std::unique_ptr<DeferredXmlContent> deferred;
    ASSERT_TRUE(LoadXmlBytesDeferring(document, kTwoModules, deferred).loaded());
    TiXmlDocument other;
    ASSERT_TRUE(LoadXmlBytes(other, kTwoModules).loaded());
    const std::string before = Printed(other);
    deferred->Complete(*other.RootElement()->FirstChildElement());
    // The root belongs to this document but is no deferred module, so the call does nothing, and
    // its first module still has no children.
    deferred->Complete(*document.RootElement());
    EXPECT_EQ(Printed(other), before);
    EXPECT_EQ(document.RootElement()->FirstChildElement()->FirstChild(), nullptr);
}

// TinyXML's white-space mode is the whole process's: a module is parsed in the mode of its load.
TEST(DeferredContentTest, AModuleIsParsedInTheWhiteSpaceModeOfItsLoad) {
    // Condensed, the text becomes "two spaces"; otherwise the blanks are kept. Parsing in the
    // wrong mode therefore changes what is printed.
    const std::string bytes = "<L><M><S>  two   spaces  </S></M></L>";
    TiXmlDocument whole;
    ASSERT_TRUE(LoadXmlBytes(whole, bytes).loaded());
    TiXmlDocument document;
    std::unique_ptr<DeferredXmlContent> deferred;
    ASSERT_TRUE(LoadXmlBytesDeferring(document, bytes, deferred).loaded());
    ASSERT_NE(deferred, nullptr);
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    // Switched between the load and the parsing, as another user of TinyXML in the same process
    // might do.
    TiXmlBase::SetCondenseWhiteSpace(!condensed);
    deferred->CompleteAll();
    // CompleteAll has to put back the mode it found, not leave the load's mode behind. With EXPECT
    // the test goes on after a failure and reaches the next line, which restores the mode for
    // later tests.
    EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), !condensed);
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    EXPECT_EQ(Printed(document), Printed(whole));
}

class SampleFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleFileTest, IsLoadedAModuleAtATimeToTheSameDocument) {
    const std::filesystem::path path =
        std::filesystem::path(QARVEL_SAMPLE_APP_DIR) / "Language" / "ORVAN" / GetParam();
    std::ifstream file(path, std::ios::binary);
    // Binary mode and stream iterators take the bytes unchanged, line ends and white space
    // included. The braces keep this from being read as a function declaration.
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A missing file also gives an empty string, so a wrong path stops the test here.
    ASSERT_FALSE(bytes.empty());
    TiXmlDocument whole;
    ASSERT_TRUE(LoadXmlBytes(whole, bytes).loaded());
    TiXmlDocument document;
    std::unique_ptr<DeferredXmlContent> deferred;
    ASSERT_TRUE(LoadXmlBytesDeferring(document, bytes, deferred).loaded());
    // Without this the test could pass by comparing two whole-file loads.
    ASSERT_NE(deferred, nullptr);
    deferred->CompleteAll();
    EXPECT_EQ(Printed(document), Printed(whole));
}

// Each value is a file name that the test appends to the sample folder.
INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest,
                         ::testing::Values("English.xml", "Deutsch.xml", "Nihongo.xml",
                                           "Polski.xml"));

}  // namespace
}  // namespace qarvel
