#include "import/draw_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <variant>

namespace {

constexpr std::string_view kMagic{"Qlp Draw\0", 9};
constexpr std::size_t kHeaderSize = 68;
constexpr std::size_t kWidthAt = 24;
constexpr std::size_t kHeightAt = 28;
constexpr std::size_t kDpiAt = 32;
constexpr std::size_t kBitmapHeaderSize = 62;
constexpr std::int32_t kMaxDpi = 32767;
constexpr double kInchesPerMetre = 39.37007874015748;
constexpr std::size_t kStreamPieceSize = 16 * 1024;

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

// Puts the run-length coded rows into the bitmap's rows, one piece of the
// stream after the other: the decoded rows are `sourceStride` bytes long,
// the bitmap's `targetStride`. A run byte that ends a piece takes its count
// from the next. Decoding stops once the image is complete; what the stream
// does not reach stays white.
class RowDecoder {
public:
    RowDecoder(std::size_t sourceStride, std::size_t targetStride, std::size_t rowCount,
               std::uint8_t* rows)
        : sourceStride_(sourceStride),
          targetStride_(targetStride),
          total_(sourceStride * rowCount),
          row_(rows) {}

    // Decodes the next piece; false once the image is complete.
    bool Feed(std::span<const std::uint8_t> piece) {
        for (const std::uint8_t code : piece) {
            if (done_ >= total_) break;
            if (runPending_) {
                Put(runByte_, code);
                runPending_ = false;
            } else if (code != 0x00 && code != 0xFF) {
                Put(code, 1);
            } else {
                runByte_ = code;
                runPending_ = true;
            }
        }
        return done_ < total_;
    }

private:
    void Put(std::uint8_t value, std::size_t count) {
        for (std::size_t i = 0; i < count && done_ < total_; ++i, ++done_) {
            row_[column_] = value;
            if (++column_ == sourceStride_) {
                column_ = 0;
                row_ += targetStride_;
            }
        }
    }

    std::size_t sourceStride_;
    std::size_t targetStride_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::size_t column_ = 0;
    std::uint8_t* row_;
    bool runPending_ = false;  // `runByte_` came, its count is still to come
    std::uint8_t runByte_ = 0;
};

// Checks the header at the start of `head` (the file's first bytes, at
// least the header's size when the file has them) and sizes the bitmap from
// it: nothing is allocated before the header's sizes are known to be sound.
// The decoder of the bitmap's rows, or the failure.
std::variant<RowDecoder, int> StartBitmap(std::span<const std::uint8_t> head,
                                          std::vector<std::uint8_t>& bitmap) {
    if (head.size() < kMagic.size() || std::memcmp(head.data(), kMagic.data(), kMagic.size()) != 0)
        return kDrawFileNotDrawing;
    if (head.size() < kHeaderSize) return kDrawFileDamaged;
    const std::int32_t width = ReadLe32(head, kWidthAt);
    const std::int32_t height = ReadLe32(head, kHeightAt);
    const std::int32_t dpi = ReadLe32(head, kDpiAt);
    if (width < 1 || height < 1 || dpi < 1 || dpi > kMaxDpi) return kDrawFileDamaged;
    const std::size_t sourceStride = (static_cast<std::size_t>(width) + 15) / 16 * 2;
    const std::size_t targetStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const auto rowCount = static_cast<std::size_t>(height);
    if (static_cast<std::uint64_t>(width) * rowCount > kMaxDrawPixels ||
        targetStride * rowCount > kMaxDrawRowBytes)
        return kDrawFileDamaged;
    try {
        bitmap.assign(kBitmapHeaderSize + targetStride * rowCount, 0);
    } catch (const std::bad_alloc&) {
        bitmap.clear();
        return kDrawFileNoMemory;
    }
    WriteBitmapHeader(bitmap, width, height, dpi);
    return RowDecoder(sourceStride, targetStride, rowCount, bitmap.data() + kBitmapHeaderSize);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads up to `buffer.size()` bytes; how many, or nothing on a read error.
std::optional<std::size_t> ReadPiece(std::FILE* file, std::span<std::uint8_t> buffer) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (std::ferror(file)) return std::nullopt;
    return got;
}

}  // namespace

int DecodeDrawFile(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& bitmap) {
    auto started = StartBitmap(file, bitmap);
    if (const int* failure = std::get_if<int>(&started)) return *failure;
    std::get<RowDecoder>(started).Feed(file.subspan(std::min(file.size(), kHeaderSize)));
    return kDrawFileDone;
}

int LoadDrawFile(std::vector<std::uint8_t>& bitmap, std::size_t& size, const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    if (!file) return kDrawFileNotOpened;
    std::array<std::uint8_t, kHeaderSize> head{};
    const std::optional<std::size_t> headSize = ReadPiece(file.get(), head);
    if (!headSize) return kDrawFileNotOpened;
    auto started = StartBitmap(std::span(head).first(*headSize), bitmap);
    if (const int* failure = std::get_if<int>(&started)) return *failure;
    RowDecoder& rows = std::get<RowDecoder>(started);
    std::array<std::uint8_t, kStreamPieceSize> piece;
    for (bool wanted = true; wanted;) {
        const std::optional<std::size_t> got = ReadPiece(file.get(), piece);
        if (!got) {
            bitmap.clear();
            return kDrawFileNotOpened;
        }
        if (*got == 0) break;
        wanted = rows.Feed(std::span(piece).first(*got));
    }
    size = bitmap.size();
    return kDrawFileDone;
}
