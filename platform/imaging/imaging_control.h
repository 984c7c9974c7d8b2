// The program's imaging control: one page image in memory with its second
// image slot, the facts of the file examined last, a rectangular region, the
// display rectangles and the palettes, and every operation the program does
// on images (load, save, convert, turn, resize, crop, fill, render). Methods
// return a status (0 success, see imaging_status.h) and never throw. It draws
// nothing by itself: a display widget (ImagingWidget) or a printer renders it.
// Used on the user-interface thread only.
#pragma once

#include <QPainter>
#include <QRectF>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/image_facts.h"
#include "platform/imaging/imaging_status.h"
#include "platform/imaging/packed_dib.h"
#include "platform/imaging/progress.h"

namespace imaging {

class BitmapDC;

class ImagingControl {
public:
    ImagingControl();

    // --- Image slots. A handle shares the pixels; putting a handle copies
    // the image it names, putting a null handle releases the image.
    ImageHandle GetBitmap() const;
    void SetBitmap(const ImageHandle& bitmap);
    ImageHandle GetSecondBitmap() const;
    void SetSecondBitmap(const ImageHandle& bitmap);

    // --- Facts of the image held.
    float GetBitmapWidth() const { return static_cast<float>(image_.width()); }
    float GetBitmapHeight() const { return static_cast<float>(image_.height()); }
    short GetBitsPerPixel() const { return static_cast<short>(image_.isNull() ? 0 : image_.bits); }
    short GetBitmapXRes() const { return static_cast<short>(image_.xRes); }
    short GetBitmapYRes() const { return static_cast<short>(image_.yRes); }
    void SetBitmapXRes(short dpi);
    void SetBitmapYRes(short dpi);
    // 1 for an image of up to 8 bits whose palette holds only greys, else 0.
    short GetIsGrayscale() const;
    // Palette entries of an image of up to 8 bits; other indexes read as 0
    // and are not written.
    ColorRef GetBitmapPalette(short index) const;
    void SetBitmapPalette(short index, ColorRef colour);
    // The palette a depth change with palette flag 16 uses (256 entries,
    // black at first).
    void SetUserPalette(short index, ColorRef colour);

    // --- Facts of the file examined last (GetFileInfo, Load, LoadMemory).
    int GetInfoPage() const { return info_.page; }
    int GetInfoPageCount() const { return info_.pageCount; }
    float GetInfoWidth() const { return static_cast<float>(info_.width); }
    float GetInfoHeight() const { return static_cast<float>(info_.height); }
    short GetInfoBits() const { return static_cast<short>(info_.bits); }
    short GetInfoFormat() const { return static_cast<short>(info_.format); }
    // The resolution the file states (dpi); 0 when it states none.
    int GetInfoXRes() const { return info_.xDpi; }
    int GetInfoYRes() const { return info_.yDpi; }
    const std::string& GetInfoText() const { return info_.text; }

    // --- Files and memory. `page` counts from 1 (0 is the first page too);
    // the page count of a load must be 0 or 1. `bits` 0 keeps the stored
    // depth; another value converts the loaded image to it.
    Status GetFileInfo(const std::string& path, int page, int flags);
    Status Load(const std::string& path, short bits, int page, int pageCount);
    Status LoadMemory(std::span<const std::uint8_t> block, short bits, int page, int pageCount);
    // Loads page `page` for a picture of at least minWidth x minHeight
    // pixels: at the smallest size the file's format decodes directly that
    // still holds it (a JPEG at n/8 of its size), at full size where the
    // format has none smaller. The image keeps the page's resolution;
    // GetInfoWidth and GetInfoHeight give the page's own size.
    Status LoadReduced(const std::string& path, int page, int minWidth, int minHeight);
    // True while the image is a page loaded smaller than it is (LoadReduced).
    bool IsReduced() const { return reduced_; }
    // Writes the image as `format` with `bits` per pixel (0: its own) and
    // the quality factor (JPEG: 2 best to 255 smallest). A non-zero
    // `multiPage` adds the image to an existing TIFF as a further page. The
    // file is replaced only once the whole new file is written.
    Status Save(const std::string& path, short format, short bits, short quality, short multiPage);
    // The bytes such a save would write, in `block`.
    Status SaveMemory(std::vector<std::uint8_t>& block, short format, short bits, short quality);
    // The image as a packed DIB (full colour table, bottom-up rows); empty
    // when there is no image.
    PackedDib GetDIB() const;
    // Puts the image on the clipboard; flags are not used.
    Status CopyToClipboard(short flags);
    // All decoders are built in, so preloading has nothing to do.
    Status PreloadFilters(short first, short second, std::string_view tags);
    // Files whose filter tag (BMP, GIF, TIF, JPG, PNG) is in the comma list
    // are refused from now on as files this control does not read.
    Status IgnoreFilters(std::string_view tags);

    // --- Changes of the image.
    Status CreateBitmap(float width, float height, short bits);
    Status Grayscale(short bits);  // 8 only
    Status Despeckle();
    Status Invert();
    // Angle in hundredths of a degree, clockwise; flags 1 grows the image to
    // hold the turned one (0 keeps the size).
    Status Rotate(int hundredths, short flags, ColorRef fill);
    Status FastRotate(short degrees);  // 90, 180 or 270, lossless
    // Flags 0 nearest pixel, 2 resampled.
    Status Resize(float width, float height, short flags);
    Status Trim(float left, float top, float width, float height);
    // Bits 1 to 8 or 24. Palette flags 1: an optimised palette; 16: the
    // first `colours` entries of the user palette (0: 2^bits of them).
    // Only dither 0 (none) is offered.
    Status ColorRes(short bits, short paletteFlags, short dither, short colours);
    // Fills the region, or the whole image when there is none.
    Status Fill(ColorRef colour);
    // A drawing surface on the image, for putting DIB rows into it.
    BitmapDC GetBitmapDC();
    // Ends drawing on the image; the image counts as changed.
    Status ReleaseBitmapDC();

    // --- Region, in image pixels. Combine mode 1 makes the rectangle the
    // region (the only mode offered).
    Status SetRgnRect(float left, float top, float width, float height, short combine);
    Status FreeRgn();
    float GetRgnLeft() const { return static_cast<float>(region_.left()); }
    float GetRgnTop() const { return static_cast<float>(region_.top()); }
    float GetRgnWidth() const { return static_cast<float>(region_.width()); }
    float GetRgnHeight() const { return static_cast<float>(region_.height()); }
    void SetRegionDisplay(short display) {
        regionDisplay_ = display;
        Changed();
    }
    void SetRegionFrameStyle(short style) {
        regionFrameStyle_ = style;
        Changed();
    }
    short regionDisplay() const { return regionDisplay_; }
    short regionFrameStyle() const { return regionFrameStyle_; }
    const QRectF& region() const { return region_; }

    // --- Display. The display rectangle is where the whole image is drawn
    // in the displaying window (a negative left or top scrolls it); only its
    // part inside the clipping rectangle is drawn. Both are set to the image
    // whenever a new image comes in.
    Status SetDstRect(float left, float top, float width, float height);
    Status SetDstClipRect(float left, float top, float width, float height);
    float GetDstLeft() const { return static_cast<float>(dst_.left()); }
    float GetDstTop() const { return static_cast<float>(dst_.top()); }
    float GetDstWidth() const { return static_cast<float>(dst_.width()); }
    float GetDstHeight() const { return static_cast<float>(dst_.height()); }
    void SetDstWidth(float width);
    void SetDstHeight(float height);
    const QRectF& dstRect() const { return dst_; }
    const QRectF& dstClipRect() const { return clip_; }
    void SetBackColor(ColorRef colour) {
        backColor_ = colour;
        Changed();
    }
    ColorRef backColor() const { return backColor_; }
    // Off while an image is changed, on to show the result (on repaints).
    void SetAutoRepaint(bool on);
    bool autoRepaint() const { return autoRepaint_; }
    // The display widget clears its whole window at every repaint, and
    // statuses are always returned: these two settings change nothing and
    // are taken for the callers that make them.
    void SetBackErase(bool) {}
    void SetEnableMethodErrors(bool) {}
    void SetEnableProgressEvent(bool on) { progressEnabled_ = on; }

    // Draws the whole image into `target` on `painter` (nearest pixel).
    Status Render(QPainter& painter, float left, float top, float width, float height) const;
    // Draws the image through the display and clipping rectangles.
    void Paint(QPainter& painter) const;

    // --- Notifications to the host: progress (percent, while progress
    // events are on) and "the display needs repainting" (while auto-repaint
    // is on).
    void SetProgressHandler(ProgressFn handler) { progress_ = std::move(handler); }
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    const Image& image() const { return image_; }

private:
    friend class BitmapDC;

    Status LoadBytes(std::span<const std::uint8_t> bytes, int bits, int page, int pageCount,
                     QSize atLeast = {});
    Status Encode(short format, short bits, short quality, std::span<const std::uint8_t> existing,
                  std::vector<std::uint8_t>& bytes) const;
    // Takes `image` as the new image; resets the display rectangles when
    // its size changed.
    void TakeImage(Image image);
    Status Replace(std::optional<Image> image);
    Status PutDib(int x, int y, std::span<const std::uint8_t> dib);
    void Changed() const;
    const ProgressFn& Progress() const;
    bool Ignored(int format) const;

    Image image_;
    Image second_;
    ImageFacts info_;
    QRectF region_;
    QRectF dst_;
    QRectF clip_;
    std::array<QRgb, 256> userPalette_{};
    std::set<std::string, std::less<>> ignoredFilters_;
    ColorRef backColor_ = 0xFFFFFF;
    short regionDisplay_ = 0;
    short regionFrameStyle_ = 0;
    bool reduced_ = false;
    bool autoRepaint_ = true;
    bool progressEnabled_ = false;
    ProgressFn progress_;
    std::function<void()> changed_;
};

}  // namespace imaging
