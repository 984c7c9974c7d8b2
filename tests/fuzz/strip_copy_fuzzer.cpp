// Feeds a page shape, a strip's layout and any strip bytes to the strip
// copy: it never writes outside the page's rows nor reads past the strip,
// and the rows it was not given stay as they were.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_checks.h"
#include "twainport/strip_copy.h"

namespace {

constexpr std::uint8_t kUntouched = 0xCD;

std::uint32_t Read16(const std::uint8_t* at) {
    return at[0] | static_cast<std::uint32_t>(at[1]) << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const int depths[] = {1, 8, 16, 24};
    twainport::DibRows dib;
    dib.width = Read16(data) % 700;
    dib.height = data[2] % 64;
    dib.bitsPerPixel = depths[data[3] % 4];
    dib.topDown = (data[4] & 1) != 0;
    dib.invert = (data[4] & 2) != 0;
    dib.stride = (dib.width * static_cast<std::size_t>(dib.bitsPerPixel) + 31) / 32 * 4;
    twainport::StripBytes strip;
    strip.bytesPerRow = Read16(data + 5);
    strip.rows = Read16(data + 7) % 256;
    const std::uint64_t firstRow = data[9] % 80;
    const std::vector<std::uint8_t> bytes(data + 10, data + size);
    strip.bytes = bytes.empty() ? nullptr : bytes.data();
    strip.size = bytes.size();
    std::vector<std::uint8_t> rows(dib.stride * dib.height, kUntouched);
    dib.bits = rows.empty() ? nullptr : rows.data();
    twainport::CopyStrip(dib, strip, firstRow);
    for (std::uint64_t row = 0; row < dib.height; ++row) {
        const bool given = row >= firstRow && row < firstRow + strip.rows && strip.bytes != nullptr;
        if (given) continue;
        const std::uint64_t place = dib.topDown ? row : dib.height - 1 - row;
        for (std::size_t i = 0; i < dib.stride; ++i)
            fuzzing::Require(rows[place * dib.stride + i] == kUntouched);
    }
    return 0;
}
