// The preparation of page images for OCR: the format and depth of each copy,
// the resolution it is read at, unique names, and images that cannot be read.
#include "ocr/ocr_image_preparation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <functional>

#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using imaging_testing::BmpFields;

// 300 dots per inch is 300 / 0.0254 = 11811.02 dots per metre; QImage takes whole numbers, and the
// tests expect this value to be read back as 300.
constexpr int kDotsPerMetre300 = 11811;

// A failed ASSERT in a void helper returns from the helper alone, so the calling test carries on
// and then fails on the missing file as well.
void WriteBytes(const std::string& path, const imaging_testing::Bytes& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically(path, imaging_testing::ToString(bytes)));
}

// One flat colour is enough, since the tests look at format, depth and resolution and not at the
// pixels. Red, green and blue differ so that the page is not grey.
void WriteColourJpeg(const std::string& path) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    // The resolution has to be set before saving, because it reaches the test only through the
    // file.
    image.setDotsPerMeterX(kDotsPerMetre300);
    image.setDotsPerMeterY(kDotsPerMetre300);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 95));
}

void WriteColourPng(const std::string& path) {
    WriteColourJpeg(path + ".jpg");
    // Without a format argument, save() picks the format from the suffix of `path`. Loading the
    // JPEG carries its 300 dpi over to the new file, and the JPEG stays beside it.
    ASSERT_TRUE(QImage(QString::fromStdString(path + ".jpg")).save(QString::fromStdString(path)));
}

// A GIF of 8 colours: 3 bits per pixel, a depth that is none of 1, 4, 8
// and 24.
void WriteThreeBitGif(const std::string& path) {
    WriteColourJpeg(path + ".jpg");
    imaging::ImagingControl control;
    ASSERT_EQ(control.Load(path + ".jpg", 0, 1, 1), imaging::kStatusOk);
    ASSERT_EQ(control.Save(path, imaging::kFormatGif, 3, 0, 0), imaging::kStatusOk);
}

// A 2 x 2 grey BMP of `bitCount` bits stating no resolution.
void WriteBmp(const std::string& path, std::uint16_t bitCount) {
    BmpFields fields;
    fields.bitCount = bitCount;
    // `bitCount` must lie between 1 and 8: the palette has one entry for each pixel value, and 0
    // bits would make the division below one by zero.
    const int colours = 1 << bitCount;
    for (int i = 0; i < colours; ++i) {
        // Spreads the greys evenly from black to white: 1 bit gives 0 and 255, 4 bits give steps
        // of 17, and 8 bits give each level from 0 to 255.
        const std::uint32_t level = 255u * i / (colours - 1);
        fields.palette.push_back(level << 16 | level << 8 | level);
    }
    // BMP rows are padded to a multiple of four bytes, so two pixels take four bytes at 1 bit as
    // well as at 8.
    fields.rows.assign(8, 0x5A);  // two rows of four bytes each
    WriteBytes(path, fields.ToFile());
}

// What is found in a written copy. The zeros and the empty extension stand for a file that could
// not be read, which matches no expected case.
struct PreparedCopy {
    std::string extension;
    int format = 0;
    int bits = 0;
};

PreparedCopy Examine(const std::string& path) {
    imaging::ImagingControl control;
    // The format and depth come from the file itself, so a copy whose extension disagrees with its
    // contents is noticed.
    if (control.GetFileInfo(path, 1, 0) != imaging::kStatusOk) return {};
    const std::string name(platform::FileNameOf(path));
    // The extension keeps its dot and its case. A name without a dot would make substr() throw.
    return {name.substr(name.rfind('.')), control.GetInfoFormat(), control.GetInfoBits()};
}

// One row of the table below: the source page, the settings, then what is expected of the copy.
// The rows are filled by position, so a new field must be added to each of them in the same place.
struct PreparationCase {
    const char* name;
    std::function<void(const std::string&)> write;
    const char* fileName;
    bool keepDepth;
    bool keepColour;
    // Used for a BMP that states no resolution, and limited to 200 to 400: the cases turn 600 into
    // 400 and 100 into 200. The JPEG cases set 400 and still expect their own 300.
    int bmpResolution;
    // Case matters: a page already in the right format keeps ".jpg", while a converted one gets
    // ".JPG" or ".BMP".
    const char* extension;
    int format;
    int bits;
    int resolution;
};

class OcrImagePreparationTest : public ::testing::TestWithParam<PreparationCase> {
protected:
    testing_support::TempDir dir;
    imaging::ImagingControl control;
};

TEST_P(OcrImagePreparationTest, WritesTheCopyInItsFormatAndDepth) {
    const PreparationCase& c = GetParam();
    ::mkdir((dir / "ocrin").c_str(), 0700);
    const std::string page = dir / c.fileName;
    c.write(page);
    // Preparation replaces the entries of `paths` with those of the copies, so the request cannot
    // be const.
    OcrPreparation request{.paths = {page},
                           .keepDepth = c.keepDepth,
                           .keepColour = c.keepColour,
                           .bmpResolution = c.bmpResolution,
                           .ocrInFolder = dir / "ocrin"};

    const std::vector<int> resolutions = PrepareImagesForOcr(control, request, nullptr);

    ASSERT_EQ(resolutions, std::vector<int>{c.resolution});
    // The "x" need not exist; it only lets FolderOf() give the OCR folder in the same form as for
    // the copy.
    ASSERT_EQ(platform::FolderOf(request.paths[0]), platform::FolderOf(dir / "ocrin/x"));
    const PreparedCopy copy = Examine(request.paths[0]);
    EXPECT_EQ(copy.extension, c.extension);
    EXPECT_EQ(copy.format, c.format);
    EXPECT_EQ(copy.bits, c.bits);
}

// Keeping depth and colour gives a 24-bit JPEG, keeping depth alone a BMP of 24 or 8 bits, and
// keeping neither a 1-bit BMP. The last argument names each test after its case, so case names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OcrImagePreparationTest,
    ::testing::Values(PreparationCase{"ColourJpegKeepingColour", WriteColourJpeg, "scan.jpg", true,
                                      true, 400, ".jpg", imaging::kFormatJpeg, 24, 300},
                      PreparationCase{"ColourPngKeepingColour", WriteColourPng, "scan.png", true,
                                      true, 400, ".JPG", imaging::kFormatJpeg, 24, 300},
                      PreparationCase{"ColourJpegInBlackAndWhite", WriteColourJpeg, "scan.jpg",
                                      false, false, 400, ".BMP", imaging::kFormatBmp, 1, 300},
                      PreparationCase{"ColourJpegKeepingDepthOnly", WriteColourJpeg, "scan.jpg",
                                      true, false, 400, ".BMP", imaging::kFormatBmp, 24, 300},
                      PreparationCase{"ThreeBitImageBecomesEightBits", WriteThreeBitGif, "few.gif",
                                      true, false, 300, ".BMP", imaging::kFormatBmp, 8, 200},
                      PreparationCase{"BmpWithoutResolutionTakesTheSettingLimitedAbove",
                                      [](const std::string& p) { WriteBmp(p, 8); }, "grey.bmp",
                                      true, false, 600, ".bmp", imaging::kFormatBmp, 8, 400},
                      PreparationCase{"BmpWithoutResolutionTakesTheSettingLimitedBelow",
                                      [](const std::string& p) { WriteBmp(p, 8); }, "grey.bmp",
                                      false, false, 100, ".bmp", imaging::kFormatBmp, 1, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable page keeps its place in the list but is never handed on, so
// that its OCR text cannot be written over the page's own text.
TEST(OcrImagePreparation, AnUnreadableImageIsNeverHandedToOcr) {
    testing_support::TempDir dir;
    ::mkdir((dir / "ocrin").c_str(), 0700);
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "broken.jpg", "not an image"));
    WriteColourJpeg(dir / "good.jpg");
    imaging::ImagingControl control;
    OcrPreparation request{.paths = {dir / "broken.jpg", dir / "good.jpg"},
                           .keepDepth = false,
                           .ocrInFolder = dir / "ocrin"};

    const std::vector<int> resolutions = PrepareImagesForOcr(control, request, nullptr);

    // The resolutions stay in step with the paths: 0 marks the unreadable page, and the good one
    // is still found at index 1.
    EXPECT_EQ(resolutions, (std::vector<int>{0, 300}));
    EXPECT_EQ(request.paths[0], "");
    EXPECT_EQ(request.paths[1], dir / "ocrin/good.BMP");
}

class CountsShown : public PreparationNotice {
public:
    void ShowCount(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

TEST(OcrImagePreparation, ShowsTheCountOfEachImageFromZero) {
    testing_support::TempDir dir;
    ::mkdir((dir / "ocrin").c_str(), 0700);
    WriteColourJpeg(dir / "one.jpg");
    WriteColourJpeg(dir / "two.jpg");
    imaging::ImagingControl control;
    OcrPreparation request{.paths = {dir / "one.jpg", dir / "two.jpg"},
                           .ocrInFolder = dir / "ocrin"};
    CountsShown notice;

    PrepareImagesForOcr(control, request, &notice);

    // Two images give three calls, as the starting 0 is shown too.
    EXPECT_EQ(notice.counts, (std::vector<int>{0, 1, 2}));
}

// Without the OCR folder nothing is written anywhere else (the working
// folder, say), and nothing is handed on.
TEST(OcrImagePreparation, WithoutAnOcrFolderTheUserIsToldAndNothingIsPrepared) {
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir dir;
    WriteColourJpeg(dir / "page.jpg");
    imaging::ImagingControl control;
    OcrPreparation request{.paths = {dir / "page.jpg"}, .ocrInFolder = ""};

    EXPECT_EQ(PrepareImagesForOcr(control, request, nullptr), std::vector<int>{0});

    // The entry is emptied and does not keep the original path, so a caller cannot pass the page
    // itself to OCR by mistake.
    EXPECT_EQ(request.paths, std::vector<std::string>{""});
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"OCR用の作業フォルダを作成できませんでした。"});
}

// Both copies go into one folder, where the second "page.jpg" would otherwise overwrite the first.
TEST(OcrImagePreparation, CopiesOfPagesWithOneNameGetNamesOfTheirOwn) {
    testing_support::TempDir dir;
    for (const char* sub : {"ocrin", "a", "b"})
        ::mkdir((dir / sub).c_str(), 0700);
    WriteColourJpeg(dir / "a/page.jpg");
    WriteColourJpeg(dir / "b/page.jpg");
    imaging::ImagingControl control;
    OcrPreparation request{.paths = {dir / "a/page.jpg", dir / "b/page.jpg"},
                           .keepDepth = true,
                           .keepColour = true,
                           .ocrInFolder = dir / "ocrin"};

    PrepareImagesForOcr(control, request, nullptr);

    EXPECT_EQ(request.paths[0], dir / "ocrin/page.jpg");
    // The second name is left open; it only has to differ and lie in the same folder.
    EXPECT_NE(request.paths[1], request.paths[0]);
    EXPECT_EQ(platform::FolderOf(request.paths[1]), platform::FolderOf(request.paths[0]));
    // Reading the format also proves that the second copy was really written.
    EXPECT_EQ(Examine(request.paths[1]).format, imaging::kFormatJpeg);
}

}  // namespace
