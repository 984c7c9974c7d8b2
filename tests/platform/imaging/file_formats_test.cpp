#include "platform/imaging/file_formats.h"

#include <gtest/gtest.h>

#include <set>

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

TEST(FileFormatTableTest, NumbersAreUniqueAndAscending) {
    int previous = 0;
    for (const imaging::FileFormatInfo& row : FileFormatTable()) {
        EXPECT_GT(row.number, previous);
        previous = row.number;
        EXPECT_EQ(imaging::FindFileFormat(row.number), &row);
    }
    EXPECT_EQ(FileFormatTable().size(), 64u);
}

TEST(FileFormatTableTest, TiffNumbersAreTheOnesWhoseSavesGetTheirOrientationSet) {
    const std::set<int> tiff = {3, 17, 25, 27, 28, 29, 85, 86, 87, 88, 93, 94, 95, 96, 97};
    for (int n = 0; n <= 120; ++n)
        EXPECT_EQ(imaging::IsTiffFormat(n), tiff.contains(n)) << n;
}

}  // namespace
