// What a document folder holds after documents were copied or moved: the
// rows of its database and its page files, as sorted lines to compare.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "store/folder_db.h"

namespace pane_testing {

// Each stack as "title[pages]" and each single item as "title.ext", with
// "@x,y" (the stored place) when `places`; sorted.
inline std::vector<std::string> StoredDocuments(const std::string& folder, bool places = true) {
    const auto at = [places](std::int32_t x, std::int32_t y) {
        return places ? "@" + std::to_string(x) + "," + std::to_string(y) : std::string();
    };
    CFolderDB db;
    EXPECT_EQ(db.OpenFolder(folder, 1), 0) << folder;
    std::vector<std::string> rows;
    std::int32_t count = 0;
    if (db.GetStackCount(count) == 0 && count > 0 && db.GetFirstStack() == 0) {
        StackInfo stack;
        for (std::int32_t end = 0; db.GetNextStack(stack, end) == 0 && end == 0;) {
            rows.push_back(stack.StackTitle + "[" + std::to_string(stack.PageCount) + "]" +
                           at(stack.StackPosX, stack.StackPosY));
        }
        EXPECT_EQ(db.PostStack(), 0);
    }
    if (db.GetSingleItemCount(count) == 0 && count > 0 && db.GetFirstSingleItem() == 0) {
        ItemInfo item;
        for (std::int32_t end = 0; db.GetSingleItemNextInfo(item, end) == 0 && end == 0;) {
            rows.push_back(item.Title + "." + item.ItemExt +
                           at(item.SingleItemPosX, item.SingleItemPosY));
        }
        EXPECT_EQ(db.PostSingleItem(), 0);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The names of the folder's PNG page files, sorted.
inline std::vector<std::string> PageFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".png")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pane_testing
