/*
 * Builds drawing files in memory for tests: RunLengthCode packs the rows of a picture, and
 * DrawSample puts that code, or other bytes a test passes, behind a header whose fields it does
 * not check.
 */
#include "tests/import/draw_sample.h"

#include <algorithm>
#include <cstring>

namespace import_testing {

std::vector<std::uint8_t> RunLengthCode(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> code;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::uint8_t byte = bytes[at];
        if (byte != 0x00 && byte != 0xFF) {
            code.push_back(byte);
            ++at;
            continue;
        }
        std::size_t run = 1;
        // A count is one byte, so 300 zero bytes become 0x00 0xFF 0x00 0x2D: a run of 255, then
        // one of 45.
        while (at + run < bytes.size() && bytes[at + run] == byte && run < 255)
            ++run;
        code.push_back(byte);
        code.push_back(static_cast<std::uint8_t>(run));
        at += run;
    }
    return code;
}

std::vector<std::uint8_t> DrawSample(std::int32_t width, std::int32_t height, std::int32_t dpi,
                                     std::span<const std::uint8_t> stream) {
    std::vector<std::uint8_t> file(68 + stream.size(), 0);
    // Nine bytes take in the literal's closing zero, which belongs to the magic.
    std::memcpy(file.data(), "Qlp Draw", 9);
    const auto put = [&](std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    };
    put(24, width);
    put(28, height);
    put(32, dpi);
    std::copy(stream.begin(), stream.end(), file.begin() + 68);
    return file;
}

}  // namespace import_testing
