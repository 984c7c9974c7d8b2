/*
 * Turns, scales, crops, fills, inverts and cleans up images, choosing the method by depth: packed
 * bits for 1-bit images, one index byte per pixel up to 8 bits, and 32-bit QRgb words for 24-bit
 * images. Operations that move pixels build a new image and return nothing on failure, while
 * filling and inverting change the caller's image in place. Turn and FillRect share PixelCopier,
 * which hides the depth from their loops. Resize and Despeckle work on grey levels or true colour
 * where palette indexes cannot be averaged or ordered.
 */
#include "platform/imaging/transforms.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/leptonica_pix.h"

namespace imaging {
namespace {

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
// Coordinates are not checked, so callers must stay inside the image.
bool MonoBit(const QImage& image, int x, int y) {
    return (image.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

// Uses the same bit order as MonoBit: x = 10 changes mask 0x20 of byte 1 and leaves the other
// seven pixels alone. scanLine detaches shared QImage data, so writing to a copy leaves the
// original as it was.
void SetMonoBit(QImage& image, int x, int y, bool on) {
    uchar& byte = image.scanLine(y)[x >> 3];
    const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
    byte = on ? (byte | bit) : (byte & ~bit);
}

// Carries the palette over, so that indexes can be copied from the source without translation. The
// result can be null, which callers must check before they write to it.
Image EmptyLike(const Image& image, int width, int height, int xRes, int yRes) {
    Image out = CreateBlankImage(width, height, image.bits, xRes, yRes);
    if (!out.isNull() && image.bits <= 8) out.pixels.setColorTable(image.pixels.colorTable());
    return out;
}

// Moves set bits only, so the result depends on the new image starting with every bit clear. In an
// image 3 wide and 2 high, 90 degrees sends (0, 0) to (1, 0) and (2, 0) to (1, 2); 270 degrees
// sends (0, 0) to (0, 2).
std::optional<Image> QuarterTurnMono(const Image& image, int degrees) {
    const int w = image.width();
    const int h = image.height();
    const bool sideways = degrees != 180;
    Image out = EmptyLike(image, sideways ? h : w, sideways ? w : h,
                          sideways ? image.yRes : image.xRes, sideways ? image.xRes : image.yRes);
    if (out.isNull()) return std::nullopt;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!MonoBit(image.pixels, x, y)) continue;
            if (degrees == 90)
                SetMonoBit(out.pixels, h - 1 - y, x, true);
            else if (degrees == 180)
                SetMonoBit(out.pixels, w - 1 - x, h - 1 - y, true);
            else
                SetMonoBit(out.pixels, y, w - 1 - x, true);
        }
    }
    return out;
}

// Copies source pixel (sx, sy) to target pixel (x, y), or puts the fill there.
struct PixelCopier {
    // Held by reference, so both images must outlive the copier. FillRect passes one image as
    // both, which works because Fill takes nothing but the depth from the source.
    const Image& source;
    Image& target;
    uint fillIndex;
    QRgb fillColour;

    // Copies the raw index for images with a palette, so both images must have the same table.
    // Images of 4 bits take the same path as 8 bits, one byte per pixel. Neither pair of
    // coordinates is checked.
    void Copy(int x, int y, int sx, int sy) {
        if (source.bits == 1)
            SetMonoBit(target.pixels, x, y, MonoBit(source.pixels, sx, sy));
        else if (source.bits <= 8)
            target.pixels.scanLine(y)[x] = source.pixels.constScanLine(sy)[sx];
        else
            reinterpret_cast<QRgb*>(target.pixels.scanLine(y))[x] =
                reinterpret_cast<const QRgb*>(source.pixels.constScanLine(sy))[sx];
    }

    void Fill(int x, int y) {
        if (source.bits == 1)
            SetMonoBit(target.pixels, x, y, fillIndex != 0);
        else if (source.bits <= 8)
            target.pixels.scanLine(y)[x] = static_cast<uchar>(fillIndex);
        else
            reinterpret_cast<QRgb*>(target.pixels.scanLine(y))[x] = fillColour;
    }
};

// The index matters for palette images alone; at 24 bits Fill uses fillColour and the 0 returned
// here is not read.
uint FillIndex(const Image& image, ColorRef colour) {
    if (image.bits > 8) return 0;
    const QList<QRgb> table = image.pixels.colorTable();
    return static_cast<uint>(NearestPaletteIndex(table, RgbFromColorRef(colour)));
}

std::optional<Image> MedianOf(const Image& image) {
    if (image.bits == 24) {
        PixPtr pix = PixFromRgb32(image.pixels);
        PixPtr filtered(pix ? pixMedianFilter(pix.get(), 3, 3) : nullptr);
        if (!filtered) return std::nullopt;
        return Image{Rgb32FromPix(filtered.get()), 24, image.xRes, image.yRes};
    }
    // With a grey palette the levels themselves can be filtered in one 8-bit channel, without
    // going through colour.
    if (HasGreyPalette(image)) {
        const std::optional<Image> grey = ToGrey(image);
        PixPtr pix = grey ? PixFromIndexed8(grey->pixels) : nullptr;
        PixPtr filtered(pix ? pixMedianFilter(pix.get(), 3, 3) : nullptr);
        if (!filtered) return std::nullopt;
        QImage levels = Indexed8FromPix(filtered.get());
        return MakeImage(std::move(levels), 8, image.xRes, image.yRes);
    }
    // Neighbouring indexes of a colour palette need not be similar colours, so a median of indexes
    // would mean nothing. The pixels are filtered as 24-bit colour by the first branch, and the
    // result is mapped back to the original table.
    const std::optional<Image> rgb = ToRgb(image);
    const std::optional<Image> filtered = rgb ? MedianOf(*rgb) : std::nullopt;
    if (!filtered) return std::nullopt;
    const QList<QRgb> table = image.pixels.colorTable();
    return MapToPalette(*filtered, image.bits, table);
}

// A grey image of 4 or 8 bits made smaller by averaging, for each target
// pixel, the source pixels it covers. The source is read once, in place, and
// only the target is allocated: a page-sized copy in another format would
// cost more than the averaging.
std::optional<Image> AverageGreyDown(const Image& image, int width, int height) {
    // The target must not be larger than the source in either direction; Resize checks this.
    // Otherwise some target pixel would cover no source pixel and the division at the end would be
    // by zero.
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    const QList<QRgb> table = image.pixels.colorTable();
    // Grey level of each index; indexes beyond the table count as 0.
    std::array<std::uint32_t, 256> level{};
    for (int i = 0; i < table.size() && i < 256; ++i)
        level[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(qGray(table[i]));
    QImage target(width, height, QImage::Format_Indexed8);
    if (target.isNull()) return std::nullopt;
    // With a full grey ramp the averages can be stored directly as indexes.
    target.setColorTable(GreyRamp(8));
    // Source column x goes to target column x * width / sourceWidth: each
    // target column sums a run of neighbouring source columns.
    std::vector<std::uint32_t> columnCount(static_cast<std::size_t>(width));
    // From 5 columns to 2, x = 0 to 2 fall on column 0 and x = 3 and 4 on column 1, giving counts
    // of 3 and 2. The product is taken in 64 bits so that wide images cannot overflow it.
    for (int x = 0; x < sourceWidth; ++x)
        ++columnCount[static_cast<std::size_t>(static_cast<std::int64_t>(x) * width / sourceWidth)];
    // When each index equals its grey level, the table lookup per pixel can be skipped.
    const bool identity = HasIdentityGreyPalette(image);
    const auto runSum = [&](const uchar* run, std::uint32_t count) {
        std::uint32_t sum = 0;
        if (identity) {
            for (std::uint32_t i = 0; i < count; ++i)
                sum += run[i];
        } else {
            for (std::uint32_t i = 0; i < count; ++i)
                sum += level[run[i]];
        }
        return sum;
    };
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width));
    int y = 0;
    for (int row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0u);
        std::uint32_t rows = 0;
        // y is not reset between target rows, so the source is walked through once from top to
        // bottom. The rows are shared out by the same formula as the columns.
        for (; y < sourceHeight && static_cast<std::int64_t>(y) * height / sourceHeight == row;
             ++y, ++rows) {
            const uchar* line = image.pixels.constScanLine(y);
            for (std::size_t column = 0; column < sums.size(); ++column) {
                sums[column] += runSum(line, columnCount[column]);
                line += columnCount[column];
            }
        }
        uchar* out = target.scanLine(row);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t count = columnCount[static_cast<std::size_t>(x)] * rows;
            // Adding half the count rounds to the nearest level: a sum of 10 over 4 pixels gives
            // (10 + 2) / 4 = 3.
            out[x] = static_cast<uchar>((sums[static_cast<std::size_t>(x)] + count / 2) / count);
        }
    }
    return Image{std::move(target), 8, image.xRes, image.yRes};
}

}  // namespace

std::optional<Image> QuarterTurn(const Image& image, int degrees) {
    if (image.isNull() || (degrees != 90 && degrees != 180 && degrees != 270)) return std::nullopt;
    if (image.bits == 1) return QuarterTurnMono(image, degrees);
    QImage turned = image.pixels.transformed(QTransform().rotate(degrees));
    if (turned.isNull()) return std::nullopt;
    // A sideways turn exchanges the axes, so the resolutions change places too: 200 by 100 dpi
    // becomes 100 by 200.
    const bool sideways = degrees != 180;
    return Image{std::move(turned), image.bits, sideways ? image.yRes : image.xRes,
                 sideways ? image.xRes : image.yRes};
}

std::optional<Image> Turn(const Image& image, int hundredths, bool resize, ColorRef fill,
                          const ProgressFn& progress) {
    if (image.isNull()) return std::nullopt;
    // The remainder of a negative number is negative in C++, so a full turn is added before the
    // second one: -9000 becomes 27000, a turn of 270 degrees.
    const int normalised = ((hundredths % 36000) + 36000) % 36000;
    if (normalised == 0) return image;
    // Without resize even a right angle goes through the general path, because QuarterTurn would
    // exchange width and height.
    if (resize && normalised % 9000 == 0) return QuarterTurn(image, normalised / 100);
    const double angle = normalised / 100.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int w = image.width();
    const int h = image.height();
    // The size of the upright box around the turned image: 100 x 50 at 45 degrees gives 150 *
    // 0.7071, rounded to 106 both ways.
    const int width =
        resize ? std::max(1, static_cast<int>(std::lround(std::abs(w * c) + std::abs(h * s)))) : w;
    const int height =
        resize ? std::max(1, static_cast<int>(std::lround(std::abs(w * s) + std::abs(h * c)))) : h;
    Image out = EmptyLike(image, width, height, image.xRes, image.yRes);
    if (out.isNull()) return std::nullopt;
    PixelCopier copier{image, out, FillIndex(image, fill), RgbFromColorRef(fill)};
    RowProgress rows(progress, height);
    for (int y = 0; y < height; ++y) {
        rows.Row(y);
        // Works backwards from each target pixel's centre to the source point under it, so the
        // turned image has no holes. For a 4 x 4 image at 90 degrees, target (3, 0) has dx = 1.5
        // and dy = -1.5, which leads to (0.5, 0.5), source pixel (0, 0). One step in x adds c to
        // sx and takes s from sy; starting afresh on each row keeps rounding errors from building
        // up down the page.
        const double dy = y + 0.5 - height / 2.0;
        double dx = 0.5 - width / 2.0;
        double sx = w / 2.0 + dx * c + dy * s;
        double sy = h / 2.0 - dx * s + dy * c;
        for (int x = 0; x < width; ++x, sx += c, sy -= s) {
            // A plain cast would round -0.3 to 0 and smear the edge pixels outwards; floor gives
            // -1, which is then filled.
            const int ix = static_cast<int>(std::floor(sx));
            const int iy = static_cast<int>(std::floor(sy));
            if (ix >= 0 && iy >= 0 && ix < w && iy < h)
                copier.Copy(x, y, ix, iy);
            else
                copier.Fill(x, y);
        }
    }
    return out;
}

std::optional<Image> Resize(const Image& image, int width, int height, bool resample) {
    // Checked at 24 bits whatever the depth, since averaging may go through a true colour image.
    if (image.isNull() || !FitsInMemory(width, height, 24)) return std::nullopt;
    if (!resample) {
        QImage scaled =
            image.pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (scaled.isNull()) return std::nullopt;
        return MakeImage(std::move(scaled), image.bits, image.xRes, image.yRes);
    }
    // A 1-bit image counts as grey whatever its palette, but its packed bits cannot be read by
    // AverageGreyDown, so it takes the route through RGB, as do enlargements.
    const bool grey = image.bits == 1 || HasGreyPalette(image);
    if (grey && image.bits > 1 && width <= image.width() && height <= image.height())
        return AverageGreyDown(image, width, height);
    const std::optional<Image> rgb = ToRgb(image);
    if (!rgb) return std::nullopt;
    QImage scaled =
        rgb->pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    if (scaled.isNull()) return std::nullopt;
    Image result{std::move(scaled), 24, image.xRes, image.yRes};
    return grey ? ToGrey(result) : result;
}

std::optional<Image> Crop(const Image& image, QRect rect) {
    const QRect inside = rect.intersected(image.pixels.rect());
    if (image.isNull() || inside.isEmpty()) return std::nullopt;
    QImage part = image.pixels.copy(inside);
    if (part.isNull()) return std::nullopt;
    return Image{std::move(part), image.bits, image.xRes, image.yRes};
}

void FillRect(Image& image, QRect rect, ColorRef colour) {
    const QRect inside = rect.intersected(image.pixels.rect());
    if (image.isNull() || inside.isEmpty()) return;
    PixelCopier copier{image, image, FillIndex(image, colour), RgbFromColorRef(colour)};
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparisons.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            copier.Fill(x, y);
}

void Invert(Image& image) {
    if (image.isNull()) return;
    if (image.bits == 1 || image.bits == 24) {
        image.pixels.invertPixels();
        return;
    }
    // Complementing the indexes would pick unrelated entries, so the colours change and the pixels
    // stay. The table is a copy and must be set again afterwards.
    QList<QRgb> table = image.pixels.colorTable();
    for (QRgb& c : table)
        c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
    image.pixels.setColorTable(table);
}

std::optional<Image> Despeckle(const Image& image) {
    if (image.isNull()) return std::nullopt;
    if (image.bits != 1) return MedianOf(image);
    const QList<QRgb> table = image.pixels.colorTable();
    // Ink is whichever bit value has the darker colour, so images of either polarity work. The
    // table must have two entries.
    const bool inkBit = qGray(table[1]) < qGray(table[0]);
    // Points outside the image count as paper, so a single pixel in a corner is also removed.
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               MonoBit(image.pixels, x, y) == inkBit;
    };
    Image out = image;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(x, y)) continue;
            bool alone = true;
            // Diagonal neighbours count too: two pixels touching at a corner both stay.
            for (int dy = -1; dy <= 1 && alone; ++dy)
                for (int dx = -1; dx <= 1 && alone; ++dx)
                    if ((dx || dy) && ink(x + dx, y + dy)) alone = false;
            if (alone) SetMonoBit(out.pixels, x, y, !inkBit);
        }
    }
    return out;
}

}  // namespace imaging
