// Feeds any bytes to the BMP readers: the program's own DIB decoder, as a BMP
// file and as a packed DIB, and the splash's bitmap holder. A layout the
// parser accepts lies inside the bytes; a small one decodes to an image of
// its size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "import/dib_image.h"
#include "platform/imaging/dib_codec.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

void CheckDib(std::span<const std::uint8_t> dib, const imaging::DibLayout& layout) {
    fuzzing::Require(layout.width > 0 && layout.height > 0);
    fuzzing::Require(layout.bitsOffset <= dib.size());
    if (!fuzzing::SmallEnoughToDecode(layout.width, layout.height)) return;
    const auto image = imaging::DecodeDib(dib, layout);
    if (image) fuzzing::Require(image->width() == layout.width && image->height() == layout.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto layout = imaging::ParseBmpFile(bytes)) {
        fuzzing::Require(imaging::ParseBmpFileHeader(bytes).has_value());
        CheckDib(bytes.subspan(imaging::kBmpFileHeaderSize), *layout);
    }
    if (const auto layout = imaging::ParseDibLayout(bytes)) CheckDib(bytes, *layout);
    DibImage splash;
    if (splash.SetFileImage({reinterpret_cast<const char*>(data), size}))
        fuzzing::Require(splash.GetWidth() > 0 && splash.GetHeight() > 0);
    return 0;
}
