/*
 * Routes whole image files between memory and the codecs. Reading picks the codec from the bytes
 * themselves, while writing picks it from the format number. A write passes through TargetOf for
 * the codec family, DepthAllowed for the depth check, ConvertForSave for the pixels and Encode for
 * the bytes. Nothing is kept between calls, and the caller's output is assigned only once the
 * whole step has succeeded.
 */
#include "platform/imaging/image_codecs.h"

#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/gif_codec.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/png_codec.h"
#include "platform/imaging/tiff_codec.h"

namespace imaging {
namespace {

// The three TIFF families share one encoder and are kept apart because the depths they accept
// differ. None marks a number that cannot be written.
enum class Family { None, Gif, Tiff, TiffCcitt, TiffJpeg, Bmp, Jpeg, Png };

// The sampling matters for Family::Jpeg only; JPEG inside TIFF gets its format number passed on
// instead.
struct Target {
    Family family = Family::None;
    JpegSampling sampling = JpegSampling::k444;
};

Target TargetOf(int format) {
    switch (format) {
        case 2:
            return {Family::Gif};
        case 3:
        case 17:
        case 87:
            return {Family::Tiff};
        case 25:
        case 27:
        case 28:
        case 29:
            return {Family::TiffCcitt};
        case 11:
        case 22:
        case 24:
            return {Family::TiffJpeg};
        case 6:
            return {Family::Bmp};
        case 10:
            return {Family::Jpeg, JpegSampling::k444};
        case 21:
            return {Family::Jpeg, JpegSampling::k411};
        case 23:
            return {Family::Jpeg, JpegSampling::k422};
        case 75:
            return {Family::Png};
        default:
            return {};
    }
}

// Judges the depth asked for, not the depth held in memory, so 32 can pass although an Image has
// at most 24 bits.
bool DepthAllowed(Family family, int bits) {
    const bool palette = bits >= 1 && bits <= 8;
    switch (family) {
        case Family::Gif:
            return palette;
        case Family::Tiff:
        case Family::Png:
            return palette || bits == 24 || bits == 32;
        case Family::TiffCcitt:
            return bits == 1;
        case Family::TiffJpeg:
        case Family::Jpeg:
            return bits == 8 || bits == 24;
        case Family::Bmp:
            return palette || bits == 16 || bits == 24 || bits == 32;
        case Family::None:
            return false;
    }
    return false;
}

// Depths 16, 24 and 32 all become a 24-bit image here, so the encoder must be told the requested
// depth separately. The depth test comes first so that a 24-bit JPEG keeps its colours and only an
// 8-bit one turns grey.
std::optional<Image> ConvertForSave(const Image& image, Family family, int bits) {
    if (bits > 8) return ToRgb(image);
    if (family == Family::Jpeg || family == Family::TiffJpeg) return ToGrey(image);
    return ReduceColours(image, bits);
}

std::optional<std::vector<std::uint8_t>> Encode(const Image& image, int format, Target target,
                                                int bits, int qualityFactor,
                                                std::span<const std::uint8_t> existing) {
    const int jpegQuality = JpegQualityForFactor(qualityFactor);
    switch (target.family) {
        case Family::Gif:
            return EncodeGif(image, bits);
        case Family::Tiff:
        case Family::TiffCcitt:
        case Family::TiffJpeg:
            return EncodeTiff(image, format, bits == 32, jpegQuality, existing);
        case Family::Bmp: {
            std::vector<std::uint8_t> file =
                EncodeBmpFile(image, bits <= 8 ? ContainerBits(bits) : bits);
            // The BMP encoder signals failure by an empty vector; the other encoders' results are
            // passed on as they are.
            if (file.empty()) return std::nullopt;
            return file;
        }
        case Family::Jpeg:
            return EncodeJpeg(image, jpegQuality, target.sampling);
        case Family::Png:
            return EncodePng(image, bits == 32);
        case Family::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

Status DecodeImageFile(std::span<const std::uint8_t> bytes, int page, const ProgressFn& progress,
                       Image& image, QSize atLeast) {
    std::optional<Image> decoded;
    // BMP comes last and has no signature test, so unrecognised bytes end there and fail as a bad
    // file. The page test stands after TIFF and GIF because only those two are asked for later
    // pages.
    if (LooksLikeTiff(bytes))
        decoded = DecodeTiff(bytes, page, progress);
    else if (LooksLikeGif(bytes))
        decoded = DecodeGif(bytes, page);
    else if (page > 1)
        return kStatusPageNotFound;
    else if (LooksLikeJpeg(bytes))
        decoded = DecodeJpeg(bytes, progress, atLeast);
    else if (LooksLikePng(bytes))
        decoded = DecodePng(bytes);
    else
        decoded = DecodeBmpFile(bytes, progress);
    if (!decoded) return kStatusBadFile;
    image = std::move(*decoded);
    return kStatusOk;
}

bool CanWriteFormat(int format) {
    return TargetOf(format).family != Family::None;
}

Status EncodeImageFile(const Image& image, int format, int bits, int qualityFactor,
                       std::span<const std::uint8_t> existing, std::vector<std::uint8_t>& bytes) {
    if (image.isNull()) return kStatusNoImage;
    const Target target = TargetOf(format);
    // The image's own depth is checked like a requested one: a 4-bit image saved as format 10 with
    // `bits` 0 is refused, since JPEG takes 8 or 24.
    const int depth = bits == 0 ? image.bits : bits;
    if (target.family == Family::None || !DepthAllowed(target.family, depth))
        return kStatusUnsupported;
    const bool tiff = target.family == Family::Tiff || target.family == Family::TiffCcitt ||
                      target.family == Family::TiffJpeg;
    // Existing bytes can only be extended as TIFF, so another format is refused rather than
    // replacing them.
    if (!existing.empty() && !tiff) return kStatusUnsupported;
    const std::optional<Image> converted = ConvertForSave(image, target.family, depth);
    if (!converted) return kStatusNoMemory;
    std::optional<std::vector<std::uint8_t>> encoded =
        Encode(*converted, format, target, depth, qualityFactor, existing);
    if (!encoded) return kStatusWriteFailed;
    bytes = std::move(*encoded);
    return kStatusOk;
}

}  // namespace imaging
