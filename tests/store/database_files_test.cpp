// What stands under a folder database's name before the engine reads it, and
// the files of a folder that its database does not list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/paths.h"
#include "store/folder_database_file.h"
#include "store/result_codes.h"
#include "store/unlisted_files.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using store_testing::FolderDbTest;
using testing_support::TempDir;
using testing_support::WriteFile;

// Each state is built by its make function in a fresh directory, so no case sees what another one
// left.
TEST(DatabaseFileStateTest, TellsWhatStandsUnderTheDatabaseName) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        DatabaseFileState state;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, DatabaseFileState::Missing},
        {"a folder", [](const std::string& f) { ::mkdir(f.c_str(), 0755); },
         DatabaseFileState::Folder},
        {"zero bytes", [](const std::string& f) { WriteFile(f, ""); }, DatabaseFileState::Empty},
        {"no read permission",
         [](const std::string& f) {
             // The file has bytes in it, so Empty cannot be the answer. Mode 0200 keeps writing
             // but takes reading away, which leaves NoPermission.
             WriteFile(f, "SQLite format 3");
             ::chmod(f.c_str(), 0200);
         },
         DatabaseFileState::NoPermission},
        {"a file for the engine", [](const std::string& f) { WriteFile(f, "bytes"); },
         DatabaseFileState::Present},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::string file = dir / "info.mdb";
        c.make(file);
        // Created after the file is made and destroyed before the directory, so it covers the
        // state query but neither the setup nor the cleanup.
        const testing_support::FilePermissionsApply asAUser;
        EXPECT_EQ(DatabaseFileStateOf(file), c.state) << c.name;
    }
}

using UnlistedFilesTest = FolderDbTest;

TEST_F(UnlistedFilesTest, CountsThePlainFilesThatNoItemNames) {
    // Of the nine files written below, three belong to items: a.jpg and its text a.jpg.TXT to item
    // 1, S-2.JPG to item 2. The hidden, ~mb.info and info files and the folder sub are not counted
    // either, which leaves two.
    Seed(store_testing::Join(
        {{"INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, TextExt) VALUES(1, 'a.jpg', 'jpg', "
          "'TXT')"},
         store_testing::StackStatements(1, "S", 1, {2})}));
    for (const char* name : {"a.jpg", "a.jpg.TXT", "S-2.JPG", "new.pdf", "later.tif", ".hidden",
                             "~mb.info-20240101-000000.mdb", "info.bk", "info.ini"}) {
        WriteFile(dir / name, "x");
    }
    ::mkdir((dir / "sub").c_str(), 0755);

    std::int32_t count = -1;
    ASSERT_EQ(CountUnlistedFiles(db, count), fdb::kOk) << db.GetLastError().Message;

    EXPECT_EQ(count, 2) << "new.pdf and later.tif";
    EXPECT_EQ(db.PostSingleItem(), fdb::kWrongState) << "no enumeration is left open";
}

// With no item rows page.jpg has nothing to match. A count of 1 also means that nothing else in
// the fixture's folder is counted.
TEST_F(UnlistedFilesTest, AnEmptyDatabaseListsNoFile) {
    WriteFile(dir / "page.jpg", "x");
    std::int32_t count = -1;
    ASSERT_EQ(CountUnlistedFiles(db, count), fdb::kOk);
    EXPECT_EQ(count, 1);
}

}  // namespace
