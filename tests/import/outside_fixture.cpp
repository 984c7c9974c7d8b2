/*
 * Turns the outcome of an import into plain values that tests can compare: rows of a folder's
 * database, names on disk and inodes. Rows selects the folder in the given document, so the
 * document shows that folder afterwards, and then walks the database's item cursor from
 * GetFirstItem to PostSingleItem.
 */
#include "tests/import/outside_fixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/paths.h"
#include "store/folder_files.h"
#include "store/result_codes.h"

namespace import_testing {

std::vector<std::string> Rows(CFB3Doc& document, const std::string& folder) {
    std::vector<std::string> rows;
    EXPECT_TRUE(document.SelectFolder(platform::WithoutTrailingSeparator(folder), false));
    CFolderDB& db = document.FolderDb();
    std::int32_t count = 0;
    EXPECT_EQ(db.GetTotalItemCount(count), fdb::kOk);
    // An empty folder returns before the cursor is opened, so PostSingleItem is not called for it.
    if (count == 0 || db.GetFirstItem() != 0) return rows;
    for (std::int32_t end = 0;;) {
        ItemInfo item;
        // An item delivered together with a nonzero end is not a row: the loop leaves before using
        // it.
        if (db.GetSingleItemNextInfo(item, end) != 0 || end != 0) break;
        std::string row = item.Title + "." + item.ItemExt;
        if (item.InStack != 0)
            row += " stack " + std::to_string(item.StackNo) + "/" + std::to_string(item.PageNo);
        if (!item.TextExt.empty()) row += " text";
        if (item.ImageLevel == 1) row += " image";
        rows.push_back(row);
    }
    EXPECT_EQ(db.PostSingleItem(), fdb::kOk);
    return rows;
}

void Png(const std::string& path) {
    // The PNG is written into an existing folder, so its parents are made first.
    std::filesystem::create_directories(std::string(platform::FolderOf(path)));
    testing_support::WritePng(path, 4, 4);
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names = testing_support::SortedNames(folder);
    std::erase_if(names, [](const std::string& name) { return IsReservedFileName(name); });
    return names;
}

unsigned long InodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace import_testing
