/*
 * Picks a codec by the leading content of the file and returns what that codec's probe reports,
 * with BMP as the last resort.
 */
#include "platform/imaging/format_detector.h"

#include "platform/imaging/dib_codec.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/gif_codec.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/png_codec.h"
#include "platform/imaging/tiff_codec.h"

namespace imaging {
namespace {

std::optional<ImageFacts> ProbeBmp(std::span<const std::uint8_t> bytes) {
    const std::optional<DibLayout> layout = ParseBmpFile(bytes);
    if (!layout) return std::nullopt;
    ImageFacts facts;
    // The header size is tested first, so a core header gives the OS/2 number whatever the
    // compression field holds.
    if (layout->headerSize == kCoreHeaderSize)
        facts.format = kFormatBmpOs2;
    else if (layout->compression == kDibRle8 || layout->compression == kDibRle4)
        facts.format = kFormatBmpRle;
    else
        facts.format = kFormatBmp;
    facts.width = layout->width;
    facts.height = layout->height;
    facts.bits = layout->bitCount;
    facts.xDpi = layout->xDpi;
    facts.yDpi = layout->yDpi;
    return facts;
}

}  // namespace

// The first match decides: if its probe fails, no other format is tried. BMP has no signature test
// here, so a failed ParseBmpFile is what rejects unknown content.
std::optional<ImageFacts> DetectImageFile(std::span<const std::uint8_t> bytes, int page) {
    if (LooksLikeTiff(bytes)) return ProbeTiff(bytes, page);
    if (LooksLikeJpeg(bytes)) return ProbeJpeg(bytes);
    if (LooksLikePng(bytes)) return ProbePng(bytes);
    if (LooksLikeGif(bytes)) return ProbeGif(bytes, page);
    return ProbeBmp(bytes);
}

}  // namespace imaging
