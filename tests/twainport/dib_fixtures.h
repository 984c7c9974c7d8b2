// Packed DIBs in blocks for the tests of the image operations, made by the
// test: a header as given, the colours, zero rows to paint.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/global_block.h"

namespace twainport_testing {

struct DibSpec {
    std::int32_t width = 8;
    std::int32_t height = 8;
    int bits = 8;
    std::vector<std::uint32_t> colours;   // 0xRRGGBB, written as B, G, R, 0
    std::int32_t pixelsPerMetre = 11811;  // 300 dpi
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    // The header's biClrUsed; -1: the number of colours.
    std::int64_t clrUsed = -1;
    // Bytes cut off the end of the block.
    size_t shortBy = 0;
    // The block's size instead (0: as the header and cut say).
    size_t blockSize = 0;
};

inline std::uint64_t StrideOf(std::int32_t width, int bits) {
    return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
}

// The block of the DIB; rows zero.
inline void* DibBlock(const DibSpec& s) {
    const std::uint64_t rows = StrideOf(s.width < 0 ? 0 : s.width, s.bits) *
                               static_cast<std::uint64_t>(s.height < 0 ? -s.height : s.height);
    const size_t size =
        s.blockSize != 0 ? s.blockSize : 40 + 4 * s.colours.size() + rows - s.shortBy;
    void* block = GlobalBlockAlloc(size);
    auto* b = static_cast<std::uint8_t*>(GlobalBlockData(block));
    const auto put32 = [b](size_t at, std::uint32_t v) { std::memcpy(b + at, &v, 4); };
    put32(0, s.headerSize);
    put32(4, static_cast<std::uint32_t>(s.width));
    put32(8, static_cast<std::uint32_t>(s.height));
    const std::uint16_t planes = 1;
    const auto bits = static_cast<std::uint16_t>(s.bits);
    std::memcpy(b + 12, &planes, 2);
    std::memcpy(b + 14, &bits, 2);
    put32(16, s.compression);
    put32(24, static_cast<std::uint32_t>(s.pixelsPerMetre));
    put32(28, static_cast<std::uint32_t>(s.pixelsPerMetre));
    put32(32, static_cast<std::uint32_t>(s.clrUsed < 0 ? s.colours.size() : s.clrUsed));
    for (size_t i = 0; i < s.colours.size() && 40 + 4 * i + 4 <= size; ++i) {
        b[40 + 4 * i] = s.colours[i] & 0xFF;
        b[41 + 4 * i] = (s.colours[i] >> 8) & 0xFF;
        b[42 + 4 * i] = (s.colours[i] >> 16) & 0xFF;
    }
    return block;
}

// Greys from `first` to the other end, 256 of them.
inline std::vector<std::uint32_t> GreyColours(bool whiteFirst) {
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t v = whiteFirst ? 255 - i : i;
        colours.push_back(v << 16 | v << 8 | v);
    }
    return colours;
}

inline std::uint8_t* Bytes(void* block) {
    return static_cast<std::uint8_t*>(GlobalBlockData(block));
}

inline std::string Contents(void* block) {
    return {reinterpret_cast<const char*>(GlobalBlockData(block)), GlobalBlockSize(block)};
}

// Row `y` counted from the top of a bottom-up DIB whose rows start at `offset`.
inline std::uint8_t* RowFromTop(void* block, std::uint64_t offset, std::int32_t width, int bits,
                                std::int32_t height, std::int32_t y) {
    return Bytes(block) + offset + StrideOf(width, bits) * (height - 1 - y);
}

template <typename T>
T Field(void* block, size_t at) {
    T value;
    std::memcpy(&value, Bytes(block) + at, sizeof value);
    return value;
}

// Frees blocks the test made when it ends.
struct Blocks {
    ~Blocks() {
        for (void* block : owned)
            GlobalBlockFree(block);
    }
    void* operator()(void* block) {
        owned.push_back(block);
        return block;
    }
    std::vector<void*> owned;
};

}  // namespace twainport_testing
