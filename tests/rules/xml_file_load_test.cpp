// The loader on the bytes a translator's editor may leave in a file: line breaks of every kind,
// an embedded NUL, UTF-16, and text with or without a declaration in UTF-8 or a legacy code page.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "xml_file.h"

namespace qarvel {
namespace {

struct LoadCase {
    const char* name;
    std::string bytes;
    XmlLoadStatus status;
    // For a file that loads: the text TinyXML parsed and the root's attribute `s`.
    std::string parsedText;
    std::string value;
};

void PrintTo(const LoadCase& loadCase, std::ostream* out) {
    *out << loadCase.name;
}

class XmlFileLoadTest : public ::testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qarvel-load-" + std::string(GetParam().name));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& bytes) const {
        const std::filesystem::path path = folder_ / "file.xml";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_P(XmlFileLoadTest, ReadsTheTextAsTinyXmlsOwnLoadingWould) {
    const LoadCase& c = GetParam();
    TiXmlDocument document;
    std::string parsed;
    const XmlLoadResult result = LoadXmlFile(document, write(c.bytes).native(), &parsed);
    ASSERT_EQ(result.status, c.status) << XmlLoadFailureReason(result);
    if (!result.loaded()) {
        EXPECT_EQ(document.RootElement(), nullptr) << "nothing of a file that does not load";
        return;
    }
    EXPECT_EQ(parsed, c.parsedText);
    ASSERT_NE(document.RootElement(), nullptr);
    const char* value = document.RootElement()->Attribute("s");
    EXPECT_EQ(value != nullptr ? std::string(value) : "(none)", c.value);
}

// What TinyXML would have made of the same bytes given straight to its parser, as one text.
TEST_P(XmlFileLoadTest, HandsTinyXmlTheTextItsFileLoadingMakes) {
    const LoadCase& c = GetParam();
    if (c.status != XmlLoadStatus::kLoaded) {
        return;
    }
    const std::string text = XmlTextOf(c.bytes);
    EXPECT_EQ(std::string(text.c_str()), c.parsedText);
    EXPECT_GE(text.size(), c.parsedText.size() + 4) << "zeros to step past the end into";
    EXPECT_EQ(text.find_first_not_of('\0', c.parsedText.size()), std::string::npos);
}

const std::string kDeclared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

INSTANTIATE_TEST_SUITE_P(
    Bytes, XmlFileLoadTest,
    ::testing::Values(
        LoadCase{"Lf", "<a\ns=\"x\"/>\n", XmlLoadStatus::kLoaded, "<a\ns=\"x\"/>\n", "x"},
        LoadCase{"CrLf", "<a\r\ns=\"x\"/>\r\n", XmlLoadStatus::kLoaded, "<a\ns=\"x\"/>\n", "x"},
        LoadCase{"LoneCr", "<a\rs=\"x\r\ry\"/>\r", XmlLoadStatus::kLoaded, "<a\ns=\"x\n\ny\"/>\n",
                 "x\n\ny"},
        LoadCase{"NulEndsTheText", std::string("<a s=\"x\"/>\0<b", 13), XmlLoadStatus::kLoaded,
                 "<a s=\"x\"/>", "x"},
        // A truncated sequence before the NUL: what follows is no longer file data, with CR or
        // without, so neither loads.
        LoadCase{"BytesAfterANulWithoutCr", std::string("\n<a s=\"\xF0\0yz\"/>", 14),
                 XmlLoadStatus::kMalformed, "", ""},
        LoadCase{"BytesAfterANulWithCr", std::string("\r<a s=\"\xF0\0yz\"/>", 14),
                 XmlLoadStatus::kMalformed, "", ""},
        LoadCase{"Utf16LittleEndian", std::string("\xFF\xFE<\0a\0/\0>\0", 10),
                 XmlLoadStatus::kUtf16, "", ""},
        LoadCase{"Utf16BigEndian", std::string("\xFE\xFF\0<\0a\0/\0>", 10), XmlLoadStatus::kUtf16,
                 "", ""},
        // Undeclared: UTF-8 when it is UTF-8, a character reference then in UTF-8 too.
        LoadCase{"UndeclaredUtf8", "<a s=\"Caf\xC3\xA9 &#233;\"/>", XmlLoadStatus::kLoaded,
                 "<a s=\"Caf\xC3\xA9 &#233;\"/>", "Caf\xC3\xA9 \xC3\xA9"},
        // Undeclared Latin-1: byte by byte, as TinyXML reads it by itself.
        LoadCase{"UndeclaredLatin1", "<a s=\"gro\xDF &#233;\"/>", XmlLoadStatus::kLoaded,
                 "<a s=\"gro\xDF &#233;\"/>", "gro\xDF \xE9"},
        LoadCase{"DeclaredLatin1", kLatin1 + "<a s=\"gro\xDF\"/>", XmlLoadStatus::kLoaded,
                 kLatin1 + "<a s=\"gro\xDF\"/>", "gro\xDF"},
        LoadCase{"DeclaredUtf8ButLatin1", kDeclared + "<a s=\"gro\xDF\"/>",
                 XmlLoadStatus::kMalformed, "", ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// A malformed text's error is named at the same place whether the nodes' positions were recorded
// or not: TinyXML counts tabs to the next multiple of four, a CR LF as one line break, and a
// multi-byte character as one column.
struct PositionCase {
    const char* name;
    std::string bytes;
    int row;
    int column;
};

void PrintTo(const PositionCase& positionCase, std::ostream* out) {
    *out << positionCase.name;
}

class XmlErrorPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(XmlErrorPositionTest, IsNamedWithoutNodePositionsAsWithThem) {
    const PositionCase& c = GetParam();
    for (const XmlPositions positions : {XmlPositions::kEveryNode, XmlPositions::kErrorOnly}) {
        TiXmlDocument document;
        const XmlLoadResult result = LoadXmlBytes(document, c.bytes, nullptr, positions);
        ASSERT_EQ(result.status, XmlLoadStatus::kMalformed);
        EXPECT_EQ(result.row, c.row);
        EXPECT_EQ(result.column, c.column);
        EXPECT_FALSE(result.description.empty());
        EXPECT_EQ(document.RootElement(), nullptr) << "nothing of a file that does not load";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XmlErrorPositionTest,
    ::testing::Values(
        // Each where the attribute's "=" should have been.
        PositionCase{"OnTheFirstLine", "<a b/>", 1, 5},
        PositionCase{"AttributeWithoutValue", "<a>\n  <b c/>\n</a>\n", 2, 7},
        PositionCase{"AfterTabs", "<a>\n\t\t<b c/>\n</a>\n", 2, 13},
        PositionCase{"AfterCrLf", "<a>\r\n\r\n<b c/>\r\n</a>\r\n", 3, 5},
        PositionCase{"AfterMultiByte", "<a>\n<b d=\"\xC3\xA9\xE2\x82\xAC\" c/>\n</a>\n", 2, 12},
        PositionCase{"MissingEndTag", "<a>\n<b/>\n", 3, 1}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qarvel
