// A rewritten file is the bytes it was read from with only what the edit changed: on files whose
// quotes, references, line breaks, marks and bytes a printer would spell otherwise.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_folder.h"
#include "formats/xml_equal.h"
#include "formats/xml_splice.h"
#include "replaced_together.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using qarvel::tool::FileReplacement;
using qarvel::tool::LoadedXmlFile;
using qarvel::tool::SameXml;
using qarvel::tool::SpliceXml;

// The first element, in document order, whose attribute `name` is `value`.
TiXmlElement* Find(TiXmlNode& node, const char* name, const char* value) {
    // Depth first: a child is tested before its own descendants and those before its next sibling,
    // which gives document order. The node passed in is not tested itself.
    for (TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (TiXmlElement* element = child->ToElement()) {
            const char* has = element->Attribute(name);
            if (has != nullptr && std::strcmp(has, value) == 0) {
                return element;
            }
        }
        if (TiXmlElement* found = Find(*child, name, value)) {
            return found;
        }
    }
    return nullptr;
}

// Looks up by the ID attribute alone, whatever the element is called. It throws instead of
// returning null, so a mistyped id in a case stops the test with that id in the message. The
// element still belongs to the document.
TiXmlElement& Ids(TiXmlDocument& document, const char* id) {
    TiXmlElement* found = Find(document, "ID", id);
    if (found == nullptr) {
        throw std::runtime_error(std::string("no IDS ") + id);
    }
    return *found;
}

// The attributes are written in the order they are set here, so ID has to come before String to
// match the expected bytes.
TiXmlElement NewIds(const char* id, const char* text) {
    TiXmlElement element("IDS");
    element.SetAttribute("ID", id);
    element.SetAttribute("String", text);
    return element;
}

// Everything a printer would respell: a byte-order mark, CR LF, a comment, a blank line, '>'
// and "'" as they are, a value in single quotes holding '"', decimal and hex references, a value
// without quotes, " />" beside "/>", and an empty Sub.
const std::string kFile =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- kept as it is: <IDS ID=\"1\"/> -->\r\n"
    "<Language>\r\n"
    "    <Module Module=\"Main\" Min=\"100\" Max=\"199\">\r\n"
    "\r\n"
    "        <Sub Sub=\"Num\">\r\n"
    "            <IDS ID=\"100\" String=\"It's > here\"/>\r\n"
    "            <IDS ID='101' String='Say \"hi\"'/>\r\n"
    "            <IDS ID=\"102\" String=\"&#169; &#x1F600;&#9;Ctrl+C\"/>\r\n"
    "            <IDS ID=\"103\" String=Open />\r\n"
    "        </Sub>\r\n"
    "        <Sub Sub=\"Menu\"/>\r\n"
    "    </Module>\r\n"
    "</Language>\r\n";

// kFile with `count` lines from `first` (0-based) replaced by `with`, which may be several lines
// or none.
std::string FileWith(std::size_t first, std::size_t count, const std::string& with) {
    // Copies kFile line by line, each line with its CR LF, so `with` has to bring its own line
    // breaks. FileWith(7, 1, "") drops the line of IDS 101 and nothing else.
    std::string file;
    std::size_t start = 0;
    for (std::size_t line = 0; start < kFile.size(); ++line) {
        // Relies on kFile ending in a line break. Without one, find would give npos, end would
        // wrap to 0 and the loop would start over without end.
        const std::size_t end = kFile.find('\n', start) + 1;
        if (line == first) {
            // Goes in once, when the first replaced line is reached; the lines after it within
            // `count` are only skipped.
            file += with;
        }
        if (line < first || line >= first + count) {
            file += kFile.substr(start, end - start);
        }
        start = end;
    }
    return file;
}

// One edit and its exact result: `before` is written to disk and parsed, `edit` changes the parsed
// tree, and `after` is what the splice has to return, byte for byte.
struct SpliceCase {
    const char* name;
    std::string before;
    std::function<void(TiXmlDocument&)> edit;
    std::string after;
};

// Each case gets its own freshly parsed document, so cases don't depend on their order. The case
// with a NUL passes the length 17 because a string made from the literal alone would end at the
// NUL: 10 bytes of element, a line break, the NUL, "rest" and a line break.
std::vector<SpliceCase> Cases() {
    // Lines as FileWith counts them: 5 opens Sub Num, 6 to 9 hold IDS 100 to 103, 10 closes it, 11
    // is the empty Sub Menu and 12 closes the Module. A line added to kFile shifts these numbers
    // in the cases below.
    return {
        {"nothing edited", kFile, [](TiXmlDocument&) {}, kFile},
        {"a value in single quotes keeps them", kFile,
         [](TiXmlDocument& d) { Ids(d, "101").SetAttribute("String", "It's \"new\""); },
         FileWith(7, 1, "            <IDS ID='101' String='It&apos;s \"new\"'/>\r\n")},
        {"markup and a tab, spelled as the file spells them", kFile,
         [](TiXmlDocument& d) { Ids(d, "100").SetAttribute("String", "a<b> & \"c\"\td"); },
         FileWith(6, 1,
                  "            <IDS ID=\"100\" String=\"a&lt;b> &amp; &quot;c&quot;&#9;d\"/>\r\n")},
        {"a value without quotes gets the file's", kFile,
         [](TiXmlDocument& d) { Ids(d, "103").SetAttribute("String", "Close"); },
         FileWith(9, 1, "            <IDS ID=\"103\" String=\"Close\" />\r\n")},
        {"attributes added after the last, in its quotes", kFile,
         [](TiXmlDocument& d) {
             // The last attribute is in single quotes, so the new ones are too, and the
             // apostrophes in "Say 'hi'" have to become &apos;. The double quotes in String stay
             // as they were, since that value is not touched.
             Ids(d, "101").SetAttribute("Review", "needed");
             Ids(d, "101").SetAttribute("ReviewReference", "Say 'hi'");
         },
         FileWith(7, 1,
                  "            <IDS ID='101' String='Say \"hi\"' Review='needed' "
                  "ReviewReference='Say &apos;hi&apos;'/>\r\n")},
        {"an attribute removed with the space before it", kFile,
         [](TiXmlDocument& d) { Ids(d, "102").RemoveAttribute("String"); },
         FileWith(8, 1, "            <IDS ID=\"102\"/>\r\n")},
        {"an element removed with its line", kFile,
         [](TiXmlDocument& d) {
             // RemoveChild deletes the element, so `ids` must not be used after it. Indentation
             // and CR LF go with the element, or a blank line would be left.
             TiXmlElement& ids = Ids(d, "101");
             ids.Parent()->RemoveChild(&ids);
         },
         FileWith(7, 1, "")},
        {"an element with its children removed with their lines", kFile,
         [](TiXmlDocument& d) {
             // IDS 101 only serves to reach its Sub. Removing that takes six lines, 5 to 10: the
             // opening tag, four entries and the closing tag.
             TiXmlElement& ids = Ids(d, "101");
             ids.Parent()->Parent()->RemoveChild(ids.Parent());
         },
         FileWith(5, 6, "")},
        {"an element added on a line of its own after its neighbour", kFile,
         [](TiXmlDocument& d) {
             // The new element takes its indentation from the neighbour but not its spelling: it
             // gets quotes and "/>" although IDS 103 has neither quotes around Open nor an end
             // without a space.
             TiXmlElement& last = Ids(d, "103");
             last.Parent()->InsertAfterChild(&last, NewIds("104", "New\ttab"));
         },
         FileWith(9, 1,
                  "            <IDS ID=\"103\" String=Open />\r\n"
                  "            <IDS ID=\"104\" String=\"New&#9;tab\"/>\r\n")},
        {"an element added into an empty one", kFile,
         [](TiXmlDocument& d) { Find(d, "Sub", "Menu")->InsertEndChild(NewIds("128_0", "&File")); },
         FileWith(11, 1,
                  "        <Sub Sub=\"Menu\">\r\n"
                  "            <IDS ID=\"128_0\" String=\"&amp;File\"/>\r\n"
                  "        </Sub>\r\n")},
        {"an element added with children, a unit deeper each", kFile,
         [](TiXmlDocument& d) {
             // InsertEndChild stores a copy, so the tree is built from the inside out: an IDS put
             // into `num` after `num` went into `module` would not reach the document. The
             // expected lines are indented by 4, 8 and 12 spaces.
             TiXmlElement module("Module");
             module.SetAttribute("Module", "Options");
             TiXmlElement num("Sub");
             num.SetAttribute("Sub", "Num");
             num.InsertEndChild(NewIds("200", "Options"));
             module.InsertEndChild(num);
             d.RootElement()->InsertEndChild(module);
         },
         FileWith(12, 1,
                  "    </Module>\r\n"
                  "    <Module Module=\"Options\">\r\n"
                  "        <Sub Sub=\"Num\">\r\n"
                  "            <IDS ID=\"200\" String=\"Options\"/>\r\n"
                  "        </Sub>\r\n"
                  "    </Module>\r\n")},
        {"on a line of others, only the element's own bytes go",
         "<L><S><I a=\"1\"/><I a=\"2\"/></S></L>",
         [](TiXmlDocument& d) {
             // The neighbour and the closing tags share the line, so taking the whole line would
             // take them too.
             TiXmlElement* first = Find(d, "a", "1");
             first->Parent()->RemoveChild(first);
         },
         "<L><S><I a=\"2\"/></S></L>"},
        {"added on the line of its neighbour", "<L><S><I a=\"1\"/></S></L>",
         [](TiXmlDocument& d) {
             // No line break stands between the elements here, so none is added before the new
             // one.
             TiXmlElement added("I");
             added.SetAttribute("a", "2");
             Find(d, "a", "1")->Parent()->InsertEndChild(added);
         },
         "<L><S><I a=\"1\"/><I a=\"2\"/></S></L>"},
        {"lone CR line breaks", "<L>\r\t<S>\r\t\t<I a=\"1\"/>\r\t</S>\r</L>\r",
         [](TiXmlDocument& d) {
             // The new element has to repeat the lone CR and two tabs in front of its neighbour;
             // an LF or CR LF would mix line breaks in the file.
             TiXmlElement added("I");
             added.SetAttribute("a", "2");
             Find(d, "a", "1")->Parent()->InsertEndChild(added);
         },
         "<L>\r\t<S>\r\t\t<I a=\"1\"/>\r\t\t<I a=\"2\"/>\r\t</S>\r</L>\r"},
        {"what follows a NUL the loader stopped at", std::string("<L a=\"1\"/>\n\0rest\n", 17),
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "2"); },
         std::string("<L a=\"2\"/>\n\0rest\n", 17)},
        {"a Latin-1 file, read byte by byte",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<L a=\"x\xC2\" b=\"y\"/>\n",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "w"); },
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<L a=\"w\" b=\"y\"/>\n"},
        {"marks TinyXML skips as white space",
         "<L \xEF\xBB\xBF"
         "a =\xEF\xBF\xBF\"1\"\xEF\xBF\xBE/>",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "2"); },
         "<L \xEF\xBB\xBF"
         "a =\xEF\xBF\xBF\"2\"\xEF\xBF\xBE/>"},
        {"an attribute removed that the next follows without a space",
         "<L a=\"1\"b=\"2\" c=\"3\"/>",
         [](TiXmlDocument& d) {
             // An attribute normally goes with the space before it. Here that would join the tag
             // name to what follows, as in <Lb="2"/>, so one space has to stay when `a` goes. `c`
             // goes with its own space.
             d.RootElement()->RemoveAttribute("a");
             d.RootElement()->RemoveAttribute("c");
         },
         "<L b=\"2\"/>"},
        {"an empty value without quotes before added attributes", "<L a=/>",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("b", "1"); }, "<L a=\"\" b=\"1\"/>"},
        {"a lead byte in a new value takes the bytes of its step as they are",
         "<?xml version=\"1.0\"?>\n<L a=\"1\"/>",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "x\xC2\"<y"); },
         "<?xml version=\"1.0\"?>\n<L a=\"x\xC2\"&lt;y\"/>"},
        {"a space written as a reference goes with the element beside it",
         "<L><a/>&#10;<b/>text<c/>&#32;<d/></L>",
         [](TiXmlDocument& d) {
             // Left behind, the &#10; before b would stand directly in front of "text" and become
             // part of it, and the file would no longer read back as the edited tree.
             TiXmlElement* root = d.RootElement();
             root->RemoveChild(root->FirstChildElement("b"));
             root->RemoveChild(root->FirstChildElement("d"));
         },
         "<L><a/>text<c/></L>"},
        {"a reference that runs to a far ';' past a quote", "<L a=\"&#x4\" b=\"&#x41;\"/>",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "B"); }, "<L a=\"B\"/>"},
        {"a reference that runs to a far ';' past a tag", "<L>t&#x4<q>&#x41;</L>",
         [](TiXmlDocument& d) { d.RootElement()->InsertEndChild(TiXmlElement("I")); },
         "<L>t&#x4<q>&#x41;<I /></L>"},
        {"a literal \"&#x\" in a value", "<L a=\"1\"/>",
         [](TiXmlDocument& d) { d.RootElement()->SetAttribute("a", "&#x41; &amp;"); },
         "<L a=\"&amp;#x41; &amp;amp;\"/>"},
    };
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own application
// folder and with the file count at 0.
class SpliceTest : public ::testing::Test {
protected:
    LoadedXmlFile load(const std::string& bytes) {
        // A new name for each call, file1.xml, file2.xml and so on, so that loading the same bytes
        // twice gives two files and two separate trees.
        const fs::path file = dir_.path() / ("file" + std::to_string(++files_) + ".xml");
        // The path is cut back to one relative to the application folder, while the load below
        // uses the full path.
        app().writeFile(file.lexically_relative(dir_.path()), bytes);
        return LoadedXmlFile::Load(file);
    }
    const TempAppDir& app() const { return dir_; }

    TempAppDir dir_{"qarvel-splice"};
    int files_ = 0;
};

TEST_F(SpliceTest, ChangesOnlyTheBytesOfWhatTheEditChanged) {
    for (const SpliceCase& test : Cases()) {
        SCOPED_TRACE(test.name);
        // Parsed apart from the edited copy below: the splice finds what changed by having both
        // trees, so the original must stay as it was read.
        const LoadedXmlFile original = load(test.before);
        ASSERT_TRUE(original.loaded()) << original.load.description;
        LoadedXmlFile edited = load(test.before);
        test.edit(*edited.document);
        // Takes the file's bytes, the text the loader kept and both trees. The result is optional,
        // and a value here means the edit could be placed in the bytes.
        const std::optional<std::string> spliced =
            SpliceXml(test.before, original.text, *original.document, *edited.document);
        // Has to stop the test, because the next line reads the value.
        ASSERT_TRUE(spliced.has_value());
        EXPECT_EQ(*spliced, test.after);
        // What the expected bytes mean is what the edit meant.
        const LoadedXmlFile back = load(test.after);
        ASSERT_TRUE(back.loaded()) << back.load.description;
        EXPECT_TRUE(SameXml(*back.document, *edited.document));
    }
}

// For these edits the splice returns no value, which leaves the file to be printed whole.
TEST_F(SpliceTest, LeavesToTheWholePrintWhatItDoesNotPlace) {
    const std::vector<std::pair<const char*, std::function<void(TiXmlDocument&)>>> edits = {
        {"a changed text", [](TiXmlDocument& d) { d.RootElement()->FirstChild()->SetValue("y"); }},
        {"a changed comment",
         [](TiXmlDocument& d) { d.RootElement()->NextSibling()->SetValue("other"); }},
        {"a comment added",
         [](TiXmlDocument& d) { d.RootElement()->InsertEndChild(TiXmlComment()); }},
        {"an element added at the top of an empty document",
         [](TiXmlDocument& d) {
             d.Clear();
             d.InsertEndChild(TiXmlElement("L"));
         }},
        {"a renamed element", [](TiXmlDocument& d) { d.RootElement()->SetValue("M"); }},
    };
    // The edits depend on this shape: the text is the root's first child and the comment is the
    // root's next sibling.
    const std::string file = "<L>x</L>\n<!-- c -->\n";
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        const LoadedXmlFile original = load(file);
        ASSERT_TRUE(original.loaded());
        // Loaded anew for each edit, so that a renamed or cleared document doesn't carry over into
        // the next one.
        LoadedXmlFile edited = load(file);
        edit(*edited.document);
        EXPECT_FALSE(SpliceXml(file, original.text, *original.document, *edited.document));
    }
}

// A broken UTF-8 sequence that TinyXML steps over takes a quote or '<' with it, and positions
// after it no longer say where an edit goes.
TEST_F(SpliceTest, LeavesToTheWholePrintAUtf8FileWithABrokenSequence) {
    // C2 announces a two-byte character, so the quote after it is taken into the value and the
    // second quote ends it. In the Latin-1 case above, the same byte is a character of its own and
    // the splice goes through.
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L a=\"x\xC2\"\" b=\"y\"/>\n";
    const LoadedXmlFile original = load(file);
    ASSERT_TRUE(original.loaded());
    LoadedXmlFile edited = load(file);
    edited.document->RootElement()->SetAttribute("a", "w");
    EXPECT_FALSE(SpliceXml(file, original.text, *original.document, *edited.document));
}

// An unedited document that is added and committed has to leave the file itself alone, not write
// equal bytes over it.
TEST_F(SpliceTest, AFileNobodyChangedIsNotReplaced) {
    const fs::path file = dir_.path() / "Language" / "ORVAN" / "Deutsch.xml";
    app().writeLanguageFile("Deutsch.xml", kFile);
    // Set back a day, so that a rewrite would show in the time even on a file system with coarse
    // time stamps.
    const auto old = fs::last_write_time(file) - std::chrono::hours(24);
    fs::last_write_time(file, old);
    const LoadedXmlFile loaded = LoadedXmlFile::Load(file);
    ASSERT_TRUE(loaded.loaded());
    FileReplacement replacement(dir_.path() / "Language");
    replacement.add(*loaded.document, file, file);
    replacement.commit();
    EXPECT_EQ(fs::last_write_time(file), old);
    EXPECT_EQ(ReadFileText(file), kFile);
    // The language file has to be the only entry in its folder, so no temporary or backup file may
    // be left next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

// Takes the other path to the end: a changed text is an edit the splice declines, and the commit
// still has to write the file.
TEST_F(SpliceTest, WhatItDoesNotPlaceIsWrittenWholeAndReadsBack) {
    const fs::path file = dir_.path() / "Language" / "ORVAN" / "Deutsch.xml";
    app().writeLanguageFile("Deutsch.xml", "<L a='1'>x</L>\r\n");
    LoadedXmlFile loaded = LoadedXmlFile::Load(file);
    ASSERT_TRUE(loaded.loaded());
    // Holds an ampersand, so that the result also shows the text being escaped.
    loaded.document->RootElement()->FirstChild()->SetValue("y & z");
    FileReplacement replacement(dir_.path() / "Language");
    replacement.add(*loaded.document, file, file);
    replacement.commit();
    // The double quotes around 1 show that the file was printed whole, since a splice would have
    // kept the single ones. The CR LF at the end has to survive the printing.
    EXPECT_EQ(ReadFileText(file), "<L a=\"1\">y &amp; z</L>\r\n");
}

}  // namespace
}  // namespace qarvel_test
