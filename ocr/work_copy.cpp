/*
 * Names, recolours and writes working copies of page images. A name is settled without creating
 * the file, while the image steps act on the control passed in and report success as a bool, so a
 * caller can stop at the first failure.
 */
#include "ocr/work_copy.h"

#include <algorithm>
#include <cctype>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

constexpr short kUserPaletteFlag = 16;
constexpr short kOptimisedPaletteFlag = 1;

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    // Without this, the start position computed below would lie before the text.
    if (text.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - tail.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::string WorkCopyPath(const std::string& folder, const std::string& path,
                         std::string_view extension) {
    std::string name = platform::JoinPath(folder, platform::FileNameOf(path));
    // With ".bmp", "scan.BMP" keeps its name and "scan.tif" goes through ReplaceExtension. The
    // check for a taken name follows, as it must see the final extension.
    if (!EndsWithIgnoringCase(name, extension)) name = ReplaceExtension(name, extension);
    if (platform::KindOf(name) != platform::EntryKind::Missing) name = MakeUniqueFileName(name);
    return name;
}

int BmpDepthFor(int bits) {
    switch (bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return bits;
        default:
            return 8;
    }
}

bool ToBlackAndWhite(imaging::ImagingControl& control) {
    // Both entries are set before ColorRes, which is told by the flag to use them.
    control.SetUserPalette(0, 0x000000);
    control.SetUserPalette(1, 0xFFFFFF);
    return control.ColorRes(1, kUserPaletteFlag, 0, 0) == imaging::kStatusOk;
}

bool SaveAsBmp(imaging::ImagingControl& control, const std::string& path, int bits) {
    // Any differing depth up to 8 is converted first, including 1 to 8; for 16 and above the depth
    // is only passed to Save. A failed conversion returns before anything is written.
    if (bits <= 8 && bits != control.GetBitsPerPixel() &&
        control.ColorRes(static_cast<short>(bits), kOptimisedPaletteFlag, 0, 0) !=
            imaging::kStatusOk)
        return false;
    return control.Save(path, imaging::kFormatBmp, static_cast<short>(bits), 0, 0) ==
           imaging::kStatusOk;
}
