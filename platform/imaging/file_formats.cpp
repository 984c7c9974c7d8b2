/*
 * Answers questions about a format number from one constant table. The number goes through a
 * binary search to its row, and the name, extension, import, save-rule and grey queries each read
 * one field of that row, or return a fallback when there is no row. The TIFF test stands apart,
 * with its own list of numbers. The data is constant, so calls may come in any order.
 */
#include "platform/imaging/file_formats.h"

#include <algorithm>
#include <array>

namespace imaging {
namespace {

// Rows must stay in ascending order of number, because the lookup is a binary search. The array
// size must equal the number of rows: a larger one would append rows numbered 0 after 101 and
// break that order. Names repeat (6 and 74, 82 and 83), so only the number identifies a row.
constexpr std::array<FileFormatInfo, 64> kTable{{
    {1, "ZSoft PCX", "pcx", true, 'A', 0},
    {2, "CompuServe GIF", "gif", false, 'B', 0},
    {3, "TIFF", "tif", true, 'C', 0},
    {4, "TARGA", "tga", false, 'D', 0},
    {5, "LEAD圧縮形式", "cmp", false, 'E', kGreyName},
    {6, "Windows BMP", "bmp", true, 'G', 0},
    {10, "JPEG (4:4:4)", "jpg", true, 'H', kGreyName | kGreyStorage},
    {11, "TIFF JPEG圧縮 (4:4:4)", "tif", true, 'H', kGreyName | kGreyStorage},
    {14, "OS/2 BMP version 1.x", "bmp", false, 'F', 0},
    {15, "Windows Meta File", "wmf", true, 'J', 0},
    {16, "Encapsulated PostScript", "eps", true, 'M', kGreyName | kGreyStorage},
    {17, "TIFF LZW圧縮", "tif", false, 'C', 0},
    {20, "LEAD圧縮形式", "cmp", false, 'S', kGreyName | kGreyStorage},
    {21, "JPEG (4:1:1)", "jpg", true, 'I', kGreyName | kGreyStorage},
    {22, "TIFF JPEG圧縮 (4:1:1)", "tif", true, 'I', kGreyName | kGreyStorage},
    {23, "JPEG (4:2:2)", "jpg", true, 'I', kGreyName | kGreyStorage},
    {24, "TIFF JPEG圧縮 (4:2:2)", "tif", true, 'I', kGreyName | kGreyStorage},
    {25, "TIFF CCITT圧縮", "tif", true, 'K', 0},
    {26, "LEAD 1bit圧縮", "cmp", false, 'K', 0},
    {27, "TIFF G3 1次元圧縮", "tif", true, 'K', 0},
    {28, "TIFF G3 2次元圧縮", "tif", true, 'K', 0},
    {29, "TIFF G4圧縮", "tif", true, 'K', 0},
    {50, "CALS Raster", "cal", false, 'K', 0},
    {51, "MacPaint", "mac", false, 'K', 0},
    {52, "GEM Image", "img", false, 'K', 0},
    {53, "Microsoft Paint", "msp", false, 'K', 0},
    {54, "Word Perfect", "wpg", false, 'L', 0},
    {55, "Sun Raster", "ras", true, 'N', 0},
    {56, "MacPict", "pct", false, 'A', 0},
    {57, "Kodak PhotoCD", "pcd", false, 'R', 0},
    {63, "EPS TIFF", "eps", true, 'R', 0},
    {64, "EPS WMF", "eps", true, 'R', 0},
    {66, "FAX G3 1次元圧縮", "fax", false, 'S', 0},
    {67, "FAX G3 2次元圧縮", "fax", false, 'S', 0},
    {68, "FAX G4圧縮", "fax", false, 'S', 0},
    {69, "Winfax G3 1次元圧縮", "wfx", false, 'K', 0},
    {70, "Winfax G4圧縮", "wfx", false, 'K', 0},
    {71, "IOCA G3 1次元圧縮", "ica", false, 'K', 0},
    {72, "IOCA G3 2次元圧縮", "ica", false, 'K', 0},
    {73, "IOCA G4圧縮", "ica", false, 'K', 0},
    {74, "Windows BMP", "bmp", true, 'F', 0},
    {75, "Portable Network Graphics", "png", true, 'A', 0},
    {76, "Adobe Photoshop 3.0", "psd", true, 'O', 0},
    {77, "IOCA G3 1次元圧縮 MO:DCAなし", "ica", false, 'K', 0},
    {78, "IOCA G3 2次元圧縮 MO:DCAなし", "ica", false, 'K', 0},
    {79, "IOCA G4圧縮 MO:DCAなし", "ica", false, 'K', 0},
    {80, "FlashPix 圧縮なし", "fpx", true, 'P', kGreyName | kGreyStorage},
    {81, "FlashPix 単色圧縮", "fpx", true, 'Q', kGreyStorage},
    {82, "FlashPix JPEG圧縮", "fpx", true, 'P', kGreyName | kGreyStorage},
    {83, "FlashPix JPEG圧縮", "fpx", true, 'S', kGreyName | kGreyStorage},
    {84, "BMP RLE圧縮", "bmp", true, 'G', 0},
    {85, "TIFF (CMYK)", "tif", true, 'Q', 0},
    {86, "TIFF LZW圧縮 (CMYK)", "tif", true, 'Q', 0},
    {87, "TIFF RLE圧縮", "tif", true, 'C', 0},
    {88, "TIFF RLE圧縮 (CMYK)", "tif", true, 'Q', 0},
    {89, "DICOM Gray", "dic", false, 'T', kGreyName},
    {90, "DICOM Color", "dic", false, 'T', 0},
    {93, "TIFF (YCbCr)", "tif", true, 'Q', 0},
    {94, "TIFF LZW圧縮 (YCbCr)", "tif", true, 'Q', 0},
    {95, "TIFF RLE圧縮 (YCbCr)", "tif", true, 'Q', 0},
    {96, "Exif TIFF (RGB)", "exf", true, 'Q', 0},
    {97, "Exif TIFF (YCbCr)", "exf", true, 'Q', 0},
    {98, "Exif JPEG", "exf", true, 'I', 0},
    {101, "Exif JPEG (4:1:1)", "exf", true, 'I', 0},
}};

}  // namespace

std::span<const FileFormatInfo> FileFormatTable() {
    return kTable;
}

const FileFormatInfo* FindFileFormat(int format) {
    // Finds the first row whose number is not below `format`: the match itself or the next higher
    // number. For 12 that is row 14, so the equality test fails and the result is nullptr; for 200
    // it is the end, which has to be tested before it is read.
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

// Listed formats such as 2 (GIF) also give false, so the result does not show whether the number
// is known.
bool IsImportRaster(int format) {
    const FileFormatInfo* row = FindFileFormat(format);
    return row && row->raster;
}

// Listed rows such as 20 and 83 carry 'S' too, so it does not mark an unlisted number.
char SaveRuleOf(int format) {
    const FileFormatInfo* row = FindFileFormat(format);
    return row ? row->saveRule : 'S';
}

// The flags are independent bits: row 81 has only kGreyStorage, row 5 only kGreyName.
bool IsGreyFormat(int format, GreyFlags flag) {
    const FileFormatInfo* row = FindFileFormat(format);
    return row && (row->grey & flag) != 0;
}

// The extension cannot replace this list: 11, 22 and 24 have "tif" but are left out, while 96 and
// 97 have "exf" and are in. A new table row gives false here until its number is added as well.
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
