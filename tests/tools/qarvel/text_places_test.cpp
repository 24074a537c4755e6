// Where check finds an attribute's text in the file: at TinyXML's own row and column of it,
// counted as TinyXML counts them, on files whose line ends, tabs and bytes make a naive count go
// astray.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "app_folder.h"
#include "formats/text_places.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

constexpr char kCatalogue[] =
    "<Languages>\n    <Type ID=\"0\" Name=\"English\" File=\"English.xml\"/>\n</Languages>\n";

// A language file whose one IDS has a String with a bare '&', after `before` on its line;
// `head` stands between the declaration and the root.
std::string LanguageFile(const std::string& declaration, const std::string& head,
                         const std::string& before) {
    // With a one-line declaration and no head, the IDS element stands on row 5. What is put in
    // `before` shifts only its column there, unless it holds a line break itself.
    return declaration + head + "<Language>\n<Module Module=\"M\">\n<Sub Sub=\"Num\">\n" + before +
           "<IDS ID=\"1\" String=\"a & b\"/>\n</Sub>\n</Module>\n</Language>\n";
}

struct PlaceCase {
    const char* name;
    std::string file;
};

// The declared encoding decides how columns are counted: as UTF-8 a character of several bytes
// takes one step, while under Latin-1 each byte takes one.
const char kUtf8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::vector<PlaceCase> Cases() {
    return {
        {"CR LF line ends",
         "<?xml version=\"1.0\"?>\r\n<Language>\r\n<Module Module=\"M\">\r\n<Sub Sub=\"Num\">\r\n"
         "<IDS ID=\"1\" String=\"a & b\"/>\r\n</Sub>\r\n</Module>\r\n</Language>\r\n"},
        {"lone CR line ends",
         "<Language>\r<Module Module=\"M\">\r<Sub Sub=\"Num\">\r\t<IDS ID=\"1\" "
         "String=\"a & b\"/>\r</Sub>\r</Module>\r</Language>\r"},
        {"tabs", LanguageFile(kUtf8, "", " \t  \t<X Y=\"\t\"/>\t")},
        {"lead bytes C0 and C1, one step each", LanguageFile(kUtf8, "", "<X Y=\"\xC0\xC1\"/>")},
        {"bytes F5 to FF, one step each",
         LanguageFile(kUtf8, "", "<X Y=\"\xF5\xF6\xF7\xF8\xFF\"/>")},
        {"non-characters EF BF BE and EF BF BF, no column",
         LanguageFile(kUtf8, "", "<X Y=\"\xEF\xBF\xBE\xEF\xBF\xBF\"/>")},
        {"a byte-order mark inside a value, no column",
         LanguageFile(kUtf8, "", "<X Y=\"\xEF\xBB\xBF\"/>")},
        {"characters of two to four bytes",
         LanguageFile(kUtf8, "", "<X Y=\"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\"/>")},
        {"a lead byte whose step takes the line break with it",
         LanguageFile(kUtf8, "<!--\xE3\n-->\n", "")},
        {"a file declared as Latin-1, one column per byte",
         LanguageFile("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "",
                      "<X Y=\"\xE4\xE4\xE4\xF6\"/>")},
        {"an undeclared file that is no UTF-8, one column per byte",
         LanguageFile("", "", "<X Y=\"\xE4\xE4\xE4\xF6\"/>")},
        {"a declaration counted as UTF-8 from its last attribute, a lead byte taking its line "
         "break",
         LanguageFile("<?xml version=\"1.0\" x\xE3>\n", "", "")},
        {"a '>' in a quoted value of the declaration",
         LanguageFile("<?xml version=\"1>\xE3\" encoding=\"UTF-8\"?>\n", "",
                      "<X Y=\"\xE2\x82\xAC\"/>")},
        {"a byte-order mark and a declaration of another encoding",
         LanguageFile("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "",
                      "<X Y=\"\xE2\x82\xAC\"/>")},
    };
}

// Every attribute of the file, as the tool's loader reads it, with TinyXML's row and column.
struct Loaded {
    qarvel::tool::LoadedXmlFile xml;
    // These point into the document held by xml, so they are valid only as long as that document
    // is.
    std::vector<const TiXmlAttribute*> attributes;
};

Loaded Load(const TempDir& folder, const std::string& contents) {
    const std::filesystem::path path = folder.path() / "file.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    Loaded loaded{qarvel::tool::LoadedXmlFile::Load(path), {}};
    // In document order, as check visits them.
    const TiXmlNode* node = loaded.xml.loaded() ? loaded.xml.document->RootElement() : nullptr;
    while (node != nullptr) {
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
                loaded.attributes.push_back(a);
            }
        }
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent();
        }
        node = node ? node->NextSibling() : nullptr;
    }
    return loaded;
}

TEST(TextPlacesTest, EveryAttributeStandsWhereTinyXmlCountsIt) {
    for (const PlaceCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        const TempDir folder("qarvel-places");
        const Loaded loaded = Load(folder, test.file);
        ASSERT_TRUE(loaded.xml.loaded());
        // Without this a file that gave no attributes would pass, as the loops below would have
        // nothing to check.
        ASSERT_FALSE(loaded.attributes.empty());
        // Document order, as check asks; then each again, as a later rule may ask.
        qarvel::tool::TextPlaces places(loaded.xml.text, *loaded.xml.document);
        // The second pass starts again at the first attribute after the last one was asked for, so
        // a lookup must also work backwards from where the previous one ended.
        for (int pass = 0; pass < 2; ++pass) {
            for (const TiXmlAttribute* attribute : loaded.attributes) {
                const std::string name = attribute->Name();
                const auto offset = places.OffsetOf(attribute->Row(), attribute->Column());
                ASSERT_TRUE(offset.has_value()) << name;
                // The place of an attribute is the first byte of its name, so the text at the
                // offset must begin with that name. On a mismatch the message shows the 12 bytes
                // found there instead.
                EXPECT_EQ(loaded.xml.text.compare(*offset, name.size(), name), 0)
                    << name << " at " << attribute->Row() << ":" << attribute->Column()
                    << " finds \"" << loaded.xml.text.substr(*offset, 12) << "\"";
            }
        }
    }
}

// In row 1 the tab stands in column 3 and moves on to column 5, where b is byte 3. Row 2 begins at
// byte 11, so column 4 is byte 14, the d. Column 40 lies past the end of its row, row 9 past the
// text, and row 0 does not exist, as rows count from 1.
TEST(TextPlacesTest, NoPlaceBeyondARowOrTheText) {
    const TempDir folder("qarvel-places");
    const Loaded loaded = Load(folder, "<a\tb=\"1\"/>\n<c d=\"2\"/>\n");
    ASSERT_TRUE(loaded.xml.loaded());
    qarvel::tool::TextPlaces places(loaded.xml.text, *loaded.xml.document);
    EXPECT_EQ(places.OffsetOf(1, 5), std::optional<std::size_t>(3));  // after the tab
    EXPECT_EQ(places.OffsetOf(2, 4), std::optional<std::size_t>(14));
    EXPECT_FALSE(places.OffsetOf(1, 40).has_value());
    EXPECT_FALSE(places.OffsetOf(9, 1).has_value());
    EXPECT_FALSE(places.OffsetOf(0, 1).has_value());
}

// A writer asks for the places of what it changes out of document order, from checkpoints on a
// row: the answers are those of a walk from the row's start, on a row of many checkpoints with
// tabs, characters of several bytes and marks of no column.
TEST(TextPlacesTest, PlacesAskedBackwardsOnALongRowAreThoseAskedInOrder) {
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><L>";
    for (int i = 0; i < 2000; ++i) {
        file += "<X\tY=\"\xC3\xA4\xEF\xBB\xBF\xE2\x82\xAC" + std::to_string(i) + "\"\t/>";
    }
    file += "</L>\n";
    const TempDir folder("qarvel-places");
    const Loaded loaded = Load(folder, file);
    ASSERT_TRUE(loaded.xml.loaded());
    ASSERT_GT(file.size(), 8 * qarvel::tool::TextPlaces::kCheckpointBytes);
    qarvel::tool::TextPlaces inOrder(loaded.xml.text, *loaded.xml.document);
    std::vector<std::size_t> expected;
    for (const TiXmlAttribute* attribute : loaded.attributes) {
        expected.push_back(inOrder.OffsetOf(attribute->Row(), attribute->Column()).value());
        ASSERT_EQ(loaded.xml.text.compare(expected.back(), 1, "Y"), 0);
    }
    qarvel::tool::TextPlaces backwards(loaded.xml.text, *loaded.xml.document);
    for (std::size_t i = loaded.attributes.size(); i-- > 0;) {
        const TiXmlAttribute& attribute = *loaded.attributes[i];
        EXPECT_EQ(backwards.OffsetOf(attribute.Row(), attribute.Column()), expected[i]) << i;
    }
}

// Check reads a value from TinyXML's place of it to where TinyXML ends it: past a mark of no
// column before the name, past a quote a lead byte takes with it.
TEST(TextPlacesTest, CheckReadsEachValueAsFarAsTinyXmlReadsIt) {
    const std::vector<PlaceCase> cases = {
        {"a byte-order mark before the name",
         std::string(kUtf8) + "<Language>\n<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                              "<IDS ID=\"1\" \xEF\xBB\xBFString=\"a & b\"/>\n"
                              "</Sub>\n</Module>\n</Language>\n"},
        {"a lead byte that takes the quote with it",
         std::string(kUtf8) + "<Language>\n<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                              "<IDS ID=\"1\" String=\"\xC2\"a & b\"/>\n"
                              "</Sub>\n</Module>\n</Language>\n"},
    };
    for (const PlaceCase& test : cases) {
        SCOPED_TRACE(test.name);
        TempAppDir app("qarvel-places");
        app.writeCatalogue(kCatalogue);
        app.writeLanguageFile("English.xml", test.file);
        const ToolRun run = RunQarvel({"check", ArgumentPath(app.path()), "--format", "json"});
        const nlohmann::json report = nlohmann::json::parse(run.out);
        int ampersands = 0;
        for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
            ampersands += diagnostic.at("check") == "bare-ampersand" ? 1 : 0;
        }
        EXPECT_EQ(ampersands, 1) << run.out;
    }
}

// The bare '&' is found on each file, at TinyXML's own place of its attribute.
TEST(TextPlacesTest, CheckFindsTheAmpersandWhereverItsAttributeStands) {
    for (const PlaceCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        TempAppDir app("qarvel-places");
        app.writeCatalogue(kCatalogue);
        app.writeLanguageFile("English.xml", test.file);
        const TempDir folder("qarvel-places");
        // The same bytes are loaded a second time beside the app folder, which gives TinyXML's own
        // row and column to hold against those that the command prints.
        const Loaded loaded = Load(folder, test.file);
        const TiXmlAttribute* text = nullptr;
        for (const TiXmlAttribute* attribute : loaded.attributes) {
            // Keeps the last attribute named String; the cases have one each, on the IDS element.
            text = std::string(attribute->Name()) == "String" ? attribute : text;
        }
        ASSERT_NE(text, nullptr);

        const ToolRun run = RunQarvel({"check", ArgumentPath(app.path()), "--format", "json"});
        const nlohmann::json found = nlohmann::json::parse(run.out).at("diagnostics");
        std::vector<nlohmann::json> ampersands;
        // Other findings on these files do not matter here, so only those about the ampersand are
        // kept.
        for (const nlohmann::json& diagnostic : found) {
            if (diagnostic.at("check") == "bare-ampersand") {
                ampersands.push_back(diagnostic);
            }
        }
        EXPECT_EQ(ampersands.size(), 1U) << found.dump(2);
        // Goes on to the next case instead of ending the test, and keeps the index 0 below from
        // reaching into an empty list.
        if (ampersands.size() != 1) {
            continue;
        }
        // The place reported is the start of the attribute's name, not that of the '&' within its
        // value.
        EXPECT_EQ(ampersands[0].at("line"), text->Row());
        EXPECT_EQ(ampersands[0].at("column"), text->Column());
    }
}

}  // namespace
}  // namespace qarvel_test
