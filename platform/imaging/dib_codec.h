// Decoding and encoding of DIBs: packed DIBs in memory and Windows BMP files
// (a 14-byte file header before a DIB). Reads every header size, depth and
// compression a BMP file uses; writes 1, 4, 8, 16, 24 and 32 bits, bottom-up
// rows, the full 2^bits colour table and the resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/packed_dib.h"
#include "platform/imaging/progress.h"

namespace imaging {

inline constexpr std::uint32_t kBmpFileHeaderSize = 14;

// The layout of the DIB inside a BMP file, offsets from the DIB's header.
std::optional<DibLayout> ParseBmpFile(std::span<const std::uint8_t> file);

// The fields of a BMP file's information header (of any version) from the
// first bytes of the file; the colour table and the rows are not needed.
std::optional<DibLayout> ParseBmpFileHeader(std::span<const std::uint8_t> head);

// The image of a DIB; nothing for a damaged or truncated one. A DIB without a
// resolution gets the default one.
std::optional<Image> DecodeDib(std::span<const std::uint8_t> dib, const DibLayout& layout,
                               const ProgressFn& progress = {});
std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> file,
                                   const ProgressFn& progress = {});

// The image as a packed DIB of `bits`. `image.bits` must be `bits` for 1, 4
// and 8, and 24 for 16, 24 and 32; an empty block otherwise.
PackedDib EncodeDib(const Image& image, int bits);

// The image as the bytes of a BMP file; empty as for EncodeDib.
std::vector<std::uint8_t> EncodeBmpFile(const Image& image, int bits);

}  // namespace imaging
