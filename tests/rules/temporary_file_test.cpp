// Temporary files that killed writers left in the export folder: the next export into the folder
// removes exactly its own stale ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export_reader.h"
#include "language_fixture.h"
#include "planted_temporaries.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

class TemporaryFileTest : public LanguageFixture {};

TEST_F(TemporaryFileTest, AnExportRemovesStaleTemporaryFilesThatNoWriterHolds) {
    // The last field says whether the export must remove the entry. A removable name is .qarvel-,
    // exactly eight lower-case letters or digits, then .tmp: seven or nine characters, capitals, a
    // dash inside, or anything before or after that form keep the file. A fitting name is not
    // enough, since the recent file, the held file, the directory and the link stay too.
    const std::vector<PlantedEntry> entries = {
        {".qarvel-0a1b2c3d.tmp", PlantedEntry::kStaleFile, true},
        {".qarvel-zzzzzzzz.tmp", PlantedEntry::kStaleFile, true},
        {".qarvel-00000000.tmp", PlantedEntry::kRecentFile, false},
        {".qarvel-held0000.tmp", PlantedEntry::kHeldStaleFile, false},
        {".qarvel-dir00000.tmp", PlantedEntry::kStaleDirectory, false},
        {".qarvel-0a1b2c3.tmp", PlantedEntry::kStaleFile, false},
        {".qarvel-0a1b2c3d4.tmp", PlantedEntry::kStaleFile, false},
        {".qarvel-0A1B2C3D.tmp", PlantedEntry::kStaleFile, false},
        {".qarvel-0a1b-c3d.tmp", PlantedEntry::kStaleFile, false},
        {".qarvel-0a1b2c3d.tmp.xml", PlantedEntry::kStaleFile, false},
        {".qarvel-0a1b2c3d.xml", PlantedEntry::kStaleFile, false},
        {"qarvel-0a1b2c3d.tmp", PlantedEntry::kStaleFile, false},
        {"Main__5.xml.qarvel-0a1b2c3d.tmp", PlantedEntry::kStaleFile, false},
        {"Main__6.xml", PlantedEntry::kStaleFile, false},
#if !defined(_WIN32)
        {".qarvel-link0000.tmp", PlantedEntry::kSymlink, false},
#endif
    };
    const fs::path folder = app_.path() / "Language";
    // Planted before the export, because the export itself does the removing.
    const PlantedTemporaries planted(folder, app_.path(), entries);
    const OwnedWindow dialog = CreateDialogWindow(L"Caption");
    // Module Main and identifier 5 give the export its name, Main__5.xml.
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 5, L"Main"), 1);

    std::vector<std::string> expected = planted.namesAfterCleanup();
    expected.push_back("Main__5.xml");
    std::sort(expected.begin(), expected.end());
    // Comparing the whole folder also catches a temporary file that this export left behind
    // itself.
    EXPECT_EQ(FolderNames(folder), expected);
    // Removing something in the folder must not reach through it to what lies outside.
    for (const fs::path& path : planted.beyondTheFolder()) {
        EXPECT_TRUE(fs::exists(path)) << path.u8string();
    }
    EXPECT_EQ(ReadExportFile(folder / "Main__5.xml").moduleName, "Main");
}

TEST_F(TemporaryFileTest, TemporaryFilesInOtherFoldersAreLeftAlone) {
    // The same name and age are removed in the first test, so here only the folder can save the
    // file.
    const std::vector<PlantedEntry> stale = {
        {".qarvel-0a1b2c3d.tmp", PlantedEntry::kStaleFile, false}};
    // One folder lies below the export folder Language and the other above it, so the cleanup may
    // neither descend nor climb.
    const PlantedTemporaries inLanguageFiles(app_.path() / "Language" / "ORVAN", app_.path(),
                                             stale);
    const PlantedTemporaries inApplication(app_.path(), app_.path(), stale);
    const OwnedWindow dialog = CreateDialogWindow(L"Caption");
    // The export must succeed, or untouched files would prove nothing about its cleanup.
    ASSERT_EQ(QV_GetDlgStrings(dialog.get(), 5, L"Main"), 1);
    EXPECT_EQ(FolderNames(app_.path() / "Language" / "ORVAN"), inLanguageFiles.namesAfterCleanup());
    EXPECT_EQ(FolderNames(app_.path()), inApplication.namesAfterCleanup());
}

}  // namespace
}  // namespace qarvel_test
