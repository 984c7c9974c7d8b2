// The page-order dialog and its drag-sort list, offscreen, driven by mouse
// events sent to the list: drops between rows and at both ends, drops next
// to the selection and outside the list refused, a right click during a
// drag, the title sort both ways, OK and Cancel; and the rows' drag
// pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "panes/dlg_page_sort.h"
#include "panes/drag_sort_list_ctrl.h"
#include "panes/list_drag_images.h"
#include "panes/page_row_icons.h"
#include "platform/modal_runner.h"
#include "tests/panes/drag_sort_driver.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

// Drives the page-order dialog with synthetic mouse events and checks the order it reports, the
// feedback during a drag and the pictures that follow the pointer. An order is a list of original
// row positions: entry i names the row that now stands at place i. A drag test opens the dialog,
// selects rows by clicks, starts the drag, looks at the list in mid-drag and then drops. Dragging
// state, insertion mark and picture exist only between those last steps, so they must be read
// before the drop.
std::vector<ItemInfo> Pages(const std::vector<std::string>& titles) {
    std::vector<ItemInfo> pages;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        pages.push_back({.ItemNo = number,
                         .Title = titles[i],
                         .ItemExt = "png",
                         .ImageLevel = 1,
                         .StackNo = 1,
                         .PageNo = number});
    }
    return pages;
}

// The order of an untouched list: 4 gives 0, 1, 2, 3.
std::vector<int> Identity(int count) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    return order;
}

class PageSortTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::string>& titles = {"p0", "p1", "p2", "p3", "p4"},
              bool showExtensions = false) {
        // Opening again resets the list to the given titles, which lets one test run many cases on
        // the same dialog without carrying over an earlier order.
        dialog.SetPages(Pages(titles), showExtensions);
        dialog.InitDialog();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    CDragSortListCtrl& List() { return dialog.List(); }
    QRect Row(int row) { return List().visualItemRect(List().topLevelItem(row)); }
    // Selects the rows with clicks, Ctrl held after the first.
    void Select(const std::vector<int>& rows) {
        // Empty for the first click, which therefore replaces any earlier selection; the Ctrl
        // clicks after it add to it.
        Qt::KeyboardModifiers modifiers;
        for (const int row : rows) {
            QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers, Row(row).center());
            modifiers = Qt::ControlModifier;
        }
    }
    void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
        pane_testing::SendMouse(List(), type, point, button, buttons);
    }
    void StartDrag(int row, QPoint to) {
        pane_testing::StartRowDrag(List(), row, to);
        // If the drag did not begin, the checks that follow would say nothing about dropping.
        ASSERT_TRUE(List().Dragging());
    }
    void Drop(QPoint at) { pane_testing::DropRows(List(), at); }
    // Just inside the top of `row`, and below the last row.
    QPoint AtTopOf(int row) { return pane_testing::AtTopOfRow(List(), row); }
    // Three pixels under the last row is empty space, which the list reads as an insertion index
    // equal to the row count.
    QPoint BelowLast() { return QPoint(30, Row(List().topLevelItemCount() - 1).bottom() + 3); }

    QApplication& application = testing_support::EnsureApplication();
    CDlgPageSort dialog;
};

TEST_F(PageSortTest, DroppedRowsGoWhereTheyAreDroppedAndNowhereNextToThemselves) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int dragged;
        int dropBefore;  // the row count: below the last row; -1: outside
        bool allowed;
        std::vector<int> order;
    };
    // Moved rows keep their own sequence. Taking 1 and 3 out of five rows leaves 0, 2, 4, and
    // dropping them at the end gives 0, 2, 4, 1, 3. For the block 2 and 3 the places before rows
    // 2, 3 and 4 would change nothing, so they are refused, and so is row 4 dropped at the end.
    const Case cases[] = {
        {"rows 2 and 3 between 0 and 1", {2, 3}, 2, 1, true, {0, 2, 3, 1, 4}},
        {"rows 2 and 3 below the last row", {2, 3}, 3, 5, true, {0, 1, 4, 2, 3}},
        {"rows 2 and 3 above the first row", {2, 3}, 2, 0, true, {2, 3, 0, 1, 4}},
        {"rows 1 and 3 between 4 and the end", {1, 3}, 1, 5, true, {0, 2, 4, 1, 3}},
        {"just above the selection", {2, 3}, 2, 2, false, {0, 1, 2, 3, 4}},
        {"inside the selection", {2, 3}, 2, 3, false, {0, 1, 2, 3, 4}},
        {"just below the selection", {2, 3}, 3, 4, false, {0, 1, 2, 3, 4}},
        {"the last row below itself", {4}, 4, 5, false, {0, 1, 2, 3, 4}},
        {"outside the list", {2, 3}, 2, -1, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Open();
        Select(c.selected);
        // A negative height lies above the viewport and so outside the list.
        const QPoint to = c.dropBefore == -1  ? QPoint(30, -40)
                          : c.dropBefore == 5 ? BelowLast()
                                              : AtTopOf(c.dropBefore);
        StartDrag(c.dragged, to);
        // The index is reported even where the drop is refused: 2, 3, 4 and 5 in the refused cases
        // inside the list. InsertionAllowed() alone tells whether it may be used, and the line and
        // the cursor follow that.
        EXPECT_EQ(List().InsertionIndex(), c.dropBefore) << c.name;
        EXPECT_EQ(List().InsertionAllowed(), c.allowed) << c.name;
        EXPECT_EQ(List().InsertionLineY().has_value(), c.allowed) << c.name;
        EXPECT_EQ(List().viewport()->cursor().shape(),
                  c.allowed ? Qt::ArrowCursor : Qt::ForbiddenCursor)
            << c.name;
        Drop(to);
        EXPECT_FALSE(List().Dragging()) << c.name;
        EXPECT_EQ(List().InsertionIndex(), -1) << c.name;
        EXPECT_EQ(List().Order(), c.order) << c.name;
        // The moved rows stay selected.
        std::vector<int> selected;
        // UserRole holds the row's original position. After the first case rows 1 and 2 are
        // selected and carry 2 and 3, so the result is compared with the selection made before the
        // move.
        for (int row = 0; row < List().topLevelItemCount(); ++row)
            if (List().topLevelItem(row)->isSelected())
                selected.push_back(List().topLevelItem(row)->data(0, Qt::UserRole).toInt());
        EXPECT_EQ(selected, c.selected) << c.name;
        dialog.accept();
        EXPECT_EQ(dialog.Order(), c.order) << c.name;
    }
}

TEST_F(PageSortTest, TheInsertionLineIsPaintedWhereTheRowsWouldGo) {
    Open();
    Select({2, 3});
    // Grabbed after the rows are selected, so that the selection's colours do not count as a
    // difference.
    const QImage before = List().viewport()->grab().toImage();
    StartDrag(2, AtTopOf(1));
    const std::optional<int> line = List().InsertionLineY();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, Row(1).top());
    const QImage during = List().viewport()->grab().toImage();
    // The line also covers the pixel just above the row's top edge, and that one is sampled.
    const QPoint onLine(List().viewport()->width() / 2, *line - 1);
    const QRgb under = before.pixel(onLine);
    // The line inverts what lies under it: red and green are flipped and blue stays, so white
    // FFFFFF would turn into 0000FF. The mask leaves alpha out of the comparison.
    EXPECT_EQ(during.pixel(onLine) & 0xFFFFFF, (under ^ 0xFFFF00) & 0xFFFFFF);
    // A point in the middle of row 0 must stay as it was, so the painting is limited to the line.
    const QPoint away(onLine.x(), Row(0).center().y());
    EXPECT_EQ(during.pixel(away), before.pixel(away));
    Drop(AtTopOf(1));
    EXPECT_EQ(List().viewport()->grab().toImage().pixel(onLine), before.pixel(onLine))
        << "the line is gone after the drop";
}

TEST_F(PageSortTest, ARightClickDuringADragIsIgnored) {
    Open();
    Select({2, 3});
    StartDrag(2, AtTopOf(1));
    // The last argument names the buttons held after the event: both during the press, only the
    // left after the release. The left button therefore stays down and the drag must go on.
    Send(QEvent::MouseButtonPress, Row(4).center(), Qt::RightButton,
         Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseButtonRelease, Row(4).center(), Qt::RightButton, Qt::LeftButton);
    EXPECT_TRUE(List().Dragging());
    EXPECT_TRUE(List().topLevelItem(2)->isSelected());
    EXPECT_TRUE(List().topLevelItem(3)->isSelected());
    // Were the right press handled as usual, it could select row 4 and change which rows are being
    // dragged.
    EXPECT_FALSE(List().topLevelItem(4)->isSelected());
    Send(QEvent::MouseMove, AtTopOf(1), Qt::NoButton, Qt::LeftButton);
    Drop(AtTopOf(1));
    EXPECT_EQ(List().Order(), (std::vector<int>{0, 2, 3, 1, 4}));
}

TEST_F(PageSortTest, ClicksOnTheHeadingSortTheTitlesUpThenDown) {
    // Titles at positions 0 to 4; ASCII case counts only between equal keys.
    Open({"b", "C", "a", "B", "c"});
    QHeaderView* header = List().header();
    const QPoint heading(header->sectionViewportPosition(0) + 20, header->height() / 2);
    // Each list gives original positions. Rising, the titles run a, B, b, C, c, which are
    // positions 2, 3, 0, 1, 4: letters equal but for case stand with the capital first. The second
    // click gives the exact reverse, and the third sorts upwards again.
    const std::vector<std::vector<int>> expected = {
        {2, 3, 0, 1, 4},  // a B b C c
        {4, 1, 0, 3, 2},  // c C b B a
        {2, 3, 0, 1, 4},
    };
    for (const std::vector<int>& order : expected) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        EXPECT_EQ(List().Order(), order);
    }
}

TEST_F(PageSortTest, RowsReadTheTitlesWithTheirExtensionsWhenShown) {
    Open({"見積", "請求"}, true);
    EXPECT_EQ(List().topLevelItem(0)->text(0).toStdString(), "見積.png");
    EXPECT_EQ(List().topLevelItem(1)->text(0).toStdString(), "請求.png");
    EXPECT_EQ(List().topLevelItem(0)->icon(0).pixmap(16, 16).toImage(),
              page_row_icons::Icon(page_row_icons::kImage).toImage());
    EXPECT_EQ(List().header()->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
              "タイトル");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "頁並べ替え");
}

TEST(PageSortAskTest, OkWithoutChangeGivesThePresentOrderAndCancelNothing) {
    testing_support::EnsureApplication();
    struct Case {
        const char* name;
        bool ok;
        std::optional<std::vector<int>> answer;
    };
    // OK without a move still answers with a full order, 0 to 3, whereas Cancel gives no value at
    // all. A caller can thus tell "unchanged" from "given up".
    const Case cases[] = {
        {"OK", true, Identity(4)},
        {"Cancel", false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Used after the run only for a comparison with null, since the dialog it pointed to need
        // not exist any more. The pointer form of dynamic_cast gives null for another kind of
        // dialog, so the check covers the type as well.
        CDlgPageSort* shownDialog = nullptr;
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            shownDialog = dynamic_cast<CDlgPageSort*>(&shown);
            const char* button = c.ok ? "c1" : "c2";
            shown.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            return shown.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        EXPECT_EQ(CDlgPageSort::AskOrder(nullptr, Pages({"a", "b", "c", "d"}), false), c.answer)
            << c.name;
        EXPECT_EQ(runner.Runs(), 1) << c.name;
        EXPECT_NE(shownDialog, nullptr) << c.name;
    }
}

// The drag pictures.

class DragPictureTest : public PageSortTest {
protected:
    // True as soon as one pixel in the area is not fully transparent. A false result therefore
    // means that the area is completely empty. QRect's bottom() and right() are inclusive, hence
    // the <= in both loops.
    static bool Opaque(const QImage& image, QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0) return true;
        return false;
    }
};

TEST_F(DragPictureTest, OneRowShowsItsIconAndLabel) {
    Open();
    Select({1});
    StartDrag(1, AtTopOf(4));
    const QImage picture = List().DragPicture().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.height(), Row(1).height());
    // The icon stands at the left, the label's text after it.
    EXPECT_TRUE(Opaque(picture, QRect(0, 0, 24, picture.height())));
    EXPECT_TRUE(Opaque(picture, QRect(24, 0, 30, picture.height())));
    // The short title ends well before the right edge, and the rest of the picture must stay
    // transparent.
    EXPECT_FALSE(Opaque(picture, QRect(picture.width() - 20, 0, 20, picture.height())));
    Drop(AtTopOf(4));
    // The picture belongs to the drag and is gone after the drop.
    EXPECT_TRUE(List().DragPicture().isNull());
}

TEST_F(DragPictureTest, ThreeRowsShowThreeBoxesWithLines) {
    Open();
    Select({0, 2, 4});
    StartDrag(2, BelowLast());
    const QImage picture = List().DragPicture().toImage();
    ASSERT_FALSE(picture.isNull());
    // The picture reaches from the first selected row to the last, with the unselected rows
    // between them as gaps. The 1 is added because bottom() is the last row of pixels inside the
    // rectangle.
    EXPECT_EQ(picture.height(), Row(4).bottom() - Row(0).top() + 1);
    const QColor grey(128, 128, 128);
    for (const int row : {0, 2, 4}) {
        // The picture's y 0 is the top of row 0, so list positions are shifted by that much.
        const int top = Row(row).top() - Row(0).top();
        const int middle = top + Row(row).height() / 2;
        int greys = 0;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, middle) == grey) ++greys;
        // The line crosses the label, which takes up most of the width, so more than half the
        // pixels at the row's middle have to be grey.
        EXPECT_GT(greys, picture.width() / 2) << "the line of row " << row;
    }
    // Rows 1 and 3 are not selected, and at their middle nothing may be painted.
    for (const int row : {1, 3}) {
        const int middle = Row(row).top() - Row(0).top() + Row(row).height() / 2;
        EXPECT_FALSE(Opaque(picture, QRect(0, middle, picture.width(), 1))) << "row " << row;
    }
}

TEST(DragImageTest, TheSelectionPictureOutlinesEachIconAndCrossesEachLabel) {
    testing_support::EnsureApplication();
    // Together the rectangles span x 10 to 130 and y 20 to 76. That gives the origin 10, 20 and
    // the size 120 by 56 expected below, and picture coordinates are these less the origin.
    const std::vector<list_drag_images::DragRow> rows = {
        {QRect(10, 20, 16, 16), QRect(30, 20, 100, 16), {}, QStringLiteral("a")},
        {QRect(10, 60, 16, 16), QRect(30, 60, 60, 16), {}, QStringLiteral("b")},
    };
    const list_drag_images::DragImage image = list_drag_images::MakeSelectionDragImage(rows);
    EXPECT_EQ(image.origin, QPoint(10, 20));
    EXPECT_EQ(image.picture.size(), QSize(120, 56));
    const QImage picture = image.picture.toImage();
    const QColor grey(128, 128, 128);
    EXPECT_EQ(picture.pixelColor(0, 0), grey);
    // The box is 16 pixels wide and outlined inside its rectangle, so its corners are 0 and 15.
    EXPECT_EQ(picture.pixelColor(15, 15), grey);
    EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 0) << "inside a box";
    EXPECT_EQ(picture.pixelColor(20, 8), grey) << "the first label's line";
    EXPECT_EQ(picture.pixelColor(119, 8), grey);
    // The second label starts at 30 - 10 = 20 and is 60 wide, so its last pixel is 79. Its middle
    // is 60 - 20 + 8 = 48. The line ends with its own label and not with the picture, so x 100 is
    // empty.
    EXPECT_EQ(picture.pixelColor(79, 48), grey) << "the second label's line";
    EXPECT_EQ(qAlpha(picture.pixel(100, 48)), 0) << "beyond the second label";
}

}  // namespace
