// Feeds any bytes to the GIF reader: a file it reads is probed, and its first
// and last pages are decoded to images of the logical screen's size. Files
// whose screen is large are left out, since each of their images may take
// the screen's size in memory before the reader can refuse it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/imaging/gif_codec.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10 || !fuzzing::SmallEnoughToDecode(data[6] | data[7] << 8, data[8] | data[9] << 8))
        return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto facts = imaging::ProbeGif(bytes, 1);
    if (!facts) return 0;
    fuzzing::Require(facts->pageCount >= 1 && facts->page == 1);
    for (const int page : {1, facts->pageCount}) {
        const auto image = imaging::DecodeGif(bytes, page);
        if (image)
            fuzzing::Require(image->width() == facts->width && image->height() == facts->height);
    }
    return 0;
}
