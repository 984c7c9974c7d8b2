// Packed DIBs made from the image library's picture records: the header and
// colour table a record's image gets, and the grey DIB of the conversions
// (header and 256 colours in 1064 bytes, then the rows).
#pragma once

#include <cstdint>

#include "platform/kvtimgio/kvtimgio.h"
#include "twainport/dib_block.h"

namespace twainport {

// Where the rows of a grey DIB start.
inline constexpr std::uint64_t kGreyDibRowsOffset = kDibHeaderSize + 4 * 256;

// Pixels per metre of a resolution in dots per inch.
std::int32_t PixelsPerMetreOf(int dpi);

// The header and colour table of the record's image: its own colours, or
// greys descending from white; the size written.
std::uint64_t WriteRecordDibHeader(std::uint8_t* bytes, const CPictInfo& record);

// The size of the grey DIB of an 8-bit record.
std::uint64_t GreyDibSizeOf(const CPictInfo& grey);

// Makes `*block` the grey DIB of the 8-bit record: a NULL block gets a new
// one, one of another size is resized (first, so that the header fits); the
// header and rows written. False, with the block as it was, when memory is
// short.
bool StoreGreyDib(void** block, const CPictInfo& grey);

}  // namespace twainport
