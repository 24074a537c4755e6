// Links are seen without being followed: a writer that asks is never led out of its folder.
#include "file_link.h"

#include <gtest/gtest.h>

#include <fstream>

#include "file_links.h"
#include "running_under_wine.h"
#include "temp_app_dir.h"

namespace qarvel {
namespace {

namespace fs = std::filesystem;
using qarvel_test::LinkTo;

// Every test starts with one ordinary folder and one ordinary file, which serve both as the plain
// cases and as the targets of links.
class FileLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder_.path() / "folder");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement.
        std::ofstream(folder_.path() / "file.xml") << "<a/>";
    }
    fs::path at(const char* name) const { return folder_.path() / name; }

    qarvel_test::TempDir folder_{"qarvel-link"};
};

TEST_F(FileLinkTest, WhatIsNoLinkIsNoLink) {
    EXPECT_FALSE(IsFileLink(at("file.xml")));
    EXPECT_FALSE(IsFileLink(at("folder")));
    // A missing path answers false and is no failure, even when its parent folder is missing as
    // well.
    EXPECT_FALSE(IsFileLink(at("missing.xml")));
    EXPECT_FALSE(IsFileLink(at("missing") / "below.xml"));
}

TEST_F(FileLinkTest, ALinkToAFolderIsOne) {
    const qarvel_test::SymbolicLink link(at("folder"), at("link"), LinkTo::kFolder);
    ASSERT_TRUE(link.made());
    EXPECT_TRUE(IsFileLink(at("link")));
    // Being the target of a link does not make the folder itself one.
    EXPECT_FALSE(IsFileLink(at("folder")));
}

TEST_F(FileLinkTest, ALinkToAFileIsOneAndSoIsADanglingOne) {
    const qarvel_test::SymbolicLink link(at("file.xml"), at("link.xml"), LinkTo::kFile);
    ASSERT_TRUE(link.made());
    if (qarvel_test::RunningUnderWine()) {
        // Wine 8 shows a POSIX symbolic link to a file as the file itself, without
        // FILE_ATTRIBUTE_REPARSE_POINT, and its CreateSymbolicLinkW makes nothing, so no dangling
        // link can be made there either. Should that change, this says so.
        EXPECT_FALSE(IsFileLink(at("link.xml")));
        return;
    }
    EXPECT_TRUE(IsFileLink(at("link.xml")));
    const qarvel_test::SymbolicLink dangling(at("gone.xml"), at("dangling.xml"), LinkTo::kFile);
    ASSERT_TRUE(dangling.made());
    EXPECT_TRUE(IsFileLink(at("dangling.xml")));
}

}  // namespace
}  // namespace qarvel
