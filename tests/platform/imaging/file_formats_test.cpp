#include "platform/imaging/file_formats.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using imaging::FileFormatTable;

struct NamedFormat {
    int number;
    const char* name;
    const char* extension;
};

TEST(FileFormatTableTest, NamesAndExtensionsOfNumbers) {
    const NamedFormat cases[] = {
        {2, "CompuServe GIF", "gif"},
        {6, "Windows BMP", "bmp"},
        {10, "JPEG (4:4:4)", "jpg"},
        {20, "LEAD圧縮形式", "cmp"},
        {29, "TIFF G4圧縮", "tif"},
        {75, "Portable Network Graphics", "png"},
        {83, "FlashPix JPEG圧縮", "fpx"},
        {101, "Exif JPEG (4:1:1)", "exf"},
        {7, "", "def"},
        {0, "", "def"},
        {102, "", "def"},
    };
    for (const NamedFormat& c : cases) {
        EXPECT_EQ(imaging::GetFileFormatName(c.number), c.name) << c.number;
        EXPECT_EQ(imaging::GetFormatExtension(c.number, "def"), c.extension) << c.number;
    }
}

// The look-up searches the table by halves: a row out of order or a number
// listed twice would be missed or found in the wrong row.
TEST(FileFormatTableTest, EveryRowIsFoundByItsNumber) {
    int previous = 0;
    for (const imaging::FileFormatInfo& row : FileFormatTable()) {
        EXPECT_GT(row.number, previous);
        previous = row.number;
        EXPECT_EQ(imaging::FindFileFormat(row.number), &row) << row.number;
    }
}

// Pages are stored under the extension of their format, and a file on disk
// is named from the stored extension: each is a lower-case name of at most
// 8 bytes, the one the format's files carry.
TEST(FileFormatTableTest, EveryFormatTheControlReadsOrWritesHasItsFilesExtension) {
    using namespace imaging;
    const std::pair<const char*, std::vector<int>> own[] = {
        {"gif", {kFormatGif}},
        {"bmp", {kFormatBmp, kFormatBmpOs2, kFormatBmpRle}},
        {"jpg", {kFormatJpeg, kFormatJpeg411, kFormatJpeg422}},
        {"png", {kFormatPng}},
        {"tif",
         {kFormatTiff, kFormatTiffJpeg, kFormatTiffLzw, kFormatTiffJpeg411, kFormatTiffJpeg422,
          kFormatTiffCcitt, kFormatTiffG3Fax1D, kFormatTiffG3Fax2D, kFormatTiffG4, kFormatTiffCmyk,
          kFormatTiffLzwCmyk, kFormatTiffPackBits, kFormatTiffPackBitsCmyk, kFormatTiffYcc,
          kFormatTiffLzwYcc, kFormatTiffPackBitsYcc}},
        {"exf", {kFormatExifTiffRgb, kFormatExifTiffYcc}},
    };
    for (const auto& [extension, numbers] : own) {
        for (const int number : numbers) {
            ASSERT_NE(FindFileFormat(number), nullptr) << number;
            EXPECT_EQ(GetFormatExtension(number, "def"), extension) << number;
        }
    }
    for (const FileFormatInfo& row : FileFormatTable()) {
        EXPECT_FALSE(row.name.empty()) << row.number;
        EXPECT_TRUE(!row.extension.empty() && row.extension.size() <= 8) << row.number;
        for (const char c : row.extension)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << row.number;
    }
}

TEST(FileFormatTableTest, TiffNumbersAreTheOnesWhoseSavesGetTheirOrientationSet) {
    const std::set<int> tiff = {3, 17, 25, 27, 28, 29, 85, 86, 87, 88, 93, 94, 95, 96, 97};
    for (int n = 0; n <= 120; ++n)
        EXPECT_EQ(imaging::IsTiffFormat(n), tiff.contains(n)) << n;
}

}  // namespace
