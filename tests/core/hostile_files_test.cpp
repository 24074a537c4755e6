// Files a careless or hostile translator may hand over: each fails to load or loads correctly,
// quickly, without reading outside the file's bytes and without overflowing a 1 MB stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

std::string Repeated(const std::string& text, int count) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// A language file with IDS 1 = "Deep" in module Main, and beside the module a branch of
// elements that nests the document `depth` elements deep in all.
std::string LanguageFileNestedTo(int depth) {
    const int branch = depth - 1;
    return "<Language><Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\">"
           "<IDS ID=\"1\" String=\"Deep\"/></Sub></Module>" +
           Repeated("<a>", branch) + Repeated("</a>", branch) + "</Language>";
}

class HostileFileTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
    }

    // Loads a language file with these bytes; true when it loaded.
    bool LoadsAsLanguageFile(const std::string& bytes) {
        app_.writeLanguageFile("Strings.xml", bytes);
        return QV_LoadQarvel() == 1;
    }
};

// Each ends inside a multi-byte character in a file that declares UTF-8, where TinyXML's reader
// steps over the end of the text.
TEST_F(HostileFileTest, TruncatedUtf8FailsWithoutReadingPastTheFile) {
    const std::string cutInside[] = {
        "\xef\xbb\xbf<L>\xe9\xe9",
        "\xef\xbb\xbf<L>\xf0",
        "\xef\xbb\xbf<Language a=\"\xe9",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><Module Module=\"Main\">"
        "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"\xe6\x97",
        "<?xml version=\"1.0\"?><Language>\xf4\x8f",
    };
    for (const std::string& bytes : cutInside) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(LoadsAsLanguageFile(bytes));
        EXPECT_EQ(LoadedText(), L"");
        app_.writeCatalogue(bytes);
        EXPECT_EQ(QV_LoadQarvel(), 0);
        ovix::DList<std::wstring> names;
        EXPECT_EQ(QV_GetAllLangType(names), -1);
        EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
    }
}

TEST_F(HostileFileTest, NestingUpToTheLimitLoads) {
    ASSERT_TRUE(LoadsAsLanguageFile(LanguageFileNestedTo(256)));
    EXPECT_EQ(LoadedText(), L"Deep");
}

// Deeper nesting overflows the stack in TinyXML's recursive parser (5,000 levels are enough on
// Windows' 1 MB main-thread stack); it fails as a malformed file does, and quickly.
TEST_F(HostileFileTest, NestingBeyondTheLimitFailsToLoad) {
    for (const int depth : {257, 5000, 50000}) {
        SCOPED_TRACE(depth);
        ASSERT_TRUE(LoadsAsLanguageFile(OneStringLanguageFile("Before")));
        EXPECT_FALSE(LoadsAsLanguageFile(LanguageFileNestedTo(depth)));
        EXPECT_EQ(LoadedText(), L"");
    }
}

TEST_F(HostileFileTest, DeeplyNestedCatalogueFailsEveryCall) {
    app_.writeLanguageFile("Strings.xml", OneStringLanguageFile("Text"));
    app_.writeCatalogue("<Languages><Type ID=\"0\" File=\"Strings.xml\"/>" +
                        Repeated("<a>", 50000) + Repeated("</a>", 50000) + "</Languages>");
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(QV_SetLanguage(0), 0);
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
}

// TinyXML compares each attribute with every one before it on the element.
TEST_F(HostileFileTest, ElementWithTooManyAttributesFailsToLoad) {
    const auto withAttributes = [](int count) {
        std::string attributes;
        for (int i = 0; i < count; ++i) {
            attributes += " x" + std::to_string(i) + "=\"\"";
        }
        return "<Language><Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Wide\"" +
               attributes + "/></Sub></Module></Language>";
    };
    ASSERT_TRUE(LoadsAsLanguageFile(withAttributes(254)));
    EXPECT_EQ(LoadedText(), L"Wide");
    for (const int count : {255, 100000}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(LoadsAsLanguageFile(withAttributes(count)));
        EXPECT_EQ(LoadedText(), L"");
    }
}

// Markup that TinyXML does not take for nesting counts for nothing, however much of it there is.
TEST_F(HostileFileTest, MarkupThatDoesNotNestIsNotCounted) {
    const std::string notNesting[] = {
        Repeated("<!-- <a> -->", 1000),
        Repeated("<![CDATA[<a>]]>", 1000),
        Repeated("<b c=\"&lt;a&gt;\" d='<a>'/>", 1000),
        Repeated("<b></b>", 1000),
    };
    for (const std::string& siblings : notNesting) {
        SCOPED_TRACE(siblings.substr(0, 40));
        EXPECT_TRUE(LoadsAsLanguageFile(
            "<Language><Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"Kept\"/>" +
            siblings + "</Sub></Module></Language>"));
        EXPECT_EQ(LoadedText(), L"Kept");
    }
}

// A file without byte-order mark or declaration is UTF-8, its character references included.
TEST_F(HostileFileTest, CharacterReferencesReadAsUnicodeWithOrWithoutDeclaration) {
    const std::string body =
        "<Language><Module Module=\"Main\"><Sub Sub=\"Num\">"
        "<IDS ID=\"1\" String=\"Fran&#xE7;ais &#x65E5;&#26412; \xc3\xa7\"/></Sub></Module>"
        "</Language>";
    const std::string prefixes[] = {
        "",
        "\xef\xbb\xbf",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<!-- no declaration -->\n",
    };
    for (const std::string& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(LoadsAsLanguageFile(prefix + body));
        EXPECT_EQ(LoadedText(), L"Fran\u00e7ais \u65e5\u672c \u00e7");
    }
}

// Saved by an editor in a legacy code page and not declared: read byte by byte, so the ASCII is
// intact and each byte that is no UTF-8 shows as U+FFFD, instead of the whole file failing.
TEST_F(HostileFileTest, UndeclaredLegacyTextLoadsWithItsAsciiIntact) {
    app_.writeCatalogue(
        "<Languages><Type ID=\"0\" File=\"Strings.xml\" Name=\"Espa\xF1ol\"/></Languages>");
    ASSERT_TRUE(LoadsAsLanguageFile(
        "<Language><Module Module=\"Main\"><Sub Sub=\"Num\">"
        "<IDS ID=\"1\" String=\"gro\xDF &amp; Caf\xE9\"/></Sub></Module></Language>"));
    EXPECT_EQ(LoadedText(), L"gro\uFFFD & Caf\uFFFD");
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), 0);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(*names.begin(), L"Espa\uFFFDol");
}

// Notepad's "Unicode": TinyXML would call it an empty document.
TEST_F(HostileFileTest, Utf16IsNamedAsSuch) {
    EXPECT_FALSE(LoadsAsLanguageFile(std::string("\xFF\xFE<\0L\0/\0>\0", 10)));
    const wchar_t* text = nullptr;
    EXPECT_EQ(QV_GetLastError(&text), QV_ERROR_MALFORMED_XML);
    EXPECT_NE(std::wstring(text).find(L"Strings.xml: UTF-16: save the file as UTF-8"),
              std::wstring::npos)
        << text;
}

#if !defined(_WIN32)
// Opening a FIFO for reading blocks until a writer comes; the library must not wait for one.
TEST_F(HostileFileTest, FifoInPlaceOfAFileLoadsNothingAndDoesNotBlock) {
    const std::filesystem::path catalogue = app_.path() / "Language" / "Language.xml";
    const std::filesystem::path languageFile = app_.path() / "Language" / "ORVAN" / "Strings.xml";
    std::filesystem::remove(languageFile);
    ASSERT_EQ(::mkfifo(languageFile.c_str(), 0600), 0);
    alarm(20);  // a regression fails the run instead of hanging it
    EXPECT_EQ(QV_LoadQarvel(), 0);
    EXPECT_EQ(LoadedText(), L"");

    std::filesystem::remove(catalogue);
    ASSERT_EQ(::mkfifo(catalogue.c_str(), 0600), 0);
    EXPECT_EQ(QV_LoadQarvel(), 0);
    ovix::DList<std::wstring> names;
    EXPECT_EQ(QV_GetAllLangType(names), -1);
    EXPECT_EQ(QV_GetCrashRptFilePath(), nullptr);
    alarm(0);
}
#endif

}  // namespace
}  // namespace qarvel_test
