// Feeds any bytes to the TIFF reader: the directory walker checks the chain
// of directories before libtiff reads them; the first and the last page it
// lets through are probed and, when small, decoded to images of the probed
// size.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/imaging/tiff_codec.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

// The file's page count (0 when the page cannot be read).
int CheckPage(std::span<const std::uint8_t> bytes, int page) {
    const auto facts = imaging::ProbeTiff(bytes, page);
    if (!facts) return 0;
    fuzzing::Require(facts->pageCount >= 1 && facts->page >= 1 && facts->page <= facts->pageCount);
    if (fuzzing::SmallEnoughToDecode(facts->width, facts->height)) {
        const auto image = imaging::DecodeTiff(bytes, facts->page);
        if (image)
            fuzzing::Require(image->width() == facts->width && image->height() == facts->height);
    }
    return facts->pageCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const int pages = CheckPage(bytes, 1);
    if (pages > 1) CheckPage(bytes, pages);
    return 0;
}
