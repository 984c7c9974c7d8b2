/*
 * Makes the fixture desktop in a temporary folder and compares what the store finds there with the
 * documented layout. One test walks the tree from the root and compares the order of the folders
 * and which of them hold documents; the other opens each document folder's database by its
 * FolderNo and compares counts, one stack's data and one annotation flag. Both put the build's
 * program folder in use before making the desktop, and each has a desktop of its own.
 */
#include "tests/search/search_fixture_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/folder_db.h"
#include "store/folder_files.h"
#include "store/folder_walker.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// The walk from the root, and in each walked folder the files that are no
// database or settings files of the system.
TEST(SearchFixtureDesktopTest, TheWalkMeetsTheFoldersInTheDocumentedOrder) {
    store_testing::UseBuildProgramFolder();
    testing_support::TempDir dir;
    const search_testing::FixtureDesktop desktop = search_testing::MakeFixtureDesktop(dir.path());
    ASSERT_EQ(desktop.folders.size(), 5u);

    std::vector<std::string> documentFolders;
    std::vector<std::string> walked;
    FolderWalker walker;
    walker.SetFilter(-1);
    std::string path;
    for (int more = walker.GetFirstFolder(desktop.root, true, path); more == 1;
         more = walker.GetNextFolder(path)) {
        walked.push_back(path);
        // One regular file that is not reserved makes a document folder. Sub-folders do not count,
        // so the root and "D 親" stay out, and so does "F 空", which holds only "info.mdb" and
        // "info.ini".
        bool documents = false;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            documents |=
                entry.is_regular_file() && !IsReservedFileName(entry.path().filename().string());
        }
        if (documents) documentFolders.push_back(path);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{desktop.root, desktop.Folder(1), desktop.Folder(2),
                                                desktop.Folder(3), desktop.onlySubFolders,
                                                desktop.Folder(4), desktop.onlyDatabase,
                                                desktop.Folder(5)}));
    EXPECT_EQ(documentFolders, desktop.folders);
}

TEST(SearchFixtureDesktopTest, EachFolderHoldsItsDocuments) {
    store_testing::UseBuildProgramFolder();
    testing_support::TempDir dir;
    const search_testing::FixtureDesktop desktop = search_testing::MakeFixtureDesktop(dir.path());
    // Single items, stacks, all items with the pages.
    const std::vector<std::vector<std::int32_t>> counts = {
        {3, 1, 6}, {5, 0, 5}, {5, 1, 7}, {2, 1, 4}, {4, 0, 4}};
    // In folder 1, items 3, 4 and 5 are pages of the stack: three single items, one stack, six
    // items with the pages.
    for (int folderNo = 1; folderNo <= 5; ++folderNo) {
        CFolderDB db;
        ASSERT_EQ(db.OpenFolder(desktop.Folder(folderNo), 1), fdb::kOk);
        EXPECT_EQ(store_testing::DocumentCounts(db), counts[folderNo - 1]) << folderNo;
    }
    CFolderDB db;
    ASSERT_EQ(db.OpenFolder(desktop.Folder(1), 1), fdb::kOk);
    StackInfo stack;
    ASSERT_EQ(db.GetStackInfo(1, stack), fdb::kOk);
    EXPECT_EQ(stack.CurPageNo, 2);
    EXPECT_EQ(stack.OfficialDate, 20240215);
    std::int32_t has = 0;
    // Item 4 is a page of stack 1, so the flag is read for a page and not for the stack.
    ASSERT_EQ(db.HasAnnBox(4, has), fdb::kOk);
    EXPECT_EQ(has, 1);
}

}  // namespace
