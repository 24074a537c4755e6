// What a translator's diff shows after the tool wrote a file: the lines it changed, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "changed_lines.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

// The tests write into a copy of the shipped sample, so the source tree stays as it is and each
// test starts again from the same files.
class UntouchedLinesTest : public ::testing::Test {
protected:
    void SetUp() override { CopySampleApp(app_.path()); }

    // The bytes as stored, CR included, which the byte-for-byte comparisons need. A file that
    // cannot be opened gives an empty text and no failure.
    std::string read(const fs::path& relative) const {
        return ReadFileText(app_.path() / relative);
    }

    TempDir app_{"qarvel-untouched"};
};

TEST_F(UntouchedLinesTest, ANewLanguageAddsOneCatalogueLineAndCopiesTheReferenceByteForByte) {
    const std::string catalogue = read("Language/Language.xml");
    const ToolRun run = RunQarvel({"new", ArgumentPath(app_.path()), "--id", "6", "--name",
                                   "Français", "--file", "Francais.xml"});
    ASSERT_EQ(run.status, 0) << run.err;
    // ChangedLines returns the lines that are new in the second text and puts those gone from the
    // first in here.
    std::vector<std::string> removed;
    EXPECT_EQ(
        ChangedLines(catalogue, read("Language/Language.xml"), &removed),
        (std::vector<std::string>{R"(    <Type ID="6" Name="Français" File="Francais.xml"/>)"}));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(read("Language/ORVAN/Francais.xml"), read("Language/ORVAN/English.xml"));
}

TEST_F(UntouchedLinesTest, AMergeChangesOnlyTheLinesOfTheEntriesItChanged) {
    const std::string deutsch = read("Language/ORVAN/Deutsch.xml");
    const std::string english = read("Language/ORVAN/English.xml");
    // The sample's menu with "Edit" inserted before "View", as the library exports it.
    const std::string exported = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Language>
    <Module Module="MainFrame">
        <IDS ID="128_0" String="&amp;File" />
        <IDS ID="101" String="&amp;New&#x09;Ctrl+N" />
        <IDS ID="128_0_4" String="Recent &amp;files" />
        <IDS ID="105" String="&amp;Clear list" />
        <IDS ID="128_1" String="&amp;Edit" />
        <IDS ID="128_2" String="&amp;View" />
        <IDS ID="110" String="&amp;Toolbar" />
        <IDS ID="128_2_3" String="&amp;Zoom" />
        <IDS ID="128_3" String="&amp;Help" />
    </Module>
</Language>
)";
    // The export lies inside the application folder itself. The braces below close the stream, so
    // the file is complete on disk before merge opens it, and binary mode keeps its line breaks as
    // written on Windows too.
    const fs::path exportFile = app_.path() / "Language" / "MainFrame_Menu__128.xml";
    { std::ofstream(exportFile, std::ios::binary) << exported; }
    const ToolRun run = RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exportFile)});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> removed;
    // Inserting "Edit" moves "View" from 128_1 to 128_2 and "Help" from 128_2 to 128_3. The
    // translations have to follow their texts, not their IDs: "Ansicht" goes to 128_2 and "Hilfe"
    // to 128_3. "Edit" has no translation yet and is entered with the reference's text.
    EXPECT_EQ(ChangedLines(deutsch, read("Language/ORVAN/Deutsch.xml"), &removed),
              (std::vector<std::string>{R"(            <IDS ID="128_1" String="&amp;Edit"/>)",
                                        R"(            <IDS ID="128_2" String="&amp;Ansicht"/>)",
                                        R"(            <IDS ID="128_2_3" String="&amp;Zoom"/>)",
                                        R"(            <IDS ID="128_3" String="&amp;Hilfe"/>)"}));
    // The old 128_1_3 stays in the translation, obsolete.
    EXPECT_EQ(removed,
              (std::vector<std::string>{R"(            <IDS ID="128_1" String="&amp;Ansicht"/>)",
                                        R"(            <IDS ID="128_2" String="&amp;Hilfe"/>)"}));
    removed.clear();
    // The reference gains four lines as well, but loses three where the translation loses two: the
    // old 128_1_3 is dropped here and not kept as obsolete.
    EXPECT_EQ(ChangedLines(english, read("Language/ORVAN/English.xml"), &removed).size(), 4u);
    EXPECT_EQ(removed.size(), 3u);
}

TEST_F(UntouchedLinesTest, AReviewMarkChangesOnlyTheLineOfItsEntryAndGoesWithoutATrace) {
    const std::string deutsch = read("Language/ORVAN/Deutsch.xml");
    // The sample's "Open..." reworded, as the library exports it.
    const std::string exported = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Language>
    <Module Module="MainFrame">
        <IDS ID="128_0" String="&amp;File" />
        <IDS ID="101" String="&amp;New&#x09;Ctrl+N" />
        <IDS ID="102" String="&amp;Open file...&#x09;Ctrl+O" />
    </Module>
</Language>
)";
    const fs::path exportFile = app_.path() / "Language" / "MainFrame_Menu__128.xml";
    { std::ofstream(exportFile, std::ios::binary) << exported; }
    ASSERT_EQ(RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exportFile)}).status, 0);

    std::vector<std::string> removed;
    // The mark holds the English text the translation was made from, not the reworded one. No
    // other line changes, although the export spells the tab of 101 as &#x09; and leaves out the
    // rest of the menu.
    EXPECT_EQ(ChangedLines(deutsch, read("Language/ORVAN/Deutsch.xml"), &removed),
              (std::vector<std::string>{
                  R"(            <IDS ID="102" String="Ö&amp;ffnen...&#9;Strg+O" Review="needed" )"
                  R"(ReviewReference="&amp;Open...&#9;Ctrl+O"/>)"}));
    EXPECT_EQ(removed, (std::vector<std::string>{
                           R"(            <IDS ID="102" String="Ö&amp;ffnen...&#9;Strg+O"/>)"}));

    // Confirming has to take out both attributes and the space before them, as the file must then
    // equal the one read before the merge.
    const ToolRun run =
        RunQarvel({"review", ArgumentPath(app_.path()), "--language", "1", "--all"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("Language/ORVAN/Deutsch.xml"), deutsch);
}

// Files as people write them, which a printer would respell throughout: a byte-order mark, CR LF,
// comments and blank lines, '>' and "'" as they are, single quotes, decimal and hex references;
// the catalogue in single quotes, the French file with tabs and LF.
constexpr char kCatalogue[] =
    "<?xml version='1.0' encoding='UTF-8'?>\r\n"
    "<Languages>\r\n"
    "    <!-- the reference first -->\r\n"
    "    <Type ID='0' Name='English' File='English.xml'/>\r\n"
    "\r\n"
    "    <Type ID='1' Name='Deutsch' File='Deutsch.xml'/>\r\n"
    "    <Type ID='2' Name='Fran\xC3\xA7"
    "ais' File='Francais.xml'/>\r\n"
    "</Languages>\r\n";

// Nothing is escaped here, so callers pass values that fit their quotes: hello and open stand in
// double quotes, say in single ones, which is why it can hold a raw '"' but no "'". The byte-order
// mark goes with CR LF, so the LF file differs in both. Entry 102 is the same in each language.
std::string LanguageFile(const char* lineBreak, const char* indent, const std::string& hello,
                         const std::string& say, const std::string& open) {
    const std::string n = lineBreak;
    const std::string i = indent;
    return std::string(n == "\r\n" ? "\xEF\xBB\xBF" : "") +
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + n + "<!-- Main window -->" + n +
           "<Language>" + n + i + "<Module Module=\"Main\" Min=\"100\" Max=\"199\">" + n + n + i +
           i + "<Sub Sub=\"Num\">" + n + i + i + i + "<IDS ID=\"100\" String=\"" + hello + "\"/>" +
           n + i + i + i + "<IDS ID='101' String='" + say + "'/>" + n + i + i + i +
           "<IDS ID=\"102\" String=\"&#169; 2026 &#x1F600;&#9;Ctrl+C\"/>" + n + i + i + i +
           "<!-- the button -->" + n + i + i + i + "<IDS ID=\"103\" String=\"" + open + "\"/>" + n +
           i + i + "</Sub>" + n + i + "</Module>" + n + "</Language>" + n;
}

class RespelledFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.writeCatalogue(kCatalogue);
        // The reference spells the apostrophes of entry 103 as &apos;, the translations have them
        // plain. Each file has to keep its own spelling through the tool's writes.
        app_.writeLanguageFile("English.xml", LanguageFile("\r\n", "    ", "It's > here",
                                                           "Say \"hi\"", "&apos;Open&apos;"));
        app_.writeLanguageFile("Deutsch.xml",
                               LanguageFile("\r\n", "    ", "Es ist > hier", "Sag \"hallo\"",
                                            "'\xC3\x96"
                                            "ffnen'"));
        app_.writeLanguageFile(
            "Francais.xml", LanguageFile("\n", "\t", "C'est > ici", "Dis \"salut\"", "'Ouvrir'"));
    }

    // A file's key in a snapshot, as this platform spells its path.
    static std::string Key(const std::string& relative) {
        // With '/' in it, a key would not be found on Windows, where at() would then throw.
        return ArgumentPath(fs::path(relative).make_preferred());
    }

    std::string read(const std::string& file) const {
        return ReadFileText(app_.path() / "Language" / "ORVAN" / file);
    }

    // The folder as it was, but for the files named, as they are now.
    std::map<std::string, std::string> unchangedBut(std::map<std::string, std::string> before,
                                                    const std::vector<std::string>& changed) const {
        // The snapshot passed in is a copy, so the caller can use its own again. A named file gets
        // its present bytes, which the caller has to check by other means; a file changed or
        // created without being named makes the comparison fail. A named file that does not exist
        // makes at() throw.
        const std::map<std::string, std::string> now = Snapshot(app_.path());
        for (const std::string& file : changed) {
            before[file] = now.at(file);
        }
        return before;
    }

    TempAppDir app_{"qarvel-respelled"};
    // RunQarvel expects convert --to to leave the application folder as it was, so a PO file
    // written in there would fail the run. It goes here instead.
    TempDir outside_{"qarvel-respelled-po"};
};

TEST_F(RespelledFilesTest, ATextImportedFromPoIsOneChangedLine) {
    const fs::path po = outside_.path() / "Deutsch.po";
    ASSERT_EQ(RunQarvel({"convert", ArgumentPath(app_.path()), "--language", "1", "--to",
                         ArgumentPath(po)})
                  .status,
              0);
    std::string units = ReadFileText(po);
    const std::string translated =
        "msgstr \"'\xC3\x96"
        "ffnen'\"";
    ASSERT_NE(units.find(translated), std::string::npos) << units;
    // The new text holds what needs care in a double-quoted XML value: '&', '<' and '"' have to
    // become references, while '>' and "'" may stay as they are. The backslash before each inner
    // quote is PO's own escape.
    units.replace(units.find(translated), translated.size(),
                  "msgstr \"'\xC3\x96&ffnen' <\\\"neu\\\">\"");
    { std::ofstream(po, std::ios::binary) << units; }
    const std::string deutsch = read("Deutsch.xml");
    const std::map<std::string, std::string> before = Snapshot(app_.path());

    const ToolRun run =
        RunQarvel({"convert", ArgumentPath(app_.path()), "--from", ArgumentPath(po)});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> removed;
    // The \r at the end of the new line and the old shows that the file kept its CR LF.
    EXPECT_EQ(ChangedLines(deutsch, read("Deutsch.xml"), &removed),
              (std::vector<std::string>{"            <IDS ID=\"103\" String=\"'\xC3\x96"
                                        "&amp;ffnen' &lt;&quot;neu&quot;>\"/>\r"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"            <IDS ID=\"103\" String=\"'\xC3\x96"
                                                 "ffnen'\"/>\r"}));
    EXPECT_EQ(Snapshot(app_.path()), unchangedBut(before, {Key("Language/ORVAN/Deutsch.xml")}));
}

TEST_F(RespelledFilesTest, AMergeThatRewordsOneTextChangesOneLineInEachLanguage) {
    const fs::path exportFile = app_.path() / "Language" / "Main__100.xml";
    // Entry 100 alone has a new text. Entries 101 and 102 are only spelled otherwise than in the
    // files, &quot; for '"' and &#xA9; for &#169;, and must count as unchanged, so the merge has
    // to go by the texts and not by their spelling.
    app_.writeFile(
        fs::path("Language") / "Main__100.xml",
        ExportXml("Main", {"100=It&apos;s &gt; there", "101=Say &quot;hi&quot;",
                           "102=&#xA9; 2026 &#x1F600;&#x09;Ctrl+C", "103=&apos;Open&apos;"}));
    const std::map<std::string, std::string> before = Snapshot(app_.path());
    const ToolRun run = RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exportFile)});
    ASSERT_EQ(run.status, 0) << run.err;

    const std::map<std::string, std::string> after = Snapshot(app_.path());
    // Each line keeps its file's ways: tabs and no \r in the French one, spaces and \r in the
    // others. The '>' and the apostrophe of the new English text come out plain although the
    // export has &gt; and &apos;.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"English.xml", "            <IDS ID=\"100\" String=\"It's > there\"/>\r"},
        {"Deutsch.xml",
         "            <IDS ID=\"100\" String=\"Es ist > hier\" Review=\"needed\" "
         "ReviewReference=\"It's > here\"/>\r"},
        {"Francais.xml",
         "\t\t\t<IDS ID=\"100\" String=\"C'est > ici\" Review=\"needed\" "
         "ReviewReference=\"It's > here\"/>"},
    };
    for (const auto& [file, line] : lines) {
        SCOPED_TRACE(file);
        const std::string path = Key("Language/ORVAN/" + file);
        std::vector<std::string> removed;
        EXPECT_EQ(ChangedLines(before.at(path), after.at(path), &removed),
                  std::vector<std::string>{line});
        EXPECT_EQ(removed.size(), 1u);
    }
    EXPECT_EQ(after, unchangedBut(before, {Key("Language/ORVAN/English.xml"),
                                           Key("Language/ORVAN/Deutsch.xml"),
                                           Key("Language/ORVAN/Francais.xml")}));

    // Confirming the translations takes their lines back byte for byte.
    for (const char* language : {"1", "2"}) {
        ASSERT_EQ(RunQarvel({"review", ArgumentPath(app_.path()), "--language", language, "--all"})
                      .status,
                  0);
    }
    // Only the reference still differs from the state before the merge: its rewording stays, while
    // both marks are gone.
    EXPECT_EQ(Snapshot(app_.path()), unchangedBut(before, {Key("Language/ORVAN/English.xml")}));
}

TEST_F(RespelledFilesTest, AMergeThatChangesNothingRewritesNothing) {
    const fs::path exportFile = app_.path() / "Language" / "Main__100.xml";
    // Both texts equal the reference's once decoded, and entries 101 and 102 are absent from the
    // export. Neither may lead to a write.
    app_.writeFile(fs::path("Language") / "Main__100.xml",
                   ExportXml("Main", {"100=It&apos;s &gt; here", "103=&apos;Open&apos;"}));
    const fs::path deutsch = app_.path() / "Language" / "ORVAN" / "Deutsch.xml";
    // A file rewritten with the same bytes would pass the snapshot comparison. Its time set a day
    // back gives it away, as a write during the test would leave a time about 24 hours later.
    const auto old = fs::last_write_time(deutsch) - std::chrono::hours(24);
    fs::last_write_time(deutsch, old);
    const std::map<std::string, std::string> before = Snapshot(app_.path());
    const ToolRun run = RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exportFile)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Snapshot(app_.path()), before);
    EXPECT_EQ(fs::last_write_time(deutsch), old);
}

TEST_F(RespelledFilesTest, ANewLanguageIsOneCatalogueLineSpelledAsItsNeighbours) {
    const std::map<std::string, std::string> before = Snapshot(app_.path());
    const ToolRun run = RunQarvel({"pseudo", ArgumentPath(app_.path()), "--id", "3", "--name",
                                   "Pseudo's", "--file", "Pseudo.xml"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> removed;
    // The catalogue has its attributes in single quotes, so the new line has them too, and the
    // apostrophe in the name must become &apos; or it would end the value.
    EXPECT_EQ(
        ChangedLines(kCatalogue, ReadFileText(app_.path() / "Language" / "Language.xml"), &removed),
        (std::vector<std::string>{"    <Type ID='3' Name='Pseudo&apos;s' File='Pseudo.xml'/>\r"}));
    EXPECT_TRUE(removed.empty());
    // The pseudo-language is the reference with only its texts changed.
    removed.clear();
    // The pseudo texts are only counted, one for each of the four entries. The removed lines show
    // that just the entries were replaced, so the comments, the blank line and the byte-order mark
    // came through.
    EXPECT_EQ(ChangedLines(read("English.xml"), read("Pseudo.xml"), &removed).size(), 4u);
    EXPECT_EQ(removed,
              (std::vector<std::string>{
                  "            <IDS ID=\"100\" String=\"It's > here\"/>\r",
                  "            <IDS ID='101' String='Say \"hi\"'/>\r",
                  "            <IDS ID=\"102\" String=\"&#169; 2026 &#x1F600;&#9;Ctrl+C\"/>\r",
                  "            <IDS ID=\"103\" String=\"&apos;Open&apos;\"/>\r"}));
    // Pseudo.xml is not in the earlier snapshot, and unchangedBut adds it. The German and French
    // files have to be as they were.
    EXPECT_EQ(Snapshot(app_.path()), unchangedBut(before, {Key("Language/Language.xml"),
                                                           Key("Language/ORVAN/Pseudo.xml")}));
}

}  // namespace
}  // namespace qarvel_test
