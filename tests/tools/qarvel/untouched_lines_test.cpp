// What a translator's diff shows after the tool wrote a file: the lines it changed, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "changed_lines.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the sample application, so commands may rewrite files freely.
// The tests read a file before and after a command and compare the two texts line by line.
class UntouchedLinesTest : public ::testing::Test {
protected:
    void SetUp() override { CopySampleApp(app_.path()); }

    std::string read(const fs::path& relative) const {
        return ReadFileText(app_.path() / relative);
    }

    // Built before SetUp runs, which copies the sample into it.
    TempDir app_{"qarvel-untouched"};
};

TEST_F(UntouchedLinesTest, ANewLanguageAddsOneCatalogueLineAndCopiesTheReferenceByteForByte) {
    // Has to be read before the command runs, as it is the text the new catalogue is compared
    // with.
    const std::string catalogue = read("Language/Language.xml");
    const ToolRun run = RunQarvel({"new", ArgumentPath(app_.path()), "--id", "3", "--name",
                                   "Français", "--file", "Francais.xml"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> removed;
    // The returned lines are those only the new text has; the lines only the old text had go into
    // `removed`. Empty here, it shows that no existing line was rewritten.
    EXPECT_EQ(
        ChangedLines(catalogue, read("Language/Language.xml"), &removed),
        (std::vector<std::string>{R"(    <Type ID="3" Name="Français" File="Francais.xml"/>)"}));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(read("Language/ORVAN/Francais.xml"), read("Language/ORVAN/English.xml"));
}

// Inserting "Edit" moves the positions behind it: View goes from 128_1 to 128_2, Help from 128_2
// to 128_3, and Zoom from 128_1_3 to 128_2_3. The translations have to move with their texts, so
// "Ansicht" follows View to 128_2, while "Edit" arrives untranslated at 128_1.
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
    // The export has a Module but no Sub; of the two, only the file's name mentions "Menu".
    const fs::path exportFile = app_.path() / "Language" / "MainFrame_Menu__128.xml";
    { std::ofstream(exportFile, std::ios::binary) << exported; }
    // The stream above was a temporary, closed at the end of its statement, so the export is fully
    // on disk before the tool reads it.
    const ToolRun run = RunQarvel({"merge", ArgumentPath(app_.path()), ArgumentPath(exportFile)});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> removed;
    EXPECT_EQ(ChangedLines(deutsch, read("Language/ORVAN/Deutsch.xml"), &removed),
              (std::vector<std::string>{R"(            <IDS ID="128_1" String="&amp;Edit"/>)",
                                        R"(            <IDS ID="128_2" String="&amp;Ansicht"/>)",
                                        R"(            <IDS ID="128_2_3" String="&amp;Zoom"/>)",
                                        R"(            <IDS ID="128_3" String="&amp;Hilfe"/>)"}));
    // The old 128_1_3 stays in the translation, obsolete.
    EXPECT_EQ(removed,
              (std::vector<std::string>{R"(            <IDS ID="128_1" String="&amp;Ansicht"/>)",
                                        R"(            <IDS ID="128_2" String="&amp;Hilfe"/>)"}));
    // Emptied so that the count below is the English file's alone. That file gains the same four
    // IDs but loses three lines, since the old 128_1_3 does not stay in the reference.
    removed.clear();
    EXPECT_EQ(ChangedLines(english, read("Language/ORVAN/English.xml"), &removed).size(), 4u);
    EXPECT_EQ(removed.size(), 3u);
}

TEST_F(UntouchedLinesTest, AReviewMarkChangesOnlyTheLineOfItsEntryAndGoesWithoutATrace) {
    // Serves twice: as the base of the comparison after the merge, and as the bytes the file must
    // return to in the end.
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
    // The German text stays as it was, and the mark keeps the former English text beside it. The
    // tab is written as "&#9;", as on the old line, and not as the export's "&#x09;".
    EXPECT_EQ(ChangedLines(deutsch, read("Language/ORVAN/Deutsch.xml"), &removed),
              (std::vector<std::string>{
                  R"(            <IDS ID="102" String="Ö&amp;ffnen...&#9;Strg+O" Review="needed" )"
                  R"(ReviewReference="&amp;Open...&#9;Ctrl+O"/>)"}));
    EXPECT_EQ(removed, (std::vector<std::string>{
                           R"(            <IDS ID="102" String="Ö&amp;ffnen...&#9;Strg+O"/>)"}));

    // Taking the marks away must restore the file byte for byte. That works only if the merge
    // touched nothing but the two attributes and the review takes out exactly those.
    const ToolRun run =
        RunQarvel({"review", ArgumentPath(app_.path()), "--language", "1", "--all"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("Language/ORVAN/Deutsch.xml"), deutsch);
}

}  // namespace
}  // namespace qarvel_test
