// The page model of the searchable PDF files: points from pixels, the
// characters' CP932 bytes and moves, the lines of a recognised text and the
// image data.
#include "ocr/pdf_page_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/ocr/pdf_fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using ocr::CharBox;
using ocr::PdfPageSize;
using ocr::PdfPageSource;

// The size lists width and height in pixels, then the resolution, then the setting that steps in
// when the resolution is 0.
struct SizeCase {
    const char* name;
    PdfPageSize size;
    int widthPoints;
    int heightPoints;
};

TEST(PdfPageSourceTest, PageSizesInPoints) {
    const SizeCase cases[] = {
        {"A4 at 400 dpi", {3305, 4677, 400, 0}, 595, 842},
        {"1000 pixels at 200 dpi", {1000, 1000, 200, 0}, 360, 360},
        {"no resolution takes the setting", {1700, 2200, 0, 200}, 612, 792},
        {"no resolution and no setting", {3305, 4677, 0, 0}, 595, 842},
        {"a new model", {}, 595, 842},
    };
    for (const SizeCase& c : cases) {
        PdfPageSource page;
        page.SetPageSize(c.size);
        EXPECT_EQ(page.WidthPoints(), c.widthPoints) << c.name;
        EXPECT_EQ(page.HeightPoints(), c.heightPoints) << c.name;
    }
}

// The y steps count downward, so the first one, from the bottom edge of the page up to the lower
// edge of the box, is negative: 260 pixels are 47 points, and 47 - 842 is -795. The first x step
// leads to the left edge, not to the centre.
TEST(PdfPageSourceTest, OneCharacterLineMovesToTheLowerLeftCornerOfItsBox) {
    PdfPageSource page;  // 3305 x 4677 at 400 dpi: 842 points high
    const CharBox box{100, 200, 140, 260};
    ASSERT_EQ(page.AddTextLine("字", {&box, 1}), 1);
    const ocr::PdfTextLine& line = page.TextLines()[0];
    EXPECT_EQ(line.xSteps, std::vector<int>{18});        // P(100)
    EXPECT_EQ(line.ySteps, std::vector<int>{47 - 842});  // P(260) - page height
    EXPECT_EQ(line.fontSize, 11);                        // max(P(60), P(40))
    // Mode 3 is the PDF text rendering mode that neither fills nor strokes, so the text can be
    // searched without showing over the page image.
    EXPECT_EQ(line.renderMode, 3);
}

// Only the first character is placed by its corner. The later steps are differences of centres
// already rounded to points, so rounding errors do not add up along a line.
TEST(PdfPageSourceTest, LaterCharactersMoveByTheDifferenceOfTheirCentres) {
    PdfPageSource page;
    const CharBox boxes[] = {{100, 200, 140, 260}, {150, 200, 190, 260}, {150, 300, 190, 361}};
    page.AddTextLine("一二三", boxes);
    const ocr::PdfTextLine& line = page.TextLines()[0];
    // Centres: x P(120)=22, P(170)=31, P(170)=31; y P(230)=41, P(230)=41, P(330)=59.
    EXPECT_EQ(line.xSteps, (std::vector<int>{18, 9, 0}));
    EXPECT_EQ(line.ySteps, (std::vector<int>{47 - 842, 0, 18}));
    // The line takes the mean of its characters' sizes; the heights of 60, 60 and 61 pixels each
    // round to 11 points.
    EXPECT_EQ(line.fontSize, (11 + 11 + 11) / 3);
}

struct LineCase {
    const char* name;
    std::string text;
    int boxes;
    std::string cp932;  // empty: no line
    std::vector<int> byteCounts;
    int substitutions;
};

// Characters and boxes are paired from the front until either runs out: 日本語 with 2 boxes keeps 4
// bytes. A character CP932 lacks becomes 0x81 0xAC, the geta mark, and still uses up its box, so
// the characters after it stay on their own boxes.
TEST(PdfPageSourceTest, LinesAreCutPerCharacterWithOneBoxEach) {
    // The letter b and the digit 1 are written as \x62 and \x31 after another escape, because a
    // hex escape takes in all hex digits that follow it.
    const LineCase cases[] = {
        {"one ASCII character", "1", 1, "1", {1}, 0},
        {"ASCII only", "ABC", 3, "ABC", {1, 1, 1}, 0},
        {"mixed widths", "第1章", 3, "\x91\xE6\x31\x8F\xCD", {2, 1, 2}, 0},
        {"half-width katakana", "ｱｲ", 2, "\xB1\xB2", {1, 1}, 0},
        {"outside CP932 keeps its box", "a\xF0\x9F\x98\x80\x62", 3, "a\x81\xAC\x62", {1, 2, 1}, 1},
        {"a byte that is no character", "a\xFF\x62", 3, "a\x81\xAC\x62", {1, 2, 1}, 1},
        {"fewer boxes than characters", "日本語", 2, "\x93\xFA\x96\x7B", {2, 2}, 0},
        {"no boxes", "日本", 0, "", {}, 0},
        {"empty", "", 2, "", {}, 0},
    };
    for (const LineCase& c : cases) {
        PdfPageSource page;
        const std::vector<CharBox> boxes(c.boxes, CharBox{10, 10, 50, 60});
        page.AddTextLine(c.text, boxes);
        EXPECT_EQ(page.Substitutions(), c.substitutions) << c.name;
        if (c.cp932.empty()) {
            EXPECT_EQ(page.TextLineCount(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(page.TextLineCount(), 1) << c.name;
        const ocr::PdfTextLine& line = page.TextLines()[0];
        EXPECT_EQ(line.text, c.cp932) << c.name;
        EXPECT_EQ(line.byteCounts, c.byteCounts) << c.name;
        EXPECT_EQ(line.xSteps.size(), c.byteCounts.size()) << c.name;
        EXPECT_GT(line.fontSize, 0) << c.name;
    }
}

// One pixel is 0.18 points at 400 dpi and rounds to 0, so the size has to be raised to 1.
TEST(PdfPageSourceTest, TinyBoxesStillGiveAFontSize) {
    PdfPageSource page;
    const CharBox box{10, 10, 11, 11};
    page.AddTextLine("a", {&box, 1});
    EXPECT_EQ(page.TextLines()[0].fontSize, 1);
}

TEST(PdfPageSourceTest, RecognisedTextIsCutIntoLinesThatTakeTheirBoxesInOrder) {
    PdfPageSource page;
    std::vector<CharBox> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back({100 * (i + 1), 200, 100 * (i + 1) + 40, 260});
    // Blanks and tabs have no box; empty lines and a last line without an
    // end are handled too.
    page.AddRecognisedText("日本\r\n\r\nA\tB c\r\n\n1", boxes);
    // The left edges run from 100 to 600, so a line's first step tells which box it began with: 日本
    // takes 100 and 200, ABc takes 300 to 500, and 1 takes 600. A blank or line end that used up a
    // box would shift these.
    ASSERT_EQ(page.TextLineCount(), 3);
    EXPECT_EQ(page.TextLines()[0].text, "\x93\xFA\x96\x7B");
    EXPECT_EQ(page.TextLines()[1].text, "ABc");
    EXPECT_EQ(page.TextLines()[1].xSteps[0], page.Points(300));
    EXPECT_EQ(page.TextLines()[2].text, "1");
    EXPECT_EQ(page.TextLines()[2].xSteps[0], page.Points(600));
}

// 日本語 uses three boxes and A the fourth; B, C and the whole third line are dropped.
TEST(PdfPageSourceTest, RecognisedTextWithTooFewBoxesStopsWhereTheBoxesEnd) {
    PdfPageSource page;
    const std::vector<CharBox> boxes(4, CharBox{10, 10, 50, 60});
    page.AddRecognisedText("日本語\r\nABC\r\nDEF\r\n", boxes);
    ASSERT_EQ(page.TextLineCount(), 2);
    EXPECT_EQ(page.TextLines()[1].text, "A");
}

struct ImageCase {
    const char* name;
    int bits;
    std::string start;  // the first bytes of the data
};

// FF D8 is the marker a JPEG stream opens with. Group 4 data has no signature, so the 1-bit row
// leaves the start empty.
TEST(PdfPageSourceTest, ImagesBecomeGroup4OrJpegData) {
    const ImageCase cases[] = {
        {"1 bit", 1, ""},
        {"grey", 8, "\xFF\xD8"},
        {"colour", 24, "\xFF\xD8"},
    };
    for (const ImageCase& c : cases) {
        pdf_testing::Picture picture(1000, 300, c.bits, 200);
        pdf_testing::DrawPattern(picture);
        PdfPageSource page;
        page.SetPageSize({1000, 300, 200, 0});
        ASSERT_TRUE(page.AddImage(picture.record())) << c.name;
        const ocr::PdfImageItem& image = page.Images()[0];
        EXPECT_EQ(image.bits, c.bits) << c.name;
        EXPECT_EQ(image.pixelWidth, 1000) << c.name;
        EXPECT_EQ(image.pixelHeight, 300) << c.name;
        EXPECT_EQ(image.width, 360) << c.name;  // (1000 x 72 + 72) / 200
        EXPECT_EQ(image.height, 108) << c.name;
        EXPECT_EQ(image.data.substr(0, c.start.size()), c.start) << c.name;
        EXPECT_GT(image.Length(), 0) << c.name;
    }
}

TEST(PdfPageSourceTest, ImageFilesAreReadAndLeaveNoWorkFile) {
    testing_support::TempDir folder;
    testing_support::TempDir work;
    const char* previous = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", work.path().c_str(), 1);
    pdf_testing::Picture picture(200, 100, 1, 200);
    pdf_testing::DrawPattern(picture);
    ASSERT_TRUE(picture.SaveTiff(folder / "page.tif"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read below.
    std::ofstream(folder / "broken.tif") << "II*\0not an image";

    PdfPageSource page;
    EXPECT_TRUE(page.AddImageFile(folder / "page.tif"));
    EXPECT_FALSE(page.AddImageFile(folder / "broken.tif"));
    EXPECT_FALSE(page.AddImageFile(folder / "missing.tif"));
    EXPECT_EQ(page.ImageCount(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
    // Testing the pointer rather than the copy tells an unset variable from one set to an empty
    // value.
    if (previous)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
