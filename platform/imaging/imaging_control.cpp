/*
 * Holds the current page image and carries out the operations on it, reporting by status. A load
 * detects the file's facts, checks them, decodes and converts, and only then replaces what is
 * held. Operations that build a new image hand it through Replace to TakeImage, which also brings
 * the display rectangles and the region into line with a new size; Fill, Invert, PutDib and
 * palette edits work on the held image in place. Changed passes the need to repaint to the host.
 * Paint and Render share one drawing routine that limits its work to the pixels seen.
 */
#include "platform/imaging/imaging_control.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/imaging/bitmap_dc.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/format_detector.h"
#include "platform/imaging/image_codecs.h"
#include "platform/imaging/transforms.h"
#include "platform/mapped_file.h"

namespace imaging {
namespace {

// Progress() returns a reference, so the "no handler" case needs an object that outlives the call.
const ProgressFn kNoProgress;

// A format without a tag gives an empty string. IgnoreFilters never stores an empty tag, so such a
// format cannot be ignored. The JPEG-in-TIFF numbers are tested beside IsTiffFormat so that they
// count as TIF as well.
std::string_view FilterTagOf(int format) {
    switch (format) {
        case kFormatBmp:
        case kFormatBmpOs2:
        case kFormatBmpRle:
            return "BMP";
        case kFormatGif:
            return "GIF";
        case kFormatJpeg:
            return "JPG";
        case kFormatPng:
            return "PNG";
        default:
            return IsTiffFormat(format) || format == kFormatTiffJpeg ||
                           format == kFormatTiffJpeg411 || format == kFormatTiffJpeg422
                       ? "TIF"
                       : "";
    }
}

// The image converted to `bits` on loading (0: as stored).
std::optional<Image> AtDepth(Image image, int bits) {
    if (bits == 0) return image;
    // Any depth above 8 gives a 24-bit image, so asking for 16 or 32 has the same result as 24.
    if (bits > 8) return ToRgb(image);
    return ReduceColours(image, bits);
}

// The part of `target` that shows source pixels, and those pixels.
struct VisiblePart {
    QRect device;  // in the painter's coordinates
    QRect source;  // in image pixels
};

// Narrows the target to what can be seen, maps that back to image pixels and rounds outward to
// whole ones. With a 100 x 100 image in a 1000 x 1000 target at 0,0 and a clip of 10 x 10 at 5,0,
// the source spans 0.5 to 1.5 across, so pixels 0 and 1 are taken and the device rectangle becomes
// 20 x 10 at 0,0. It can therefore reach outside the clip, and the caller has to clip while
// drawing.
std::optional<VisiblePart> VisiblePartOf(const QPainter& painter, const QSizeF& image,
                                         QRectF target, QRectF clip) {
    // The display rectangle is stored unchecked, so an empty or negative size arrives here; it
    // would spoil the divisions below.
    if (target.width() <= 0 || target.height() <= 0) return std::nullopt;
    QRectF visible = target.intersected(clip);
    if (painter.hasClipping()) visible = visible.intersected(painter.clipBoundingRect());
    // The device's bounds are in the same coordinates as the target only without a transformation.
    // Otherwise this narrowing is skipped, which costs work but loses no part of the picture.
    if (painter.device() && painter.worldTransform().isIdentity())
        visible = visible.intersected(
            QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    const QRect device = visible.toAlignedRect().intersected(target.toAlignedRect());
    if (device.isEmpty()) return std::nullopt;
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    const QRectF source((device.left() - target.left()) * sx, (device.top() - target.top()) * sy,
                        device.width() * sx, device.height() * sy);
    // Rounding outward can step past the image's edge. Cutting back to the image keeps SampledPart
    // from reading outside the rows.
    const QRect pixels = source.toAlignedRect().intersected(QRect(QPoint(0, 0), image.toSize()));
    if (pixels.isEmpty()) return std::nullopt;
    // The device rectangle that those whole source pixels cover.
    const QRectF covered(target.left() + pixels.left() / sx, target.top() + pixels.top() / sy,
                         pixels.width() / sx, pixels.height() / sy);
    return VisiblePart{covered.toAlignedRect(), pixels};
}

// The source pixels scaled to `size` by nearest pixel, as 32-bit colour:
// each target pixel reads one source pixel through the palette, so only the
// pixels shown are ever converted.
QImage SampledPart(const Image& image, const QRect& source, const QSize& size) {
    // For palette images only, since each pixel is looked up in the colour table; DrawImagePart
    // draws 24-bit images without it.
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return out;
    // The source column of every target column is worked out once and reused for all rows. Adding
    // 0.5 samples at the pixel's centre: 100 source columns shown in 4 give offsets 12, 37, 62 and
    // 87, never reaching 100.
    std::vector<int> columns(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[x] = source.left() + static_cast<int>((x + 0.5) * source.width() / size.width());
    const QList<QRgb> table = image.pixels.colorTable();
    for (int y = 0; y < size.height(); ++y) {
        const int sy = source.top() + static_cast<int>((y + 0.5) * source.height() / size.height());
        const uchar* row = image.pixels.constScanLine(sy);
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (image.bits == 1) {
            for (int x = 0; x < size.width(); ++x) {
                const int sx = columns[x];
                // Format_Mono keeps the leftmost pixel in the highest bit: column 10 is in byte 1,
                // shifted right by 5.
                dst[x] = table[(row[sx >> 3] >> (7 - (sx & 7))) & 1];
            }
        } else {
            // Both 4-bit and 8-bit images hold one index per byte, so no unpacking is needed.
            for (int x = 0; x < size.width(); ++x)
                dst[x] = table[row[columns[x]]];
        }
    }
    return out;
}

void DrawImagePart(QPainter& painter, const Image& image, QRectF target, QRectF clip) {
    const std::optional<VisiblePart> part =
        VisiblePartOf(painter, image.pixels.size(), target, clip);
    if (!part) return;
    // Saved and restored so that the clip and the render hint set here do not leak into the
    // caller's later drawing.
    painter.save();
    // Trims the whole-pixel rectangle back to the area asked for. IntersectClip keeps a clip the
    // caller has already set.
    painter.setClipRect(target.intersected(clip), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (image.bits == 24) {
        painter.drawImage(QRectF(part->device), image.pixels, QRectF(part->source));
    } else {
        painter.drawImage(part->device.topLeft(),
                          SampledPart(image, part->source, part->device.size()));
    }
    painter.restore();
}

}  // namespace

ImagingControl::ImagingControl() = default;

// A notification raised while auto-repaint is off is dropped, not queued; SetAutoRepaint makes up
// for it when switched on again.
void ImagingControl::Changed() const {
    if (autoRepaint_ && changed_) changed_();
}

const ProgressFn& ImagingControl::Progress() const {
    return progressEnabled_ ? progress_ : kNoProgress;
}

bool ImagingControl::Ignored(int format) const {
    return ignoredFilters_.contains(FilterTagOf(format));
}

ImageHandle ImagingControl::GetBitmap() const {
    // Copies the Image record while the pixels stay shared. A later change to image_ detaches it,
    // so the handle goes on showing the picture as it was when taken.
    return image_.isNull() ? nullptr : std::make_shared<const Image>(image_);
}

void ImagingControl::SetBitmap(const ImageHandle& bitmap) {
    TakeImage(bitmap ? *bitmap : Image{});
}

ImageHandle ImagingControl::GetSecondBitmap() const {
    return second_.isNull() ? nullptr : std::make_shared<const Image>(second_);
}

void ImagingControl::SetSecondBitmap(const ImageHandle& bitmap) {
    // The second slot is not drawn, so no repaint is asked for and the display rectangles stay.
    second_ = bitmap ? *bitmap : Image{};
}

// The sizes have to be compared before the old image is overwritten. An image of the same size
// keeps the scroll position, the scale and the region, so a conversion to grey does not move the
// view. The reduced mark is cleared for every image taken; LoadBytes sets it again afterwards
// where it applies.
void ImagingControl::TakeImage(Image image) {
    const bool resized = image.pixels.size() != image_.pixels.size();
    image_ = std::move(image);
    reduced_ = false;
    if (resized) {
        dst_ = clip_ = QRectF(0, 0, image_.width(), image_.height());
        region_ = QRectF();
    }
    Changed();
}

// An empty result is reported as lack of memory and the old image stays. An operation that can
// fail for another reason must sort that out before calling, as Trim does.
Status ImagingControl::Replace(std::optional<Image> image) {
    if (!image) return kStatusNoMemory;
    TakeImage(std::move(*image));
    return kStatusOk;
}

void ImagingControl::SetBitmapXRes(short dpi) {
    // A resolution of 0 or below is ignored without a status. No repaint follows, since drawing
    // does not use the resolution.
    if (!image_.isNull() && dpi > 0) image_.xRes = dpi;
}

void ImagingControl::SetBitmapYRes(short dpi) {
    if (!image_.isNull() && dpi > 0) image_.yRes = dpi;
}

short ImagingControl::GetIsGrayscale() const {
    return HasGreyPalette(image_) ? 1 : 0;
}

ColorRef ImagingControl::GetBitmapPalette(short index) const {
    // A 4-bit image accepts 0 to 15. The 0 returned for a refused index equals black, so callers
    // cannot tell the two apart.
    if (image_.isNull() || image_.bits > 8 || index < 0 || index >= (1 << image_.bits)) return 0;
    return ColorRefFromRgb(image_.pixels.color(index));
}

void ImagingControl::SetBitmapPalette(short index, ColorRef colour) {
    if (image_.isNull() || image_.bits > 8 || index < 0 || index >= (1 << image_.bits)) return;
    // Changes the colour of every pixel with this index without touching the pixel data.
    image_.pixels.setColor(index, RgbFromColorRef(colour));
    Changed();
}

void ImagingControl::SetUserPalette(short index, ColorRef colour) {
    // Only ColorRes reads this palette, so the image shown does not change and no repaint is
    // needed.
    if (index >= 0 && index < 256) userPalette_[index] = RgbFromColorRef(colour);
}

// The file is mapped, not read: the detector and the decoders read only the
// parts of it they look at (a header and its directories to tell the facts,
// one page's data to decode it), so a large file that is no image costs a
// few pages of memory.
Status ImagingControl::GetFileInfo(const std::string& path, int page, int) {
    // Cleared first, so after a failure the facts are the defaults and not those of an earlier
    // file. A failed load, in contrast, leaves the facts as they were.
    info_ = {};
    const platform::MappedFile file(path);
    if (file.unopened()) return kStatusFileNotFound;
    std::optional<ImageFacts> facts = DetectImageFile(file.bytes(), std::max(page, 1));
    if (!facts || Ignored(facts->format)) return kStatusBadFile;
    info_ = std::move(*facts);
    return kStatusOk;
}

Status ImagingControl::Load(const std::string& path, short bits, int page, int pageCount) {
    // The bytes passed on are a view into the mapping, so `file` has to live until LoadBytes
    // returns.
    const platform::MappedFile file(path);
    if (file.unopened()) return kStatusFileNotFound;
    return LoadBytes(file.bytes(), bits, page, pageCount);
}

Status ImagingControl::LoadReduced(const std::string& path, int page, int minWidth, int minHeight) {
    if (minWidth < 1 || minHeight < 1) return kStatusInvalidParameter;
    const platform::MappedFile file(path);
    if (file.unopened()) return kStatusFileNotFound;
    // Depth 0 keeps the stored depth; only the size of the picture may differ from that of a plain
    // load.
    return LoadBytes(file.bytes(), 0, page, 1, QSize(minWidth, minHeight));
}

Status ImagingControl::LoadMemory(std::span<const std::uint8_t> block, short bits, int page,
                                  int pageCount) {
    return LoadBytes(block, bits, page, pageCount);
}

// The common path of all loads. It works on local values until nothing can fail any more, so after
// an error the previous image and its facts are still held.
Status ImagingControl::LoadBytes(std::span<const std::uint8_t> bytes, int bits, int page,
                                 int pageCount, QSize atLeast) {
    if (pageCount < 0 || pageCount > 1 || page < 0 || bits < 0 || bits > 32)
        return kStatusInvalidParameter;
    const int wanted = std::max(page, 1);
    std::optional<ImageFacts> facts = DetectImageFile(bytes, wanted);
    if (!facts || Ignored(facts->format)) return kStatusBadFile;
    // Asked for a page past the end, the detector describes the last one. A different page number
    // therefore means that the wanted page does not exist.
    if (facts->page != wanted) return kStatusPageNotFound;
    // Checked before decoding, at 24 bits whatever the stored depth and at full size even for a
    // reduced load. A 20000 x 20000 page takes about 50 MB at 1 bit but is refused, because at 24
    // bits it passes the 1 GiB limit.
    if (!FitsInMemory(facts->width, facts->height, 24)) return kStatusNoMemory;
    Image decoded;
    const Status status = DecodeImageFile(bytes, wanted, Progress(), decoded, atLeast);
    if (status != kStatusOk) return status;
    std::optional<Image> converted = AtDepth(std::move(decoded), bits);
    if (!converted) return kStatusNoMemory;
    info_ = std::move(*facts);
    TakeImage(std::move(*converted));
    // Must follow TakeImage, which clears the mark, and needs the new facts in info_ for the
    // page's full size.
    reduced_ = image_.width() < info_.width || image_.height() < info_.height;
    return kStatusOk;
}

Status ImagingControl::Encode(short format, short bits, short quality,
                              std::span<const std::uint8_t> existing,
                              std::vector<std::uint8_t>& bytes) const {
    return EncodeImageFile(image_, format, bits, quality, existing, bytes);
}

Status ImagingControl::Save(const std::string& path, short format, short bits, short quality,
                            short multiPage) {
    std::string existing;
    // A path that yields no bytes counts as a new file, so the first page can be saved with the
    // same flag as the later ones. If the file has content and the format is not a TIFF one,
    // encoding refuses it and the file stays untouched.
    if (multiPage != 0) existing = platform::ReadFileBytes(path).value_or(std::string());
    std::vector<std::uint8_t> bytes;
    const Status status =
        Encode(format, bits, quality,
               {reinterpret_cast<const std::uint8_t*>(existing.data()), existing.size()}, bytes);
    if (status != kStatusOk) return status;
    int error = 0;
    if (!platform::WriteFileAtomically(
            path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &error))
        return error == ENOSPC || error == EDQUOT ? kStatusDiskFull : kStatusWriteFailed;
    return kStatusOk;
}

Status ImagingControl::SaveMemory(std::vector<std::uint8_t>& block, short format, short bits,
                                  short quality) {
    return Encode(format, bits, quality, {}, block);
}

PackedDib ImagingControl::GetDIB() const {
    return EncodeDib(image_, image_.bits);
}

Status ImagingControl::CopyToClipboard(short) {
    if (image_.isNull()) return kStatusNoImage;
    // The clipboard belongs to the GUI application object; a process running with only a
    // QCoreApplication has none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kStatusUnsupported;
    // The resolution is set on a copy because QImage counts dots per metre while Image keeps dpi
    // in its own fields; the held image stays as it is.
    QImage copy = image_.pixels;
    copy.setDotsPerMeterX(PixelsPerMetreFromDpi(image_.xRes));
    copy.setDotsPerMeterY(PixelsPerMetreFromDpi(image_.yRes));
    QGuiApplication::clipboard()->setImage(copy);
    return kStatusOk;
}

Status ImagingControl::PreloadFilters(short, short, std::string_view) {
    return kStatusOk;
}

// Adds to the tags already ignored; nothing removes one. "GIF,,TIF" stores GIF and TIF and skips
// the empty piece. Tags are compared exactly, so lower case or a space beside the comma makes a
// tag that matches no format.
Status ImagingControl::IgnoreFilters(std::string_view tags) {
    while (!tags.empty()) {
        const std::size_t comma = tags.find(',');
        const std::string_view tag = tags.substr(0, comma);
        if (!tag.empty()) ignoredFilters_.emplace(tag);
        tags.remove_prefix(comma == std::string_view::npos ? tags.size() : comma + 1);
    }
    return kStatusOk;
}

Status ImagingControl::CreateBitmap(float width, float height, short bits) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return kStatusInvalidParameter;
    Image blank = CreateBlankImage(static_cast<int>(width), static_cast<int>(height), bits,
                                   kDefaultResolution, kDefaultResolution);
    // A null image can mean a bad size or too little memory, so the size decides. A width of 0.5
    // is cut to 0 and reported as an invalid parameter.
    if (blank.isNull())
        return width >= 1 && height >= 1 ? kStatusNoMemory : kStatusInvalidParameter;
    TakeImage(std::move(blank));
    return kStatusOk;
}

Status ImagingControl::Grayscale(short bits) {
    if (image_.isNull()) return kStatusNoImage;
    if (bits != 8) return kStatusInvalidParameter;
    return Replace(ToGrey(image_));
}

Status ImagingControl::Despeckle() {
    if (image_.isNull()) return kStatusNoImage;
    // The qualified name is needed, since the member of the same name hides the free function.
    return Replace(imaging::Despeckle(image_));
}

Status ImagingControl::Invert() {
    if (image_.isNull()) return kStatusNoImage;
    // Works in place without TakeImage, so the reduced mark and the rectangles stay and the
    // repaint has to be asked for here.
    imaging::Invert(image_);
    Changed();
    return kStatusOk;
}

Status ImagingControl::Rotate(int hundredths, short flags, ColorRef fill) {
    if (image_.isNull()) return kStatusNoImage;
    if (flags != 0 && flags != 1) return kStatusInvalidParameter;
    // With flag 1 the turned image usually has another size, and then TakeImage resets the display
    // rectangles and drops the region.
    return Replace(Turn(image_, hundredths, flags == 1, fill, Progress()));
}

Status ImagingControl::FastRotate(short degrees) {
    if (image_.isNull()) return kStatusNoImage;
    if (degrees != 90 && degrees != 180 && degrees != 270) return kStatusInvalidParameter;
    return Replace(QuarterTurn(image_, degrees));
}

Status ImagingControl::Resize(float width, float height, short flags) {
    if (image_.isNull()) return kStatusNoImage;
    // Sizes below 1 are refused before the fraction is cut off, so the casts below give at least
    // 1; 99.9 becomes 99.
    if ((flags != 0 && flags != 2) || width < 1 || height < 1) return kStatusInvalidParameter;
    return Replace(
        imaging::Resize(image_, static_cast<int>(width), static_cast<int>(height), flags == 2));
}

Status ImagingControl::Trim(float left, float top, float width, float height) {
    if (image_.isNull()) return kStatusNoImage;
    const QRect rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                     static_cast<int>(height));
    std::optional<Image> part = Crop(image_, rect);
    // A failed crop is blamed on the rectangle here, because Replace would report it as lack of
    // memory.
    if (!part) return kStatusInvalidParameter;
    return Replace(std::move(part));
}

// The palette flag and dither are checked even for 24 bits, where neither is used. With 4 bits,
// flag 16 and 10 colours, the image is mapped to the first 10 user entries; with 0 colours it is
// mapped to the first 16. Entries never set are black and take part like the others.
Status ImagingControl::ColorRes(short bits, short paletteFlags, short dither, short colours) {
    if (image_.isNull()) return kStatusNoImage;
    if (dither != 0 || (paletteFlags != 1 && paletteFlags != 16)) return kStatusInvalidParameter;
    if (bits == 24) return Replace(ToRgb(image_));
    // With at most 8 bits the colour count cannot pass 256, the size of userPalette_, so the span
    // below stays inside the array.
    if (bits < 1 || bits > 8 || colours < 0 || colours > (1 << bits))
        return kStatusInvalidParameter;
    if (paletteFlags == 1) return Replace(ReduceColours(image_, bits));
    const std::size_t count =
        colours == 0 ? std::size_t{1} << bits : static_cast<std::size_t>(colours);
    return Replace(MapToPalette(image_, bits, std::span<const QRgb>(userPalette_.data(), count)));
}

Status ImagingControl::Fill(ColorRef colour) {
    if (image_.isNull()) return kStatusNoImage;
    const QRectF area = region_.isEmpty() ? QRectF(0, 0, image_.width(), image_.height()) : region_;
    // A region with fractions is rounded outward: left 1.5 and width 2 fill columns 1 to 3.
    FillRect(image_, area.toAlignedRect(), colour);
    Changed();
    return kStatusOk;
}

BitmapDC ImagingControl::GetBitmapDC() {
    return BitmapDC(*this);
}

Status ImagingControl::ReleaseBitmapDC() {
    // PutDib asks for no repaint itself, so an image put in many strips is shown once, at the end.
    Changed();
    return kStatusOk;
}

// Brings the DIB to the depth and palette of the held image first, so that colours or indexes can
// then be copied unchanged. Bytes that cannot be read give a bad-file status, while a failed
// conversion counts as lack of memory.
Status ImagingControl::PutDib(int x, int y, std::span<const std::uint8_t> dib) {
    if (image_.isNull()) return kStatusNoImage;
    const std::optional<DibLayout> layout = ParseDibLayout(dib);
    std::optional<Image> rows = layout ? DecodeDib(dib, *layout) : std::nullopt;
    if (!rows) return kStatusBadFile;
    if (image_.bits == 24) {
        rows = ToRgb(*rows);
    } else if (rows->bits != image_.bits ||
               rows->pixels.colorTable() != image_.pixels.colorTable()) {
        // Equal depth is not enough: with another colour table the same index would show another
        // colour.
        const QList<QRgb> table = image_.pixels.colorTable();
        rows = MapToPalette(*rows, image_.bits, table);
    }
    if (!rows) return kStatusNoMemory;
    if (x == 0 && y == 0 && rows->pixels.size() == image_.pixels.size()) {
        // Only the pixels are replaced, so the image keeps its own resolution.
        image_.pixels = rows->pixels;  // the common case: the whole image at once
        return kStatusOk;
    }
    // Cuts off what falls outside the image on any side. With x = -5, column 0 receives source
    // column 5. Without overlap the rectangle is empty and the loops do not run.
    const QRect area = QRect(x, y, rows->width(), rows->height()).intersected(image_.pixels.rect());
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column) {
            const QPoint from(column - x, row - y);
            // setPixel expects a colour for a 24-bit image but a palette index for the others.
            if (image_.bits == 24)
                image_.pixels.setPixel(column, row, rows->pixels.pixel(from));
            else
                image_.pixels.setPixel(column, row,
                                       static_cast<uint>(rows->pixels.pixelIndex(from)));
        }
    }
    return kStatusOk;
}

Status ImagingControl::SetRgnRect(float left, float top, float width, float height, short combine) {
    if (combine != 1 || width <= 0 || height <= 0) return kStatusInvalidParameter;
    // The region is not cut to the image, and it lasts until FreeRgn or until an image of another
    // size is taken.
    region_ = QRectF(left, top, width, height);
    Changed();
    return kStatusOk;
}

Status ImagingControl::FreeRgn() {
    region_ = QRectF();
    Changed();
    return kStatusOk;
}

Status ImagingControl::SetDstRect(float left, float top, float width, float height) {
    // Any size is accepted; with a width or height of 0 or below, Paint draws nothing.
    dst_ = QRectF(left, top, width, height);
    Changed();
    return kStatusOk;
}

Status ImagingControl::SetDstClipRect(float left, float top, float width, float height) {
    clip_ = QRectF(left, top, width, height);
    Changed();
    return kStatusOk;
}

void ImagingControl::SetDstWidth(float width) {
    // Keeps the left edge and leaves the clip alone. Widening from 100 to 200 with a clip 100 wide
    // shows only the left half until SetDstClipRect widens that too.
    dst_.setWidth(width);
    Changed();
}

void ImagingControl::SetDstHeight(float height) {
    dst_.setHeight(height);
    Changed();
}

void ImagingControl::SetAutoRepaint(bool on) {
    autoRepaint_ = on;
    // Has an effect only when switching on, and then brings the display up to date with the
    // changes made in between.
    Changed();
}

Status ImagingControl::Render(QPainter& painter, float left, float top, float width,
                              float height) const {
    if (image_.isNull()) return kStatusNoImage;
    if (width <= 0 || height <= 0) return kStatusInvalidParameter;
    const QRectF target(left, top, width, height);
    // The target serves as its own clip, so printing does not depend on the scroll position or
    // scale set for the display.
    DrawImagePart(painter, image_, target, target);
    return kStatusOk;
}

void ImagingControl::Paint(QPainter& painter) const {
    if (!image_.isNull()) DrawImagePart(painter, image_, dst_, clip_);
}

}  // namespace imaging
