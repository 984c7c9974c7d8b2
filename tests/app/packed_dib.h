// Test support: packed DIBs in global memory blocks, as the scanner front
// end hands pages over, made from a description of their header and rows,
// and the picture each one shows.
#pragma once

#include <QImage>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/global_block.h"

namespace testing_support {

struct DibShape {
    int width = 8;
    int height = 4;  // negative: the rows are stored top-down
    int bits = 8;
    std::uint32_t colorsUsed = 0;  // the header's used-colour count
    int tableColors = -1;          // colour-table entries stored; -1: as the header says
    std::uint32_t compression = 0;
    int rowBytes = 0;         // bytes of a stored row; 0: the padded row
    int imageSize = -1;       // the image-size field; -1: rowBytes x rows
    std::size_t shortBy = 0;  // bytes cut off the end of the block
};

inline int PaddedRow(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

inline int TableColors(const DibShape& shape) {
    if (shape.tableColors >= 0) return shape.tableColors;
    if (shape.colorsUsed != 0) return static_cast<int>(shape.colorsUsed);
    return shape.bits <= 8 ? 1 << shape.bits : 0;
}

inline QRgb PaletteColor(int index) {
    return qRgb((index * 16) % 256, 255 - index, (index * 37) % 256);
}

// The picture: palette indexes cycling through the table for 1, 4 and 8
// bits; a colour pattern for 24 and 32.
inline QRgb PixelOf(const DibShape& shape, int x, int y) {
    if (shape.bits <= 8) return PaletteColor((x * 7 + y * 13) % TableColors(shape));
    return qRgb((x * 40 + y) % 256, (y * 50) % 256, (x * y * 3) % 256);
}

inline QImage PictureOf(const DibShape& shape) {
    const int rows = shape.height < 0 ? -shape.height : shape.height;
    QImage image(shape.width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < shape.width; ++x)
            image.setPixel(x, y, PixelOf(shape, x, y));
    return image;
}

template <typename T>
void Put(std::vector<unsigned char>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The DIB's bytes: header, masks (bit fields), colour table, rows.
inline std::vector<unsigned char> DibBytes(const DibShape& shape) {
    const int rows = shape.height < 0 ? -shape.height : shape.height;
    const int rowBytes = shape.rowBytes != 0 ? shape.rowBytes : PaddedRow(shape.width, shape.bits);
    const int colors = TableColors(shape);
    const std::size_t masks = shape.compression == 3 ? 12 : 0;
    const std::size_t header = 40 + masks + 4 * static_cast<std::size_t>(colors);
    std::vector<unsigned char> bytes(header + static_cast<std::size_t>(rowBytes) * rows, 0);
    Put<std::uint32_t>(bytes, 0, 40);
    Put<std::int32_t>(bytes, 4, shape.width);
    Put<std::int32_t>(bytes, 8, shape.height);
    Put<std::uint16_t>(bytes, 12, 1);
    Put<std::uint16_t>(bytes, 14, static_cast<std::uint16_t>(shape.bits));
    Put<std::uint32_t>(bytes, 16, shape.compression);
    Put<std::uint32_t>(
        bytes, 20,
        static_cast<std::uint32_t>(shape.imageSize >= 0 ? shape.imageSize : rowBytes * rows));
    Put<std::int32_t>(bytes, 24, 11811);
    Put<std::int32_t>(bytes, 28, 11811);
    Put<std::uint32_t>(bytes, 32, shape.colorsUsed);
    if (masks != 0) {
        Put<std::uint32_t>(bytes, 40, 0x00FF0000);
        Put<std::uint32_t>(bytes, 44, 0x0000FF00);
        Put<std::uint32_t>(bytes, 48, 0x000000FF);
    }
    for (int i = 0; i < colors; ++i)
        Put<std::uint32_t>(bytes, 40 + masks + 4 * static_cast<std::size_t>(i),
                           PaletteColor(i) & 0xFFFFFF);
    for (int stored = 0; stored < rows; ++stored) {
        const int y = shape.height < 0 ? stored : rows - 1 - stored;
        unsigned char* row = bytes.data() + header + static_cast<std::size_t>(stored) * rowBytes;
        for (int x = 0; x < shape.width; ++x) {
            if (shape.bits > 8) {
                const QRgb color = PixelOf(shape, x, y);
                unsigned char* pixel = row + x * (shape.bits / 8);
                pixel[0] = static_cast<unsigned char>(qBlue(color));
                pixel[1] = static_cast<unsigned char>(qGreen(color));
                pixel[2] = static_cast<unsigned char>(qRed(color));
                continue;
            }
            const int index = (x * 7 + y * 13) % colors;
            const int bit = x * shape.bits;
            row[bit / 8] |= static_cast<unsigned char>(index << (8 - shape.bits - bit % 8));
        }
        // The bytes of a long row beyond the padded row are junk a driver
        // left; they must never reach the page.
        for (int extra = PaddedRow(shape.width, shape.bits); extra < rowBytes; ++extra)
            row[extra] = 0xA5;
    }
    bytes.resize(bytes.size() - shape.shortBy);
    return bytes;
}

// The DIB in a new block the caller owns.
inline platform::UniqueGlobalBlock DibBlock(const DibShape& shape) {
    const std::vector<unsigned char> bytes = DibBytes(shape);
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(bytes.size()));
    std::memcpy(GlobalBlockData(block.get()), bytes.data(), bytes.size());
    return block;
}

}  // namespace testing_support
