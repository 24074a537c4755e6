// `qarvel convert`: a language to PO or XLIFF and back, as translators' own tools read and edit
// those files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "changed_lines.h"
#include "convert_fixture.h"
#include "external_client.h"
#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "translation_units.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using qarvel::tool::ContextOf;
using qarvel::tool::HasPrintfConversion;
using qarvel::tool::PlaceOf;
using qarvel::tool::UnitPlace;

// A context is the module, the section and the ID joined by bars, with a backslash put before each
// bar or backslash inside a part. The module "A|B" gives "A\|B|Num|1" and the section "B|Num"
// gives "A|B\|Num|1"; without the escapes both would read "A|B|Num|1" and a translation could land
// in the wrong entry.
TEST(UnitContextTest, EveryPlaceHasAContextOfItsOwnThatReadsBack) {
    const std::vector<std::pair<UnitPlace, std::string>> cases = {
        {{"MainFrame", "Num", "100"}, "MainFrame|Num|100"},
        {{"A|B", "Num", "1"}, "A\\|B|Num|1"},
        {{"A", "B|Num", "1"}, "A|B\\|Num|1"},
        {{"A\\", "Num", "1"}, "A\\\\|Num|1"},
        {{"A", "\\|Num", "1"}, "A|\\\\\\|Num|1"},
        {{"", "", ""}, "||"},
        {{"M", "Msg", "Msg_1|2"}, "M|Msg|Msg_1\\|2"},
    };
    // Counts how often each context string turned up. Two places that came out as the same context
    // would raise a count to 2 and fail the last check of the loop.
    std::map<std::string, int> seen;
    for (const auto& [place, context] : cases) {
        EXPECT_EQ(ContextOf(place), context);
        // Reading back must give the same three parts, which also holds for three empty parts:
        // "||" is a valid context, not a missing one.
        const std::optional<UnitPlace> back = PlaceOf(context);
        ASSERT_TRUE(back.has_value()) << context;
        EXPECT_TRUE(*back == place) << context;
        EXPECT_EQ(++seen[context], 1) << context;
    }
    // A context needs exactly three parts and whole escapes. These have two parts, four parts, a
    // final backslash with nothing after it to escape, and no separator; PlaceOf answers with an
    // empty optional for each.
    for (const std::string damaged : {"A|B", "A|B|C|D", "A|B|C\\", "plain"}) {
        EXPECT_FALSE(PlaceOf(damaged).has_value()) << damaged;
    }
}

// A doubled percent has to be consumed as a pair. In "100%% done" a scan that skipped just the
// first percent would go on with "% d", a valid conversion with the space flag, and in "%%s" it
// would find "%s". A percent at the end of the text, as in "50 %", converts nothing, and "%I64d"
// covers the length prefix of Microsoft's printf.
TEST(PrintfConversionTest, FindsConversionsButNotLiteralPercents) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"%s files", true}, {"%1$s of %2$d", true}, {"%-5.2f", true},
        {"%ls", true},      {"%%", false},          {"100%% done", false},
        {"%d%%", true},     {"50 %", false},        {"&Save\tCtrl+S", false},
        {"%", false},       {"%%s", false},         {"%I64d", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(HasPrintfConversion(text), expected) << text;
    }
}

// Runs the export through gettext's own checker twice: once as the sample stands, then with one
// access key removed from the German file. The second run proves that the first one passed because
// the texts are right and not because the check saw nothing.
TEST_F(ConvertTest, TheExportedGermanPoPassesMsgfmtsChecksClean) {
    SKIP_WITHOUT_CLIENTS();
    useSample();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    // The -c option checks the header, the format strings and the syntax, and
    // --check-accelerators=& adds that a msgid with one & marker needs a msgstr with one as well.
    const ClientRun checked =
        RunClient({"msgfmt", "-c", "--check-accelerators=&", "-o", file("de.mo"), file("de.po")});
    EXPECT_EQ(checked.status, 0) << checked.err;
    // msgfmt can end with status 0 and still print warnings, so the error output has to be empty
    // too.
    EXPECT_EQ(checked.err, "");

    // The check sees the texts: a translation that loses its access key fails it.
    std::string deutsch = ReadFileText(german());
    // The edit works on the raw XML, where the ampersand is spelled as an entity, so 17 is the
    // length of the escaped text: 6 for "Liste ", 5 for the entity and 6 for "leeren". If the
    // sample lost this text, find would return npos and replace would throw, which fails the test.
    deutsch.replace(deutsch.find("Liste &amp;leeren"), 17, "Liste leeren");
    std::ofstream(german(), std::ios::binary) << deutsch;
    // The PO file still holds the texts from before the edit, so it has to be exported again
    // before msgfmt can see the lost access key.
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    const ClientRun failed =
        RunClient({"msgfmt", "-c", "--check-accelerators=&", "-o", file("de.mo"), file("de.po")});
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.err.find("accelerator"), std::string::npos) << failed.err;
}

// Uses a second, independent reader of PO files. With the access key of one German text removed
// beforehand, the accelerator test has to pick out that unit and leave a sound one alone.
TEST_F(ConvertTest, PofilterReadsTheExportedPoUnitByUnit) {
    SKIP_WITHOUT_CLIENTS();
    useSample();
    std::string deutsch = ReadFileText(german());
    deutsch.replace(deutsch.find("Liste &amp;leeren"), 17, "Liste leeren");
    std::ofstream(german(), std::ios::binary) << deutsch;
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    // The KDE style makes & the accelerator marker, and -t limits the run to the accelerator test,
    // so units that other pofilter tests would object to stay out of failing.po.
    const ClientRun filtered =
        RunClient({"pofilter", "--progress=none", "--kde", "-t", "accelerators", "-i",
                   file("de.po"), "-o", file("failing.po")});
    // Status 0 is expected although a unit fails the test: pofilter reports its findings through
    // the units it writes to the output file, not through its exit status.
    ASSERT_EQ(filtered.status, 0) << filtered.err;
    // Exactly the one unit without its access key fails, named by its context.
    const std::string failing = read("failing.po");
    // Unit 105 is the one whose key was removed. Unit 101 stands for the units that must not be
    // listed, so a filter that copied everything through would fail the second check.
    EXPECT_NE(failing.find("msgctxt \"MainFrame|Num|105\""), std::string::npos) << failing;
    EXPECT_EQ(failing.find("msgctxt \"MainFrame|Num|101\""), std::string::npos) << failing;
}

// Every unit as "context/source/target/fuzzy" lines, sorted, as polib reads a PO file; the
// context from the location comment when the file has none of its own.
Lines UnitsPolibReads(const std::string& poFile, const std::string& script) {
    // The script gets the PO file as its first argument and prints one line per entry, which the
    // loop below collects in the order printed.
    const ClientRun run = RunClient({QARVEL_PYTHON3, script, poFile});
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns Lines. After a failed script the caller goes on with whatever was
    // printed.
    EXPECT_EQ(run.status, 0) << run.err;
    Lines lines;
    std::istringstream stream(run.out);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// repr writes a line break inside a text as \n, so each entry stays on one output line and can be
// split with getline. Sorting makes the order of the entries irrelevant. polib keeps the header in
// the file's metadata and not among the entries, so two files with different headers can still
// compare equal.
constexpr char kListUnits[] = R"(import sys, polib
lines = []
for entry in polib.pofile(sys.argv[1]):
    lines.append(repr((entry.msgid, entry.msgstr, entry.fuzzy)))
for line in sorted(lines):
    print(line)
)";

// Exports the same language in both formats, lets xliff2po turn the XLIFF into a PO, and compares
// that with the directly exported PO entry by entry. Source, target and fuzzy state must agree, so
// a state that the XLIFF words differently from the PO would show here.
TEST_F(ConvertTest, Xliff2poAndPocountReadTheXliffAsThePoSaysIt) {
    SKIP_WITHOUT_CLIENTS();
    useOwnApp();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    const ClientRun converted = RunClient(
        {"xliff2po", "--progress=none", "-i", file("de.xlf"), "-o", file("from-xliff.po")});
    ASSERT_EQ(converted.status, 0) << converted.err;
    write("list.py", kListUnits);
    const Lines fromXliff = UnitsPolibReads(file("from-xliff.po"), file("list.py"));
    // The fixed count keeps the comparison below from passing on two empty lists, which is what
    // two failing reads would give.
    EXPECT_EQ(fromXliff.size(), 10u);
    EXPECT_EQ(fromXliff, UnitsPolibReads(file("de.po"), file("list.py")));

    // Ten units: eight translated, the marked one fuzzy, the missing one untranslated.
    const ClientRun counted = RunClient({"pocount", "--csv", file("de.xlf")});
    ASSERT_EQ(counted.status, 0) << counted.err;
    // The output starts with a row of column titles, so the numbers are taken from the file's own
    // row. The substring after its first comma drops the file name, and field 0 is then the first
    // number.
    const std::string row = counted.out.substr(counted.out.find("de.xlf,"));
    std::vector<int> fields;
    std::istringstream stream(row.substr(row.find(',') + 1));
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(std::stoi(field));
    }
    // Guards the indexes used below. The message counts sit at 0, 3, 5 and 7 because word counts
    // stand between them; 8 translated, 1 fuzzy and 1 untranslated add up to the total of 10.
    ASSERT_GE(fields.size(), 9u) << counted.out;
    EXPECT_EQ(fields[0], 8) << counted.out;   // translated
    EXPECT_EQ(fields[3], 1) << counted.out;   // fuzzy
    EXPECT_EQ(fields[5], 1) << counted.out;   // untranslated
    EXPECT_EQ(fields[7], 10) << counted.out;  // total
}

// As an editor saves: entries reordered, lines wrapped at another width, header changed, two
// translations edited.
constexpr char kEditAsAnEditorDoes[] = R"(import sys, polib
po = polib.pofile(sys.argv[1])
po.metadata['Last-Translator'] = 'Erika Muster <erika@example.org>'
po.metadata['Language'] = 'de'
for entry in po:
    if entry.msgctxt == 'MainFrame|Num|105':
        entry.msgstr = 'Liste &säubern'
    if entry.msgctxt == 'Options|Msg|Msg_250':
        entry.msgstr = 'Starten Sie das Programm neu, damit die neue Sprache gilt.'
po.reverse()
po.wrapwidth = 30
po.save(sys.argv[1])
)";

// The file comes back in another order, with another header and other line breaks, and none of
// that may reach the language file. Units therefore have to be matched by context and wrapped
// strings joined before they are compared.
TEST_F(ConvertTest, APoEditedWithPolibLandsExactlyItsEdits) {
    SKIP_WITHOUT_CLIENTS();
    useSample();
    const std::string before = ReadFileText(german());
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    write("edit.py", kEditAsAnEditorDoes);
    // The script saves over the file it read, so de.po is the edited file from here on.
    const ClientRun edited = RunClient({QARVEL_PYTHON3, file("edit.py"), file("de.po")});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const std::string po = read("de.po");
    // Makes sure the edit really disturbed the layout: the long text is broken over several
    // strings, and the next check shows the entries reversed. Without both, the import would be
    // tried on a file laid out as it was exported.
    ASSERT_NE(po.find("msgstr \"\"\n\"Starten Sie das Programm \""), std::string::npos) << po;
    ASSERT_LT(po.find("Options|Msg|Msg_250"), po.find("MainFrame|Num|105"));

    const ToolRun run = convert({"--from", file("de.po")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compares just the first line of the report. The 2 edited and 23 untouched units account for
    // all 25 of the export, so none was ignored or took on a review mark.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "2 updated, 0 added, 23 unchanged, 0 empty, 0 needs review, 0 ignored: Deutsch.xml");
    Lines removed;
    EXPECT_EQ(
        ChangedLines(before, ReadFileText(german()), &removed),
        (Lines{
            R"(            <IDS ID="105" String="Liste &amp;säubern"/>)",
            R"(            <IDS ID="Msg_250" String="Starten Sie das Programm neu, damit die neue Sprache gilt."/>)"}));
    // Two lines gone and two new ones mean that both entries were replaced where they stood, with
    // no other line lost.
    EXPECT_EQ(removed.size(), 2u);
    // Looks the texts up as well as comparing the lines, with the entity decoded: the file spells
    // the ampersand as an entity and the lookup has to return a plain &.
    EXPECT_EQ(germanText(105u, L"MainFrame"), L"Liste &säubern");
    EXPECT_EQ(germanText(L"Msg_250"),
              L"Starten Sie das Programm neu, damit die neue Sprache gilt.");
}

// Exports and imports again over both sample applications, both formats and the languages given.
// The import names no language, so it also depends on the exported header carrying the right one.
TEST_F(ConvertTest, ARoundTripWithoutEditsLeavesEveryFileByteForByte) {
    for (const bool ownApp : {false, true}) {
        for (const char* name : {"units.po", "units.xlf"}) {
            for (const char* language : {"1", "2"}) {
                // The test's own application takes part with language 1 alone.
                if (ownApp && std::string(language) == "2") {
                    continue;
                }
                SCOPED_TRACE(std::string(ownApp ? "own app " : "sample ") + name + " " + language);
                // Sets the application up afresh for each combination, so a file changed by one
                // round cannot hide or cause a difference in the next.
                ownApp ? useOwnApp() : useSample();
                // Taken before the export, so the comparison at the end covers both directions:
                // neither writing the PO or XLIFF nor reading it back may touch a file of the
                // application.
                const auto before = snapshot();
                const ToolRun exported = convert({"--language", language, "--to", file(name)});
                ASSERT_EQ(exported.status, 0) << exported.err;
                const ToolRun imported = convert({"--from", file(name)});
                ASSERT_EQ(imported.status, 0) << imported.err;
                // A result of 0 means the report begins with this text, not just that it occurs
                // somewhere. Units taken for updates would show here even if the bytes written
                // came out the same.
                EXPECT_EQ(imported.out.find("0 updated, 0 added, "), 0u) << imported.out;
                EXPECT_EQ(snapshot(), before);
            }
        }
    }
}

// Changes one target in the XLIFF text directly, without an XML library, so everything else in the
// file is exactly what the export wrote.
TEST_F(ConvertTest, EditsOfAnXliffChangeOnlyTheirLinesAndTheLibraryReadsThem) {
    useSample();
    const std::string before = ReadFileText(german());
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    std::string xliff = read("de.xlf");
    const std::string old = "<target state=\"translated\">Einstellungen</target>";
    // The state attribute is part of the searched text, so this also fixes that a finished
    // translation is exported as translated. It must stop the test here, since a replace at npos
    // would throw.
    ASSERT_NE(xliff.find(old), std::string::npos) << xliff;
    xliff.replace(xliff.find(old), old.size(), "<target state=\"translated\">Optionen</target>");
    write("de.xlf", xliff);

    const ToolRun run = convert({"--from", file("de.xlf")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ChangedLines(before, ReadFileText(german())),
              (Lines{R"(            <IDS ID="200" String="Optionen"/>)"}));
    EXPECT_EQ(germanText(200u, L"Options"), L"Optionen");
}

// Fixes the wording of all three kinds of export: comments on what an entry is, access keys,
// shortcuts, format flags, review states and the language in the header. Translators' tools show
// or act on these, so a change of wording here changes what they display.
TEST_F(ConvertTest, TheExportSaysWhatEachEntryIsAndWhichWaitForReview) {
    useOwnApp();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    // A template is exported without a language, since it holds source texts and no translations.
    ASSERT_EQ(convert({"--to", file("all.pot")}).status, 0);
    const std::string po = read("de.po");
    const std::string xliff = read("de.xlf");
    const std::string pot = read("all.pot");
    // The last context passes through two layers of escaping. The module A|B\C becomes A\|B\\C in
    // the context, and the PO string doubles each backslash again, giving A\\|B\\\\C. The unit
    // marked fuzzy also carries the earlier source text, "Two lines", after #| so that a
    // translator can see what changed.
    for (const std::string expected :
         {"#. dialog caption 100\nmsgctxt \"Main|Num|100\"\nmsgid \"Main window\"\n",
          "#. menu item 101\n#. access key: O\n#. shortcut: Ctrl+O\nmsgctxt \"Main|Num|101\"\n"
          "msgid \"&Open\\tCtrl+O\"\nmsgstr \"Ö&ffnen\\tStrg+O\"\n",
          "#, c-format\nmsgctxt \"Main|Num|102\"\n",
          "msgid \" Leading and trailing \"\nmsgstr \" Vorne und hinten \"\n",
          "#, fuzzy\n#| msgid \"Two lines\"\nmsgctxt \"Main|Num|104\"\n",
          "#. top-level menu item 128_0\n", "#. submenu 128_0_1\n#. access key: R\n",
          "#. message Msg_151\nmsgctxt \"Main|Msg|Msg_151\"\nmsgid \"Not translated yet\"\n"
          "msgstr \"\"\n",
          "msgctxt \"A\\\\|B\\\\\\\\C|Num|1\"\n", "\"X-Qarvel-Language: 1\\n\""}) {
        EXPECT_NE(po.find(expected), std::string::npos) << expected << "\nin\n" << po;
    }
    EXPECT_EQ(po.find("Shadowed"), std::string::npos);
    EXPECT_EQ(po.find("Verdeckt"), std::string::npos);
    // In XLIFF the context needs no second escaping, so the same module reads A\|B\\C here. A line
    // break is written as a character reference, and outer spaces stay in the text. The review
    // state goes with an alt-trans that holds the earlier source text, as the previous msgid does
    // in the PO.
    for (
        const std::string expected :
        {R"(source-language="x-qarvel-0" target-language="x-qarvel-1")",
         R"(<trans-unit id="Main|Num|103" resname="Main|Num|103" xml:space="preserve" approved="yes">)",
         "<source> Leading and trailing </source>",
         R"(<target state="translated"> Vorne und hinten </target>)",
         R"(<target state="needs-review-translation">Zwei&#x0A;Zeilen</target>)",
         "<alt-trans alttranstype=\"previous-version\">\n          <source>Two lines</source>\n"
         "          <target>Zwei&#x0A;Zeilen</target>\n        </alt-trans>",
         R"(<target state="new" />)", R"(<trans-unit id="A\|B\\C|Num|1")"}) {
        EXPECT_NE(xliff.find(expected), std::string::npos) << expected << "\nin\n" << xliff;
    }
    EXPECT_EQ(xliff.find("Shadowed"), std::string::npos);
    // The template must not leak a German text or name a language; the check after these finds the
    // source text with an empty msgstr.
    EXPECT_EQ(pot.find("Hauptfenster"), std::string::npos);
    EXPECT_EQ(pot.find("X-Qarvel-Language"), std::string::npos);
    EXPECT_NE(pot.find("msgid \"Main window\"\nmsgstr \"\"\n"), std::string::npos) << pot;
}

// One import into a fresh copy of the test's own application, with the effect it must have on the
// German file and a piece of the report it must print.
struct ImportCase {
    const char* name;
    // The extension decides whether the content is read as PO or as XLIFF.
    const char* file;
    std::string content;
    Lines added;           // the lines of the German file that change
    std::string reported;  // a line of the report
};

// Each case holds a single rule of the import. The expected lines are complete lines of the German
// file with their indentation, so an attribute left over or lost on the entry fails the case.
TEST_F(ConvertTest, EachImportRuleChangesWhatItSaysAndNothingElse) {
    // The msgid tells which source text a translation was made for. "Main frame" differs from the
    // reference's "Main window", so the translation is written with a review mark and that msgid
    // as its ReviewReference. A fuzzy unit whose entry is already marked keeps the old reference,
    // "Two lines". Clearing a mark alone changes the line but counts as neither updated nor
    // unchanged, so every count reads 0. In XLIFF the resname gives the context if present, as
    // with id "x", and otherwise the id does.
    const std::vector<ImportCase> cases = {
        {"an empty target changes nothing",
         "empty.po",
         Po("msgctxt \"Main|Msg|Msg_150\"\nmsgid \"Saved.\"\nmsgstr \"\"\n"),
         {},
         "0 updated, 0 added, 0 unchanged, 1 empty, 0 needs review, 0 ignored: Deutsch.xml"},
        {"a unit of another source text is applied with the review mark",
         "reworded.po",
         Po("msgctxt \"Main|Num|100\"\nmsgid \"Main frame\"\nmsgstr \"Hauptrahmen\"\n"),
         {R"(            <IDS ID="100" String="Hauptrahmen" Review="needed" ReviewReference="Main frame"/>)"},
         "needs review: Main|Num|100"},
        {"an unchanged translation of another source text is marked too",
         "stale.po",
         Po("msgctxt \"Main|Msg|Msg_150\"\nmsgid \"Stored.\"\nmsgstr \"Gespeichert.\"\n"),
         {R"(            <IDS ID="Msg_150" String="Gespeichert." Review="needed" ReviewReference="Stored."/>)"},
         "needs review: Main|Msg|Msg_150"},
        {"a context the reference lacks is ignored",
         "unknown.po",
         Po("msgctxt \"Main|Num|999\"\nmsgid \"x\"\nmsgstr \"y\"\n\n"
            "msgctxt \"Main|Msg|100\"\nmsgid \"Main window\"\nmsgstr \"z\"\n\n"
            "msgid \"no context\"\nmsgstr \"w\"\n"),
         {},
         "ignored: Main|Msg|100"},
        {"a confirmed unit clears the mark",
         "confirmed.po",
         Po("msgctxt \"Main|Num|104\"\nmsgid \"Two\\nlines\"\nmsgstr \"Zwei\\nZeilen\"\n"),
         {R"(            <IDS ID="104" String="Zwei&#10;Zeilen"/>)"},
         "0 updated, 0 added, 0 unchanged, 0 empty, 0 needs review, 0 ignored: Deutsch.xml"},
        {"a fuzzy unit keeps the mark",
         "fuzzy.po",
         Po("#, fuzzy\nmsgctxt \"Main|Num|104\"\nmsgid \"Two\\nlines\"\nmsgstr "
            "\"Zwei\\nReihen\"\n"),
         {R"(            <IDS ID="104" String="Zwei&#10;Reihen" Review="needed" ReviewReference="Two lines"/>)"},
         "1 updated, 0 added, 0 unchanged, 0 empty, 0 needs review, 0 ignored: Deutsch.xml"},
        {"a missing translation goes after the entry before it",
         "missing.po",
         Po("msgctxt \"Main|Msg|Msg_151\"\nmsgid \"Not translated yet\"\n"
            "msgstr \"Noch nicht übersetzt\"\n"),
         {R"(            <IDS ID="Msg_151" String="Noch nicht übersetzt"/>)"},
         "0 updated, 1 added, 0 unchanged, 0 empty, 0 needs review, 0 ignored: Deutsch.xml"},
        {"the module with the separator in its name",
         "odd.po",
         Po("msgctxt \"A\\\\|B\\\\\\\\C|Num|1\"\nmsgid \"Odd module\"\nmsgstr \"Anderes Modul\"\n"),
         {R"(            <IDS ID="1" String="Anderes Modul"/>)"},
         "1 updated"},
        {"only the entry a lookup reaches",
         "reached.po",
         Po("msgctxt \"Main|Num|101\"\nmsgid \"&Open\\tCtrl+O\"\nmsgstr \"&Öffnen\\tStrg+O\"\n"),
         {R"(            <IDS ID="101" String="&amp;Öffnen&#9;Strg+O"/>)"},
         "1 updated"},
        {"an XLIFF target waiting for review keeps the mark",
         "review.xlf",
         Xliff(R"(<trans-unit id="Main|Num|104" xml:space="preserve"><source>Two&#10;lines</source>
               <target state="needs-review-translation">Zwei&#10;Reihen</target></trans-unit>)"),
         {R"(            <IDS ID="104" String="Zwei&#10;Reihen" Review="needed" ReviewReference="Two lines"/>)"},
         "1 updated"},
        {"a translated XLIFF target clears the mark",
         "translated.xlf",
         Xliff(
             R"(<trans-unit id="x" resname="Main|Num|104" xml:space="preserve"><source>Two&#10;lines</source>
               <target state="translated">Zwei&#10;Zeilen</target></trans-unit>)"),
         {R"(            <IDS ID="104" String="Zwei&#10;Zeilen"/>)"},
         "0 unchanged"},
        {"XLIFF white space is the text's own",
         "spaces.xlf",
         Xliff(
             R"(<group><trans-unit id="Main|Num|103" xml:space="preserve"><source> Leading and trailing </source>
               <target>  Vorne  und hinten  </target></trans-unit></group>)"),
         {R"(            <IDS ID="103" String="  Vorne  und hinten  "/>)"},
         "1 updated"},
    };
    for (const ImportCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from the original files, so the cases do not depend on their order.
        useOwnApp();
        const std::string before = ReadFileText(german());
        write(test.file, test.content);
        const ToolRun run = convert({"--from", file(test.file)});
        ASSERT_EQ(run.status, 0) << run.err;
        // A substring is enough, as some cases name a line such as "ignored: Main|Msg|100" that
        // follows the counts. That unit is ignored because 100 exists as a Num entry and not as a
        // Msg entry.
        EXPECT_NE(run.out.find(test.reported), std::string::npos) << run.out;
        Lines removed;
        EXPECT_EQ(ChangedLines(before, ReadFileText(german()), &removed), test.added);
        // An empty list of new lines would also result if a line had merely been deleted, so the
        // cases without a change compare the whole file as well.
        if (test.added.empty()) {
            EXPECT_EQ(ReadFileText(german()), before);
        }
    }
}

// An entry that did not exist yet has to be inserted in the right module and section. The text
// check expects Msg_151 directly after Msg_150, and the lookups show that the new entry is found
// and its neighbour still is.
TEST_F(ConvertTest, AnAddedTranslationIsWhereTheLibraryLooksForIt) {
    useOwnApp();
    write("missing.po", Po("msgctxt \"Main|Msg|Msg_151\"\nmsgid \"Not translated yet\"\n"
                           "msgstr \"Noch nicht übersetzt\"\n"));
    ASSERT_EQ(convert({"--from", file("missing.po")}).status, 0);
    const std::string deutsch = ReadFileText(german());
    EXPECT_NE(deutsch.find("<IDS ID=\"Msg_150\" String=\"Gespeichert.\"/>\n            <IDS "
                           "ID=\"Msg_151\""),
              std::string::npos)
        << deutsch;
    EXPECT_EQ(germanText(L"Msg_151"), L"Noch nicht übersetzt");
    EXPECT_EQ(germanText(L"Msg_150"), L"Gespeichert.");
}

// The import goes into the language its header names, however a line before the header spells
// another one or the field is spelled so that only the PO library reads it; a third language's
// file stays as it was.
TEST_F(ConvertTest, AnImportGoesIntoTheLanguageItsHeaderNames) {
    const std::string unit =
        "msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Hauptrahmen\"\n";
    // PO joins adjacent strings, so "X-Qarvel-" and "Language: 1\n" form one header field. A
    // search of the raw text for the whole field name would miss it, and the import would find no
    // language.
    const std::string split =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"X-Qarvel-\"\n\"Language: 1\\n\"\n\n" +
        unit;
    // The lines put before the header are PO comments and not fields. They name another
    // translation, the reference and a language the catalogue lacks, so following any of them
    // would write elsewhere or be refused.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"as written", Po(unit)},
        {"another language before the header", "# X-Qarvel-Language: 2\n" + Po(unit)},
        {"the reference before the header", "# X-Qarvel-Language: 0\n" + Po(unit)},
        {"no language of the folder before the header", "# X-Qarvel-Language: 7\n" + Po(unit)},
        {"the field over two strings", split},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        useOwnApp();
        // Adds a third language to the catalogue, so that an import which followed the comment
        // line naming 2 would have a real file to write to.
        app_.writeCatalogue(R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml"/>
    <Type ID="2" Name="Zweites" File="Zweites.xml"/>
</Languages>
)");
        // The third language starts with the same text as the German file, so the unit would fit
        // there just as well and a wrong choice of language would succeed and show up as a change.
        app_.writeLanguageFile("Zweites.xml", kConvertDeutsch);
        const std::filesystem::path second = app_.path() / "Language" / "ORVAN" / "Zweites.xml";
        const std::string before = ReadFileText(german());
        write("import.po", content);
        const ToolRun run = convert({"--from", file("import.po")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("1 updated"), std::string::npos) << run.out;
        EXPECT_EQ(ChangedLines(before, ReadFileText(german())),
                  Lines{R"(            <IDS ID="100" String="Hauptrahmen"/>)"});
        EXPECT_EQ(ReadFileText(second), kConvertDeutsch);

        // A file the import does not need still has to load.
        app_.writeLanguageFile("Zweites.xml", "<Language><Module>");
        // Taken after the file was damaged, so the comparison below expects the broken file to
        // stay as it is too.
        const auto unchanged = snapshot();
        const ToolRun refused = convert({"--from", file("import.po")});
        // Language 2 takes no part in this import, yet its unclosed XML refuses the run with
        // status 2, and the message names the file that does not load.
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("Zweites.xml: "), std::string::npos) << refused.err;
        EXPECT_EQ(snapshot(), unchanged);
    }
}

// A file that must be refused, and the part of the error message that has to appear, usually with
// the file name and the line.
struct DamagedCase {
    const char* file;
    std::string content;
    std::string error;
};

// Each file, imported into the test's own application, is refused with its message and writes
// nothing.
class RefusedImportTest : public ConvertTest {
protected:
    void expectEachRefused(const std::vector<DamagedCase>& cases) {
        useOwnApp();
        // One snapshot serves all cases, since none of them may change anything; a case that did
        // write would also fail the ones after it.
        const auto before = snapshot();
        for (const DamagedCase& test : cases) {
            SCOPED_TRACE(test.file);
            write(test.file, test.content);
            // The language is given on the command line because some of these files have no
            // language in their header. Without it they could be refused for that instead of for
            // the damage under test.
            const ToolRun run = convert({"--from", file(test.file), "--language", "1"});
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(test.error), std::string::npos) << run.err;
            // A refusal prints no report, so nobody can take the counts of a partly read file for
            // a result.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(snapshot(), before);
        }
    }
};

TEST_F(RefusedImportTest, AFileThatDoesNotParseSaysWhereAndWritesNothing) {
    const std::vector<DamagedCase> cases = {
        {"unterminated.po", Po("msgctxt \"Main|Num|100\"\nmsgid \"Main window\nmsgstr \"x\"\n"),
         "unterminated.po:8: error: "},
        {"twice.po", Po("msgctxt \"Main|Num|100\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n"),
         "twice.po:9: error: "},
        {"latin1.po",
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
         "msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Hauptfenster\"\n",
         "latin1.po: error: charset ISO-8859-1"},
        // What libgettextpo refuses is told before a text it read on line 8 that no language
        // file can hold, as when the one was judged after the other.
        {"both.po",
         Po("msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Haupt\\x01\"\n\n"
            "msgctxt \"Main|Num|101\"\nmsgid \"a\nmsgstr \"b\"\n"),
         "both.po:12: error: end-of-line within string"},
        {"latin1-control.po",
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
         "msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Haupt\\x01\"\n",
         "latin1-control.po: error: charset ISO-8859-1"},
        {"unclosed.xlf", Xliff(R"(<trans-unit id="Main|Num|100"><source>Main window</source>
               <target>Haupt</trans-unit>)"),
         "unclosed.xlf:6: error: "},
        {"other.xlf", "<?xml version=\"1.0\"?>\n<Language/>\n", "other.xlf:2: error: not an XLIFF"},
        {"nosource.xlf", Xliff(R"(<trans-unit id="Main|Num|100">
               <target>Haupt</target></trans-unit>)"),
         "nosource.xlf:5: error: trans-unit without id or source"},
        {"empty.xlf", "", "empty.xlf"},
    };
    expectEachRefused(cases);
}

// Each text the library, `check` or a strict XML reader would not read as written: not UTF-8,
// a character XML 1.0 forbids, a NUL that cuts the text short, raw or as an escape or a
// reference. Line 8 holds the unit's msgstr, line 6 the trans-unit's target.
TEST_F(RefusedImportTest, TextALanguageFileCannotHoldIsRefusedWithItsLine) {
    // The argument is inserted as PO source and not escaped, so "\\x01" in a case reaches the file
    // as the four characters of a PO escape, while a raw byte reaches it as it is.
    const auto po = [](const std::string& msgstr) {
        return Po("msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"" + msgstr + "\"\n");
    };
    const auto xliff = [](const std::string& target) {
        return Xliff("<trans-unit id=\"Main|Num|100\"><source>Main window</source>\n<target>" +
                     target + "</target></trans-unit>");
    };
    const std::vector<DamagedCase> cases = {
        {"control.po", po("Haupt\\x01!"), "control.po:8: error: a string holds U+0001"},
        {"bell.po", po("Haupt\\afenster"), "bell.po:8: error: a string holds U+0007"},
        {"nul-escape.po", po("Haupt\\0fenster"), "nul-escape.po:8: error: a string holds a NUL"},
        {"nul-hex.po", po("Haupt\\x00!"), "nul-hex.po:8: error: a string holds a NUL"},
        {"nul-raw.po", po(std::string("Haupt\0fenster", 13)), "nul-raw.po:8: error:"},
        {"fffe.po", po("Haupt\\xef\\xbf\\xbe!"), "fffe.po:8: error: a string holds U+FFFE"},
        {"surrogate.po", po("\\xed\\xa0\\x80!"), "surrogate.po:8: error: a string is not UTF-8"},
        {"latin1-raw.po", po("Hauptfenster \xe9"), "latin1-raw.po:8: error:"},
        {"continued.po",
         Po("msgctxt \"Main|Num|100\"\nmsgid \"Main window\"\nmsgstr \"Haupt\\\n\\x01\"\n"),
         "continued.po:8: error: a string holds U+0001"},
        {"control.xlf", xliff("Haupt&#1;fenster"), "control.xlf:6: error: the target holds U+0001"},
        {"control-raw.xlf", xliff("Haupt\x01"),
         "control-raw.xlf:6: error: the target holds U+0001"},
        {"nul-ref.xlf", xliff("Haupt&#0;fenster"), "nul-ref.xlf:6: error: the target holds a NUL"},
        {"nul-raw.xlf", xliff(std::string("Haupt\0fenster", 13)), "nul-raw.xlf:6: error: "},
        {"surrogate.xlf", xliff("&#xD800;"), "surrogate.xlf:6: error: the target is not UTF-8"},
        {"beyond.xlf", xliff("&#x110000;"), "beyond.xlf:6: error: the target is not UTF-8"},
        {"far-beyond.xlf", xliff("Haupt&#x7FFFFFFF;"),
         "far-beyond.xlf:6: error: not well-formed XML 1.0"},
        {"ffff.xlf", xliff("Haupt&#xFFFF;"), "ffff.xlf:6: error: the target holds U+FFFF"},
        {"latin1-raw.xlf", xliff("Hauptfenster \xe9"), "latin1-raw.xlf:6: error: "},
        {"nul-id.xlf",
         Xliff("<trans-unit id=\"Main|Num|100&#0;x\"><source>Main window</source>\n"
               "<target>Haupt</target></trans-unit>"),
         "nul-id.xlf:5: error: the trans-unit's id holds a NUL"},
        {"declared-latin1.xlf",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + xliff("Hauptfenster").substr(39),
         "declared-latin1.xlf:1: error: declares encoding ISO-8859-1: only UTF-8 is read"},
    };
    expectEachRefused(cases);
    // The same characters where XML and UTF-8 allow them land as written.
    write("fine.po", po("Haupt\\tfenster \\303\\251"));
    // The refused imports left the application unchanged, so it can take a valid one now. The
    // octal escapes \303\251 are the two UTF-8 bytes of é, and a tab is a control character that
    // XML 1.0 permits. No language is given, so it comes from the header that Po writes.
    ASSERT_EQ(convert({"--from", file("fine.po")}).status, 0);
    EXPECT_EQ(germanText(100, L"Main"), L"Haupt\tfenster \u00e9");
}

// The XLIFF's texts keep their spaces while the language files load beside it, and the
// language file's own element text keeps its spaces when the import rewrites the file: the tool
// reads every file with one white-space setting.
TEST_F(ConvertTest, SpacesStayInTheXliffsTextsAndInTheRewrittenFile) {
    useOwnApp();
    // Works on a copy of the fixture's German file in which one entry gets element text with runs
    // of spaces. The 41 is the length of the complete self-closing element that is replaced.
    std::string deutsch = kConvertDeutsch;
    const std::string note = "<IDS ID=\"Msg_150\" String=\"Gespeichert.\">  a   note  </IDS>";
    deutsch.replace(deutsch.find("<IDS ID=\"Msg_150\" String=\"Gespeichert.\"/>"), 41, note);
    app_.writeLanguageFile("Deutsch.xml", deutsch);
    write("spaces.xlf", Xliff(R"(<trans-unit id="Main|Num|100" xml:space="preserve">
        <source>Main window</source><target>  Haupt   fenster  </target></trans-unit>)"));
    const ToolRun run = convert({"--from", file("spaces.xlf")});
    // The import changes entry 100, which forces the German file to be written again; otherwise
    // the note on Msg_150 would survive simply because nobody touched it.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(germanText(100, L"Main"), L"  Haupt   fenster  ");
    // Looks for the whole element, so both the spaces and the form with a separate end tag have to
    // survive the rewriting.
    EXPECT_NE(ReadFileText(german()).find(note), std::string::npos) << ReadFileText(german());
}

// Each refusal must name its own reason and leave the application's files alone, whether the fault
// lies in the options, the file name or what the file says about its language.
TEST_F(ConvertTest, WhatConvertCannotDoIsBadUsage) {
    useOwnApp();
    // A valid header without a language field. The same file serves two cases: it is refused for
    // lack of a language, and with --language 0 because the reference is not a target for
    // translations.
    write("nolanguage.po",
          "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n");
    // The content is what a normal PO import would take, so the refusal of this file rests on its
    // extension.
    write("de.pot", Po(""));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--language", "1", "--to", file("de.txt")}, "name a .po, .pot, .xlf or .xliff file"},
        {{"--to", file("de.po")}, "needs --language"},
        {{"--language", "7", "--to", file("de.po")}, "no language 7"},
        {{"--from", file("nolanguage.po")}, "names no language; give --language"},
        {{"--from", file("nolanguage.po"), "--language", "0"}, "is the reference"},
        {{"--from", file("de.pot")}, "a template holds no translations"},
        {{"--from", file("absent.po"), "--language", "1"}, "absent.po: cannot be read"},
        {{"--language", "1"}, "convert needs --to FILE or --from FILE"},
    };
    const auto before = snapshot();
    for (const auto& [arguments, message] : cases) {
        expectRefused(arguments, message);
    }
    // Neither file exists at this point, so the expected message shows that the two options are
    // refused together before b.po is missed.
    const ToolRun both = convert({"--to", file("a.po"), "--from", file("b.po")});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("excludes"), std::string::npos) << both.err;
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace qarvel_test
