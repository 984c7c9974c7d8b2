/*
 * Probes, decodes and encodes PNG images held in memory. ProbePng reads the fixed header itself,
 * then walks the chunks ahead of the pixels for resolution and description. DecodePng begins with
 * that probe, so a file the probe refuses does not reach Qt, and then brings Qt's pixels into one
 * of the control's formats: 1-bit, indexed, or 24-bit without alpha. EncodePng goes the other way,
 * from an Image to a block of bytes. Failures come back as an empty optional.
 */
#include "platform/imaging/png_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/packed_dib.h"

namespace imaging {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Samples per pixel for a colour type. The 0 for an unknown type does not reach the product in
// ProbePng, because ValidDepth refuses such a type first.
int Channels(int colourType) {
    switch (colourType) {
        case 0:
            return 1;  // grey
        case 2:
            return 3;  // RGB
        case 3:
            return 1;  // palette
        case 4:
            return 2;  // grey and alpha
        case 6:
            return 4;  // RGB and alpha
        default:
            return 0;
    }
}

bool ValidDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// The type follows the chunk's 4-byte length. Nothing is checked here: the caller must know that 8
// bytes exist at `at`.
bool ChunkIs(std::span<const std::uint8_t> bytes, std::uint64_t at, const char* type) {
    return std::memcmp(bytes.data() + at + 4, type, 4) == 0;
}

// Reads pHYs and a tEXt "Description" from the chunks before the image data.
void ReadAncillaryChunks(std::span<const std::uint8_t> bytes, ImageFacts& facts) {
    std::uint64_t at = 8;
    while (HasBytes(bytes, at, 8)) {
        const std::uint32_t length = *ReadBe32(bytes, at);
        // The 4 extra bytes are the chunk's checksum, which is not verified. A chunk that is cut
        // short ends the walk, and what was found before it stays.
        if (length > 0x7FFFFFFF || !HasBytes(bytes, at + 8, std::uint64_t{length} + 4)) return;
        if (ChunkIs(bytes, at, "IDAT") || ChunkIs(bytes, at, "IEND")) return;
        const std::uint64_t data = at + 8;
        // Unit 1 means pixels per metre. With another unit the two numbers give just an aspect
        // ratio, so the resolution is left alone.
        if (ChunkIs(bytes, at, "pHYs") && length == 9 && bytes[data + 8] == 1) {
            facts.xDpi = DpiFromPixelsPerMetre(*ReadBe32(bytes, data));
            facts.yDpi = DpiFromPixelsPerMetre(*ReadBe32(bytes, data + 4));
        } else if (ChunkIs(bytes, at, "tEXt")) {
            const char* text = reinterpret_cast<const char*>(bytes.data() + data);
            const std::string_view chunk(text, length);
            // Keyword and Latin-1 text are parted by a zero byte. The text is kept as UTF-8, and a
            // later Description replaces an earlier one.
            const std::size_t zero = chunk.find('\0');
            if (zero != std::string_view::npos && chunk.substr(0, zero) == "Description")
                facts.text = QString::fromLatin1(chunk.substr(zero + 1)).toStdString();
        }
        at = data + length + 4;
    }
}

QImage FlattenOnWhite(const QImage& source) {
    QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage rgb(argb.size(), QImage::Format_RGB32);
    // Covers a failed conversion too: a null `argb` has an empty size, which makes `rgb` null.
    // DecodePng tests for it.
    if (rgb.isNull()) return rgb;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(src[x]);
            // The 127 rounds the division to nearest. Black at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127.
            const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            dst[x] = qRgb(over(qRed(src[x])), over(qGreen(src[x])), over(qBlue(src[x])));
        }
    }
    return rgb;
}

// The decoded pixels in the control's own formats, with the depth they stand
// for (`storedBits`: the file's bits per pixel).
std::pair<QImage, int> ToControlFormat(QImage decoded, int storedBits) {
    switch (decoded.format()) {
        case QImage::Format_Mono:
            return {decoded, 1};
        case QImage::Format_MonoLSB:
            return {decoded.convertToFormat(QImage::Format_Mono), 1};
        case QImage::Format_Indexed8: {
            // A palette's transparency is dropped, not blended: qRgb makes each entry opaque.
            QList<QRgb> table = decoded.colorTable();
            for (QRgb& c : table)
                c = qRgb(qRed(c), qGreen(c), qBlue(c));
            decoded.setColorTable(table);
            // A 2-bit file counts as 4 bits as well; in memory a pixel takes one byte either way.
            return {decoded, storedBits <= 4 ? 4 : 8};
        }
        case QImage::Format_Grayscale16:
            // 16-bit grey is cut to 8 bits and then shares the path below, where the samples
            // become palette indexes without a byte being moved.
            decoded = decoded.convertToFormat(QImage::Format_Grayscale8);
            [[fallthrough]];
        case QImage::Format_Grayscale8:
            decoded.reinterpretAsFormat(QImage::Format_Indexed8);
            decoded.setColorTable(GreyRamp(8));
            return {decoded, 8};
        default:
            if (decoded.hasAlphaChannel()) return {FlattenOnWhite(decoded), 24};
            return {decoded.convertToFormat(QImage::Format_RGB32), 24};
    }
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

std::optional<ImageFacts> ProbePng(std::span<const std::uint8_t> bytes) {
    // The header chunk must come first: 4 bytes of length, 4 of type and 13 of data. This check
    // covers the reads up to offset 25 below.
    if (!LooksLikePng(bytes) || !HasBytes(bytes, 8, 8 + 13) || *ReadBe32(bytes, 8) != 13 ||
        !ChunkIs(bytes, 8, "IHDR"))
        return std::nullopt;
    const std::uint32_t width = *ReadBe32(bytes, 16);
    const std::uint32_t height = *ReadBe32(bytes, 20);
    const int depth = bytes[24];
    const int colourType = bytes[25];
    // The limit of 2^20 per side also keeps the casts to int in range.
    if (width == 0 || height == 0 || width > (1u << 20) || height > (1u << 20) ||
        !ValidDepth(colourType, depth))
        return std::nullopt;
    ImageFacts facts;
    facts.format = 75;
    facts.width = static_cast<int>(width);
    facts.height = static_cast<int>(height);
    // Depth 8 with RGB and alpha gives 8 * 4 = 32; a 4-bit palette gives 4.
    facts.bits = depth * Channels(colourType);
    ReadAncillaryChunks(bytes, facts);
    return facts;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes) {
    const std::optional<ImageFacts> facts = ProbePng(bytes);
    // Measured at 24 bits whatever the file's depth, since a page may end up in that format.
    if (!facts || !FitsInMemory(facts->width, facts->height, 24)) return std::nullopt;
    // Wraps the caller's bytes without copying them, so `bytes` must stay alive until the reader
    // is done.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    // Qt takes this limit in megabytes, hence the shift, and keeps it for the whole process, not
    // for this reader alone.
    reader.setAllocationLimit(static_cast<int>(kMaxImageBytes >> 20));
    QImage decoded = reader.read();
    if (decoded.isNull()) return std::nullopt;
    auto [pixels, bits] = ToControlFormat(std::move(decoded), facts->bits);
    if (pixels.isNull()) return std::nullopt;
    return MakeImage(std::move(pixels), bits, ResolutionOrDefault(facts->xDpi),
                     ResolutionOrDefault(facts->yDpi));
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, bool withAlpha) {
    if (image.isNull()) return std::nullopt;
    // Shares its pixel data with `image` until it is changed; Qt then detaches the copy, so the
    // caller's image stays as it was.
    QImage pixels = image.pixels;
    if (HasIdentityGreyPalette(image)) {
        pixels.reinterpretAsFormat(QImage::Format_Grayscale8);
    } else if (withAlpha && image.bits == 24) {
        pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    }
    pixels.setDotsPerMeterX(PixelsPerMetreFromDpi(image.xRes));
    pixels.setDotsPerMeterY(PixelsPerMetreFromDpi(image.yRes));
    QByteArray data;
    QBuffer buffer(&data);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(pixels)) return std::nullopt;
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace imaging
