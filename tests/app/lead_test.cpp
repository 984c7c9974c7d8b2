/*
 * Exercises CLead at two levels. FixTiffOrientation is a plain function on bytes, so it is fed
 * small TIFF blocks built here by hand and needs no window. The remaining behaviour needs a live
 * control: the fixture starts the Qt application, makes a parent widget, creates the control under
 * it, and a test then puts a bitmap into it before saving or printing. Saved files are compared
 * with blocks saved to memory, and printing is checked by reading single pixels of a painted page.
 */
#include "app/lead.h"

#include "app/lead_printable_image.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "platform/atomic_file.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the host's byte order is; 274 (0x0112) becomes 12 01.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, which keeps the whole number little-endian: 26 becomes 1A 00 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Written out field by field, an entry takes 2 + 2 + 4 + 4 = 12 bytes. The value always fills 32
// bits, so a 16-bit 6 is stored as 06 00 00 00.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

// A little-endian TIFF header and one directory of `entries` at offset 8.
Bytes Tiff(const std::vector<Entry>& entries, std::uint32_t next = 0) {
    Bytes b = {'I', 'I', 42, 0};
    Put32(b, 8);
    Put16(b, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        Put16(b, e.tag);
        Put16(b, e.type);
        Put32(b, e.count);
        Put32(b, e.value);
    }
    // The link to the next directory follows the last entry; 0 ends the chain.
    Put32(b, next);
    return b;
}

// A result of 0 means the orientation entry was found and now holds 1. With any other result the
// block must be left as it was.
struct OrientationCase {
    const char* label;
    Bytes bytes;
    int result;
};

TEST(FixTiffOrientationTest, ResultsAndTheBytesItChanges) {
    const Bytes withSix = Tiff({{256, 3, 1, 40}, {274, 3, 1, 6}, {277, 3, 1, 1}});
    Bytes big = withSix;
    // Only the two byte-order marks change; the rest stays as in withSix, which gets 0 where this
    // block gets 2.
    big[0] = big[1] = 'M';
    // 8 bytes of header, 2 of entry count, 12 of entry and 4 of link make 26, so whatever is
    // appended starts exactly where the link points.
    Bytes chained = Tiff({{256, 3, 1, 40}}, 26);  // the next directory follows at 26
    Put16(chained, 1);
    // Six 16-bit words spell one 12-byte entry: tag 274, type 3, count 1 as the pair 1, 0 and
    // value 8 as the pair 8, 0.
    for (std::uint32_t v : {274u, 3u, 1u, 0u, 8u, 0u})
        Put16(chained, v);
    Put32(chained, 0);
    // The codes fall into groups: 1 for a block that is cut short or points outside itself, 2 for
    // a form that is not handled, 3 when the chain was walked without finding the entry. In the
    // circle the link 8 leads back to the first directory, so the walk has to notice the
    // repetition to end at all.
    const OrientationCase cases[] = {
        {"seven bytes", Bytes(7, 'I'), 1},
        {"no orientation entry", Tiff({{256, 3, 1, 40}, {257, 3, 1, 30}}), 3},
        {"orientation entry with count 2", Tiff({{274, 3, 2, 0x00010001}}), 2},
        {"orientation entry of type LONG", Tiff({{274, 4, 1, 6}}), 2},
        {"big-endian", big, 2},
        {"empty directory", Tiff({}), 2},
        {"directory cut off", Bytes(withSix.begin(), withSix.begin() + 20), 1},
        {"directory offset outside", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}, 1},
        {"next directory outside", Tiff({{256, 3, 1, 40}}, 5000), 1},
        {"directories in a circle", Tiff({{256, 3, 1, 40}}, 8), 3},
        {"entry in the second directory", chained, 0},
        {"value 6", withSix, 0},
    };
    for (const OrientationCase& c : cases) {
        Bytes bytes = c.bytes;
        EXPECT_EQ(CLead::FixTiffOrientation(bytes), c.result) << c.label;
        if (c.result != 0) {
            EXPECT_EQ(bytes, c.bytes) << c.label << ": untouched";
        }
    }
    Bytes fixed = withSix;
    ASSERT_EQ(CLead::FixTiffOrientation(fixed), 0);
    Bytes expected = withSix;
    // 10 skips the header and the entry count, 12 the first entry, and 8 the tag, type and count
    // of the second, which gives offset 30. Since 06 00 00 00 becomes 01 00 00 00, a single byte
    // differs.
    expected[10 + 12 + 8] = 1;  // the second entry's value: 32-bit 1
    EXPECT_EQ(fixed, expected) << "value 6 becomes 1, every other byte unchanged";
}

class LeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApplication();
        parent_ = std::make_unique<QWidget>();
        ASSERT_EQ(CreateImagingControl(parent_.get(), lead_, 2000), 0);
    }

    void LoadPainted(int width, int height) {
        QImage rgb(width, height, QImage::Format_RGB32);
        rgb.fill(Qt::white);
        // Sets one pixel per column, each with another red value. With width 30 that makes 30
        // colours besides white, more than the 8 that the GIF save keeps.
        for (int x = 0; x < width; ++x)
            rgb.setPixel(x, x % height, qRgb(x * 9 % 256, 40, 200));
        lead_->SetBitmap(std::make_shared<imaging::Image>(imaging::Image{rgb, 24, 300, 300}));
    }

    // Declared before lead_ so that it is destroyed after it; the control's window is a child of
    // this widget.
    std::unique_ptr<QWidget> parent_;
    CLead lead_;
    testing_support::TempDir dir_;
};

TEST_F(LeadTest, CreateMakesAHiddenChildWindow) {
    ASSERT_TRUE(lead_);
    EXPECT_EQ(lead_.GetControlWindow()->parentWidget(), parent_.get());
    EXPECT_FALSE(lead_.GetControlWindow()->isVisibleTo(parent_.get()));
    EXPECT_EQ(lead_.GetControlWindow()->size(), QSize(32, 32));
}

TEST_F(LeadTest, ATiffSaveHasOrientationOne) {
    LoadPainted(30, 20);
    const std::string path = dir_ / "page.tif";
    ASSERT_EQ(lead_.SaveFile(path, 29, 1, 0, 0), 0);
    EXPECT_NE(testing_support::ReadFile(path).size(), 0u);
    std::vector<std::uint8_t> block;
    ASSERT_EQ(lead_.SaveToMemory(block, 3, 24, 0), 0);
    std::vector<std::uint8_t> again = block;
    // The result 0 shows that the saved block has an orientation entry in the form the function
    // handles; the equality below shows that it already held 1.
    EXPECT_EQ(CLead::FixTiffOrientation(again), 0);
    EXPECT_EQ(again, block) << "already 1";
}

TEST_F(LeadTest, GifSaveFirstReducesTheImageOtherSavesChangeNothingAfterwards) {
    LoadPainted(30, 20);
    ASSERT_EQ(lead_.SaveFile(dir_ / "page.gif", 2, 3, 0, 0), 0);
    EXPECT_EQ(lead_->GetBitsPerPixel(), 4) << "8 colours, held in 4 bits";
    // Painted again, because the GIF save has left the control holding the reduced image.
    LoadPainted(30, 20);
    for (short format : {6, 10}) {
        const std::string path = dir_ / ("page" + std::to_string(format));
        ASSERT_EQ(lead_.SaveFile(path, format, 24, 2, 0), 0);
        std::vector<std::uint8_t> block;
        // This saves from the control directly, past CLead::SaveFile. Equal bytes show that
        // SaveFile added nothing of its own to the file.
        ASSERT_EQ(lead_->SaveMemory(block, format, 24, 2), 0);
        EXPECT_EQ(testing_support::ReadFile(path), std::string(block.begin(), block.end()))
            << format;
    }
}

TEST_F(LeadTest, PrintingCopiesTheWholeImageIntoTheRectangle) {
    // 300 rows: three bands of 128, 128 and 44 rows; red above row 150, blue below.
    QImage rgb(200, 300, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    for (int y = 150; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            rgb.setPixel(x, y, qRgb(0, 0, 255));
    lead_->SetBitmap(std::make_shared<imaging::Image>(imaging::Image{rgb, 24, 300, 300}));
    const LeadPrintableImage printable(lead_);
    EXPECT_EQ(printable.PixelSize(), QSize(200, 300));

    QImage page(240, 340, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // The image is halved, so image row r lands at page row 20 + r / 2. The bands meet at page
    // rows 84 and 148 and the colour changes at 95. Page row 90 is thus image row 140 and page row
    // 100 is row 160, both in the second band. The rectangle's last pixel is (119, 169).
    ASSERT_TRUE(printable.DrawInto(painter, QRect(20, 20, 100, 150)));
    painter.end();
    EXPECT_EQ(page.pixel(10, 10), qRgb(255, 255, 255)) << "outside the rectangle";
    EXPECT_EQ(page.pixel(60, 30), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(60, 90), qRgb(255, 0, 0)) << "second band, upper half";
    EXPECT_EQ(page.pixel(60, 100), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(119, 169), qRgb(0, 0, 255)) << "the last band reaches the bottom";
    EXPECT_EQ(page.pixel(60, 171), qRgb(255, 255, 255));

    const CLead empty;
    // A CLead without a control has no image to give, and the drawing reports that as false.
    EXPECT_FALSE(LeadPrintableImage(empty).DrawInto(painter, QRect(0, 0, 10, 10)));
}

TEST(CreateImagingControlTest, WithoutAParentWindowTheFailureIsShownOnce) {
    testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    CLead lead;
    EXPECT_EQ(CreateImagingControl(nullptr, lead, 2000), 1);
    EXPECT_FALSE(lead);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"初期化に失敗しました。\nプログラムを終了します。"});
    // Without a control a save returns its own status code instead of reaching for one.
    EXPECT_EQ(lead.SaveFile("/tmp/x.tif", 3, 24, 0, 0), imaging::kStatusNoControl);
}

}  // namespace
