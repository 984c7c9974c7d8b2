/*
 * Builds the folders one after another with FolderBuilder, giving each item a title, a text and a
 * thumbnail record. The item number returned when the item is added ties its thumbnail to it.
 */
#include "tests/search/hit_desktop.h"

#include <cstdio>

#include "platform/ole_date.h"
#include "platform/paths.h"
#include "tests/search/search_db_test_support.h"

namespace search_testing {

std::vector<std::string> MakeHitDesktop(const std::string& root, const HitDesktopShape& shape,
                                        std::span<const StoredPicture> pictures) {
    std::vector<std::string> folders;
    for (int f = 1; f <= shape.folders; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d", f);
        folders.push_back(platform::JoinPath(root, name));
        FolderBuilder folder(folders.back());
        for (int k = 0; k < shape.perFolder; ++k) {
            const int itemNo = folder.Item({.title = "画像" + std::to_string(k + 1),
                                            .ext = "png",
                                            .text = "picture",
                                            .imageLevel = 1,
                                            .fullTextLevel = 0});
            // Pictures repeat in turn: with three pictures, k = 4 takes picture 1. `pictures` must
            // not be empty when folders hold items, since its size is the divisor.
            const StoredPicture& picture = pictures[static_cast<std::size_t>(k) % pictures.size()];
            ThumbInfo thumb;
            thumb.ItemNo = itemNo;
            // The same fixed time for every thumbnail keeps the desktop identical from run to run.
            thumb.ThumbDateTime = platform::OleDate::FromValue(45300.5);
            thumb.ThumbSizeX = picture.width;
            thumb.ThumbSizeY = picture.height;
            thumb.ThumbData = picture.bytes;
            folder.Thumbnail(thumb);
        }
    }
    return folders;
}

}  // namespace search_testing
