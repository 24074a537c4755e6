// Saving an export file: replaced whole or not at all, with the mode of an ordinary new file,
// under any name the file system allows.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bromix.h"
#include "export_reader.h"
#include "language_fixture.h"
#include "planted_temporaries.h"
#include "qarvel.h"
#include "window_builder.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

class XmlFileSaveTest : public LanguageFixture {
protected:
    fs::path language() const { return app_.path() / "Language"; }
    // Exports the dialog as dialog 5 of the module.
    int exportDialog(const std::wstring& moduleName) {
        return QV_GetDlgStrings(dialog_.get(), 5, moduleName.c_str());
    }

    const OwnedWindow dialog_ = CreateDialogWindow(L"Caption");
};

TEST_F(XmlFileSaveTest, AFailedSaveLeavesWhatIsInTheWayAndNoTemporaryFile) {
    // A folder where the file should go cannot be replaced by it.
    const fs::path inTheWay = language() / "Main__5.xml";
    fs::create_directory(inTheWay);
    std::ofstream(inTheWay / "kept.txt") << "kept";
    const std::vector<std::string> before = FolderNames(language());
    EXPECT_EQ(exportDialog(L"Main"), 0);
    EXPECT_EQ(FolderNames(language()), before);
    EXPECT_EQ(FolderNames(inTheWay), (std::vector<std::string>{"kept.txt"}));
}

TEST_F(XmlFileSaveTest, LineBreaksAreThoseOfTheSystemsTextFiles) {
    ASSERT_EQ(exportDialog(L"Main"), 1);
    std::ifstream in(language() / "Main__5.xml", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto lineFeeds = std::count(bytes.begin(), bytes.end(), '\n');
    const auto returns = std::count(bytes.begin(), bytes.end(), '\r');
    ASSERT_GT(lineFeeds, 1);
#if defined(_WIN32)
    EXPECT_EQ(returns, lineFeeds);
    EXPECT_EQ(bytes.find("\r\n"), bytes.find('\r'));
#else
    EXPECT_EQ(returns, 0);
#endif
}

#if !defined(_WIN32)

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

TEST_F(XmlFileSaveTest, TheFileHasTheModeTheUmaskLeavesOfReadAndWriteForAll) {
    struct Case {
        mode_t mask;
        mode_t mode;
    };
    for (const Case& c :
         {Case{022, 0644}, Case{027, 0640}, Case{077, 0600}, Case{0, 0666}, Case{0277, 0400}}) {
        const ScopedUmask mask(c.mask);
        ASSERT_EQ(exportDialog(L"Main"), 1);
        struct stat info {};
        ASSERT_EQ(stat((language() / "Main__5.xml").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << "umask " << c.mask;
    }
}

#endif

// Windows limits paths to 260 characters unless the host opts in to long paths, so a name of
// 255 characters cannot be reached from a temporary folder there.
#if !defined(_WIN32)
TEST_F(XmlFileSaveTest, FileNamesUpTo255BytesAreWrittenLongerOnesFailLeavingNothing) {
    struct Case {
        std::wstring moduleName;  // the file name adds 7 bytes: "__5.xml"
        bool written;
    };
    const Case cases[] = {
        {std::wstring(248, L'm'), true},
        {std::wstring(124, L'\u00C4'), true},  // two bytes each in UTF-8
        {std::wstring(238, L'n'), true},
        {std::wstring(249, L'm'), false},
        {std::wstring(124, L'\u00C4') + L"x", false},
    };
    std::vector<std::string> written = FolderNames(language());
    for (const Case& c : cases) {
        const std::string fileName = BX_Unicode2Utf8(c.moduleName) + "__5.xml";
        EXPECT_EQ(exportDialog(c.moduleName), c.written ? 1 : 0) << fileName.size() << " bytes";
        if (c.written) {
            written.push_back(fileName);
            EXPECT_EQ(ReadExportFile(language() / fileName).moduleName,
                      BX_Unicode2Utf8(c.moduleName));
        }
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(FolderNames(language()), written) << "no temporary file is left behind";
}

#else

// The longest path that Windows opens without the host opting in to long paths.
TEST_F(XmlFileSaveTest, AnExportPathOfMaxPathLessOneCharactersIsWritten) {
    const std::size_t folderLength = WidePath(language()).size() + 1;
    const std::wstring moduleName(MAX_PATH - 1 - folderLength - 7, L'm');  // "__5.xml"
    ASSERT_EQ(exportDialog(moduleName), 1);
    EXPECT_EQ(ReadExportFile(language() / (moduleName + L"__5.xml")).moduleName,
              BX_Unicode2Utf8(moduleName));
    EXPECT_EQ(FolderNames(language()).size(), 2u) << "the export and ORVAN, no temporary file";
}

#endif

}  // namespace
}  // namespace qarvel_test
