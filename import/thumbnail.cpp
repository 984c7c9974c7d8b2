#include "import/thumbnail.h"

#include <algorithm>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/ole_date.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr double kInchesPerThumbPixel = 0.08;
// The bounds are reached by multiplying with these reciprocals (slightly
// above the exact fractions), so a fitted side comes out at 77 or 76 (210 or
// 209) depending on the pixel count.
constexpr double kOneOver77 = 0.012987012987012988;
constexpr double kOneOver210 = 0.004761904761904762;
constexpr double kOneOver3 = 0.3333333333333333;
constexpr int kMinLongSide = 77;
constexpr int kMaxLongSide = 210;
constexpr int kMinSide = 3;
constexpr short kPlainResize = 0;
constexpr short kResampledResize = 2;
constexpr short kThumbnailBits = 8;
// A 1-bit page is enlarged to this many times the thumbnail's size before it
// is turned grey and scaled down.
constexpr int kInkCell = 4;
// A page loaded reduced for its thumbnail holds at least this many times
// the thumbnail's size, so that each thumbnail pixel still averages many
// decoded pixels and fine patterns average out as from the whole page.
constexpr int kDecodeMargin = 2;

// Fits the side chosen by comparing fw and fh to `side` pixels (through its
// reciprocal), scaling the other axis by the resolutions, and recomputes.
void FitLongSide(double reciprocal, double width, double height, double xRes, double yRes,
                 double& fw, double& fh) {
    double ux = 0;
    double uy = 0;
    if (fw >= fh) {
        ux = width * reciprocal;
        uy = yRes * ux / xRes;
    } else {
        uy = height * reciprocal;
        ux = xRes * uy / yRes;
    }
    fw = width / ux;
    fh = height / uy;
}

}  // namespace

void CalcThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight, int xRes,
                       int yRes) {
    if (width < 1 || height < 1) {
        thumbWidth = thumbHeight = 0;
        return;
    }
    if (xRes < 50 || xRes > 1000 || yRes < 50 || yRes > 1000) xRes = yRes = 400;
    const double w = width;
    const double h = height;
    double fw = w / (xRes * kInchesPerThumbPixel);
    double fh = h / (yRes * kInchesPerThumbPixel);
    int tw = static_cast<int>(fw);
    int th = static_cast<int>(fh);
    if (tw < kMinLongSide && th < kMinLongSide) {
        FitLongSide(kOneOver77, w, h, xRes, yRes, fw, fh);
        tw = static_cast<int>(fw);
        th = static_cast<int>(fh);
    }
    if (tw > kMaxLongSide || th > kMaxLongSide) {
        FitLongSide(kOneOver210, w, h, xRes, yRes, fw, fh);
        tw = static_cast<int>(fw);
        th = static_cast<int>(fh);
    }
    if (tw < kMinSide) {
        const double ux = w * kOneOver3;
        const double uy = yRes * ux / xRes;
        tw = static_cast<int>(w / ux);
        th = static_cast<int>(h / uy);
    } else if (th < kMinSide) {
        const double uy = h * kOneOver3;
        const double ux = xRes * uy / yRes;
        tw = static_cast<int>(w / ux);
        th = static_cast<int>(h / uy);
    }
    thumbWidth = tw;
    thumbHeight = th;
}

imaging::Status LoadPageForThumbnail(imaging::ImagingControl& control, const std::string& path,
                                     int page) {
    if (const imaging::Status status = control.GetFileInfo(path, page, 0);
        status != imaging::kStatusOk)
        return status;
    int tw = 0;
    int th = 0;
    CalcThumbnailSize(static_cast<int>(control.GetInfoWidth()),
                      static_cast<int>(control.GetInfoHeight()), tw, th,
                      imaging::ResolutionOrDefault(control.GetInfoXRes()),
                      imaging::ResolutionOrDefault(control.GetInfoYRes()));
    const int cell = control.GetInfoBits() == 1 ? kInkCell : kDecodeMargin;
    return control.LoadReduced(path, page, std::max(tw, 1) * cell, std::max(th, 1) * cell);
}

bool CreateThumbnail(const imaging::ProgressFn& progress, imaging::ImagingControl& control,
                     const ItemInfo& item, const ThumbnailStore& store) {
    if (control.image().isNull()) return false;
    const bool reduced = control.IsReduced();
    int tw = 0;
    int th = 0;
    CalcThumbnailSize(
        static_cast<int>(reduced ? control.GetInfoWidth() : control.GetBitmapWidth()),
        static_cast<int>(reduced ? control.GetInfoHeight() : control.GetBitmapHeight()), tw, th,
        control.GetBitmapXRes(), control.GetBitmapYRes());
    if (control.GetBitsPerPixel() == 1 &&
        (control.Resize(static_cast<float>(kInkCell * tw), static_cast<float>(kInkCell * th),
                        kPlainResize) != imaging::kStatusOk ||
         control.Grayscale(kThumbnailBits) != imaging::kStatusOk))
        return false;
    if (control.Resize(static_cast<float>(tw), static_cast<float>(th), kResampledResize) !=
        imaging::kStatusOk)
        return false;
    if (progress) progress(99);
    ThumbInfo thumb;
    if (control.SaveMemory(thumb.ThumbData, imaging::kFormatPng, kThumbnailBits, 0) !=
        imaging::kStatusOk)
        return false;
    thumb.ItemNo = item.ItemNo;
    thumb.ThumbDateTime = platform::OleDate::Now();
    thumb.ThumbSizeX = tw;
    thumb.ThumbSizeY = th;
    return !ShowFolderDbErrorIfAny(store(thumb));
}
