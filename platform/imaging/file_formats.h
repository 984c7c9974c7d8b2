// The imaging control's file-format numbers: one table with each number's
// display name and file extension, shared by every caller that names, stores
// or exports a format.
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

struct FileFormatInfo {
    short number;
    std::string_view name;       // display name, UTF-8
    std::string_view extension;  // without the dot
};

// Every numbered format, in ascending order of number.
std::span<const FileFormatInfo> FileFormatTable();

// The row of `format`, or nullptr for a number the table does not list.
const FileFormatInfo* FindFileFormat(int format);

// The display name, or the empty text for an unlisted number.
std::string GetFileFormatName(int format);

// The extension, or `defaultExtension` for an unlisted number.
std::string GetFormatExtension(int format, std::string_view defaultExtension);

// The TIFF numbers whose saves get their orientation set to the first row at
// the top and the first column at the left.
bool IsTiffFormat(int format);

}  // namespace imaging
