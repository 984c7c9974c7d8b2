// The imaging control's file-format numbers: one table with each number's
// display name, file extension and what the import decides on it (whether a
// file of the format is imported as a page image, how a page of it is saved
// back, whether its 8-bit images are grey), shared by every caller that
// names, stores or exports a format.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace imaging {

// The numbers this control reads or writes itself.
enum FileFormat : short {
    kFormatGif = 2,
    kFormatTiff = 3,
    kFormatBmp = 6,
    kFormatJpeg = 10,
    kFormatTiffJpeg = 11,
    kFormatBmpOs2 = 14,
    kFormatTiffLzw = 17,
    kFormatJpeg411 = 21,
    kFormatTiffJpeg411 = 22,
    kFormatJpeg422 = 23,
    kFormatTiffJpeg422 = 24,
    kFormatTiffCcitt = 25,
    kFormatTiffG3Fax1D = 27,
    kFormatTiffG3Fax2D = 28,
    kFormatTiffG4 = 29,
    kFormatPng = 75,
    kFormatBmpRle = 84,
    kFormatTiffCmyk = 85,
    kFormatTiffLzwCmyk = 86,
    kFormatTiffPackBits = 87,
    kFormatTiffPackBitsCmyk = 88,
    kFormatTiffYcc = 93,
    kFormatTiffLzwYcc = 94,
    kFormatTiffPackBitsYcc = 95,
    kFormatExifTiffRgb = 96,
    kFormatExifTiffYcc = 97,
};

// Which 8-bit images of a format count as grey: for the colour-depth name,
// and for the storage class of an imported page.
enum GreyFlags : unsigned char {
    kGreyName = 1,
    kGreyStorage = 2,
};

struct FileFormatInfo {
    short number;
    std::string_view name;       // display name, UTF-8
    std::string_view extension;  // without the dot
    bool raster;                 // the import takes such a file as a page image
    char saveRule;               // how a page is saved back: rule 'A' to 'T'
    unsigned char grey;          // GreyFlags
};

// Every numbered format, in ascending order of number.
std::span<const FileFormatInfo> FileFormatTable();

// The row of `format`, or nullptr for a number the table does not list.
const FileFormatInfo* FindFileFormat(int format);

// The display name, or the empty text for an unlisted number.
std::string GetFileFormatName(int format);

// The extension, or `defaultExtension` for an unlisted number.
std::string GetFormatExtension(int format, std::string_view defaultExtension);

// Whether the import takes a file of the format as a page image; false for
// an unlisted number.
bool IsImportRaster(int format);

// The save-back rule of the format ('S' for an unlisted number).
char SaveRuleOf(int format);

// Whether an 8-bit image of the format is grey for `flag`; false for an
// unlisted number.
bool IsGreyFormat(int format, GreyFlags flag);

// The TIFF numbers whose saves get their orientation set to the first row at
// the top and the first column at the left.
bool IsTiffFormat(int format);

}  // namespace imaging
