/*
 * Drives the Qt progress window, the preview canvas and the conversion notice through real widgets
 * and reads the results back from them. QtTransferProgress is taken through its call order: Show
 * makes the window, Step and Finish move the bar, Pump reports a cancel, and Close destroys the
 * window and frees the owner. DrawStrip works apart from that window and paints on a canvas that
 * is a child of the preview widget. GreyPage gives pixels whose grey is their row number, so one
 * pixel tells which row was drawn where. The last test runs a whole transfer from the fake manager
 * and cancels it from inside Pump.
 */
#include "twainport/qt_transfer_progress.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/global_block.h"
#include "tests/support/qt_application.h"
#include "tests/twainport/connection_fixture.h"
#include "twainport/qt_conversion_notice.h"
#include "twainport/twain_read.h"

namespace {

using twainport::kCancelPressed;
using twainport::kNotCancelled;
using twainport::PreviewStrip;
using twainport::ProgressStart;
using twainport::QtTransferProgress;

// Gives each test a visible owner window, since whether the progress window disables its owner can
// be judged only on an owner that starts out enabled.
class QtTransferProgressTest : public ::testing::Test {
protected:
    QtTransferProgressTest() {
        owner_.resize(300, 200);
        owner_.show();
    }

    // Members are constructed in the order of their declaration, and Qt needs the application
    // object before the first widget, so this must stay above owner_.
    QApplication& application_ = testing_support::EnsureApplication();
    QWidget owner_;
};

TEST_F(QtTransferProgressTest, TheBarReaches16WhateverTheStripCount) {
    // The counts cover no step at all, fewer than 16, exactly 16 and more. With 40 steps the last
    // 24 must leave the bar where it is.
    for (int steps : {0, 1, 5, 16, 40}) {
        SCOPED_TRACE(steps);
        QtTransferProgress progress;
        progress.Show({16, &owner_, false, false});
        QProgressBar* bar = progress.window()->bar();
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->maximum(), 16);
        for (int i = 0; i < steps; ++i) {
            progress.Step();
            EXPECT_LE(bar->value(), 16);
        }
        // Finish closes the gap the steps left: after 5 steps the bar jumps from 5 to 16, and
        // after 40 it is already there.
        progress.Finish();
        EXPECT_EQ(bar->value(), 16);
    }
}

// The owner is disabled while the window is shown and enabled once it is
// closed; the window itself is not the owner's child, so it stays usable.
TEST_F(QtTransferProgressTest, TheWindowDisablesItsOwnerWhileShown) {
    QtTransferProgress progress;
    progress.Show({16, &owner_, false, false});
    // This one is an assertion because the lines below dereference the window.
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_TRUE(progress.window()->isVisible());
    EXPECT_FALSE(owner_.isEnabled());
    EXPECT_TRUE(progress.window()->cancelButton()->isEnabled());
    EXPECT_EQ(progress.window()->cancelButton()->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
    progress.Close();
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_TRUE(owner_.isEnabled());
}

TEST_F(QtTransferProgressTest, CancelMakesTheNextPumpAnswerTwo) {
    QtTransferProgress progress;
    // Pump may be called before Show and then answers that nothing was cancelled.
    EXPECT_EQ(progress.Pump(), kNotCancelled) << "no window";
    progress.Show({16, &owner_, false, false});
    EXPECT_EQ(progress.Pump(), kNotCancelled);
    // The click is only remembered by the window. The transfer learns of it from the answer of its
    // next Pump, and the window stays until Close is called.
    QTest::mouseClick(progress.window()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(progress.Pump(), kCancelPressed);
    EXPECT_TRUE(progress.window()->isVisible()) << "the transfer closes the window";
    // A second object with a window of its own starts without the first one's cancel, so the
    // answer below can come only from the Escape key.
    QtTransferProgress escaped;
    escaped.Show({16, &owner_, false, false});
    QTest::keyClick(escaped.window(), Qt::Key_Escape);
    EXPECT_EQ(escaped.Pump(), kCancelPressed);
}

// For the one source that needs it, the Cancel button takes the focus back
// when another window takes it.
TEST_F(QtTransferProgressTest, TheCancelButtonKeepsTheFocusWhenAsked) {
    // The run with false is the control: it shows that the other window really does take the focus
    // when nothing takes it back.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        QtTransferProgress progress;
        progress.Show({16, nullptr, false, keep});
        QPushButton* cancel = progress.window()->cancelButton();
        progress.window()->activateWindow();
        cancel->setFocus();
        // A widget has the focus only while its window is the active one, so the test waits for
        // activation before it relies on hasFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(progress.window()));
        ASSERT_TRUE(cancel->hasFocus());
        QWidget other;
        // A plain QWidget takes no focus by default. With this policy the other window is a real
        // rival for it.
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // Two rounds of events, so that work queued while the first round runs is also done before
        // the focus is judged.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel->hasFocus(), keep);
    }
}

// A grey page whose rows are numbered by their value, stored bottom-up.
struct GreyPage {
    // One byte a pixel without padding at the row ends, so the stride equals the width; the tests
    // use widths of 100 and 20, which are multiples of four.
    GreyPage(std::uint32_t width, std::uint32_t height) : bytes(width * height) {
        stride = width;
        for (std::uint32_t row = 0; row < height; ++row) {
            // Row 0 is the top of the picture and goes last in memory: on a page of 100 x 200 it
            // starts at byte 199 * 100 = 19900. The value is cut to a byte, so rows are told apart
            // only up to 256 of them.
            std::fill_n(bytes.begin() + (height - 1 - row) * width, width,
                        static_cast<std::uint8_t>(row));
        }
        // Entry i of the colour table is the grey i, four bytes an entry, so a pixel's index is
        // also the grey that is read from the canvas.
        for (int i = 0; i < 256; ++i)
            colours.insert(colours.end(),
                           {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                            static_cast<std::uint8_t>(i), 0});
        // The view points into bytes, and a strip points into colours as well, so the page must
        // outlive every strip made from it.
        rows = {bytes.data(), stride, height, width, 8, false, false};
    }
    // A strip carries the view of the whole page and names its own part by first row and count,
    // with rows counted from the top of the picture.
    PreviewStrip Strip(std::uint64_t firstRow, std::uint64_t count, bool rowExact) const {
        return {rows, colours.data(), 256, firstRow, count, rowExact};
    }

    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> colours;
    std::size_t stride;
    twainport::DibRows rows;
};

// The grey of the canvas at one point (transparent: -1).
int GreyAt(const QtTransferProgress& progress, int x, int y) {
    // An alpha of 0 marks a point no strip has reached. It has to be told apart from a drawn 0,
    // which is the grey of row 0.
    const QRgb pixel = progress.canvas()->image().pixel(x, y);
    return qAlpha(pixel) == 0 ? -1 : qGray(pixel);
}

// A preview smaller than the page shows the whole page scaled down, its top
// row at the top.
TEST_F(QtTransferProgressTest, TheScaledPreviewShowsTheWholePage) {
    // Declared before the progress object and so destroyed after it; the canvas is a child of this
    // widget.
    QWidget preview;
    preview.resize(50, 100);
    const GreyPage page(100, 200);
    QtTransferProgress progress;
    progress.DrawStrip(&preview, page.Strip(0, 100, false));
    EXPECT_EQ(GreyAt(progress, 10, 10), 20);
    EXPECT_EQ(GreyAt(progress, 10, 60), -1) << "not drawn yet";
    progress.DrawStrip(&preview, page.Strip(100, 100, false));
    EXPECT_EQ(GreyAt(progress, 10, 60), 120);
    EXPECT_EQ(GreyAt(progress, 49, 99), 198);
    progress.DrawStrip(nullptr, page.Strip(0, 100, false));
    EXPECT_EQ(progress.canvas()->parentWidget(), &preview) << "nothing without a preview";
}

// Row-exact strips go to their own rows and start again at the top once the
// window's height is used up.
TEST_F(QtTransferProgressTest, RowExactDrawingWrapsAtTheWindowHeight) {
    QWidget preview;
    preview.resize(40, 10);
    const GreyPage page(20, 30);
    QtTransferProgress progress;
    progress.DrawStrip(&preview, page.Strip(0, 8, true));
    EXPECT_EQ(GreyAt(progress, 5, 7), 7);
    EXPECT_EQ(GreyAt(progress, 25, 7), -1) << "beyond the page's width";
    progress.DrawStrip(&preview, page.Strip(8, 8, true));
    EXPECT_EQ(GreyAt(progress, 5, 9), 9);
    EXPECT_EQ(GreyAt(progress, 5, 0), 10);
    EXPECT_EQ(GreyAt(progress, 5, 5), 15);
    EXPECT_EQ(GreyAt(progress, 5, 6), 6) << "not overdrawn yet";
}

TEST_F(QtTransferProgressTest, TheCanvasGoesWithTheTransfer) {
    QWidget preview;
    preview.resize(40, 10);
    const GreyPage page(20, 30);
    // Held by pointer so that it can be destroyed while the preview is still alive to be looked
    // at.
    auto progress = std::make_unique<QtTransferProgress>();
    progress->DrawStrip(&preview, page.Strip(0, 8, false));
    EXPECT_EQ(preview.children().size(), 1);
    progress.reset();
    EXPECT_TRUE(preview.children().isEmpty());
}

// The notice is shown over its owner while the conversion's scope lasts.
TEST_F(QtTransferProgressTest, TheConversionNoticeDisablesItsOwnerWhileShown) {
    twainport::QtConversionNotice notice;
    twainport::InstallConversionNotice(&notice);
    {
        const twainport::ConversionNoticeScope converting(&owner_);
        ASSERT_NE(notice.window(), nullptr);
        EXPECT_TRUE(notice.window()->isVisible());
        EXPECT_FALSE(owner_.isEnabled());
    }
    EXPECT_EQ(notice.window(), nullptr);
    EXPECT_TRUE(owner_.isEnabled());
    // The installed pointer refers to a local object, so it is taken out before the test ends. The
    // scope that follows then finds no notice and leaves the owner alone.
    twainport::InstallConversionNotice(nullptr);
    const twainport::ConversionNoticeScope none(&owner_);
    EXPECT_TRUE(owner_.isEnabled()) << "nothing is shown without the Qt form";
}

// A transfer from the fake manager, whose Cancel is pressed in the window
// at the first pump.
class CancelledTransferTest : public twainport_testing::ConnectionTest {
protected:
    CancelledTransferTest() { testing_support::EnsureApplication(); }
};

// Passes each call on to a real QtTransferProgress and presses its Cancel button once on the way,
// as a user would in the middle of a transfer.
class CancellingProgress final : public twainport::TransferProgress {
public:
    void Show(const ProgressStart& start) override { inner.Show(start); }
    void Step() override { inner.Step(); }
    void Finish() override { inner.Finish(); }
    int Pump() override {
        // Before Show there is no button to press, so such a pump is just passed on. The click
        // comes before the inner Pump, so that the same call already reports it.
        if (inner.window() != nullptr && !clicked) {
            QTest::mouseClick(inner.window()->cancelButton(), Qt::LeftButton);
            clicked = true;
        }
        return inner.Pump();
    }
    void Close() override { inner.Close(); }
    void DrawStrip(void* preview, const PreviewStrip& strip) override {
        inner.DrawStrip(preview, strip);
    }

    QtTransferProgress inner;
    bool clicked = false;
};

// Three strips of ten rows make up the 30 rows announced, but the transfer is cancelled before
// they are all used. It must then close the window, hand out no picture and leave the source open
// but no longer enabled, which is state 4.
TEST_F(CancelledTransferTest, CancelInTheWindowEndsTheTransferWithMinusOne) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    TW_IMAGEINFO info{};
    info.XResolution = {300, 0};
    info.YResolution = info.XResolution;
    info.ImageWidth = 4;
    info.ImageLength = 30;
    info.BitsPerPixel = 8;
    info.PixelType = TWPT_GRAY;
    FakeDsmSetImageInfo(&info);
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    // Four pixels of one byte in each of ten rows make 40 bytes.
    const std::vector<std::uint8_t> strip(40, 1);
    for (int i = 0; i < 3; ++i)
        FakeDsmAddStrip(4, 10, strip.data(), 40, 0);
    ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
    CancellingProgress progress;
    void* dib = nullptr;
    EXPECT_EQ(twainport::ReadTwain(*connection_, nullptr, &dib, 0x100, progress),
              twainport::ReadResult::Cancelled);
    EXPECT_TRUE(progress.clicked);
    EXPECT_EQ(progress.inner.window(), nullptr) << "closed";
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(FakeDsmState(), 4);
    twainport::CloseTwain(*connection_);
}

}  // namespace
