/*
 * Turns the format number and colour depth an imaging control reports into what a page is written
 * as, and names or overrides that choice. NormaliseReportedFormat is the core: it looks up a rule
 * letter for the format and applies it without touching a file or the control. NormaliseSaveFormat
 * feeds it from the control and, for BMP output, may then set the resolution there;
 * GetImageFormatText goes through the same path to get display names. The `keep` flag is cleared
 * or left alone here, never set, so the caller must start it at true. ChooseSaveFormat stands
 * apart and works from the settings alone.
 */
#include "import/image_formats.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "platform/atomic_file.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"

namespace {

// Both bounds are inclusive; GetBmpDpi reports a resolution outside them as 0, just like a missing
// one.
constexpr int kBmpDpiMin = 50;
constexpr int kBmpDpiMax = 1200;
constexpr int kJpegQuality = 2;

bool OneOf(int bits, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (bits == a) return true;
    return false;
}

// Sets `bits` to `fallback` and clears `keep` unless `bits` is allowed.
void LimitBits(SaveFormat& save, bool& keep, std::initializer_list<int> allowed, int fallback) {
    if (OneOf(save.bits, allowed)) return;
    keep = false;
    save.bits = fallback;
}

// Written as an uncompressed TIFF under the extension "tif".
void SaveAsTiff(SaveFormat& save, std::string* extension) {
    if (extension) *extension = "tif";
    save.format = imaging::kFormatTiff;
}

}  // namespace

std::string GetColorDepthName(int format, int bits) {
    // Grey formats share the name of depth 0, so an 8-bit grey image is not called "256色". This
    // test passes kGreyName while ChooseSaveFormat passes kGreyStorage, so a change to one does
    // not reach the other.
    if (bits == 8 && imaging::IsGreyFormat(format, imaging::kGreyName)) bits = 0;
    switch (bits) {
        case 0:
            return "グレースケール";
        case 1:
            return "白黒";
        case 8:
            return "256色";
        case 16:
        case 24:
        case 32:
            return std::to_string(bits) + "bit カラー";
        default:
            // Depths 2 to 7 are named by number, so 4 gives "4bit カラー", while 12 or a negative
            // depth gives an empty name.
            return bits >= 2 && bits <= 7 ? std::to_string(bits) + "bit カラー" : std::string();
    }
}

int GetBmpDpi(const std::string& path) {
    const std::optional<std::string> head =
        platform::ReadFileBytes(path, imaging::kBmpFileHeaderSize + imaging::kMaxDibHeaderSize);
    if (!head) return 0;
    const std::optional<imaging::DibLayout> layout = imaging::ParseBmpFileHeader(
        {reinterpret_cast<const std::uint8_t*>(head->data()), head->size()});
    // A header stating 30 dpi gives 0, so NormaliseSaveFormat then applies the resolution setting
    // as if the file stated none.
    if (!layout || layout->xDpi < kBmpDpiMin || layout->xDpi > kBmpDpiMax) return 0;
    return layout->xDpi;
}

NormalisedFormat NormaliseReportedFormat(int format, int bits, std::string* extension, bool& keep) {
    // The reported format and depth are the starting point, with quality 0; each rule below
    // changes only what differs.
    NormalisedFormat result{{format, bits, 0}, false};
    SaveFormat& save = result.save;
    switch (imaging::SaveRuleOf(format)) {
        case 'A':
            // A 4-bit image passes unchanged, but a 16-bit one becomes 24 bits and clears `keep`,
            // since the file then no longer matches what is written.
            LimitBits(save, keep, {1, 4, 8, 24}, 24);
            break;
        case 'B':
            // The whole range 1 to 8 passes here, 3 or 5 included; depth 0 or 24 becomes 8.
            if (bits < 1 || bits > 8) {
                keep = false;
                save.bits = 8;
            }
            break;
        case 'C':
            if (bits == 32) {
                keep = false;
                save.bits = 24;
            }
            break;
        case 'D':
            LimitBits(save, keep, {8, 16, 24, 32}, 24);
            break;
        case 'E':
            save.format = 20;
            save.quality = -1;
            break;
        case 'F':
            // The output becomes a BMP, so the original bytes cannot be kept, and the BMP depth
            // limits of the next rule apply as well.
            save.format = imaging::kFormatBmp;
            keep = false;
            [[fallthrough]];
        case 'G':
            result.bmpResolution = true;
            // The test reads the reported `format`, not save.format, which the case above may have
            // just rewritten. A 24-bit image reported as kFormatBmpRle drops to 8 bits; under
            // another number it stays at 24.
            if (format == imaging::kFormatBmpRle)
                LimitBits(save, keep, {4, 8}, 8);
            else
                LimitBits(save, keep, {1, 4, 8, 16, 24, 32}, 24);
            break;
        case 'H':
            save.quality = kJpegQuality;
            LimitBits(save, keep, {8, 24}, 24);
            break;
        case 'I':
            save.quality = kJpegQuality;
            // The depth is set outright and `keep` is left alone, so a differing reported depth
            // does not by itself stop the file from being kept. The other rules that only assign
            // `bits` work the same way.
            save.bits = 24;
            break;
        case 'J':
            SaveAsTiff(save, extension);
            save.bits = 24;
            keep = false;
            break;
        case 'K':
            save.bits = 1;
            break;
        case 'L':
            LimitBits(save, keep, {1, 4, 8}, 8);
            break;
        case 'M':
            save.bits = 8;
            break;
        case 'N':
            LimitBits(save, keep, {1, 4, 8, 24, 32}, 24);
            break;
        case 'O':
            LimitBits(save, keep, {1, 8, 24}, 24);
            break;
        case 'P':
            LimitBits(save, keep, {8, 24}, 24);
            break;
        case 'Q':
            save.bits = 24;
            break;
        case 'R':
        case 'S':
            SaveAsTiff(save, extension);
            // Only 32 bits is reduced; other depths go into the TIFF as reported.
            if (save.bits == 32) save.bits = 24;
            keep = false;
            break;
        default:  // 'T': nothing changes
            break;
    }
    return result;
}

SaveFormat NormaliseSaveFormat(imaging::ImagingControl& control, const std::string& path,
                               std::string* extension, bool& keep, const SettingsBlock& settings) {
    // The control must already have examined the file at `path`: format and depth come from the
    // control, and only the resolution is read from the file.
    const NormalisedFormat normalised =
        NormaliseReportedFormat(control.GetInfoFormat(), control.GetInfoBits(), extension, keep);
    // The flag is tested first, so the file is opened only for images that follow a BMP rule.
    if (normalised.bmpResolution && GetBmpDpi(path) == 0) {
        control.SetBitmapXRes(static_cast<short>(settings.KankyoBmpRes));
        control.SetBitmapYRes(static_cast<short>(settings.KankyoBmpRes));
    }
    return normalised.save;
}

void GetImageFormatText(imaging::ImagingControl& control, const std::string& path,
                        std::string& formatName, std::string& depthName,
                        const SettingsBlock& settings) {
    // `keep` and the extension are of no interest for display, but the call can still set the BMP
    // resolution in the control.
    bool keep = true;
    const SaveFormat save = NormaliseSaveFormat(control, path, nullptr, keep, settings);
    formatName = imaging::GetFileFormatName(save.format);
    depthName = GetColorDepthName(save.format, save.bits);
}

void ChooseSaveFormat(const SettingsBlock& settings, int& format, int& bits, int& quality,
                      std::string& extension) {
    const auto choose = [&](int newFormat, int newBits, int newQuality, const char* newExtension) {
        format = newFormat;
        bits = newBits;
        quality = newQuality;
        extension = newExtension;
    };
    // The order of the tests matters: 8-bit grey has to be caught before the 2 to 8 range. Once a
    // class matches, an unknown setting value ends the search; it does not fall on to the next
    // class.
    if (bits == 1) {
        switch (settings.KankyoAutoCmp1) {
            case 1:
                return choose(imaging::kFormatTiffG3Fax1D, 1, 0, "tif");
            case 2:
                return choose(imaging::kFormatTiffG4, 1, 0, "tif");
            case 3:
                return choose(imaging::kFormatPng, 1, 0, "png");
        }
    } else if (bits == 0 || (bits == 8 && imaging::IsGreyFormat(format, imaging::kGreyStorage))) {
        switch (settings.KankyoAutoCmp2) {
            case 1:
                return choose(imaging::kFormatJpeg, 8, kJpegQuality, "jpg");
            case 2:
                return choose(imaging::kFormatPng, 8, 0, "png");
        }
    } else if (bits >= 2 && bits <= 8) {
        // Depths 2 to 4 are stored as 4 bits and 5 to 8 as 8, so a 3-bit image becomes a 4-bit
        // PNG.
        if (settings.KankyoAutoCmp3 == 1)
            return choose(imaging::kFormatPng, bits <= 4 ? 4 : 8, 0, "png");
    } else {
        // Whatever the depth was, 16 or 32 for example, the stored page gets 24 bits.
        switch (settings.KankyoAutoCmp4) {
            case 1:
                return choose(imaging::kFormatJpeg, 24, kJpegQuality, "jpg");
            case 2:
                return choose(imaging::kFormatPng, 24, 0, "png");
        }
    }
}
