/*
 * Pins down how an imported image is classed, which format and depth it is stored in, and how both
 * are named for the user. A reported format first passes through NormaliseReportedFormat, which
 * settles a format that can be written and may clear the keep flag. ChooseSaveFormat then changes
 * format, depth, quality and extension in place according to the settings. The later tests run the
 * same steps on real files through an ImagingControl, which carries the bitmap, its resolution and
 * the file information.
 */
#include "import/image_formats.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging_testing::BmpFields;
using imaging_testing::Bytes;
using testing_support::TempDir;

void WriteBytes(const std::string& path, const Bytes& bytes) {
    testing_support::WriteFile(path, imaging_testing::ToString(bytes));
}

// The raster, rule and grey columns of every number the table lists.
TEST(ImageFormatsTest, TheImportColumnsOfTheFormatTable) {
    const std::string raster =
        "1 3 6 10 11 15 16 21 22 23 24 25 27 28 29 55 63 64 74 75 76 80 81 82 83 84 85 86 87 "
        "88 93 94 95 96 97 98 101";
    // Save rule letter to the format numbers under it. The letters return as the prefixes of the
    // case names in the normalising test below.
    const std::map<char, std::string> rules = {
        {'A', "1 56 75"},
        {'B', "2"},
        {'C', "3 17 87"},
        {'D', "4"},
        {'E', "5"},
        {'F', "14 74"},
        {'G', "6 84"},
        {'H', "10 11"},
        {'I', "21 22 23 24 98 101"},
        {'J', "15"},
        {'K', "25 26 27 28 29 50 51 52 53 69 70 71 72 73 77 78 79"},
        {'L', "54"},
        {'M', "16"},
        {'N', "55"},
        {'O', "76"},
        {'P', "80 82"},
        {'Q', "81 85 86 88 93 94 95 96 97"},
        {'R', "57 63 64"},
        {'S', "20 66 67 68 83"},
        {'T', "89 90"},
    };
    // The two grey lists differ on purpose: 5 and 89 are grey only by name, 81 only for storage.
    // An 8-bit image of format 81 is thus named 256色 although storage counts it as grey.
    const std::string greyName = "5 10 11 16 20 21 22 23 24 80 82 83 89";
    const std::string greyStorage = "10 11 16 20 21 22 23 24 80 81 82 83";
    // Both sides are padded with spaces so that only whole numbers match: looking for 1 in "10 11"
    // searches for " 1 " and finds nothing, where a bare search would hit the 10.
    const auto contains = [](const std::string& list, int number) {
        return (" " + list + " ").find(" " + std::to_string(number) + " ") != std::string::npos;
    };
    // The table's own rows drive the loop, so a row added there fails until its number is entered
    // under its rule above.
    for (const imaging::FileFormatInfo& row : imaging::FileFormatTable()) {
        EXPECT_EQ(row.raster, contains(raster, row.number)) << row.number;
        // Has to stop the test on an unknown letter, since rules.at() in the next check would
        // throw.
        ASSERT_TRUE(rules.contains(row.saveRule)) << row.number;
        EXPECT_TRUE(contains(rules.at(row.saveRule), row.number)) << row.number;
        EXPECT_EQ(imaging::IsGreyFormat(row.number, imaging::kGreyName),
                  contains(greyName, row.number))
            << row.number;
        EXPECT_EQ(imaging::IsGreyFormat(row.number, imaging::kGreyStorage),
                  contains(greyStorage, row.number))
            << row.number;
    }
    // 7 is in none of the lists: an unlisted number falls back to rule S and is no raster.
    EXPECT_EQ(imaging::SaveRuleOf(7), 'S');
    EXPECT_FALSE(imaging::IsImportRaster(7));
}

TEST(ImageFormatsTest, ColourDepthNames) {
    struct Case {
        int format, bits;
        const char* name;
    };
    // The name depends on format and depth together: 8 bits read as grey for format 10 but as 256
    // colours for 75. Depth 0 with format 75 marks a grey image. Depths that fit no name, such as
    // 12 or -1, give an empty text.
    const Case cases[] = {
        {75, 0, "グレースケール"},
        {10, 8, "グレースケール"},
        {89, 8, "グレースケール"},
        {81, 8, "256色"},
        {75, 8, "256色"},
        {29, 1, "白黒"},
        {75, 2, "2bit カラー"},
        {75, 7, "7bit カラー"},
        {3, 16, "16bit カラー"},
        {10, 24, "24bit カラー"},
        {3, 32, "32bit カラー"},
        {3, 12, ""},
        {3, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetColorDepthName(c.format, c.bits), c.name) << c.format << "/" << c.bits;
}

TEST(ImageFormatsTest, FormatsAndDepthsPagesAreWrittenBackIn) {
    struct Case {
        const char* name;
        int format, bits;
        // What comes back: the format number, the depth and the quality to save with.
        int savedFormat, savedBits, quality;
        bool keep;
        std::string extension;  // "" unchanged
        bool bmpResolution = false;
    };
    // Keep can't be worked out by comparing input and output. Format 21 at 8 bits is raised to 24
    // and stays keepable, as its rule always reports 24; format 75 at 2 bits is raised to 24 and
    // is not. Format 5 even comes back as 20 with keep still set.
    const Case cases[] = {
        {"A: PNG 24 kept", 75, 24, 75, 24, 0, true, ""},
        {"A: PNG 2 bits becomes 24", 75, 2, 75, 24, 0, false, ""},
        {"B: GIF 8 kept", 2, 8, 2, 8, 0, true, ""},
        {"B: GIF 16 becomes 8", 2, 16, 2, 8, 0, false, ""},
        {"C: 32-bit TIFF becomes 24 and may not be copied", 3, 32, 3, 24, 0, false, ""},
        {"C: 1-bit TIFF kept", 3, 1, 3, 1, 0, true, ""},
        {"D: TARGA 15 becomes 24", 4, 15, 4, 24, 0, false, ""},
        {"E: LEAD compressed", 5, 24, 20, 24, -1, true, ""},
        {"F: OS/2 BMP written as BMP", 14, 8, 6, 8, 0, false, "", true},
        {"G: BMP 2 bits becomes 24", 6, 2, 6, 24, 0, false, "", true},
        {"G: BMP 16 kept", 6, 16, 6, 16, 0, true, "", true},
        {"G: run-length BMP 4 kept", 84, 4, 84, 4, 0, true, "", true},
        {"G: run-length BMP 1 becomes 8", 84, 1, 84, 8, 0, false, "", true},
        {"H: JPEG 8 kept at quality 2", 10, 8, 10, 8, 2, true, ""},
        {"H: JPEG 12 becomes 24", 10, 12, 10, 24, 2, false, ""},
        {"I: JPEG 4:1:1 always 24", 21, 8, 21, 24, 2, true, ""},
        {"J: meta file written as a 24-bit TIFF", 15, 8, 3, 24, 0, false, "tif"},
        {"K: G4 always 1 bit", 29, 8, 29, 1, 0, true, ""},
        {"L: Word Perfect 24 becomes 8", 54, 24, 54, 8, 0, false, ""},
        {"M: EPS always 8", 16, 24, 16, 8, 0, true, ""},
        {"N: Sun raster 32 kept", 55, 32, 55, 32, 0, true, ""},
        {"O: Photoshop 4 becomes 24", 76, 4, 76, 24, 0, false, ""},
        {"P: FlashPix 1 becomes 24", 80, 1, 80, 24, 0, false, ""},
        {"Q: CMYK TIFF always 24", 85, 32, 85, 24, 0, true, ""},
        {"R: EPS TIFF written as TIFF", 63, 32, 3, 24, 0, false, "tif"},
        {"S: an unlisted number written as TIFF", 7, 8, 3, 8, 0, false, "tif"},
        {"T: DICOM unchanged", 89, 12, 89, 12, 0, true, ""},
    };
    for (const Case& c : cases) {
        // Starts true because the function only ever clears it; a true result means nothing on the
        // way objected to copying the file.
        bool keep = true;
        std::string extension;
        const NormalisedFormat result = NormaliseReportedFormat(c.format, c.bits, &extension, keep);
        EXPECT_EQ(result.save.format, c.savedFormat) << c.name;
        EXPECT_EQ(result.save.bits, c.savedBits) << c.name;
        EXPECT_EQ(result.save.quality, c.quality) << c.name;
        EXPECT_EQ(keep, c.keep) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
        EXPECT_EQ(result.bmpResolution, c.bmpResolution) << c.name;
        // Second run with keep already false, as after an earlier objection: it must stay false
        // even for formats that may be kept. It also shows that a null extension is accepted.
        bool cleared = false;
        NormaliseReportedFormat(c.format, c.bits, nullptr, cleared);
        EXPECT_FALSE(cleared) << c.name << ": keep is never set";
    }
}

TEST(ImageFormatsTest, StorageFormatByColourClassAndSetting) {
    struct Case {
        const char* name;
        int setting;  // of the class's KankyoAutoCmp
        int format, bits;
        int storedFormat, storedBits, quality;
        const char* extension;
    };
    // The same setting value means something else in each class: 1 is G3 for 1-bit pages, JPEG for
    // grey and full colour, PNG for palettes. Palette depths are rounded up to what is written, 2
    // to 4 and 6 to 8, and 16 bits become 24. Zero and unknown values leave all four outputs
    // alone.
    const Case cases[] = {
        {"1 bit, G3", 1, 29, 1, 27, 1, 0, "tif"},
        {"1 bit, G4 (default)", 2, 3, 1, 29, 1, 0, "tif"},
        {"1 bit, PNG", 3, 29, 1, 75, 1, 0, "png"},
        {"1 bit, unchanged", 0, 29, 1, 29, 1, 5, "old"},
        {"1 bit, unknown value", 4, 29, 1, 29, 1, 5, "old"},
        {"grey marker, JPEG (default)", 1, 75, 0, 10, 8, 2, "jpg"},
        {"grey marker, PNG", 2, 75, 0, 75, 8, 0, "png"},
        {"8-bit JPEG is grey", 1, 10, 8, 10, 8, 2, "jpg"},
        {"8-bit palette PNG is no grey class", 1, 75, 8, 75, 8, 0, "png"},
        {"4-bit palette: 4-bit PNG", 1, 6, 4, 75, 4, 0, "png"},
        {"2-bit palette: 4-bit PNG", 1, 75, 2, 75, 4, 0, "png"},
        {"6-bit palette: 8-bit PNG", 1, 75, 6, 75, 8, 0, "png"},
        {"palette, unchanged", 0, 6, 4, 6, 4, 5, "old"},
        {"24 bits, JPEG (default)", 1, 75, 24, 10, 24, 2, "jpg"},
        {"24 bits, PNG", 2, 10, 24, 75, 24, 0, "png"},
        {"16 bits count as full colour", 1, 6, 16, 10, 24, 2, "jpg"},
        {"32 bits, unknown value", 3, 3, 32, 3, 32, 5, "old"},
    };
    for (const Case& c : cases) {
        SettingsBlock settings;
        // All four settings get the same value, so a case needn't say which one its class reads;
        // the class shows in the result.
        settings.KankyoAutoCmp1 = settings.KankyoAutoCmp2 = settings.KankyoAutoCmp3 =
            settings.KankyoAutoCmp4 = c.setting;
        int format = c.format;
        int bits = c.bits;
        // Quality 5 and extension "old" are results no choice produces, so finding them afterwards
        // proves that nothing was written.
        int quality = 5;
        std::string extension = "old";
        ChooseSaveFormat(settings, format, bits, quality, extension);
        EXPECT_EQ(format, c.storedFormat) << c.name;
        EXPECT_EQ(bits, c.storedBits) << c.name;
        EXPECT_EQ(quality, c.quality) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
    }
}

// The import's storage decision for a page: its format normalised, then the
// storage format chosen; the file is copied when neither changed.
TEST(ImageFormatsTest, ThePartsStorageExamples) {
    struct Case {
        const char* name;
        int format, bits, autoCmp4;
        int storedFormat, storedBits;
        std::string extension;
        bool copied;
    };
    const Case cases[] = {
        {"24-bit PNG with the defaults: JPEG", 75, 24, 1, 10, 24, "jpg", false},
        {"24-bit PNG kept as PNG: copied", 75, 24, 2, 75, 24, "png", true},
        {"meta file: TIFF, then JPEG", 15, 8, 1, 10, 24, "jpg", false},
    };
    for (const Case& c : cases) {
        SettingsBlock settings;
        settings.KankyoAutoCmp4 = c.autoCmp4;
        bool keep = true;
        std::string extension = "src";
        // Kept unchanged as the point of comparison. For the meta file it is 3 at 24 bits with
        // extension tif and keep already cleared; the choice below then turns that into 10 at 24
        // bits and jpg.
        const SaveFormat normalised =
            NormaliseReportedFormat(c.format, c.bits, &extension, keep).save;
        int format = normalised.format;
        int bits = normalised.bits;
        int quality = normalised.quality;
        ChooseSaveFormat(settings, format, bits, quality, extension);
        // Only format and depth decide about copying. The PNG that stays 75 at 24 bits has its
        // extension changed from src to png and is still copied.
        if (format != normalised.format || bits != normalised.bits) keep = false;
        EXPECT_EQ(format, c.storedFormat) << c.name;
        EXPECT_EQ(bits, c.storedBits) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
        EXPECT_EQ(keep, c.copied) << c.name;
    }
}

// The resolution was read from 40-byte headers only, so files with the
// later header versions lost theirs.
TEST(ImageFormatsTest, BmpResolutionIsReadFromEveryHeaderVersion) {
    struct Case {
        const char* name;
        std::uint32_t headerSize;
        std::int32_t pixelsPerMetre;
        int dpi;
    };
    // Dots per inch are pixels per metre times 0.0254, rounded to nearest: 3937 gives 99.9998 and
    // must read as 100, where cutting off would give 99. Values outside 50 to 1200 count as no
    // resolution: 1900 is about 48 dpi and 48000 about 1219.
    const Case cases[] = {
        {"version 3 header, 3937 per metre", 40, 3937, 100},
        {"version 3 header, 11811 per metre", 40, 11811, 300},
        {"version 4 header", 108, 11811, 300},
        {"version 5 header", 124, 3937, 100},
        {"no resolution", 40, 0, 0},
        {"no resolution in a version 5 header", 124, 0, 0},
        {"below 50 dpi", 124, 1900, 0},
        {"above 1200 dpi", 40, 48000, 0},
        {"OS/2 header", 12, 0, 0},
        {"negative", 108, -3937, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        BmpFields bmp;
        bmp.headerSize = c.headerSize;
        bmp.bitCount = 24;
        bmp.xPelsPerMetre = c.pixelsPerMetre;
        // Deliberately far from the horizontal value, so the expected dpi can only come from the
        // horizontal field.
        bmp.yPelsPerMetre = 1;
        bmp.rows = Bytes(16, 0);
        WriteBytes(dir / "page.bmp", bmp.ToFile());
        EXPECT_EQ(GetBmpDpi(dir / "page.bmp"), c.dpi) << c.name;
    }
    TempDir dir;
    EXPECT_EQ(GetBmpDpi(dir / "missing.bmp"), 0);
    BmpFields cut;
    cut.xPelsPerMetre = 3937;
    const Bytes file = cut.ToFile();
    // In a BMP the horizontal resolution takes bytes 38 to 41, so a file cut after 40 bytes ends
    // in the middle of it. Half a value must count as none.
    WriteBytes(dir / "cut.bmp", Bytes(file.begin(), file.begin() + 40));
    EXPECT_EQ(GetBmpDpi(dir / "cut.bmp"), 0) << "header cut short";
    // Sixty bytes are more than the 54 of a file header and a 40-byte header, so this file is
    // turned down for its content, not its length.
    WriteBytes(dir / "text.bmp", imaging_testing::ToBytes(std::string(60, 'x')));
    EXPECT_EQ(GetBmpDpi(dir / "text.bmp"), 0) << "no BMP";
}

// A BMP without a resolution is stored with the setting's; one with its own
// keeps it. The names are those of the format and depth it is stored in.
TEST(ImageFormatsTest, ABmpWithoutResolutionTakesTheSetting) {
    TempDir dir;
    SettingsBlock settings;
    settings.KankyoBmpRes = 240;
    for (const std::int32_t pixelsPerMetre : {0, 11811}) {
        BmpFields bmp;
        bmp.bitCount = 24;
        bmp.xPelsPerMetre = bmp.yPelsPerMetre = pixelsPerMetre;
        bmp.rows = Bytes(16, 0);
        const std::string path = dir / "page.bmp";
        WriteBytes(path, bmp.ToFile());
        imaging::ImagingControl control;
        // Loading comes first, because the resolution checked below is asked of this control.
        ASSERT_EQ(control.Load(path, 0, 1, 1), imaging::kStatusOk);
        bool keep = true;
        std::string extension = "bmp";
        // Format 6 at 24 bits needs no change, so the file may still be copied, yet the call has a
        // side effect: a control without a resolution is given the 240 of the settings. With 11811
        // per metre it keeps its own 300.
        const SaveFormat save = NormaliseSaveFormat(control, path, &extension, keep, settings);
        EXPECT_EQ(save.format, 6);
        EXPECT_EQ(save.bits, 24);
        EXPECT_TRUE(keep);
        EXPECT_EQ(control.GetBitmapXRes(), pixelsPerMetre ? 300 : 240);
        EXPECT_EQ(control.GetBitmapYRes(), pixelsPerMetre ? 300 : 240);
        std::string formatName, depthName;
        GetImageFormatText(control, path, formatName, depthName, settings);
        EXPECT_EQ(formatName, "Windows BMP");
        EXPECT_EQ(depthName, "24bit カラー");
    }
}

TEST(ImageFormatsTest, FormatTextOfSavedPages) {
    struct Case {
        const char* name;
        int bits, format;
        const char* formatName;
        const char* depthName;
    };
    // The 32-bit TIFF shows that the text describes the stored form, since its name says 24. The
    // 4-bit PNG, too, is expected to read as 256 colours, not as 4 bits.
    const Case cases[] = {
        {"G4 TIFF", 1, 29, "TIFF G4圧縮", "白黒"},
        {"grey JPEG", 8, 10, "JPEG (4:4:4)", "グレースケール"},
        {"palette PNG", 4, 75, "Portable Network Graphics", "256色"},
        {"32-bit TIFF is stored as 24", 24, 3, "TIFF", "24bit カラー"},
    };
    TempDir dir;
    SettingsBlock settings;
    for (const Case& c : cases) {
        imaging::ImagingControl control;
        control.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(c.bits)));
        const std::string path = dir / (std::string(c.name) + ".img");
        // Depth 32 is asked for only with format 3, to get a file whose depth is then normalised
        // to 24; the other cases pass 0.
        ASSERT_EQ(control.Save(path, static_cast<short>(c.format),
                               static_cast<short>(c.format == 3 ? 32 : 0), 0, 0),
                  imaging::kStatusOk)
            << c.name;
        // Has to come before the text is asked for, so that the control has read the saved file
        // and not just been handed the painted page.
        ASSERT_EQ(control.GetFileInfo(path, 1, 0), imaging::kStatusOk) << c.name;
        std::string formatName, depthName;
        GetImageFormatText(control, path, formatName, depthName, settings);
        EXPECT_EQ(formatName, c.formatName) << c.name;
        EXPECT_EQ(depthName, c.depthName) << c.name;
    }
}

}  // namespace
