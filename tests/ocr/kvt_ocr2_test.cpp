/*
 * Checks the OCR control through its widget and its engine: the size at which it shows an image,
 * what it does with an unreadable file, and which part of a page is read after a drag. Each test
 * first sets a painted page of two lines as the image. Mouse events go to the widget in display
 * coordinates, and the engine's text then shows which area was chosen in the picture.
 */
#include "ocr/kvt_ocr2.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "tests/ocr/painted_page.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"

namespace {

using ocr_testing::PaintedPage;

class KvtOcr2Test : public ::testing::Test {
protected:
    // A page of two lines, set as the control's image.
    PaintedPage TakeTwoLines() {
        PaintedPage page(800, 400);
        page.AddLine(60, 120, QStringLiteral("一行目の文章"));
        page.AddLine(60, 300, QStringLiteral("二行目の文章"));
        const std::string path = dir_ / "page.png";
        // EXPECT and not ASSERT, since gtest's fatal checks cannot be used in a function that
        // returns a value. The page is returned so that a test can ask where its lines lie.
        EXPECT_TRUE(page.Save(path));
        EXPECT_EQ(control_.SetImageFile(path), 0);
        return page;
    }

    // sendEvent delivers the event at once, so the control has dealt with it when this returns and
    // no event loop is needed.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, control_.widget()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(control_.widget(), &event);
    }

    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        // On a release Qt leaves the released button out of the held buttons, so NoButton is what
        // a real mouse would give.
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    QApplication& app_ = testing_support::EnsureApplication();
    testing_support::TempDir dir_;
    CKvtOcr2 control_;
};

TEST_F(KvtOcr2Test, ShowsTheImageAtOneNthOfItsSize) {
    TakeTwoLines();
    struct Case {
        short scale;
        QSize shown;
    };
    // 1, 2, 4, 8 and 16 divide the size, so 4 turns 800 by 400 into 200 by 100. The unsupported 3
    // and 0 are shown like 16, at 50 by 25.
    const Case cases[] = {{1, {800, 400}}, {2, {400, 200}}, {4, {200, 100}}, {8, {100, 50}},
                          {16, {50, 25}},  {3, {50, 25}},   {0, {50, 25}}};
    for (const Case& c : cases) {
        control_.SetDisplayScale(c.scale);
        EXPECT_EQ(control_.widget()->size(), c.shown) << c.scale;
    }
}

TEST_F(KvtOcr2Test, AnUnreadableImageShowsNothing) {
    TakeTwoLines();
    // The failed load must also drop the page shown before, which is why a good image is set
    // first.
    EXPECT_NE(control_.SetImageFile(dir_ / "missing.png"), 0);
    EXPECT_TRUE(control_.widget()->size().isEmpty());
}

// A drag over the image at half size chooses the area in image pixels; in
// area mode 0 the whole page is read whatever was dragged.
TEST_F(KvtOcr2Test, ADragInAreaModeOneChoosesTheArea) {
    struct Case {
        short areaMode;
        const char* text;
    };
    for (const Case& c :
         {Case{1, "二行目の文章\r\n"}, Case{0, "一行目の文章\r\n二行目の文章\r\n"}}) {
        const PaintedPage page = TakeTwoLines();
        control_.SetDisplayScale(2);
        control_.SetAreaMode(c.areaMode);
        // Ten pixels of margin on each side keep the strokes of the second line inside the area.
        const QRect line = page.LineRect(1).adjusted(-10, -10, 10, 10);
        // The widget shows the page at half size, so image coordinates are halved to get mouse
        // positions: image x 50 is at 25. The control has to double them again to read the right
        // line.
        Drag(line.topLeft() / 2, line.bottomRight() / 2);
        ASSERT_EQ(control_.engine().Recognize(), 0);
        EXPECT_EQ(control_.engine().GetText(), c.text);
    }
}

}  // namespace
