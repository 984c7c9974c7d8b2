// Feeds any bytes to the drawing-file reader and checks that a bitmap it
// makes is as large as its own header says and holds the header's sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/draw_file.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using fuzzing::Require;

std::int64_t Le32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bitmap;
    if (DecodeDrawFile({data, size}, bitmap) != kDrawFileDone) return 0;
    Require(size >= 68);
    const std::int64_t width = Le32(data + 24);
    const std::int64_t height = Le32(data + 28);
    Require(width > 0 && height > 0);
    Require(bitmap.size() == static_cast<std::size_t>(62 + (width + 31) / 32 * 4 * height));
    Require(Le32(bitmap.data() + 2) == static_cast<std::int64_t>(bitmap.size()));
    Require(Le32(bitmap.data() + 18) == width && Le32(bitmap.data() + 22) == -height);
    return 0;
}
