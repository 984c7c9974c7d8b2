// The conversions of scanned pages: the DIB layouts they make, the pages
// they leave alone, the colour JPEG and its grey page, and the caller's page
// byte for byte as it was whenever a conversion fails.
#include "twainport/image_conversions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/dib_fixtures.h"
#include "twainport/conversion_notice.h"

namespace {

using namespace twainport_testing;

// Says that an error occurred while the colour image was processed; the tests compare the whole
// text.
const char kColourFailed[] = "カラー画像の処理中にエラーが発生しました";

// Messages go to a recording prompter, and the configuration folder points to a temporary one.
// Blocks that a test makes or receives are handed to blocks_, except those a conversion is
// expected to free itself. Rows are found by their byte offset: 40 for the header alone, 48 with
// two palette entries of 4 bytes, 1064 with 256 of them.
class ImageConversionsTest : public ::testing::Test {
protected:
    // A 24-bit page, red on its top row, the rest white.
    void* ColourPage(std::int32_t width, std::int32_t height) {
        void* page = blocks_(DibBlock({.width = width, .height = height, .bits = 24}));
        // A single red row on top makes the page differ when turned upside down, so rows left in
        // the wrong order show up in the comparisons.
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = RowFromTop(page, 40, width, 24, height, y);
            for (std::int32_t x = 0; x < width; ++x) {
                row[3 * x] = y == 0 ? 0 : 255;  // blue
                row[3 * x + 1] = y == 0 ? 0 : 255;
                row[3 * x + 2] = 255;  // red
            }
        }
        return page;
    }
    // An 8-bit grey page whose left half is the darkest grey of its palette.
    void* GreyPage(bool whiteFirst, std::int32_t width = 10, std::int32_t height = 3) {
        void* page = blocks_(DibBlock(
            {.width = width, .height = height, .bits = 8, .colours = GreyColours(whiteFirst)}));
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = RowFromTop(page, 1064, width, 8, height, y);
            // With white first the darkest index is 255, with black first it is 0, and the
            // comparison picks the right one for each half. In a 10-pixel row with black first,
            // pixels 0 to 4 get 0 and pixels 5 to 9 get 255; both kinds of page look the same.
            for (std::int32_t x = 0; x < width; ++x)
                row[x] = (x < width / 2) == whiteFirst ? 255 : 0;
        }
        return page;
    }
    // The block holds the path as text ending in a zero byte.
    std::string PathOf(void* block) { return static_cast<const char*>(GlobalBlockData(block)); }

    testing_support::RecordingPrompterScope prompts_;
    testing_support::TempDir config_;
    // Built after config_, whose path it needs.
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::TempDir work_;
    Blocks blocks_;
};

// The 1-bit page: header, white then black, rows at byte 48 with the
// stride of the grey rows' bytes; pixels per metre as the grey page had.
TEST_F(ImageConversionsTest, AGreyPageBecomesA1BitDibWithItsRowsAtByte48) {
    void* grey = GreyPage(true, 40, 3);
    void* out = nullptr;
    ASSERT_EQ(twainport::ChangeGrayToBlack(&out, grey, 0, 128, {}), 1);
    blocks_(out);
    // 40 pixels at one bit take 5 bytes, padded to 8 because DIB rows end on a multiple of 4: 48 +
    // 8 * 3 = 72.
    EXPECT_EQ(GlobalBlockSize(out), 48u + 8 * 3);
    EXPECT_EQ(Field<std::uint32_t>(out, 0), 40u);
    EXPECT_EQ(Field<std::int32_t>(out, 4), 40);
    EXPECT_EQ(Field<std::int32_t>(out, 8), 3);
    EXPECT_EQ(Field<std::uint16_t>(out, 12), 1);
    EXPECT_EQ(Field<std::uint16_t>(out, 14), 1);
    EXPECT_EQ(Field<std::uint32_t>(out, 20), 8u * 3);
    // A resolution argument of 0 keeps the page's own value; 11811 pixels per metre is 300 dpi.
    EXPECT_EQ(Field<std::int32_t>(out, 24), 11811);
    EXPECT_EQ(Field<std::uint32_t>(out, 32), 2u);
    EXPECT_EQ(Field<std::uint32_t>(out, 40), 0x00FFFFFFu) << "white first";
    EXPECT_EQ(Field<std::uint32_t>(out, 44), 0u);
    // A set bit is palette entry 1, black, and the leftmost pixel is the highest bit. The 20 dark
    // pixels fill two bytes and the upper half of the third.
    const std::uint8_t* top = RowFromTop(out, 48, 40, 1, 3, 0);
    EXPECT_EQ(top[0], 0xFF) << "the dark left half is black";
    EXPECT_EQ(top[2], 0xF0) << "pixels 16 to 19 black, 20 on white";
    EXPECT_EQ(top[4], 0x00);
}

// A page whose palette begins with black is inverted before the library
// sees it, in a copy: the caller's page stays byte for byte as it was.
TEST_F(ImageConversionsTest, ABlackFirstGreyPageIsInvertedInACopyNotInTheCallersPage) {
    for (const bool whiteFirst : {true, false}) {
        SCOPED_TRACE(whiteFirst ? "white first" : "black first");
        void* grey = GreyPage(whiteFirst);
        const std::string before = Contents(grey);
        void* out = nullptr;
        ASSERT_EQ(twainport::ChangeGrayToBlack(&out, grey, 300, 128, {}), 1);
        blocks_(out);
        // Five dark pixels out of ten give the bits 11111000. A page that was not inverted would
        // have its dark half on the other side.
        EXPECT_EQ(RowFromTop(out, 48, 10, 1, 3, 1)[0], 0xF8) << "the dark half black either way";
        EXPECT_EQ(Contents(grey), before);
    }
}

TEST_F(ImageConversionsTest, AnOutBlockIsReusedWhenLargeEnoughAndGrownWhenNot) {
    void* grey = GreyPage(true);
    // The result needs 48 + 4 * 3 = 60 bytes, since 10 pixels take 2 bytes padded to 4. The 8-byte
    // block must grow to 60, and the 200-byte block keeps its size.
    for (const size_t size : {size_t{8}, size_t{200}}) {
        SCOPED_TRACE(size);
        void* out = blocks_(GlobalBlockAlloc(size));
        void* const handle = out;
        ASSERT_EQ(twainport::ChangeGrayToBlack(&out, grey, 300, 128, {}), 1);
        // Growing must not change the handle, because the caller may hold another copy of it.
        EXPECT_EQ(out, handle);
        EXPECT_EQ(GlobalBlockSize(out), std::max<size_t>(size, 48 + 4 * 3));
    }
}

TEST_F(ImageConversionsTest, AColourPageBecomesAGreyDibWithItsRowsAtByte1064) {
    void* colour = ColourPage(5, 5);
    const std::string before = Contents(colour);
    void* out = nullptr;
    ASSERT_EQ(twainport::ChangeColorToGray(&out, colour, 200, {}), 1);
    blocks_(out);
    // Five grey pixels take 5 bytes, padded to 8 per row.
    EXPECT_EQ(GlobalBlockSize(out), 1064u + 8 * 5);
    EXPECT_EQ(Field<std::uint16_t>(out, 14), 8);
    EXPECT_EQ(Field<std::uint32_t>(out, 20), 8u * 5);
    EXPECT_EQ(Field<std::int32_t>(out, 24), 7874) << "200 dpi";
    EXPECT_EQ(Field<std::uint32_t>(out, 32), 256u);
    // The palette runs from white to black, so a higher pixel value means more ink.
    EXPECT_EQ(Field<std::uint32_t>(out, 40), 0x00FFFFFFu) << "level 0 white";
    EXPECT_EQ(Field<std::uint32_t>(out, 40 + 4 * 255), 0u);
    EXPECT_GT(RowFromTop(out, 1064, 5, 8, 5, 0)[0], 50) << "red is some ink";
    EXPECT_EQ(RowFromTop(out, 1064, 5, 8, 5, 4)[0], 0) << "white is none";
    EXPECT_EQ(Contents(colour), before) << "the colour rows are put back in their order";
}

TEST_F(ImageConversionsTest, PagesThatAreNoColourImagesAreLeftAlone) {
    void* grey = GreyPage(true);
    void* bitonal = blocks_(DibBlock({.bits = 1, .colours = {0xFFFFFF, 0}}));
    // A result of 1 does not promise a new page: both calls succeed here without making one, so a
    // caller has to look at the out pointer too.
    for (void* page : {grey, bitonal}) {
        void* out = nullptr;
        EXPECT_EQ(twainport::ChangeColorToGray(&out, page, 0, {}), 1);
        EXPECT_EQ(out, nullptr);
        // Not handed to blocks_, because the conversion frees this block and sets the pointer to
        // null.
        void* path = GlobalBlockAlloc(4);
        void* dib = page;
        const std::string before = Contents(page);
        EXPECT_EQ(twainport::ColorImagePreProc(&dib, &path, work_.path()), 1);
        EXPECT_EQ(path, nullptr) << "the old path block is freed";
        EXPECT_EQ(Contents(page), before);
    }
}

// The colour page is kept as a JPEG that decodes to its colours, and the
// caller's page becomes its grey version.
TEST_F(ImageConversionsTest, TheColourPageIsSavedAsAJpegAndBecomesGrey) {
    void* dib = ColourPage(64, 48);
    // The page is converted in its own block, so the handle the caller holds must still be the
    // same afterwards.
    void* const handle = dib;
    void* path = nullptr;
    ASSERT_EQ(twainport::ColorImagePreProc(&dib, &path, work_.path()), 1);
    blocks_(path);
    EXPECT_EQ(dib, handle);
    const std::string file = PathOf(path);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file lies in the work folder.
    EXPECT_EQ(file.rfind(work_.path(), 0), 0u) << file;
    QImage jpeg(QString::fromStdString(file), "JPEG");
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), QSize(64, 48));
    // JPEG loses detail, so the colours are checked against bounds, not exact values. Red in row 0
    // and white in row 40 also show that the picture is not upside down.
    EXPECT_GT(qRed(jpeg.pixel(10, 0)), 200);
    EXPECT_LT(qGreen(jpeg.pixel(10, 0)), 60);
    EXPECT_GT(qGreen(jpeg.pixel(10, 40)), 200);
    // The block shrinks to fit: the colour page takes 40 + 192 * 48 = 9256 bytes, the grey one
    // 1064 + 64 * 48 = 4136.
    EXPECT_EQ(GlobalBlockSize(dib), 1064u + 64 * 48);
    EXPECT_EQ(Field<std::uint16_t>(dib, 14), 8);
    EXPECT_EQ(Field<std::int32_t>(dib, 24), 11811);
    EXPECT_TRUE(prompts_.prompter.texts().empty());
}

// A page of 5 x 5 pixels is smaller than the grey page's header and
// palette: its block grows before they are written.
TEST_F(ImageConversionsTest, ASmallColourPageGrowsItsBlockBeforeTheGreyHeaderIsWritten) {
    void* dib = ColourPage(5, 5);
    // Makes sure the case is the one meant: a 24-bit row of 5 pixels takes 16 bytes, so header and
    // rows come to 40 + 16 * 5 = 120 bytes.
    ASSERT_LT(GlobalBlockSize(dib), 1064u);
    void* path = nullptr;
    ASSERT_EQ(twainport::ColorImagePreProc(&dib, &path, work_.path()), 1);
    blocks_(path);
    EXPECT_EQ(GlobalBlockSize(dib), 1064u + 8 * 5);
    // The last palette entry is at byte 1060, far beyond the 120 bytes the block had.
    EXPECT_EQ(Field<std::uint32_t>(dib, 40 + 4 * 255), 0u);
}

TEST_F(ImageConversionsTest, TheColourPathBlockHoldsAPathLongerThan260Bytes) {
    // Two names of 150 bytes are used because common file systems allow at most 255 bytes in a
    // single name.
    const std::string folder =
        work_.path() + "/" + std::string(150, 'a') + "/" + std::string(150, 'b') + "/";
    std::filesystem::create_directories(folder);
    void* dib = ColourPage(8, 8);
    void* path = nullptr;
    ASSERT_EQ(twainport::ColorImagePreProc(&dib, &path, folder), 1);
    blocks_(path);
    EXPECT_GT(PathOf(path).size(), 300u);
    // The block is sized to the path and its closing zero byte, not to a fixed buffer.
    EXPECT_EQ(GlobalBlockSize(path), PathOf(path).size() + 1);
    EXPECT_EQ(PathOf(path).rfind(folder, 0), 0u);
}

// When the JPEG cannot be written the caller's page stays as it was, its
// colours in their order, and no path is handed over.
TEST_F(ImageConversionsTest, AFailedColourSaveLeavesTheCallersPageByteForByte) {
    void* dib = ColourPage(16, 4);
    const std::string before = Contents(dib);
    void* path = nullptr;
    // The folder does not exist, so the file cannot be created there.
    EXPECT_EQ(twainport::ColorImagePreProc(&dib, &path, work_ / "missing"), 0);
    EXPECT_EQ(Contents(dib), before);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{kColourFailed});
}

// A notice that counts the messages shown before it closed.
class CountingNotice final : public twainport::ConversionNotice {
public:
    explicit CountingNotice(testing_support::RecordingPrompterScope& prompts) : prompts_(prompts) {}
    void Show(void* parent) override {
        ++shown;
        parents.push_back(parent);
    }
    // Keeps how many messages had been shown by the time of closing; a 0 means the notice closed
    // before any failure was told.
    void Close() override { messagesBeforeClose.push_back(prompts_.prompter.texts().size()); }

    int shown = 0;
    std::vector<void*> parents;
    std::vector<size_t> messagesBeforeClose;

private:
    // Held by reference, so the prompter scope has to outlive the notice.
    testing_support::RecordingPrompterScope& prompts_;
};

// The notice is shown when asked for, over the given window, and is gone
// before a failure is told.
TEST_F(ImageConversionsTest, TheNoticeShowsWhenAskedAndClosesBeforeAFailureMessage) {
    CountingNotice notice(prompts_);
    // The notice is a local object, so it is taken out again below, before the test ends.
    twainport::InstallConversionNotice(&notice);
    int window = 0;
    void* grey = GreyPage(true);
    void* out = nullptr;
    ASSERT_EQ(twainport::ChangeGrayToBlack(&out, grey, 0, 128, {}), 1);
    EXPECT_EQ(notice.shown, 0);
    // The 1-bit page from the first call is passed in again and its block is reused, so it is
    // handed to blocks_ once.
    ASSERT_EQ(twainport::ChangeGrayToBlack(&out, grey, 0, 128, {true, &window}), 1);
    blocks_(out);
    EXPECT_EQ(notice.shown, 1);
    void* dib = ColourPage(8, 2);
    void* bitonal = nullptr;
    void* path = nullptr;
    // Saving the colour file fails in the missing folder, so the call ends after its notice has
    // been shown.
    EXPECT_EQ(twainport::MakeBinaryGazou(&bitonal, dib, 0, 128, {true, &window}, &path,
                                         work_ / "missing"),
              0);
    twainport::InstallConversionNotice(nullptr);
    EXPECT_EQ(notice.shown, 2) << "once for both steps";
    EXPECT_EQ(notice.parents, (std::vector<void*>{&window, &window}));
    // One entry from the conversion that succeeded and one from the one that failed. A 1 in second
    // place would mean that the message came up while the notice was still open.
    EXPECT_EQ(notice.messagesBeforeClose, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{kColourFailed});
}

TEST_F(ImageConversionsTest, ABinaryPageIsMadeFromAColourPageWithItsColourFile) {
    void* dib = ColourPage(32, 8);
    void* out = nullptr;
    void* path = nullptr;
    ASSERT_EQ(twainport::MakeBinaryGazou(&out, dib, 0, 128, {}, &path, work_.path()), 1);
    blocks_(out);
    blocks_(path);
    EXPECT_EQ(Field<std::uint16_t>(out, 14), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(path)));

    void* bitonal = blocks_(DibBlock({.bits = 1, .colours = {0xFFFFFF, 0}}));
    void* none = nullptr;
    // The conversion frees the old path block even though it fails, so this one is not handed to
    // blocks_ either.
    void* old = GlobalBlockAlloc(8);
    EXPECT_EQ(twainport::MakeBinaryGazou(&none, bitonal, 0, 128, {}, &old, work_.path()), 0)
        << "a 1-bit page is not binarised again";
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(none, nullptr);
}

// Headers that lie give the failure result and nothing is read beyond
// the block.
TEST_F(ImageConversionsTest, DibsWhoseHeadersLieAreRefused) {
    struct Case {
        const char* name;
        DibSpec spec;
    };
    const std::vector<std::uint32_t> greys = GreyColours(true);
    // Height 1 lets the 300 missing bytes reach past the single row into the palette. A width of 1
    // << 30 needs 128 MiB per row even at one bit a pixel, against a block of 2000 bytes, and at 8
    // bits the product of width and depth no longer fits in 32 bits. The cases cut short by 1 and
    // 5 bytes lack just the end of the last row.
    const Case cases[] = {
        {"a 12-byte header", {.colours = greys, .headerSize = 12}},
        {"a 64-byte header", {.colours = greys, .headerSize = 64}},
        {"300 colours", {.colours = greys, .clrUsed = 300}},
        {"colours beyond the block",
         {.height = 1, .colours = greys, .clrUsed = 256, .shortBy = 300}},
        {"width 0", {.width = 0, .colours = greys}},
        {"a negative height", {.height = -8, .colours = greys}},
        {"a huge width", {.width = 1 << 30, .height = 1, .colours = greys, .blockSize = 2000}},
        {"rows cut short", {.colours = greys, .shortBy = 1}},
        {"24-bit rows cut short", {.bits = 24, .shortBy = 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* dib = blocks_(DibBlock(c.spec));
        // The page goes through three conversions in turn, so one comparison at the end shows that
        // none of them changed it.
        const std::string before = Contents(dib);
        void* out = nullptr;
        void* path = nullptr;
        EXPECT_EQ(twainport::ChangeGrayToBlack(&out, dib, 0, 128, {}), 0);
        EXPECT_EQ(twainport::ChangeColorToGray(&out, dib, 0, {}), 0);
        EXPECT_EQ(twainport::ColorImagePreProc(&dib, &path, work_.path()), 0);
        // A failed conversion hands over neither a page nor a path, so the caller has nothing to
        // free.
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(path, nullptr);
        EXPECT_EQ(Contents(dib), before);
    }
    void* out = nullptr;
    EXPECT_EQ(twainport::ChangeGrayToBlack(&out, nullptr, 0, 128, {}), 0);
    // The out pointer itself may be null as well; the result is still 0.
    EXPECT_EQ(twainport::ChangeColorToGray(nullptr, nullptr, 0, {}), 0);
}

}  // namespace
