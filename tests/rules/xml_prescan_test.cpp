// The scan must count exactly what TinyXML nests and reads: each case is checked against the tree
// TinyXML itself builds from the same text, and against the depth a reader expects.
#include "xml_prescan.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace qarvel {
namespace {

// TinyXML and the scan may read a few bytes past the text's NUL; they must find zeros there.
std::string Padded(const std::string& text) {
    // The zeros count towards the string's size, while text read through `c_str()` still ends at
    // its own NUL. A truncated sequence shows the need: \xe9 as the last byte announces three
    // bytes in UTF-8, so a step over it lands two bytes past the NUL, still among the zeros.
    return text + std::string(8, '\0');
}

// The children's deepest level is found first and an element then adds one for itself; the
// document, text, comments and declarations add nothing. For `<a><b><c/></b></a>` c gives 1, b 2
// and a 3, and the document passes on 3.
int ElementDepth(const TiXmlNode& node) {
    int deepest = 0;
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        deepest = std::max(deepest, ElementDepth(*child));
    }
    return node.ToElement() != nullptr ? deepest + 1 : deepest;
}

// Takes the largest count of a single element, not a sum over the tree: a with 1, b with 3 and c
// with 1 give 3. `ToElement` is null for a declaration, so its version and encoding do not count.
int MostAttributes(const TiXmlNode& node) {
    int most = 0;
    if (const TiXmlElement* element = node.ToElement()) {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            ++most;
        }
    }
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        most = std::max(most, MostAttributes(*child));
    }
    return most;
}

// `depth` is the deepest nesting reached before reading ends, so in malformed text it covers only
// what precedes the error: `<a/>text<b><c/></b>` expects 1.
struct NestingCase {
    const char* name;
    std::string text;
    int depth;
};

class NestingScanTest : public ::testing::TestWithParam<NestingCase> {};

// TinyXML links a node before it knows whether the node parsed, so a tree cut short by an
// error still shows how far the parser went.
TEST_P(NestingScanTest, CountsWhatTinyXmlNests) {
    const std::string padded = Padded(GetParam().text);
    const XmlPrescan scan = PrescanXml(padded.c_str());
    EXPECT_EQ(scan.depth, GetParam().depth);
    TiXmlDocument document;
    // The parser is given the encoding the scan chose. Under different encodings the two could
    // part at a byte such as \xe9, which takes the next two bytes along in UTF-8 but stands alone
    // in a legacy code page.
    document.Parse(padded.c_str(), nullptr, scan.encoding);
    EXPECT_EQ(ElementDepth(document), GetParam().depth);
    EXPECT_EQ(scan.attributes, MostAttributes(document));
}

// Several cases differ only in what swallows a `<`. After a byte order mark, \xe9 takes `<b` with
// it, so only a and c nest and the depth is 2; the same byte in undeclared text makes it invalid
// UTF-8, bytes are read singly, and a, b and c give 3. Likewise `&#x<b>x41;` is one reference up
// to its semicolon, which hides b, while the g in `&#x<b>g;` is no hexadecimal digit and ends the
// reading at depth 1.
INSTANTIATE_TEST_SUITE_P(
    Markup, NestingScanTest,
    ::testing::Values(
        NestingCase{"Plain", "<a><b><c/></b></a>", 3},
        NestingCase{"Siblings", "<a><b/><b></b><b x='1'/></a>", 2},
        NestingCase{"EndTagWithSpace", "<a><b><c></c ></b\n></a>", 3},
        NestingCase{"TagsInAttributeValues", "<a x='<b><c>' y=\"<d>\"><e/></a>", 2},
        NestingCase{"UnquotedAttribute", "<a x=1 y=z><b/></a>", 2},
        NestingCase{"TagsInComment", "<a><!-- <b><c> --><d/></a>", 2},
        NestingCase{"TagsInCdata", "<a><![CDATA[<b><c>]]><d/></a>", 2},
        NestingCase{"UnknownRunsToTheFirstGreaterThan", "<a><!DOCTYPE <b>><c/></a>", 2},
        NestingCase{"LessThanAndSpaceIsNoElement", "<a>< b><c/></a>", 2},
        NestingCase{"NumericReferenceRunsToItsSemicolon", "<a>&#x<b>x41;<c/></a>", 2},
        NestingCase{"DecimalReferenceRunsToItsSemicolon", "<a>&#<b>#65;<c/></a>", 2},
        NestingCase{"MalformedReferenceStops", "<a>&#x<b>g;<c/></a>", 1},
        NestingCase{"ReferenceSkipsAClosingQuote", "<a x='&#x' ><b>x;'><c/></a>", 2},
        NestingCase{"Utf8LeadByteSwallowsALessThan", "\xef\xbb\xbf<a>\xe9<b><c/></a>", 2},
        NestingCase{"UndeclaredTextThatIsNoUtf8ReadsBytes", "<a>\xe9<b><c/></b></a>", 3},
        NestingCase{"Utf8MarksAreWhiteSpace", "\xef\xbb\xbf<a \xef\xbb\xbf><b/></a>", 2},
        NestingCase{"LegacyDeclarationReadsBytes",
                    "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9<b><c/></b></a>", 3},
        NestingCase{"EncodingWithAReference",
                    "<?xml version='1.0' encoding='ISO&#45;8859-1'?><a>\xe9<b><c/></b></a>", 3},
        NestingCase{"EncodingComparedByItsStart",
                    "<?xml version='1.0' encoding='utf-8-ish'?><a>\xe9<b><c/></a>", 2},
        NestingCase{"AnyAttributeStartingWithEncoding",
                    "<?xml version='1.0' encodingX='ISO-8859-1'?><a>\xe9<b><c/></b></a>", 3},
        NestingCase{"DeclarationInUpperCase", "<?XML version='1.0'?><a><b/></a>", 2},
        NestingCase{"MismatchedEndTagStops", "<a><b></a><c><d><e/></d></c>", 2},
        NestingCase{"SecondTopLevelElement", "<a/><b><c><d/></c></b>", 3},
        NestingCase{"TextAtTopLevelStops", "<a/>text<b><c/></b>", 1},
        NestingCase{"TruncatedUtf8AtTheEnd", "\xef\xbb\xbf<a><b>\xe9", 2},
        NestingCase{"Empty", "", 0},
        NestingCase{"AttributesOfTheWidestElement", "<a x='1'><b x='1' y='2' z='3'/><c y=1/></a>",
                    2},
        NestingCase{"DeclarationAttributesAreNotCounted",
                    "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a x='1'/>", 1}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

// A depth equal to the limit is accepted. Beyond it the result stays at the limit plus one, so
// 100000 levels report the same depth as one level too many. Only the scan sees these texts;
// TinyXML's parser, which recurses for nested elements, is not run on them.
TEST(NestingScanLimitTest, CountsOneBeyondTheLimitAndStops) {
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "<a>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</a>";
        }
        return Padded(text);
    };
    // The padded temporary lives until the end of the full expression, so the pointer stays valid
    // throughout the scan.
    EXPECT_EQ(PrescanXml(nested(kMaxXmlNesting).c_str()).depth, kMaxXmlNesting);
    EXPECT_FALSE(PrescanXml(nested(kMaxXmlNesting).c_str()).ExceedsLimits());
    for (const int depth : {kMaxXmlNesting + 1, 100000}) {
        const XmlPrescan scan = PrescanXml(nested(depth).c_str());
        EXPECT_EQ(scan.depth, kMaxXmlNesting + 1);
        EXPECT_TRUE(scan.ExceedsLimits());
    }
}

TEST(AttributeScanLimitTest, CountsOneBeyondTheLimitAndStops) {
    // The attributes sit on the inner element and are numbered, since an element may not repeat a
    // name: a count of 2 gives `<a><b x0='' x1=''/></a>`.
    const auto withAttributes = [](int count) {
        std::string text = "<a><b";
        for (int i = 0; i < count; ++i) {
            text += " x" + std::to_string(i) + "=''";
        }
        return Padded(text + "/></a>");
    };
    EXPECT_EQ(PrescanXml(withAttributes(kMaxXmlAttributes).c_str()).attributes, kMaxXmlAttributes);
    EXPECT_FALSE(PrescanXml(withAttributes(kMaxXmlAttributes).c_str()).ExceedsLimits());
    for (const int count : {kMaxXmlAttributes + 1, 100000}) {
        const XmlPrescan scan = PrescanXml(withAttributes(count).c_str());
        EXPECT_EQ(scan.attributes, kMaxXmlAttributes + 1);
        EXPECT_TRUE(scan.ExceedsLimits());
    }
}

struct EncodingCase {
    const char* name;
    std::string text;
    TiXmlEncoding encoding;
};

class EncodingChoiceTest : public ::testing::TestWithParam<EncodingCase> {};

// UTF-8 is expected only for valid UTF-8 with neither a mark nor a top-level declaration. The
// default encoding leaves the choice to TinyXML, which looks for a mark or declaration itself and
// otherwise reads byte by byte.
TEST_P(EncodingChoiceTest, UndeclaredTextIsUtf8WhenItIsUtf8) {
    EXPECT_EQ(PrescanXml(Padded(GetParam().text).c_str()).encoding, GetParam().encoding);
}

// \xC3\xA9 is a complete UTF-8 sequence, but \xDF needs a continuation byte and meets a quote, so
// that text gets the default. A declaration still counts after a comment, but not inside an
// element.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingChoiceTest,
    ::testing::Values(EncodingCase{"NeitherMarkNorDeclaration", "<a/>", TIXML_ENCODING_UTF8},
                      EncodingCase{"UndeclaredUtf8", "<a s='Caf\xC3\xA9'/>", TIXML_ENCODING_UTF8},
                      EncodingCase{"UndeclaredLatin1", "<a s='gro\xDF'/>", TIXML_DEFAULT_ENCODING},
                      EncodingCase{"ByteOrderMark", "\xef\xbb\xbf<a/>", TIXML_DEFAULT_ENCODING},
                      EncodingCase{"Declaration", "<?xml version='1.0' encoding='UTF-8'?><a/>",
                                   TIXML_DEFAULT_ENCODING},
                      EncodingCase{"LegacyDeclaration",
                                   "<?xml version='1.0' encoding='ISO-8859-1'?><a/>",
                                   TIXML_DEFAULT_ENCODING},
                      EncodingCase{"DeclarationAfterAComment",
                                   "<!-- c --><?xml version='1.0'?><a/>", TIXML_DEFAULT_ENCODING},
                      EncodingCase{"DeclarationInsideAnElement", "<a><?xml version='1.0'?></a>",
                                   TIXML_ENCODING_UTF8}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qarvel
