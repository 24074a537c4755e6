// `qarvel convert` with the strict readers on the other side: the XLIFF schema, translate-toolkit's
// converters between PO and XLIFF, and the translators' comments either format carries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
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
        <Sub Sub="Keys">
            <IDS ID="Key 1:12" String="A key with a space and a colon"/>
        </Sub>
    </Module>
</Language>
)";

// Mirrors the English file but for ID 8: its empty source has no German entry, so an export has
// one unit more than it has translations. IDs 1 and 2 carry the review mark, the first with a
// ReviewReference full of markup, the second with an empty one.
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
        <Sub Sub="Keys">
            <IDS ID="Key 1:12" String="Ein Schlüssel mit Leerzeichen und Doppelpunkt"/>
        </Sub>
    </Module>
</Language>
)";

// Adds the app with the difficult texts to the two that ConvertTest can set up; the runs, the work
// folder and the snapshots come from there.
class ConvertExchangeTest : public ConvertTest {
protected:
    // Writes the catalogue and both language files, so it can follow useSample or useOwnApp in the
    // same folder: a test that loops over apps replaces what the case before left behind.
    void useTexts() {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", kEnglishTexts);
        app_.writeLanguageFile("Deutsch.xml", kDeutschTexts);
    }
};

// Exports four pairs of app and language and has xmllint check each against the strict schema. The
// exit status is not taken as enough: the message is compared too.
TEST_F(ConvertExchangeTest, EveryExportedXliffIsValidAgainstTheStrictSchema) {
    SKIP_WITHOUT_CLIENTS();
    struct Case {
        const char* name;
        // Puts the app in place for the case. It is kept as a function because the cases share one
        // app folder, so the set-up must run inside the loop and not while the table is built.
        std::function<void()> use;
        // The value for --language: "1" exports the German translation, "0" the reference itself.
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
        // Each case writes the same de.xlf, so it must be exported and validated before the next
        // case starts.
        const ToolRun exported = convert({"--language", test.language, "--to", file("de.xlf")});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const ClientRun valid = ValidateXliff(work_.path(), file("de.xlf"));
        EXPECT_EQ(valid.status, 0) << valid.err << read("de.xlf");
        // xmllint reports success on stderr, as the file's name and "validates". Comparing the
        // whole of stderr, and not just looking for that line, also fails on a warning printed
        // beside it.
        EXPECT_EQ(valid.err, file("de.xlf") + " validates\n");
    }
}

// Both languages by their tags as the catalogue writes them, by number where a tag is missing or
// could not be one; valid either way, and the import finds the language by the tag alone.
TEST_F(ConvertExchangeTest, TheXliffNamesBothLanguagesByTheirTagsAndStaysValid) {
    SKIP_WITHOUT_CLIENTS();
    struct Case {
        // Both attributes go into the catalogue's Type elements as they stand; an empty string
        // gives an element without a Locale.
        const char* reference;
        const char* target;
        // The two attributes as they must stand side by side in the file element, source first and
        // one space between them; the test looks for this text as a whole.
        const char* languages;
    };
    // The last two rows hold the fallbacks. Without a Locale the reference, ID 0, becomes
    // x-qarvel-0, and so does en_US, whose underscore no BCP 47 tag has. x-qarvel-7 has the form
    // of the tool's own number tags but stands on ID 1, so x-qarvel-1 is expected and the file
    // does not point to a language 7.
    const Case cases[] = {
        {R"(Locale="en-US")", R"(Locale="de-DE")",
         R"(source-language="en-US" target-language="de-DE")"},
        {R"(Locale="en")", R"(Locale="sr-Latn-RS")",
         R"(source-language="en" target-language="sr-Latn-RS")"},
        {R"(Locale="en-US-u-ca-gregory")", R"(Locale="qps-ploc")",
         R"(source-language="en-US-u-ca-gregory" target-language="qps-ploc")"},
        {R"(Locale="i-klingon")", R"(Locale="x-private")",
         R"(source-language="i-klingon" target-language="x-private")"},
        {"", R"(Locale="DE-de")", R"(source-language="x-qarvel-0" target-language="DE-de")"},
        {R"(Locale="en_US")", R"(Locale="x-qarvel-7")",
         R"(source-language="x-qarvel-0" target-language="x-qarvel-1")"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.languages);
        useOwnApp();
        // Replaces the catalogue that useOwnApp wrote and leaves its language files. The raw
        // strings break off inside each Type element, so that the attribute under test falls
        // before the closing slash.
        app_.writeCatalogue(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" )") +
                            test.reference + R"(/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml" )" +
                            test.target +
                            R"(/>
</Languages>
)");
        // Taken after the catalogue is rewritten and before the export, so the last comparison
        // covers both the export and the import.
        const auto before = snapshot();
        ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
        EXPECT_NE(read("de.xlf").find(test.languages), std::string::npos) << read("de.xlf");
        const ClientRun valid = ValidateXliff(work_.path(), file("de.xlf"));
        EXPECT_EQ(valid.status, 0) << valid.err;
        const ToolRun imported = convert({"--from", file("de.xlf")});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // find must give 0 and not merely a hit: the counts have to open the output. In "10
        // updated, 0 added, " the same text would be found at position 1.
        EXPECT_EQ(imported.out.find("0 updated, 0 added, "), 0u) << imported.out;
        EXPECT_NE(imported.out.find(": Deutsch.xml\n"), std::string::npos) << imported.out;
        EXPECT_EQ(snapshot(), before);
    }
}

// The validation sees what it must: the two places it refused in the tool's files before, and a
// unit without its source.
TEST_F(ConvertExchangeTest, TheSchemaRefusesWhatTheStrictReadersRefuse) {
    SKIP_WITHOUT_CLIENTS();
    // Pairs of the element that xmllint must name and a document that breaks the schema there. The
    // named element is where the check stops, not always the one at fault: a unit with a target
    // but no source is reported at target, since source had to come first.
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
        // xmllint words its errors as "element target: ...", so the name is looked for with that
        // word before it. The status alone would also be satisfied by a file that is not well
        // formed.
        EXPECT_NE(run.err.find("element " + element), std::string::npos) << run.err;
    }
}

// Needs no skip, since the tool reads back its own file and no outside program runs. Text 6 stays
// out of the export and must still survive: the import leaves alone an entry the file does not
// mention.
TEST_F(ConvertExchangeTest, EveryKindOfTextComesBackFromXliffAsItWas) {
    useTexts();
    const auto before = snapshot();
    const ToolRun exported = convert({"--language", "1", "--to", file("de.xlf")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The bell has no place in XML 1.0, not even as a reference: its unit stays out.
    EXPECT_EQ(exported.out,
              "8 units, 7 translated, 2 needs review: " + file("de.xlf") +
                  "\nleft out: Texts|Num|6: a text holds a character XML 1.0 cannot (see "
                  "`qarvel check`)\n");
    EXPECT_EQ(read("de.xlf").find("Glocke"), std::string::npos);
    const ToolRun imported = convert({"--from", file("de.xlf")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out.find("0 updated, 0 added, "), 0u) << imported.out;
    EXPECT_EQ(snapshot(), before);
}

// As a translator edits the PO that xliff2po made: two translations changed, found by their
// source texts, since the PO has no msgctxt.
constexpr char kEditByMsgid[] = R"(import sys, polib
po = polib.pofile(sys.argv[1])
edits = dict(zip(sys.argv[2::2], sys.argv[3::2]))
for entry in po:
    if entry.msgid in edits:
        entry.msgstr = edits[entry.msgid]
po.save(sys.argv[1])
)";

// One app, the edits made to its translation and what must come of them. The edits are a flat list
// because edit.py takes them that way from its command line: msgid and msgstr in turn, so the list
// has an even length and half of it is the number of updates.
struct ConverterCase {
    const char* name;
    std::function<void()> use;
    std::vector<std::string> edits;  // msgid, new msgstr, ...
    // In the order of the German file, not of the edits: Main/Msg comes before the module A|B\C
    // although its edit is listed second.
    Lines changed;                   // the German file's entries that the import changes
    // Holds the unit's id, percent-encoded. For A|B\C the id first escapes the separator and the
    // backslash, giving A\|B\\C|Num|1, and then %5C stands for each backslash and %7C for each
    // bar. In Key 1:12 the space turns into a plus sign and the colon stays.
    std::string location;            // the location comment of a unit
};

// Makes two trips through translate-toolkit for each app. The first takes the edited PO straight
// back; the second starts from the result, edits again and returns by way of po2xliff, so the
// location has to survive another conversion.
TEST_F(ConvertExchangeTest, ThePoThatXliff2poMakesComesBackWithItsEdits) {
    SKIP_WITHOUT_CLIENTS();
    const std::vector<ConverterCase> cases = {
        {"a module with the separator and the escape in its name",
         [this] { useOwnApp(); },
         {"Odd module", "Anderes Modul", "Saved.", "Gesichert."},
         {"Main/Msg Msg_150=Gesichert.", "A|B\\C/Num 1=Anderes Modul"},
         "#: A%5C%7CB%5C%5CC%7CNum%7C1\nmsgid \"Odd module\"\n"},
        {"a key with a space and a colon, which the PO reader takes for a line number",
         [this] { useTexts(); },
         {"A key with a space and a colon", "Ein Schlüssel, anders übersetzt"},
         {"Texts/Keys Key 1:12=Ein Schlüssel, anders übersetzt"},
         "#: Texts%7CKeys%7CKey+1:12\nmsgid \"A key with a space and a colon\"\n"},
    };
    write("edit.py", kEditByMsgid);
    for (const ConverterCase& test : cases) {
        SCOPED_TRACE(test.name);
        test.use();
        const Lines before = EntriesOf(german());
        ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
        const ClientRun converted =
            RunClient({"xliff2po", "--progress=none", "-i", file("de.xlf"), "-o", file("de.po")});
        ASSERT_EQ(converted.status, 0) << converted.err;
        // xliff2po gives a msgctxt only to a unit of an empty source, which would be the header.
        const std::string po = read("de.po");
        // Without a msgctxt this comment is what links a unit to its entry. An assertion ends the
        // test here, for without the comment the imports below would have nothing to match by.
        ASSERT_NE(po.find(test.location), std::string::npos) << po;

        // Unedited, it changes nothing; it names no language of its own.
        const auto untouched = snapshot();
        const ToolRun same = convert({"--from", file("de.po"), "--language", "1"});
        ASSERT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out.find("0 updated, 0 added, "), 0u) << same.out;
        // Units that found no entry would also leave the files unchanged; the absence of the
        // ignored line tells the two apart.
        EXPECT_EQ(same.out.find("\nignored: "), std::string::npos) << same.out;
        EXPECT_EQ(snapshot(), untouched);

        // The command line of edit.py: the PO, which it rewrites in place, then msgid and msgstr
        // in turn.
        std::vector<std::string> edit{QARVEL_PYTHON3, file("edit.py"), file("de.po")};
        edit.insert(edit.end(), test.edits.begin(), test.edits.end());
        const ClientRun edited = RunClient(edit);
        ASSERT_EQ(edited.status, 0) << edited.err;
        const ToolRun run = convert({"--from", file("de.po"), "--language", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Half the length of the list: four strings make "2 updated", two make "1 updated".
        EXPECT_EQ(run.out.find(std::to_string(test.edits.size() / 2) + " updated, 0 added, "), 0u)
            << run.out;
        const Lines after = EntriesOf(german());
        // Equal lengths are needed before the loop compares by index. They also show that the
        // import changed texts and not the number of entries.
        ASSERT_EQ(after.size(), before.size());
        Lines changed;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                changed.push_back(after[i]);
            }
        }
        EXPECT_EQ(changed, test.changed);

        // Edited again and taken on through po2xliff, which keeps the location as a context
        // group of its own and a line number apart.
        ASSERT_EQ(convert({"--language", "1", "--to", file("again.xlf")}).status, 0);
        ASSERT_EQ(RunClient({"xliff2po", "--progress=none", "-i", file("again.xlf"), "-o",
                             file("again.po")})
                      .status,
                  0);
        // The German file already holds the first edits. The second round finds its units by the
        // same msgid, since the source texts did not change, and appends an exclamation mark to
        // get translations that differ again.
        std::vector<std::string> again{QARVEL_PYTHON3, file("edit.py"), file("again.po")};
        for (std::size_t i = 0; i < test.edits.size(); i += 2) {
            again.push_back(test.edits[i]);
            again.push_back(test.edits[i + 1] + "!");
        }
        ASSERT_EQ(RunClient(again).status, 0);
        ASSERT_EQ(RunClient({"po2xliff", "--progress=none", "-i", file("again.po"), "-o",
                             file("back.xlf")})
                      .status,
                  0);
        const ToolRun back = convert({"--from", file("back.xlf"), "--language", "1"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out.find(std::to_string(test.edits.size() / 2) + " updated, 0 added, "), 0u)
            << back.out;
        EXPECT_EQ(back.out.find("\nignored: "), std::string::npos) << back.out;
        // No German text in either app ends with an exclamation mark, so the entries that do are
        // those the second round reached. With the mark cut off, "Main/Msg Msg_150=Gesichert.!" is
        // the first trip's entry again, and the list can be compared with the same expectation.
        Lines twice;
        for (const std::string& entry : EntriesOf(german())) {
            if (entry.back() == '!') {
                twice.push_back(entry.substr(0, entry.size() - 1));
            }
        }
        EXPECT_EQ(twice, test.changed);
    }
}

// The files are written by hand, so the refusal is also tested where the converters do not run.
TEST_F(ConvertExchangeTest, AnXliffWithoutTheContextsIsRefusedAndNothingWritten) {
    useOwnApp();
    const auto before = snapshot();
    // As po2xliff makes it of the tool's PO: ids by number, the PO header a unit of its own.
    write("numbered.xlf", Xliff(R"(<trans-unit id="1" restype="x-gettext-domain-header">
        <source>Content-Type: text/plain; charset=UTF-8</source></trans-unit>
      <trans-unit id="2" approved="yes"><source>Saved.</source><target>Gesichert.</target>
      </trans-unit>)"));
    // No msgctxt and no location comment: the source text "Saved." would fit one entry of the app,
    // yet the import must not go by that.
    write("nocontext.po", Po("msgid \"Saved.\"\nmsgstr \"Gesichert.\"\n"));
    for (const char* name : {"numbered.xlf", "nocontext.po"}) {
        SCOPED_TRACE(name);
        // Both files name language 1 in their headers, as --language does, so the refusal comes
        // from the contexts and not from the language.
        const ToolRun run = convert({"--from", file(name), "--language", "1"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("a converter dropped the contexts"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing is matched by source text alone"), std::string::npos);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(snapshot(), before);
    }
}

// The same refusal for a file that po2xliff really made, here from the sample's German export.
TEST_F(ConvertExchangeTest, ThePoThatPo2xliffMakesOfTheToolsPoIsRefused) {
    SKIP_WITHOUT_CLIENTS();
    useSample();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    const ClientRun converted =
        RunClient({"po2xliff", "--progress=none", "-i", file("de.po"), "-o", file("de.xlf")});
    ASSERT_EQ(converted.status, 0) << converted.err;
    // Taken after the export, so a difference can come from the refused import alone.
    const auto before = snapshot();
    const ToolRun run = convert({"--from", file("de.xlf"), "--language", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a converter dropped the contexts"), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(), before);
}

// One comment in three spellings, all derived from stored: escaped in the language file's
// attribute, as lines that begin with a hash in PO, and inside a note element in XLIFF.
struct CommentCase {
    const char* name;
    const char* file;
    std::string content;
    std::string stored;  // the German entry 100's TranslatorComment; empty: none
};

// Comments come in with a unit, live on the entry where the library never looks, and go out
// again in either format.
TEST_F(ConvertExchangeTest, TranslatorsCommentsSurviveTheRoundTrip) {
    // Both cases join two lines with a line feed. In PO just the one space after the hash is taken
    // off, so "#  ist schmal." keeps a leading space. The extracted "#." line and the developer's
    // note must not reach the stored text.
    const std::vector<CommentCase> cases = {
        {"PO translator comments, of two lines", "comment.po",
         Po("# Kurz halten: die Titelleiste\n#  ist schmal.\n#. dialog caption 100\n"
            "msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Hauptfenster\"\n"),
         "Kurz halten: die Titelleiste\n ist schmal."},
        {"XLIFF translator notes, two of them, and a developer's, which is not kept", "comment.xlf",
         Xliff(R"(<trans-unit id="Main|Num|100"><source>Main window</source>
               <target state="translated">Hauptfenster</target>
               <note from="developer">dialog caption 100</note>
               <note from="translator">Kurz &amp; knapp</note>
               <note from="translator">&lt;b&gt; bleibt</note></trans-unit>)"),
         "Kurz & knapp\n<b> bleibt"},
    };
    for (const CommentCase& test : cases) {
        SCOPED_TRACE(test.name);
        useOwnApp();
        // The findings before the import, kept as parsed JSON to be compared with those after it.
        const nlohmann::json findings = nlohmann::json::parse(
            RunQarvel({"check", ArgumentPath(app_.path()), "--format", "json"}).out);
        write(test.file, test.content);
        const ToolRun run = convert({"--from", file(test.file)});
        ASSERT_EQ(run.status, 0) << run.err;
        // The translation is the one the file already has, Hauptfenster, so the single update is
        // the comment's.
        EXPECT_EQ(run.out.find("1 updated, 0 added, "), 0u) << run.out;
        // As the file spells it: it holds no "&gt;", so ">" stays as it is.
        std::string stored;
        // The line feed has to be a reference: an XML parser turns a literal one in an attribute
        // into a space, and the two lines would run together.
        for (const char c : test.stored) {
            stored += c == '\n'  ? std::string("&#10;")
                      : c == '&' ? std::string("&amp;")
                      : c == '<' ? std::string("&lt;")
                                 : std::string(1, c);
        }
        EXPECT_NE(
            ReadFileText(german()).find(
                R"(<IDS ID="100" String="Hauptfenster" TranslatorComment=")" + stored + "\"/>"),
            std::string::npos)
            << ReadFileText(german());
        // The library reads the text as before, and check finds nothing new.
        EXPECT_EQ(germanText(100u, L"Main"), L"Hauptfenster");
        EXPECT_EQ(nlohmann::json::parse(
                      RunQarvel({"check", ArgumentPath(app_.path()), "--format", "json"}).out),
                  findings);

        // Out again in both formats, and back without a byte changed.
        ASSERT_EQ(convert({"--language", "1", "--to", file("out.po")}).status, 0);
        ASSERT_EQ(convert({"--language", "1", "--to", file("out.xlf")}).status, 0);
        std::string poLines;
        // Cuts stored at its line feeds. min turns npos into the length, so the last line ends
        // there; from then becomes the length plus one and the loop ends. Testing with <= also
        // lets an empty last line through as a line of its own.
        for (std::size_t from = 0, end = 0; from <= test.stored.size(); from = end + 1) {
            end = std::min(test.stored.find('\n', from), test.stored.size());
            poLines += "# " + test.stored.substr(from, end - from) + "\n";
        }
        EXPECT_NE(read("out.po").find(poLines + "#. dialog caption 100\n"), std::string::npos)
            << read("out.po");
        // As TinyXML prints it.
        std::string note = R"(<note from="translator">)";
        // Spelt differently from the attribute above: the line feed is hexadecimal and ">" is
        // escaped. The two notes that came in go out as one, with the line feed inside it.
        for (const char c : test.stored) {
            note += c == '\n'  ? std::string("&#x0A;")
                    : c == '&' ? std::string("&amp;")
                    : c == '<' ? std::string("&lt;")
                    : c == '>' ? std::string("&gt;")
                               : std::string(1, c);
        }
        EXPECT_NE(read("out.xlf").find(note + "</note>"), std::string::npos) << read("out.xlf");
        const auto before = snapshot();
        // The counts must be zero for both formats: the comment read back, with its leading space
        // or its brackets, has to equal the stored one.
        for (const char* name : {"out.po", "out.xlf"}) {
            const ToolRun back = convert({"--from", file(name)});
            ASSERT_EQ(back.status, 0) << back.err;
            EXPECT_EQ(back.out.find("0 updated, 0 added, "), 0u) << back.out;
            EXPECT_EQ(snapshot(), before);
        }

        // A unit that comes without the comment takes it off.
        write("plain.po", Po("msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\n"
                             "msgstr \"Hauptfenster\"\n"));
        const ToolRun plain = convert({"--from", file("plain.po")});
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.out.find("1 updated, 0 added, "), 0u) << plain.out;
        // Compared with the constant itself: removing the comment must take the whole attribute
        // away and leave the rest of the file as useOwnApp wrote it.
        EXPECT_EQ(ReadFileText(german()), kConvertDeutsch);
    }
}

// Follows one comment through both converters in a row and imports the PO in the middle as well as
// the XLIFF at the end.
TEST_F(ConvertExchangeTest, TranslatorsCommentsSurviveXliff2poAndPo2xliff) {
    SKIP_WITHOUT_CLIENTS();
    useOwnApp();
    write("comment.po", Po("# Kurz halten\nmsgctxt \"Main|Num|100\"\nmsgid \"Main window\"\n"
                           "msgstr \"Hauptfenster\"\n"));
    ASSERT_EQ(convert({"--from", file("comment.po")}).status, 0);
    // Taken with the comment already stored, so a conversion that lost it would show up as a
    // change in the German file.
    const auto before = snapshot();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    ASSERT_EQ(RunClient({"xliff2po", "--progress=none", "-i", file("de.xlf"), "-o", file("de.po")})
                  .status,
              0);
    EXPECT_NE(read("de.po").find("# Kurz halten\n"), std::string::npos) << read("de.po");
    ASSERT_EQ(
        RunClient({"po2xliff", "--progress=none", "-i", file("de.po"), "-o", file("back.xlf")})
            .status,
        0);
    // Both imports run against the same app without a reset, which works because neither may
    // change it.
    for (const char* name : {"de.po", "back.xlf"}) {
        SCOPED_TRACE(name);
        const ToolRun run = convert({"--from", file(name), "--language", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("0 updated, 0 added, "), 0u) << run.out;
        EXPECT_EQ(snapshot(), before);
    }
}

}  // namespace
}  // namespace qarvel_test
