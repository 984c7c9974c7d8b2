// A desktop of many image documents with stored thumbnails, for showing many
// hits: `folders` folders "F01", "F02", ... of `perFolder` single items
// each, item k of a folder showing picture k modulo the pictures given.
// A search without conditions finds every item.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace search_testing {

// A thumbnail as it is stored: the encoded picture and its size.
struct StoredPicture {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
};

struct HitDesktopShape {
    int folders = 1;
    int perFolder = 1;
};

// Makes the folders below the existing folder `root`; their paths in order.
std::vector<std::string> MakeHitDesktop(const std::string& root, const HitDesktopShape& shape,
                                        std::span<const StoredPicture> pictures);

}  // namespace search_testing
