/*
 * Applies the scan settings to the image in an ImagingControl, in the order turn, invert, deskew.
 * Deskewing copies the image out as a DIB, has the library straighten it as a picture record, and
 * draws the result into a new bitmap in the same control.
 */
#include "import/scan_post_processing.h"

#include <memory>
#include <vector>

#include "platform/imaging/bitmap_dc.h"
#include "platform/imaging/imaging_control.h"
#include "platform/kvtimgio/kvtimgio.h"
#include "platform/kvtimgio/pict_record.h"

namespace {

constexpr imaging::ColorRef kWhite = 0xFFFFFF;
constexpr short kGrowToFit = 1;
constexpr int kMaxSkewDegrees = 4;

// Lets unique_ptr release a DIB allocated by the library through the library's own call instead of
// delete.
struct LibraryDibDeleter {
    void operator()(std::uint8_t* dib) const { MIClearDIBHeader(dib); }
};

// The turn of KankyoScanSpinR in hundredths of a degree clockwise; 0 for a
// value that names none.
int ScanTurn(int setting) {
    switch (setting) {
        case 0:
            return 27000;  // a quarter turn to the left
        case 1:
            return 9000;
        case 2:
            return 18000;
        default:
            return 0;
    }
}

}  // namespace

void ApplyScanPostProcessing(imaging::ImagingControl& control, const SettingsBlock& settings) {
    if (settings.KankyoScanSpin) {
        // KankyoScanSpinR 0 is a real turn (27000, or 270 degrees clockwise). Only a value outside
        // 0 to 2 gives 0 here and skips the rotation.
        if (const int turn = ScanTurn(settings.KankyoScanSpinR))
            control.Rotate(turn, kGrowToFit, kWhite);
    }
    if (settings.KankyoScanInvert && control.GetBitsPerPixel() == 1) control.Invert();
    if (settings.KankyoScanDeskew) AutoDeskew(control);
}

int AutoDeskew(imaging::ImagingControl& control) {
    PictRecord source;
    {
        // The inner scope ends the DIB's life once it is converted, before the straightened copy
        // is made.
        const imaging::PackedDib dib = control.GetDIB();
        if (dib.empty() || !ConvertDIBToCPict(source.get(), dib.bytes().data(), dib.size()))
            return KVT_SKEW_FAILED;
    }
    PictRecord straight;
    std::int32_t found[2] = {0, 0};
    const int result = MIAutoSkewWhole(source.get(), straight.get(), 0, kMaxSkewDegrees, found, 0);
    // The control has not been changed up to here, so the library's result can be passed on as it
    // is.
    if (result != 1) return result;

    std::uint8_t* dibBytes = nullptr;
    std::size_t dibSize = 0;
    if (!ConvertCPictToDIB(straight.get(), &dibBytes, &dibSize)) return KVT_SKEW_FAILED;
    const std::unique_ptr<std::uint8_t, LibraryDibDeleter> dib(dibBytes);

    // Resolution and palette are read before CreateBitmap replaces the bitmap, then set again on
    // the new one.
    const short xRes = control.GetBitmapXRes();
    const short yRes = control.GetBitmapYRes();
    const short bits = control.GetBitsPerPixel();
    std::vector<imaging::ColorRef> palette;
    // Reads 2 colours at 1 bit and 256 at 8 bits; at 24 bits the condition fails at once and the
    // palette stays empty.
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i)
        palette.push_back(control.GetBitmapPalette(static_cast<short>(i)));
    const CPictInfo& record = *straight.get();
    if (control.CreateBitmap(static_cast<float>(record.width), static_cast<float>(record.height),
                             record.bitsPerPixel) != imaging::kStatusOk)
        return KVT_SKEW_FAILED;
    control.SetBitmapXRes(xRes);
    control.SetBitmapYRes(yRes);
    for (std::size_t i = 0; i < palette.size(); ++i)
        control.SetBitmapPalette(static_cast<short>(i), palette[i]);
    control.GetBitmapDC().SetDIBitsToDevice(0, 0, {dib.get(), dibSize});
    control.ReleaseBitmapDC();
    return 1;
}
