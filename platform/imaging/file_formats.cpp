#include "platform/imaging/file_formats.h"

#include <algorithm>
#include <array>

namespace imaging {
namespace {

constexpr std::array<FileFormatInfo, 64> kTable{{
    {1, "ZSoft PCX", "pcx"},
    {2, "CompuServe GIF", "gif"},
    {3, "TIFF", "tif"},
    {4, "TARGA", "tga"},
    {5, "LEAD圧縮形式", "cmp"},
    {6, "Windows BMP", "bmp"},
    {10, "JPEG (4:4:4)", "jpg"},
    {11, "TIFF JPEG圧縮 (4:4:4)", "tif"},
    {14, "OS/2 BMP version 1.x", "bmp"},
    {15, "Windows Meta File", "wmf"},
    {16, "Encapsulated PostScript", "eps"},
    {17, "TIFF LZW圧縮", "tif"},
    {20, "LEAD圧縮形式", "cmp"},
    {21, "JPEG (4:1:1)", "jpg"},
    {22, "TIFF JPEG圧縮 (4:1:1)", "tif"},
    {23, "JPEG (4:2:2)", "jpg"},
    {24, "TIFF JPEG圧縮 (4:2:2)", "tif"},
    {25, "TIFF CCITT圧縮", "tif"},
    {26, "LEAD 1bit圧縮", "cmp"},
    {27, "TIFF G3 1次元圧縮", "tif"},
    {28, "TIFF G3 2次元圧縮", "tif"},
    {29, "TIFF G4圧縮", "tif"},
    {50, "CALS Raster", "cal"},
    {51, "MacPaint", "mac"},
    {52, "GEM Image", "img"},
    {53, "Microsoft Paint", "msp"},
    {54, "Word Perfect", "wpg"},
    {55, "Sun Raster", "ras"},
    {56, "MacPict", "pct"},
    {57, "Kodak PhotoCD", "pcd"},
    {63, "EPS TIFF", "eps"},
    {64, "EPS WMF", "eps"},
    {66, "FAX G3 1次元圧縮", "fax"},
    {67, "FAX G3 2次元圧縮", "fax"},
    {68, "FAX G4圧縮", "fax"},
    {69, "Winfax G3 1次元圧縮", "wfx"},
    {70, "Winfax G4圧縮", "wfx"},
    {71, "IOCA G3 1次元圧縮", "ica"},
    {72, "IOCA G3 2次元圧縮", "ica"},
    {73, "IOCA G4圧縮", "ica"},
    {74, "Windows BMP", "bmp"},
    {75, "Portable Network Graphics", "png"},
    {76, "Adobe Photoshop 3.0", "psd"},
    {77, "IOCA G3 1次元圧縮 MO:DCAなし", "ica"},
    {78, "IOCA G3 2次元圧縮 MO:DCAなし", "ica"},
    {79, "IOCA G4圧縮 MO:DCAなし", "ica"},
    {80, "FlashPix 圧縮なし", "fpx"},
    {81, "FlashPix 単色圧縮", "fpx"},
    {82, "FlashPix JPEG圧縮", "fpx"},
    {83, "FlashPix JPEG圧縮", "fpx"},
    {84, "BMP RLE圧縮", "bmp"},
    {85, "TIFF (CMYK)", "tif"},
    {86, "TIFF LZW圧縮 (CMYK)", "tif"},
    {87, "TIFF RLE圧縮", "tif"},
    {88, "TIFF RLE圧縮 (CMYK)", "tif"},
    {89, "DICOM Gray", "dic"},
    {90, "DICOM Color", "dic"},
    {93, "TIFF (YCbCr)", "tif"},
    {94, "TIFF LZW圧縮 (YCbCr)", "tif"},
    {95, "TIFF RLE圧縮 (YCbCr)", "tif"},
    {96, "Exif TIFF (RGB)", "exf"},
    {97, "Exif TIFF (YCbCr)", "exf"},
    {98, "Exif JPEG", "exf"},
    {101, "Exif JPEG (4:1:1)", "exf"},
}};

}  // namespace

std::span<const FileFormatInfo> FileFormatTable() {
    return kTable;
}

const FileFormatInfo* FindFileFormat(int format) {
    const auto it =
        std::lower_bound(kTable.begin(), kTable.end(), format,
                         [](const FileFormatInfo& row, int n) { return row.number < n; });
    return it != kTable.end() && it->number == format ? &*it : nullptr;
}

std::string GetFileFormatName(int format) {
    const FileFormatInfo* row = FindFileFormat(format);
    return row ? std::string(row->name) : std::string();
}

std::string GetFormatExtension(int format, std::string_view defaultExtension) {
    const FileFormatInfo* row = FindFileFormat(format);
    return std::string(row ? row->extension : defaultExtension);
}

bool IsTiffFormat(int format) {
    switch (format) {
        case 3:
        case 17:
        case 25:
        case 27:
        case 28:
        case 29:
        case 85:
        case 86:
        case 87:
        case 88:
        case 93:
        case 94:
        case 95:
        case 96:
        case 97:
            return true;
        default:
            return false;
    }
}

}  // namespace imaging
