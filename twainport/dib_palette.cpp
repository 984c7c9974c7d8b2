#include "twainport/dib_palette.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/global_block.h"
#include "twainport/dib_view.h"

namespace twainport {
namespace {

// The colours of a DIB read with no table to go by: levels of each primary
// but 32, 96 and 160, greys between them, and the six colours mixing 32, 96
// and 160; black after them.
std::vector<PaletteEntry> FixedPalette() {
    std::vector<PaletteEntry> entries;
    const auto level = [](int v) { return static_cast<std::uint8_t>(std::min(v, 255)); };
    const auto skipped = [](int v) { return v == 32 || v == 96 || v == 160; };
    for (int r = 0; r <= 256; r += 32) {
        for (int g = 0; g <= 256; g += 32) {
            for (int b = 0; b <= 256; b += 32) {
                if (skipped(r) || skipped(g) || skipped(b)) continue;
                entries.push_back({level(r), level(g), level(b), 0});
            }
        }
    }
    for (int v = 8; v <= 248; v += 8) {
        if (v == 64 || v == 128 || v == 192 || v == 224) continue;
        entries.push_back({level(v), level(v), level(v), 0});
    }
    std::array<int, 3> mix = {32, 96, 160};
    do {
        entries.push_back({level(mix[0]), level(mix[1]), level(mix[2]), 0});
    } while (std::next_permutation(mix.begin(), mix.end()));
    entries.resize(kMostPaletteEntries, PaletteEntry{0, 0, 0, 0});
    return entries;
}

// The most frequent colours of a 24-bit image, 4 bits per primary, most
// frequent first.
std::vector<PaletteEntry> PopularColours(const DibView& dib) {
    constexpr int kBins = 4096;
    std::vector<std::uint64_t> counts(kBins);
    for (std::int32_t y = 0; y < dib.height(); ++y) {
        const std::uint8_t* row = dib.row(y);
        for (std::int32_t x = 0; x < dib.width(); ++x) {
            const std::uint8_t* bgr = row + 3 * x;
            ++counts[(bgr[2] >> 4) << 8 | (bgr[1] >> 4) << 4 | (bgr[0] >> 4)];
        }
    }
    std::vector<int> keys(kBins);
    std::iota(keys.begin(), keys.end(), 0);
    std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    std::vector<PaletteEntry> entries;
    for (int key : keys) {
        if (counts[key] == 0 || entries.size() == kMostPaletteEntries) break;
        const auto level = [](int bits) { return static_cast<std::uint8_t>(bits * 16 + 15); };
        entries.push_back({level(key >> 8), level((key >> 4) & 15), level(key & 15), 0});
    }
    return entries;
}

std::vector<PaletteEntry> OwnColours(const DibView& dib) {
    std::vector<PaletteEntry> entries;
    for (std::uint32_t i = 0; i < dib.colourCount(); ++i) {
        const DibColour c = dib.colour(i);
        entries.push_back({c.red, c.green, c.blue, 0});
    }
    return entries;
}

// The DIB's colour table is read only as far as the palette holds; a 24-bit
// image without one needs its rows for the popularity count.
std::optional<std::vector<PaletteEntry>> PaletteOf(void* block) {
    const auto header = DibView::Of(block, {.mostColours = kMostPaletteEntries,
                                            .clampColours = true,
                                            .needRows = false,
                                            .anyCompression = true});
    if (!header) return std::nullopt;
    if (header->colourCount() > 0) return OwnColours(*header);
    if (header->bits() != 24) return std::nullopt;
    if (header->compression() != 0) return FixedPalette();
    const auto dib = DibView::Of(block);
    if (!dib) return std::nullopt;
    return PopularColours(*dib);
}

}  // namespace

void* MakeDibToPalette(void* dib) {
    const std::optional<std::vector<PaletteEntry>> entries = PaletteOf(dib);
    if (!entries || entries->empty()) return nullptr;
    void* block = GlobalBlockAlloc(entries->size() * sizeof(PaletteEntry));
    if (block != nullptr)
        std::memcpy(GlobalBlockData(block), entries->data(),
                    entries->size() * sizeof(PaletteEntry));
    return block;
}

}  // namespace twainport
