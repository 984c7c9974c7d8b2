#include "import/draw_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"

namespace {

constexpr std::string_view kMagic{"Qlp Draw\0", 9};
constexpr std::size_t kHeaderSize = 68;
constexpr std::size_t kWidthAt = 24;
constexpr std::size_t kHeightAt = 28;
constexpr std::size_t kDpiAt = 32;
constexpr std::size_t kBitmapHeaderSize = 62;
constexpr std::int32_t kMaxDpi = 32767;
constexpr double kInchesPerMetre = 39.37007874015748;

std::int32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) |
                                     (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
}

void WriteLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WriteBitmapHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height,
                       std::int32_t dpi) {
    const auto pixelsPerMetre =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(dpi * kInchesPerMetre));
    out[0] = 'B';
    out[1] = 'M';
    WriteLe(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    WriteLe(out, 10, kBitmapHeaderSize, 4);
    WriteLe(out, 14, 40, 4);
    WriteLe(out, 18, static_cast<std::uint32_t>(width), 4);
    WriteLe(out, 22, static_cast<std::uint32_t>(-height), 4);
    WriteLe(out, 26, 1, 2);
    WriteLe(out, 28, 1, 2);
    WriteLe(out, 38, pixelsPerMetre, 4);
    WriteLe(out, 42, pixelsPerMetre, 4);
    WriteLe(out, 46, 2, 4);
    WriteLe(out, 50, 2, 4);
    WriteLe(out, 54, 0x00FFFFFF, 4);  // colour 0 white, colour 1 (at 58) black
}

// Puts the run-length coded rows into the bitmap's rows: the decoded rows
// are `sourceStride` bytes long, the bitmap's `targetStride`. Decoding stops
// once the image is complete; what the stream does not reach stays white.
void DecodeRows(std::span<const std::uint8_t> stream, std::size_t sourceStride,
                std::size_t targetStride, std::size_t rowCount, std::uint8_t* rows) {
    const std::size_t total = sourceStride * rowCount;
    std::size_t done = 0;
    std::size_t column = 0;
    std::uint8_t* row = rows;
    const auto put = [&](std::uint8_t value, std::size_t count) {
        for (std::size_t i = 0; i < count && done < total; ++i, ++done) {
            row[column] = value;
            if (++column == sourceStride) {
                column = 0;
                row += targetStride;
            }
        }
    };
    for (std::size_t at = 0; at < stream.size() && done < total;) {
        const std::uint8_t code = stream[at++];
        if (code != 0x00 && code != 0xFF) {
            put(code, 1);
        } else if (at < stream.size()) {
            put(code, stream[at++]);
        }
    }
}

}  // namespace

int DecodeDrawFile(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& bitmap) {
    if (file.size() < kMagic.size() || std::memcmp(file.data(), kMagic.data(), kMagic.size()) != 0)
        return kDrawFileNotDrawing;
    if (file.size() < kHeaderSize) return kDrawFileDamaged;
    const std::int32_t width = ReadLe32(file, kWidthAt);
    const std::int32_t height = ReadLe32(file, kHeightAt);
    const std::int32_t dpi = ReadLe32(file, kDpiAt);
    if (width < 1 || height < 1 || dpi < 1 || dpi > kMaxDpi ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxDrawPixels)
        return kDrawFileDamaged;
    const std::size_t sourceStride = (static_cast<std::size_t>(width) + 15) / 16 * 2;
    const std::size_t targetStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const auto rowCount = static_cast<std::size_t>(height);
    try {
        bitmap.assign(kBitmapHeaderSize + targetStride * rowCount, 0);
    } catch (const std::bad_alloc&) {
        bitmap.clear();
        return kDrawFileNoMemory;
    }
    WriteBitmapHeader(bitmap, width, height, dpi);
    DecodeRows(file.subspan(kHeaderSize), sourceStride, targetStride, rowCount,
               bitmap.data() + kBitmapHeaderSize);
    return kDrawFileDone;
}

int LoadDrawFile(std::vector<std::uint8_t>& bitmap, std::size_t& size, const std::string& path) {
    std::optional<std::string> file;
    try {
        file = platform::ReadFileBytes(path);
    } catch (const std::bad_alloc&) {
        return kDrawFileNoMemory;
    }
    if (!file) return kDrawFileNotOpened;
    const int result =
        DecodeDrawFile({reinterpret_cast<const std::uint8_t*>(file->data()), file->size()}, bitmap);
    if (result == kDrawFileDone) size = bitmap.size();
    return result;
}
