/*
 * Maps a requested area to pixels and copies that part of a page into a new block. PageSize
 * supplies the dimensions CropRectangle scales to, and CroppedPage takes the resulting rectangle
 * through picture records and back to a packed DIB.
 */
#include "scanfront/page_crop.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/global_block.h"
#include "platform/kvtimgio/pict_record.h"

namespace scanfront {
namespace {

// The product is formed in 64 bits before dividing, and fractions are dropped: 1050 of 2100 on
// 1654 pixels gives 827. An empty extent gives 0 instead of a division by zero.
int Scaled(int value, int size, int extent) {
    if (extent <= 0) return 0;
    return static_cast<int>(static_cast<std::int64_t>(value) * size / extent);
}

}  // namespace

KvtRect CropRectangle(const TwainPortRect& requested, const TwainPortRect& whole, int width,
                      int height, bool bottomUpRows) {
    const int areaWidth = whole.right - whole.left;
    const int areaHeight = whole.bottom - whole.top;
    KvtRect rect{Scaled(requested.left, width, areaWidth), 0,
                 Scaled(requested.right, width, areaWidth), 0};
    // On 1000 rows showing a height of 2000, a request from 500 to 800 gives rows 250 to 400 here.
    // Counted back from the last row it gives 600 to 750, with top and bottom swapped so that top
    // stays the smaller.
    if (bottomUpRows) {
        rect.top = Scaled(requested.top, height, areaHeight);
        rect.bottom = Scaled(requested.bottom, height, areaHeight);
    } else {
        rect.top = height - Scaled(requested.bottom, height, areaHeight);
        rect.bottom = height - Scaled(requested.top, height, areaHeight);
    }
    return rect;
}

bool PageSize(const void* page, int& width, int& height) {
    // Twelve bytes cover the header's size field, width and height, which are all that is read.
    if (page == nullptr || GlobalBlockSize(page) < 12) return false;
    std::int32_t size[2] = {};
    std::memcpy(size, static_cast<const std::uint8_t*>(GlobalBlockData(page)) + 4, sizeof size);
    width = size[0];
    // A DIB marks top-down rows with a negative height; only the row count matters here.
    height = std::abs(size[1]);
    return width > 0 && height > 0;
}

void* CroppedPage(const void* page, const KvtRect& rect) {
    PictRecord source;
    PictRecord part;
    // Each step needs the one before it, and the null test must come first because the block is
    // read right after.
    if (page == nullptr ||
        ConvertDIBToCPict(source.get(), static_cast<const std::uint8_t*>(GlobalBlockData(page)),
                          GlobalBlockSize(page)) != 1 ||
        MakeSubPictImageFromPict(source.get(), &rect, part.get()) != 1)
        return nullptr;
    std::uint8_t* dib = nullptr;
    size_t size = 0;
    if (ConvertCPictToDIB(part.get(), &dib, &size) != 1) return nullptr;
    void* block = GlobalBlockAlloc(size);
    // A failed allocation skips only the copy: the converter's buffer is still given to
    // MIClearDIBHeader, and the caller gets null.
    if (block != nullptr) std::memcpy(GlobalBlockData(block), dib, size);
    MIClearDIBHeader(dib);
    return block;
}

}  // namespace scanfront
