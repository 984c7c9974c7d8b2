/*
 * Turns a scanner's in-memory bitmap into a BMP file. SaveScannedPage turns away a null block,
 * then has Layout check the header fields and sizes against the block and work out both row
 * lengths, the block's and the file's. The file writer is opened only after that check, so a
 * refused page touches no file. FileHeaders builds the headers from the checked layout, the rows
 * follow, and Commit decides whether the page counts as written.
 */
#include "app/save_scanned_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/global_block.h"

namespace {

constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::size_t kHeightOffset = 8;
constexpr std::size_t kImageSizeOffset = 20;

// Copies the bytes out instead of casting the pointer, since a field may lie at an address not
// aligned for T. The caller guarantees that the whole value lies within the block.
template <typename T>
T ReadAt(const unsigned char* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <typename T>
void WriteAt(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Where the parts of a packed DIB lie, checked against its block.
struct DibLayout {
    std::size_t headerBytes = 0;  // the header, the masks and the colour table
    std::uint32_t stride = 0;     // a padded row of the file
    std::uint32_t height = 0;     // rows
    bool topDown = false;
    // May differ from stride: 303 against 304 for 101 pixels of 24 bits stored without padding.
    std::size_t sourceRow = 0;  // a row of the block
};

// Holds either a layout with an empty reason or no layout with the text for the user.
struct LayoutOrReason {
    std::optional<DibLayout> layout;
    std::string reason;
};

LayoutOrReason Refuse(const char* reason) {
    return {std::nullopt, reason};
}

// The colour-table entries: the used-colour count, else a full table for
// 1, 4 and 8 bits; none else.
std::optional<std::uint64_t> ColorCount(std::uint16_t bits, std::uint32_t used) {
    const std::uint64_t full = bits <= 8 ? std::uint64_t{1} << bits : 0;
    if (used == 0) return full;
    // With 8 bits a count above 256 is refused. With 24 or 32 bits, where full is 0, a given count
    // is taken as it stands, and Layout's size check bounds it.
    if (bits <= 8 && used > full) return std::nullopt;
    return used;
}

LayoutOrReason Layout(const unsigned char* bytes, std::size_t size, SourceRows rows) {
    if (size < kInfoHeaderBytes) return Refuse("画像の情報が足りません。");
    const auto infoBytes = ReadAt<std::uint32_t>(bytes, 0);
    const auto width = ReadAt<std::int32_t>(bytes, 4);
    const auto height = ReadAt<std::int32_t>(bytes, kHeightOffset);
    const auto bits = ReadAt<std::uint16_t>(bytes, 14);
    const auto compression = ReadAt<std::uint32_t>(bytes, 16);
    const auto imageSize = ReadAt<std::uint32_t>(bytes, kImageSizeOffset);
    const auto used = ReadAt<std::uint32_t>(bytes, 32);
    if (infoBytes < kInfoHeaderBytes) return Refuse("画像の情報が不正です。");
    // The smallest int32 is excluded because its positive counterpart does not fit the signed
    // height field that FileHeaders writes.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min())
        return Refuse("画像の大きさが不正です。");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Refuse("画像の色数に対応していません。");
    const bool bitFields = compression == kBiBitFields && bits == 32;
    if (compression != kBiRgb && !bitFields) return Refuse("画像の圧縮形式に対応していません。");
    const auto colors = ColorCount(bits, used);
    if (!colors) return Refuse("画像の色数が不正です。");
    // Masks stored after a 40-byte header; a longer header holds them.
    const std::uint64_t masks = bitFields && infoBytes == kInfoHeaderBytes ? 12 : 0;
    // Summed in 64 bits so that large header or colour counts cannot wrap below the block's size.
    // An 8-bit page with a full table gives 40 + 0 + 1024 = 1064.
    const std::uint64_t headerBytes = std::uint64_t{infoBytes} + masks + 4 * *colors;
    if (headerBytes > size) return Refuse("画像のデータが足りません。");

    DibLayout layout;
    layout.headerBytes = static_cast<std::size_t>(headerBytes);
    layout.topDown = height < 0;
    layout.height = static_cast<std::uint32_t>(height < 0 ? -std::int64_t{height} : height);
    const std::uint64_t rowBits = std::uint64_t{bits} * static_cast<std::uint64_t>(width);
    // Rounds up to whole 32-bit units: 101 pixels of 24 bits are 2424 bits, (2424 + 31) / 32 = 76
    // units, 304 bytes.
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t fileBytes = kFileHeaderBytes + headerBytes + stride * layout.height;
    // The file's size field has 32 bits. Passing this check also keeps the sums and the product in
    // FileHeaders from overflowing.
    if (fileBytes > std::numeric_limits<std::uint32_t>::max())
        return Refuse("画像が大きすぎます。");
    layout.stride = static_cast<std::uint32_t>(stride);

    const std::uint64_t pixelBytes = size - headerBytes;
    std::uint64_t sourceRow = stride;
    if (rows == SourceRows::FromHeader)
        sourceRow = (imageSize > 0 ? imageSize : pixelBytes) / layout.height;
    // A source row must hold all its pixels, and all rows together must fit behind the headers;
    // the copy loop reads without further checks.
    if (sourceRow < (rowBits + 7) / 8 || sourceRow * layout.height > pixelBytes)
        return Refuse("画像のデータが足りません。");
    layout.sourceRow = static_cast<std::size_t>(sourceRow);
    return {layout, {}};
}

// The file's headers: the 14-byte file header, then the block's header and
// colour table with the image size of the file's rows and a bottom-up
// height.
std::string FileHeaders(const unsigned char* bytes, const DibLayout& layout) {
    const std::uint32_t pixelOffset =
        static_cast<std::uint32_t>(kFileHeaderBytes + layout.headerBytes);
    const std::uint32_t imageSize = layout.stride * layout.height;
    std::string headers(pixelOffset, '\0');
    headers[0] = 'B';
    headers[1] = 'M';
    WriteAt<std::uint32_t>(headers, 2, pixelOffset + imageSize);
    WriteAt<std::uint32_t>(headers, 10, pixelOffset);
    std::memcpy(headers.data() + kFileHeaderBytes, bytes, layout.headerBytes);
    // Must follow the copy above, which brings in the block's own height, negative for a top-down
    // page.
    WriteAt<std::int32_t>(headers, kFileHeaderBytes + kHeightOffset,
                          static_cast<std::int32_t>(layout.height));
    WriteAt<std::uint32_t>(headers, kFileHeaderBytes + kImageSizeOffset, imageSize);
    return headers;
}

std::string WriteFailure(int error) {
    return error == ENOSPC ? "ディスクの空き容量が不足しています。"
                           : "ファイルに書き込めませんでした。(" + std::to_string(error) + ")";
}

}  // namespace

PageSaveResult SaveScannedPage(const std::string& path, const void* block, SourceRows rows) {
    if (block == nullptr) return {PageSave::NoPage, {}};
    const auto* bytes = static_cast<const unsigned char*>(GlobalBlockData(block));
    const std::size_t size = GlobalBlockSize(block);
    const LayoutOrReason checked = Layout(bytes, size, rows);
    if (!checked.layout) return {PageSave::Refused, checked.reason};
    const DibLayout& layout = *checked.layout;

    platform::AtomicFileWriter file(path);
    file.Write(FileHeaders(bytes, layout));
    const char* pixels = reinterpret_cast<const char*>(bytes) + layout.headerBytes;
    if (layout.sourceRow == layout.stride && !layout.topDown) {
        // The rows are the file's rows already: one write.
        file.Write({pixels, std::size_t{layout.stride} * layout.height});
    } else {
        // A shorter source row is filled up with zeros. From a longer one the surplus is dropped,
        // which holds no pixels because the stride covers the row.
        const std::size_t copied = std::min<std::size_t>(layout.sourceRow, layout.stride);
        const std::string padding(layout.stride - copied, '\0');
        for (std::uint32_t row = 0; row < layout.height && file.ok(); ++row) {
            // For three top-down rows the file takes source rows 2, 1, 0.
            const std::uint32_t source = layout.topDown ? layout.height - 1 - row : row;
            file.Write({pixels + std::size_t{source} * layout.sourceRow, copied});
            file.Write(padding);
        }
    }
    if (!file.Commit()) return {PageSave::NotWritten, WriteFailure(file.errorNumber())};
    return {PageSave::Written, {}};
}
