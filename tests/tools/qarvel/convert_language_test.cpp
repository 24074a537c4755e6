// `qarvel convert` and the languages' tags: PO's Language as gettext, msginit and polib read it,
// and the import that takes its language by the file's tag and refuses a tag of another language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changed_lines.h"
#include "convert_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// German and Austrian German share their language, so that "de" alone names neither.
constexpr char kTaggedCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" Locale="en-US"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="de-DE"/>
    <Type ID="2" Name="Österreichisch" File="Oesterreichisch.xml" Locale="de-AT"/>
</Languages>
)";

// Hauptrahmen differs from the Hauptfenster in the language files, so importing this unit changes
// exactly one line.
constexpr char kUnit[] =
    "msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Hauptrahmen\"\n";
// The whole line as it stands in the file afterwards, with its twelve leading spaces, because the
// tests compare lines and not texts.
constexpr char kChanged[] = R"(            <IDS ID="100" String="Hauptrahmen"/>)";

// A PO file whose header has these fields, with the one unit that changes language 1's or 2's
// text 100.
std::string PoWithHeader(const std::string& fields) {
    // Unlike Po, this header has no X-Qarvel-Language unless the caller's fields bring one, which
    // lets a test leave the choice to Language alone.
    std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    std::string::size_type from = 0;
    // Each field has to end with a line feed; text after the last one is not written. "Language:
    // de\nX-Qarvel-Language: 2\n" gives two quoted lines, each with an escaped \n of its own, and
    // an empty string gives none.
    for (std::string::size_type end = fields.find('\n'); end != std::string::npos;
         from = end + 1, end = fields.find('\n', from)) {
        header += "\"" + fields.substr(from, end - from) + "\\n\"\n";
    }
    return header + "\n" + kUnit;
}

// Swaps the tag that Xliff writes for another. If the attribute were spelt differently there, find
// would give npos and replace would throw.
std::string XliffFor(const std::string& targetLanguage) {
    std::string xliff = Xliff(R"(<trans-unit id="Main|Num|100" xml:space="preserve">
        <source>Main window</source><target state="translated">Hauptrahmen</target></trans-unit>)");
    const std::string old = R"(target-language="x-qarvel-1")";
    xliff.replace(xliff.find(old), old.size(), "target-language=\"" + targetLanguage + "\"");
    return xliff;
}

// Adds a second translation with the same language and another region, so that a test can see
// which of the two files an import went into.
class ConvertLanguageTest : public ConvertTest {
protected:
    // useOwnApp comes first because it writes a catalogue of its own, which the tagged one must
    // replace. The Austrian file starts with the same text as the German one, so the same unit
    // changes the same line in either and kChanged fits both.
    void useTagged() {
        useOwnApp();
        app_.writeCatalogue(kTaggedCatalogue);
        app_.writeLanguageFile("Oesterreichisch.xml", kConvertDeutsch);
    }
    fs::path austrian() const { return app_.path() / "Language" / "ORVAN" / "Oesterreichisch.xml"; }

    // The lines each of the two translations' files changed by.
    std::pair<Lines, Lines> changes(const std::string& german, const std::string& austrian) const {
        // The parameters hide the methods of the same names, hence this->.
        return {ChangedLines(german, ReadFileText(this->german())),
                ChangedLines(austrian, ReadFileText(this->austrian()))};
    }
};

// Prints three lines: the two language fields and whether the header is fuzzy. A field the header
// lacks comes out as None, as X-Qarvel-Language does for the file that msginit makes.
constexpr char kPolibHeader[] = R"(import sys, polib
po = polib.pofile(sys.argv[1])
print(po.metadata.get('Language'))
print(po.metadata.get('X-Qarvel-Language'))
print(bool(po.metadata_is_fuzzy))
)";

// Each tag in gettext's form as msgfmt -c and polib read it, or the number where it has none;
// without the tool's own field the import finds the language by that alone.
TEST_F(ConvertLanguageTest, ThePoNamesTheLanguageInGettextsFormAndTheImportFindsItByThat) {
    SKIP_WITHOUT_CLIENTS();
    // Language and region are joined by an underscore, and a script or variant can follow as a
    // modifier: sr-Latn-RS becomes sr_RS@latin. In zh-Hant-TW the script falls away. de_DE already
    // looks like gettext's form but is no tag, so it gets the number, as x-private does.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(Locale="de-DE")", "de_DE"},
        {R"(Locale="zh-Hant-TW")", "zh_TW"},
        {R"(Locale="sr-Latn-RS")", "sr_RS@latin"},
        {R"(Locale="ca-ES-valencia")", "ca_ES@valencia"},
        {R"(Locale="qps-ploc")", "qps@ploc"},
        // No tag, or none gettext's form holds: as before.
        {"", "x-qarvel-1"},
        {R"(Locale="x-private")", "x-qarvel-1"},
        {R"(Locale="de_DE")", "x-qarvel-1"},
    };
    write("header.py", kPolibHeader);
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        useOwnApp();
        app_.writeCatalogue(R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" Locale="en-US"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml" )" +
                            locale + R"(/>
</Languages>
)");
        ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
        const ClientRun header = RunClient({QARVEL_PYTHON3, file("header.py"), file("de.po")});
        ASSERT_EQ(header.status, 0) << header.err;
        // The tool's own field is there whatever Language says, and the header must not be marked
        // fuzzy.
        EXPECT_EQ(header.out, language + "\n1\nFalse\n");
        const ClientRun checked = RunClient({"msgfmt", "-c", "-o", file("de.mo"), file("de.po")});
        EXPECT_EQ(checked.status, 0) << checked.err;
        // msgfmt can warn and still exit with 0, so stderr has to be empty too.
        EXPECT_EQ(checked.err, "");

        std::string po = read("de.po");
        const std::string field = "\"X-Qarvel-Language: 1\\n\"\n";
        ASSERT_NE(po.find(field), std::string::npos) << po;
        // With this field gone, Language is left to name the entry. That holds for x-qarvel-1 too,
        // where the number is inside the value.
        po.erase(po.find(field), field.size());
        // 21 is the length of the text replaced: six letters of msgstr, a space, two quotes and
        // the twelve letters of Hauptfenster.
        po.replace(po.find("msgstr \"Hauptfenster\""), 21, "msgstr \"Hauptrahmen\"");
        write("de.po", po);
        const std::string before = ReadFileText(german());
        const ToolRun imported = convert({"--from", file("de.po")});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ChangedLines(before, ReadFileText(german())), Lines{kChanged});
    }
}

// The header block is xgettext's own but for the project's name, the time and, as the sample has a
// plural text, the reference's Plural-Forms for xgettext's placeholder; msginit makes a
// translation of it whose Language ("de", the region left out) takes the catalogue's German.
TEST_F(ConvertLanguageTest, TheTemplateIsAsXgettextWritesOneAndMsginitStartsATranslation) {
    SKIP_WITHOUT_CLIENTS();
    useSample();
    // Without --language the export is the template and not a translation.
    ASSERT_EQ(convert({"--to", file("all.pot")}).status, 0);
    // The letters beyond ASCII make xgettext write UTF-8 as the charset in place of its CHARSET
    // placeholder, and the ngettext call makes it add the Plural-Forms line.
    write("source.c",
          "const char* text = gettext(\"Größe\");\n"
          "const char* counted = ngettext(\"%d Größe\", \"%d Größen\", n);\n");
    // The template takes its project name from the app's folder, so xgettext is given the same
    // name for the two headers to agree.
    const std::string project = fs::absolute(app_.path()).filename().string();
    const ClientRun extracted =
        RunClient({"xgettext", "--from-code=UTF-8", "--package-name=" + project, "-o",
                   file("x.pot"), file("source.c")});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // Keeps the text up to the first blank line, with one line feed, and takes out the creation
    // date, which differs between two runs. Text without a blank line gives an empty string,
    // because npos + 1 is 0; on xgettext's side the check for the placeholder catches that.
    const auto headerBlock = [](std::string text) {
        text = text.substr(0, text.find("\n\n") + 1);
        const std::size_t date = text.find("\"POT-Creation-Date: ");
        return date == std::string::npos ? text
                                         : text.erase(date, text.find('\n', date) + 1 - date);
    };
    std::string xgettextHeader = headerBlock(read("x.pot"));
    const std::string placeholder = "nplurals=INTEGER; plural=EXPRESSION;";
    ASSERT_NE(xgettextHeader.find(placeholder), std::string::npos) << xgettextHeader;
    xgettextHeader.replace(xgettextHeader.find(placeholder), placeholder.size(),
                           "nplurals=2; plural=(n != 1);");
    EXPECT_EQ(headerBlock(read("all.pot")), xgettextHeader);
    const ClientRun checked = RunClient({"msgfmt", "-c", "-o", file("all.mo"), file("all.pot")});
    EXPECT_EQ(checked.status, 0) << checked.err;

    // --no-translator keeps msginit from asking for the translator's address, which would hold up
    // a test.
    const ClientRun started = RunClient({"msginit", "--no-translator", "--locale=de_DE.UTF-8", "-i",
                                         file("all.pot"), "-o", file("de.po")});
    ASSERT_EQ(started.status, 0) << started.err;
    write("header.py", kPolibHeader);
    const ClientRun header = RunClient({QARVEL_PYTHON3, file("header.py"), file("de.po")});
    // None in the second line shows that the file has no number of its own, so the import below
    // has to go by "de".
    ASSERT_EQ(header.out, "de\nNone\nFalse\n") << header.err;
    std::string po = read("de.po");
    // Includes the empty msgstr, so the search also confirms that msginit left this unit
    // untranslated before it is filled in.
    const std::string unit = "msgid \"Options\"\nmsgstr \"\"";
    ASSERT_NE(po.find(unit), std::string::npos) << po;
    po.replace(po.find(unit), unit.size(), "msgid \"Options\"\nmsgstr \"Optionen\"");
    write("de.po", po);
    const std::string before = ReadFileText(german());
    const ToolRun imported = convert({"--from", file("de.po")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find(": Deutsch.xml"), std::string::npos) << imported.out;
    // The units that are still empty must not clear the German texts; the one filled in gives the
    // single changed line.
    EXPECT_EQ(ChangedLines(before, ReadFileText(german())),
              Lines{R"(            <IDS ID="200" String="Optionen"/>)"});
}

TEST_F(ConvertLanguageTest, AnImportTakesTheLanguageTheFilesTagNames) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        bool intoGerman;  // else into Austrian German
    };
    // In the first five rows the region picks the file. In the last three X-Qarvel-Language does:
    // "de" fits languages 1 and 2 alike and the number 2 settles it, while "German" and an empty
    // value say nothing that could contradict the number.
    const std::vector<Case> cases = {
        {"PO in gettext's form", "a.po", PoWithHeader("Language: de_DE\n"), true},
        {"PO of the other region", "b.po", PoWithHeader("Language: de_AT\n"), false},
        {"PO as BCP 47", "c.po", PoWithHeader("Language: de-AT\n"), false},
        {"XLIFF, case ignored", "d.xlf", XliffFor("DE-de"), true},
        {"XLIFF of the other region", "e.xlf", XliffFor("de-AT"), false},
        // An editor's Language that fits the tool's number, or is nothing gettext reads.
        {"editor wrote the language alone", "f.po",
         PoWithHeader("Language: de\nX-Qarvel-Language: 2\n"), false},
        {"editor wrote a name", "g.po", PoWithHeader("Language: German\nX-Qarvel-Language: 1\n"),
         true},
        {"editor emptied it", "h.po", PoWithHeader("Language: \nX-Qarvel-Language: 2\n"), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        useTagged();
        const std::string germanBefore = ReadFileText(german());
        const std::string austrianBefore = ReadFileText(austrian());
        write(test.file, test.content);
        const ToolRun run = convert({"--from", file(test.file)});
        ASSERT_EQ(run.status, 0) << run.err;
        // Compares both files at once, so a change in the wrong one fails just as a missing change
        // in the right one does.
        EXPECT_EQ(changes(germanBefore, austrianBefore),
                  test.intoGerman ? std::make_pair(Lines{kChanged}, Lines{})
                                  : std::make_pair(Lines{}, Lines{kChanged}));
    }
}

TEST_F(ConvertLanguageTest, AFileWhoseTagNamesAnotherLanguageIsRefusedAndWritesNothing) {
    useTagged();
    // These two exports come from the tool itself; the files after them are written by hand.
    // austrian.po is sound on its own and is refused below for the --language beside it.
    ASSERT_EQ(convert({"--language", "2", "--to", file("at.po")}).status, 0);
    ASSERT_EQ(convert({"--language", "2", "--to", file("at.xlf")}).status, 0);
    write("two.po", PoWithHeader("Language: de\n"));
    write("none.po", PoWithHeader("Language: fr_FR\n"));
    write("none.xlf", XliffFor("fr"));
    write("english.po", PoWithHeader("Language: en_US\n"));
    write("disagrees.po", PoWithHeader("Language: de_AT\nX-Qarvel-Language: 1\n"));
    write("script.po", PoWithHeader("Language: de_DE@latin\nX-Qarvel-Language: 1\n"));
    write("austrian.po", PoWithHeader("Language: de_AT\n"));
    // Arguments and a part of the expected message. The first four files have no number to go by
    // and fail on the tag: it fits two languages, none, or the reference. In the others the tag,
    // the file's own number and --language do not agree.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--from", file("two.po")},
         "two.po: its Language de names language 1 (Deutsch, de-DE) and language 2 "
         "(Österreichisch, de-AT); give --language"},
        {{"--from", file("none.po")},
         "none.po: its Language fr_FR is the tag of no language in the catalogue; give --language"},
        {{"--from", file("none.xlf")},
         "none.xlf: its target-language fr is the tag of no language"},
        {{"--from", file("english.po")}, "language 0 is the reference"},
        {{"--from", file("disagrees.po")},
         "disagrees.po: its Language de_AT names another language than language 1 (Deutsch, "
         "de-DE), which X-Qarvel-Language names"},
        {{"--from", file("disagrees.po"), "--language", "1"}, "names another language"},
        {{"--from", file("script.po")}, "de_DE@latin names another language than language 1"},
        {{"--from", file("austrian.po"), "--language", "1"},
         "austrian.po: its Language de_AT names another language than language 1 (Deutsch, "
         "de-DE), which --language names"},
        {{"--from", file("at.po"), "--language", "1"},
         "at.po: is for language 2 (Österreichisch, de-AT) (X-Qarvel-Language), not language 1 "
         "(Deutsch, de-DE) that --language names"},
        {{"--from", file("at.xlf"), "--language", "1"},
         "at.xlf: its target-language de-AT names another language than language 1 (Deutsch, "
         "de-DE), which --language names"},
    };
    // expectRefused checks each time that nothing was written, so one useTagged serves the whole
    // table.
    for (const auto& [arguments, message] : cases) {
        expectRefused(arguments, message);
    }
    // The same files go where they name.
    EXPECT_EQ(convert({"--from", file("at.po"), "--language", "2"}).status, 0);
    EXPECT_EQ(convert({"--from", file("austrian.po"), "--language", "2"}).status, 0);
}

// Files as the tool wrote them before languages had tags: PO with its private-use Language,
// XLIFF with private-use tags, and older XLIFF that said the language in a prop-group. They go
// into their language by its number, whether the catalogue has tags now or not.
TEST_F(ConvertLanguageTest, AFileOfAnOlderVersionImportsAsBefore) {
    // Language holds the number in its private-use form and X-Qarvel-Language repeats it, so both
    // fields agree on 1.
    const std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: app\\n\"\n\"Language-Team: Deutsch\\n\"\n"
        "\"Language: x-qarvel-1\\n\"\n\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"X-Qarvel-Language: 1\\n\"\n\n" +
        std::string(kUnit);
    const std::string xliff = XliffFor("x-qarvel-1");
    // There is no target-language here, so the prop of type language is what gives the number.
    const std::string propGroup = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="app" datatype="plaintext" source-language="x-qarvel-0">
    <header><prop-group name="qarvel"><prop prop-type="language">1</prop></prop-group></header>
    <body><trans-unit id="Main|Num|100" xml:space="preserve"><source>Main window</source>
      <target state="translated">Hauptrahmen</target></trans-unit></body>
  </file>
</xliff>
)";
    write("old.po", po);
    write("old.xlf", xliff);
    write("prop.xlf", propGroup);
    // Three files, with and without tags in the catalogue, with and without --language: twelve
    // runs that must all give the same summary and the same changed line.
    for (const bool tagged : {false, true}) {
        for (const char* name : {"old.po", "old.xlf", "prop.xlf"}) {
            for (const bool given : {false, true}) {
                SCOPED_TRACE(std::string(name) + (tagged ? " tagged" : " untagged") +
                             (given ? " --language 1" : ""));
                // Sets the app up anew for each run; after an import the German file already holds
                // Hauptrahmen, and the next one would have nothing to update.
                tagged ? useTagged() : useOwnApp();
                const std::string before = ReadFileText(german());
                std::vector<std::string> arguments{"--from", file(name)};
                if (given) {
                    arguments.insert(arguments.end(), {"--language", "1"});
                }
                const ToolRun run = convert(arguments);
                ASSERT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.out,
                          "1 updated, 0 added, 0 unchanged, 0 empty, 0 needs review, 0 ignored: "
                          "Deutsch.xml\n");
                EXPECT_EQ(ChangedLines(before, ReadFileText(german())), Lines{kChanged});
            }
        }
    }
}

}  // namespace
}  // namespace qarvel_test
