// `qarvel convert` with the strict readers on the other side: the XLIFF schema, translate-toolkit's
// converters between PO and XLIFF, and the translators' comments either format carries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "changed_lines.h"
#include "convert_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every kind of text a language file holds: markup characters, quotes, the end of a CDATA
// section, white space of every sort and at either end, spaces alone, letters beyond ASCII and
// beyond the BMP, a character XML 1.0 forbids; the review mark on two of them.
constexpr char kEnglishTexts[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Texts" Min="1" Max="99">
        <Sub Sub="Num">
            <IDS ID="1" String="&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;quoted&quot; 'single' ]]&gt;"/>
            <IDS ID="2" String="Tab&#9;CR&#13;LF&#10;end"/>
            <IDS ID="3" String="   "/>
            <IDS ID="4" String="  two at either end  "/>
            <IDS ID="5" String="Größe 😀 日本語"/>
            <IDS ID="6" String="Bell&#1;and DEL&#127;"/>
            <IDS ID="7" String="Fish &amp;&amp; &amp;Chips"/>
            <IDS ID="8" String=""/>
        </Sub>
    </Module>
</Language>
)";

constexpr char kDeutschTexts[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Texts" Min="1" Max="99">
        <Sub Sub="Num">
            <IDS ID="1" String="&lt;b&gt;Fett&lt;/b&gt; &amp; &quot;zitiert&quot; 'einfach' ]]&gt;" Review="needed" ReviewReference="&lt;b&gt;Old&lt;/b&gt;"/>
            <IDS ID="2" String="Tab&#9;CR&#13;LF&#10;Ende" Review="needed" ReviewReference=""/>
            <IDS ID="3" String="   "/>
            <IDS ID="4" String="  zwei an jedem Ende  "/>
            <IDS ID="5" String="Größe 😀 日本語"/>
            <IDS ID="6" String="Glocke&#1;und DEL&#127;"/>
            <IDS ID="7" String="Fisch &amp;&amp; &amp;Pommes"/>
        </Sub>
    </Module>
</Language>
)";

// The strict schema imports xml.xsd from the W3C's address; the catalogue sends that to
// Debian's copy beside it, so that xmllint never goes to the network.
ClientRun ValidateXliff(const fs::path& folder, const std::string& file) {
    const fs::path schemas = fs::path(QARVEL_XLIFF_STRICT_XSD).parent_path();
    const fs::path catalogue = folder / "catalog.xml";
    std::ofstream(catalogue, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n"
           "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
           "  <system systemId=\"http://www.w3.org/2001/xml.xsd\" uri=\"file://"
        << (schemas / "xml.xsd").string() << "\"/>\n</catalog>\n";
    return RunClient({"env", "XML_CATALOG_FILES=" + catalogue.string(), QARVEL_XMLLINT, "--noout",
                      "--nonet", "--schema", QARVEL_XLIFF_STRICT_XSD, file});
}

class ConvertExchangeTest : public ConvertTest {
protected:
    void useTexts() {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", kEnglishTexts);
        app_.writeLanguageFile("Deutsch.xml", kDeutschTexts);
    }
};

TEST_F(ConvertExchangeTest, EveryExportedXliffIsValidAgainstTheStrictSchema) {
    SKIP_WITHOUT_CLIENTS();
    struct Case {
        const char* name;
        std::function<void()> use;
        const char* language;
    };
    const Case cases[] = {
        {"the sample in German", [this] { useSample(); }, "1"},
        {"the sample's reference", [this] { useSample(); }, "0"},
        {"every kind of entry, review marks and a missing one", [this] { useOwnApp(); }, "1"},
        {"every kind of text", [this] { useTexts(); }, "1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.use();
        const ToolRun exported = convert({"--language", test.language, "--to", file("de.xlf")});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const ClientRun valid = ValidateXliff(work_.path(), file("de.xlf"));
        EXPECT_EQ(valid.status, 0) << valid.err << read("de.xlf");
        EXPECT_EQ(valid.err, file("de.xlf") + " validates\n");
    }
}

// The validation sees what it must: the two places it refused in the tool's files before, and a
// unit without its source.
TEST_F(ConvertExchangeTest, TheSchemaRefusesWhatTheStrictReadersRefuse) {
    SKIP_WITHOUT_CLIENTS();
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"prop-group", R"(<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="a" datatype="plaintext" source-language="x-qarvel-0"><header>
    <prop-group name="qarvel"><prop prop-type="language">1</prop></prop-group></header>
  <body/></file></xliff>)"},
        {"alt-trans", R"(<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="a" datatype="plaintext" source-language="x-qarvel-0"><body>
    <trans-unit id="a"><source>a</source><alt-trans><source>b</source></alt-trans></trans-unit>
  </body></file></xliff>)"},
        {"target", R"(<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="a" datatype="plaintext" source-language="x-qarvel-0"><body>
    <trans-unit id="a"><target>a</target></trans-unit></body></file></xliff>)"},
    };
    for (const auto& [element, text] : refused) {
        SCOPED_TRACE(element);
        write("refused.xlf", text);
        const ClientRun run = ValidateXliff(work_.path(), file("refused.xlf"));
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find("element " + element), std::string::npos) << run.err;
    }
}

TEST_F(ConvertExchangeTest, EveryKindOfTextComesBackFromXliffAsItWas) {
    useTexts();
    const auto before = snapshot();
    const ToolRun exported = convert({"--language", "1", "--to", file("de.xlf")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The bell has no place in XML 1.0, not even as a reference: its unit stays out.
    EXPECT_EQ(exported.out,
              "7 units, 6 translated, 2 needs review: " + file("de.xlf") +
                  "\nleft out: Texts|Num|6: a text holds a character XML 1.0 cannot (see "
                  "`qarvel check`)\n");
    EXPECT_EQ(read("de.xlf").find("Glocke"), std::string::npos);
    const ToolRun imported = convert({"--from", file("de.xlf")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out.find("0 updated, 0 added, "), 0u) << imported.out;
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace qarvel_test
