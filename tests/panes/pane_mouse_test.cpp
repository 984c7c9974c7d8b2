// The thumbnail pane's own mouse and keys in folder mode, over a real folder
// database, offscreen: the band, the background menu, dragging cells to move
// them or to merge them with another cell, and the drop targets.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "app/core/command_ids.h"
#include "panes/cell_layout.h"
#include "panes/drag_outlines.h"
#include "panes/message_key.h"
#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_text_line.h"
#include "platform/clipboard_format.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "store/sql_fault.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"

namespace pane_testing {
namespace {

// One item of a menu as it would open.
struct MenuItem {
    // Taken from the action's data, which holds the command to run; toInt makes 0 of an action
    // without one.
    int id;
    std::string text;
    bool enabled;
    bool checked;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

std::vector<MenuItem> ItemsOf(const QMenu& menu) {
    std::vector<MenuItem> items;
    for (const QAction* action : menu.actions()) {
        // Separators carry no command, so the expected lists name the entries alone and do not pin
        // where the lines stand.
        if (action->isSeparator()) continue;
        items.push_back({action->data().toInt(), action->text().toStdString(), action->isEnabled(),
                         action->isChecked()});
    }
    return items;
}

void Send(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // The held buttons are those after the event, so a release holds none, while a move names no
    // causing button and carries the held one in this set. sendEvent runs the handler before it
    // returns, so a check may follow at once.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class PaneMouseTest : public PaneTest {
protected:
    // The viewport is the pane less its scroll bars and frame. Mouse points in these tests are
    // counted from its corner and need mapping before they are compared with a picture of the
    // whole pane.
    QWidget& Client() { return *pane->viewport(); }

    // A band from `from` (a point on the background) to `to`, in the pane's
    // client coordinates, through `via`.
    void Band(QPoint from, QPoint to, const std::vector<QPoint>& via = {}) {
        // The points are sent as separate moves, so `via` can make the pane see a small step
        // before the last jump. The release falls on the same spot as the last move.
        Send(Client(), QEvent::MouseButtonPress, Qt::LeftButton, from);
        for (const QPoint point : via)
            Send(Client(), QEvent::MouseMove, Qt::LeftButton, point);
        Send(Client(), QEvent::MouseMove, Qt::LeftButton, to);
        Send(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }

    // Drags the selected cells from `from` by each of `steps` in turn and
    // releases them there (client coordinates), the pointer following;
    // answers whether the pane took it for a drag.
    bool Drag(QPoint from, const std::vector<QPoint>& steps, bool ctrl = false) {
        // TrackCellDrag gets the step alone, so the cursor is put at the new point before the call
        // for the pane to find what lies under it. `at` sums the steps and ends as the release
        // point.
        QPoint at = from;
        QCursor::setPos(Client().mapToGlobal(at));
        pane->ArmCellDrag(true);
        pane->BeginCellDrag();
        for (const QPoint step : steps) {
            at += step;
            QCursor::setPos(Client().mapToGlobal(at));
            pane->TrackCellDrag(ctrl, step);
        }
        return pane->EndCellDrag(ctrl, at);
    }

    std::vector<int> Selected() { return pane->SelectedEntries(); }

    // Unlike InPane this counts from the viewport's corner, so its results can be given to Send,
    // Band and Drag. The part must lie inside the viewport, as mapTo wants a parent to map to.
    QRect InClient(const QWidget& part) {
        return QRect(part.mapTo(&Client(), QPoint(0, 0)), part.size());
    }

    // Reads the folder's record and not the cell, so a test can tell a stored move from one that
    // is merely shown. Stacks and items keep their places in different fields.
    QPoint StoredAnchor(ObjectKey key) {
        StackInfo stack;
        ItemInfo item;
        EXPECT_EQ(document.ReadObjectInfo(key, stack, item), 0);
        if (key.Kind == ObjectKey::kStack) return QPoint(stack.StackPosX, stack.StackPosY);
        return QPoint(item.SingleItemPosX, item.SingleItemPosY);
    }

    // The titles of a stack's pages in order.
    std::vector<std::string> Pages(int stackNo) {
        StackInfo stack;
        EXPECT_EQ(document.FolderDb().GetStackInfo(stackNo, stack), 0);
        std::vector<std::string> titles;
        // Pages count from 1, and the titles come back in page order, so a wrong order after a
        // merge shows as well as a lost page.
        for (int page = 1; page <= stack.PageCount; ++page) {
            ItemInfo item;
            EXPECT_EQ(document.FolderDb().Stack2Item(stackNo, page, item), 0);
            titles.push_back(item.Title);
        }
        return titles;
    }

    // Cell indexes follow this order, so the place of a key in the list is also the index of its
    // cell.
    std::vector<ObjectKey> HolderKeys() {
        std::vector<ObjectKey> keys;
        ItemHolder& holder = document.Holder();
        for (int i = 0; i < holder.GetSize(); ++i)
            keys.push_back(holder.GetAt(i).Key());
        return keys;
    }

    // The menu a right click on the background opens, choosing `choose`.
    std::vector<MenuItem> RightClick(int choose = 0) {
        std::vector<MenuItem> items;
        // The runner takes the place of showing the menu, so it must be made before the click. It
        // copies the entries while the menu exists and returns the command to choose; 0 chooses
        // none.
        const MenuRunnerFunction runner([&items, choose](QMenu& menu, QPoint) {
            items = ItemsOf(menu);
            return choose;
        });
        Send(Client(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(2, 2));
        Send(Client(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(2, 2));
        return items;
    }

    // A document "資料" of two pages at (120, 10), and the items "A" and "B"
    // at (300, 10) and (450, 10).
    void OpenThree() {
        // The stack becomes cell 0, A cell 1 and B cell 2, and the tests below rely on these
        // indexes. The two pages have no cells of their own.
        MakeFolder({Insert(StackRow{.stackNo = 1, .title = "資料", .position = {120, 10}}),
                    Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                    Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                    ThumbRow(1, Solid(Qt::red, 90, 110)), ThumbRow(2, Solid(Qt::red, 90, 110)),
                    Insert(ItemRow{.itemNo = 3, .title = "A", .position = {300, 10}}),
                    ThumbRow(3, Solid(Qt::green, 60, 50)),
                    Insert(ItemRow{.itemNo = 4, .title = "B", .position = {450, 10}}),
                    ThumbRow(4, Solid(Qt::blue, 70, 40))});
        Open();
        QCoreApplication::processEvents();
    }

    // `count` single items without places, titled "d01", "d02", ...
    void OpenItems(int count, QSize size) {
        std::vector<std::string> rows;
        for (int i = 1; i <= count; ++i) {
            // The leading zero keeps text order equal to number order up to 99.
            const std::string title = (i < 10 ? "d0" : "d") + std::to_string(i);
            rows.push_back(Insert(ItemRow{.itemNo = i, .title = title}));
            rows.push_back(ThumbRow(i, Solid(Qt::gray, 90, 110)));
        }
        MakeFolder(rows);
        Open(size);
        QCoreApplication::processEvents();
    }
};

TEST_F(PaneMouseTest, TheBandSelectsTheCellsWhosePartsItTouchesAndNothingInTheGaps) {
    OpenThree();
    CThumbnailCell& stack = Cell(0);
    ASSERT_EQ(stack.Key(), (ObjectKey{ObjectKey::kStack, 1}));
    const QRect bar = InClient(stack.PageBar());
    const QRect documentTitle = InClient(stack.DocumentTitleLine());
    const QRect pageTitle = InClient(stack.PageTitleLine());
    const QRect picture = InClient(stack);
    const QRect itemTitle = InClient(Cell(1).PageTitleLine());
    // A title may stick out to the left of its picture, so the cell begins at the smaller of the
    // two edges.
    const int itemLeft = std::min(itemTitle.left(), InClient(Cell(1)).left());
    // Beside the narrow caption lines, above the picture.
    const QPoint gapTop(picture.left() + 2, documentTitle.top());
    const QPoint gapBottom(picture.left() + 6, picture.top());
    // Checks the test's own setting: the band must lie left of both captions, or the empty result
    // expected for it would prove nothing.
    ASSERT_LT(gapBottom.x(), std::min(documentTitle.left(), pageTitle.left()));

    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
        std::vector<int> selected;
    };
    // Where a part is to be touched, the band starts on the background beside it and ends in its
    // middle, so a part that did not count would leave its cell out.
    const Case cases[] = {
        {"page bar", QPoint(bar.center().x(), bar.bottom() + 6), bar.center(), {0}},
        {"document title", QPoint(documentTitle.center().x(), 2), documentTitle.center(), {0}},
        {"page title",
         QPoint(pageTitle.left() - 8, pageTitle.center().y()),
         pageTitle.center(),
         {0}},
        {"picture", QPoint(picture.left() - 8, picture.center().y()), picture.center(), {0}},
        {"beside the captions", gapTop, gapBottom, {}},
        {"between the cells",
         QPoint(picture.right() + 8, 2),
         QPoint(itemLeft - 2, bar.bottom()),
         {}},
        {"from the picture to the next title",
         QPoint(picture.center().x(), picture.bottom() + 30),
         itemTitle.center(),
         {0, 1}},
        {"press and release in one place", QPoint(2, 2), QPoint(2, 2), {}},
    };
    for (const Case& c : cases) {
        // Everything is selected first, so an empty result proves that the band took the old
        // selection away. The extra step by (1, 1) makes even the case that ends where it began
        // move out and come back.
        pane->OnSelectAll();
        Band(c.from, c.to, {c.from + QPoint(1, 1)});
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(pane->findChild<DragOutlines*>(), nullptr) << c.name << ": the band is gone";
    }
}

TEST_F(PaneMouseTest, TheBandIsDrawnWhileItIsDragged) {
    OpenThree();
    Send(Client(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 200));
    Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(60, 260));
    const DragOutlines* band = Client().findChild<DragOutlines*>();
    ASSERT_NE(band, nullptr);
    // The size is the difference of the two points, 60 - 20 = 40 by 260 - 200 = 60, so the
    // pointer's own pixel lies just outside.
    EXPECT_EQ(band->Rects(), (std::vector<QRect>{QRect(20, 200, 40, 60)}));
    const QImage shown = Grab();
    // Grab paints the whole pane, so the band's corner is mapped from the viewport first. Of the
    // two pixels compared, the one right of the corner lies on the frame and the one below that
    // inside it.
    const QPoint corner = Client().mapTo(pane.get(), QPoint(20, 200));
    EXPECT_NE(shown.pixelColor(corner + QPoint(1, 0)), shown.pixelColor(corner + QPoint(1, 1)))
        << "a one-pixel frame in half-tone";
    Send(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(60, 260));
}

TEST_F(PaneMouseTest, TheBandScrollsWithinTheBarsWhileThePointerIsOutside) {
    OpenItems(40, QSize(400, 300));
    QScrollBar* down = pane->verticalScrollBar();
    // The 40 cells need more rows than 300 pixels can show but fit the width, so one bar is there
    // and the other is not; the rest of the test depends on this.
    ASSERT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    ASSERT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const int below = Client().height() + 5;
    Send(Client(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
    // A move outside the view scrolls by 30 pixels for each event, so this one and the next reach
    // 60. The x of 500 lies outside as well, but there is no bar to scroll that way.
    Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(500, below));
    EXPECT_EQ(down->value(), 30) << "right of the pane without a horizontal bar: down only";
    Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(50, below));
    EXPECT_EQ(down->value(), 60);
    const DragOutlines* band = Client().findChild<DragOutlines*>();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Rects().front().topLeft(), QPoint(3, 3 - 60)) << "the start moves along";
    // Starts from -1 so that the body runs at least once, and ends when a move no longer changes
    // the value. The last step may be shorter than 30, hence the less-or-equal.
    for (int last = -1; down->value() != last;) {
        last = down->value();
        Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(50, below));
        EXPECT_LE(down->value() - last, 30);
    }
    EXPECT_EQ(down->value(), down->maximum()) << "as far as the bar goes";
    Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(50, 100));
    EXPECT_EQ(down->value(), down->maximum()) << "inside, the pane stands still";
    Send(Client(), QEvent::MouseMove, Qt::LeftButton, QPoint(50, -4));
    EXPECT_EQ(down->value(), down->maximum() - 30);
    Send(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(50, -4));
    // The band reaches from the first row to above the view: every cell in
    // the first column's rows up to there is selected.
    const std::vector<int> selected = Selected();
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), 0);
}

TEST_F(PaneMouseTest, AFirstStepOfOnePixelIsNoMove) {
    OpenThree();
    struct Case {
        const char* name;
        std::vector<QPoint> steps;
        bool moved;
    };
    // The two directions are measured separately, so (1, 1) still counts as one pixel. The limit
    // holds for the first step alone: a second step of a single pixel makes it a move.
    const Case cases[] = {
        {"one step of one pixel", {QPoint(1, 1)}, false},
        {"one step of two pixels", {QPoint(2, 0)}, true},
        {"two steps of one pixel", {QPoint(1, 0), QPoint(0, 1)}, true},
        {"one pixel back", {QPoint(-1, -1)}, false},
    };
    for (const Case& c : cases) {
        // Read anew for each case, as the cases that move leave B in another place for the next
        // one.
        const QPoint before = StoredAnchor({ObjectKey::kItem, 4});
        pane->SelectOnly(2);
        const QPoint from = InClient(Cell(2)).center();
        EXPECT_EQ(Drag(from, c.steps), c.moved) << c.name;
        const QPoint after = StoredAnchor({ObjectKey::kItem, 4});
        EXPECT_EQ(after != before, c.moved) << c.name;
        EXPECT_FALSE(pane->HasDragOutlines());
    }
}

TEST_F(PaneMouseTest, MovedCellsStoreTheirAnchorsAndStopAtTheContentsEdges) {
    OpenThree();
    pane->SelectOnly(0);
    Cell(2).SetSelected(true);
    // The steps add up to (30, 30), and both selected cells move by that: (120, 10) goes to (150,
    // 40) and (450, 10) to (480, 40).
    EXPECT_TRUE(Drag(InClient(Cell(2)).center(), {QPoint(10, 5), QPoint(20, 25)}));
    EXPECT_EQ(StoredAnchor({ObjectKey::kStack, 1}), QPoint(150, 40));
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 4}), QPoint(480, 40));
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 3}), QPoint(300, 10)) << "not selected";
    EXPECT_EQ(Cell(0).GetTopCenter(), QPoint(150, 40));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2})) << "a drag keeps the selection";

    // Far past the left and top edges: the cell's left edge stops at 0, its
    // anchor at the top.
    pane->SelectOnly(2);
    const int width = Cell(2).GetExtent().width();
    // The steps add up to (-460, -60) and would put the anchor at (20, -20). The anchor is the
    // middle of the top edge, so a left edge at 0 means x = width / 2.
    EXPECT_TRUE(Drag(InClient(Cell(2)).center(), {QPoint(-230, -30), QPoint(-230, -30)}));
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 4}), QPoint(width / 2, 0));
    EXPECT_EQ(Cell(2).GetTopCenter(), QPoint(width / 2, 0));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(PaneMouseTest, ReleasingOverASelectedCellMovesTheSelection) {
    OpenThree();
    pane->SelectOnly(1);
    Cell(2).SetSelected(true);
    const QPoint a = InClient(Cell(1)).center();
    const QPoint b = InClient(Cell(2)).center();
    // The two steps add up to b - a, so the pointer ends on B's centre. B is itself selected and
    // therefore no target to merge with; A goes 150 to the right, from 300 to 450.
    EXPECT_TRUE(Drag(a, {QPoint(5, 0), b - a - QPoint(5, 0)}));
    EXPECT_EQ(pane->CellCount(), 3) << "nothing merged";
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 3}), QPoint(450, 10));
}

TEST_F(PaneMouseTest, DroppingOnACellMergesTheSelectionWithIt) {
    // The pane is opened once over an empty folder; the cases then change the folder under it
    // through the document.
    MakeFolder({});
    Open();
    struct Case {
        const char* name;
        std::vector<ObjectKey> selected;
        ObjectKey target;
        std::string title;
        std::vector<std::string> pages;
        QSize thumbSize;
        QPoint position;
    };
    // A document "A", an item "A" and an item "B".
    const std::vector<std::string> rows = {
        Insert(StackRow{.stackNo = 1, .title = "A", .position = {300, 200}}),
        Insert(ItemRow{.itemNo = 1, .title = "a1", .stackNo = 1, .pageNo = 1}),
        Insert(ItemRow{.itemNo = 2, .title = "a2", .stackNo = 1, .pageNo = 2}),
        ThumbRow(1, Solid(Qt::red, 100, 120)),
        Insert(ItemRow{.itemNo = 3, .title = "A", .officialDate = 20200101, .position = {60, 10}}),
        ThumbRow(3, Solid(Qt::green, 60, 50)),
        Insert(ItemRow{.itemNo = 4, .title = "B", .position = {200, 10}}),
        ThumbRow(4, Solid(Qt::blue, 70, 40))};
    // The target gives the title and the place, and the dragged pages go before its own. In the
    // first case the title A is held by the document that stays behind, so the new one becomes
    // A(2); in the second that document is merged itself, which frees A. Results with the document
    // in them expect 100 x 120, the size of a1's picture, while two single items give 77 x 77.
    const Case cases[] = {
        {"an item on an item titled as a document",
         {{ObjectKey::kItem, 4}},
         {ObjectKey::kItem, 3},
         "A(2)",
         {"B", "A"},
         QSize(77, 77),
         QPoint(60, 10)},
        {"a document and an item on an item",
         {{ObjectKey::kStack, 1}, {ObjectKey::kItem, 4}},
         {ObjectKey::kItem, 3},
         "A",
         {"a1", "a2", "B", "A"},
         QSize(100, 120),
         QPoint(60, 10)},
        {"an item on a document",
         {{ObjectKey::kItem, 4}},
         {ObjectKey::kStack, 1},
         "A",
         {"B", "a1", "a2"},
         QSize(100, 120),
         QPoint(300, 200)},
        {"an item on an item of a free title",
         {{ObjectKey::kItem, 3}},
         {ObjectKey::kItem, 4},
         "B",
         {"A", "B"},
         QSize(77, 77),
         QPoint(200, 10)},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A merge rewrites the folder, so each case gets a fresh one made of the same rows.
        const std::string caseFolder = dir / ("case" + std::to_string(++n));
        SCOPED_TRACE(c.name);
        testing_support::MakeDocumentFolder(caseFolder, rows);
        document.MakeListForThumbView(caseFolder + "/", true);
        QCoreApplication::processEvents();
        const std::vector<ObjectKey> keys = HolderKeys();
        ASSERT_EQ(pane->CellCount(), 3);
        const auto indexOf = [&keys](ObjectKey key) {
            return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        };
        pane->SelectOnly(-1);
        for (const ObjectKey key : c.selected)
            Cell(indexOf(key)).SetSelected(true);
        const QPoint from = InClient(Cell(indexOf(c.selected.front()))).center();
        const QPoint to = InClient(Cell(indexOf(c.target))).center();
        // The step of (3, 3) is more than the one pixel that counts as no move; the second step
        // ends on the target's centre.
        EXPECT_TRUE(Drag(from, {QPoint(3, 3), to - from - QPoint(3, 3)})) << c.name;

        // The selection joins the target in one new entry, so the count falls by the number
        // selected: 3 - 2 = 1 in the second case. The new entry comes last, at count - 1.
        const int count = static_cast<int>(keys.size() - c.selected.size());
        ASSERT_EQ(pane->CellCount(), count) << c.name;
        const ItemEntry& made = document.Holder().GetAt(count - 1);
        EXPECT_EQ(made.Kind, ObjectKey::kStack) << c.name;
        EXPECT_EQ(made.Name, c.title) << c.name;
        EXPECT_EQ(QSize(made.ThumbSizeX, made.ThumbSizeY), c.thumbSize) << c.name;
        EXPECT_EQ(Pages(made.Number), c.pages) << c.name;
        StackInfo stored;
        ASSERT_EQ(document.FolderDb().GetStackInfo(made.Number, stored), 0);
        EXPECT_EQ(stored.StackTitle, c.title) << c.name;
        EXPECT_EQ(stored.CurPageNo, 1) << c.name;
        EXPECT_EQ(QPoint(stored.StackPosX, stored.StackPosY), c.position) << c.name;
        EXPECT_EQ(Selected(), std::vector<int>{count - 1}) << c.name << ": the new one alone";
        EXPECT_EQ(Cell(count - 1).Key(), made.Key()) << c.name;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(Cell(i).GetIndex(), i) << c.name;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(PaneMouseTest, AMergeTheFolderRefusesChangesNoCellAndNoEntry) {
    OpenThree();
    const std::vector<ObjectKey> keys = HolderKeys();
    bool refusedMerge = false;
    // Each statement of the drop fails in turn, until the merge goes
    // through.
    for (int n = 1; n < 100 && HolderKeys() == keys; ++n) {
        pane->SelectOnly(0);
        const QPoint from = InClient(Cell(0)).center();
        const QPoint to = InClient(Cell(1)).center();
        prompts.prompter.shown.clear();
        // The failure moves one statement on with each round. Once it lies beyond the statements a
        // drop runs, or hits one whose failure does not stop the merge, the merge goes through and
        // the loop ends. The bound of 100 keeps the loop from running on if that does not happen.
        const ScopedStatementFault fault(n);
        Drag(from, {QPoint(3, 3), to - from - QPoint(3, 3)});
        if (HolderKeys() != keys) break;
        ASSERT_TRUE(fault.Fired()) << "statement " << n << " failed nothing, yet nothing merged";
        EXPECT_EQ(pane->CellCount(), 3);
        EXPECT_EQ(Cell(0).Key(), keys[0]);
        EXPECT_EQ(Pages(1), (std::vector<std::string>{"p1", "p2"})) << "statement " << n;
        // A stack row made before the failing statement must not be left behind; a count of one
        // shows that just the first document is there.
        std::int32_t stacks = 0;
        ASSERT_EQ(document.FolderDb().GetStackCount(stacks), 0);
        EXPECT_EQ(stacks, 1) << "statement " << n;
        ASSERT_EQ(prompts.prompter.texts().size(), 1u) << "statement " << n;
        // Remembers over the rounds whether a message named MergeN; without this the test could
        // pass on failures that came before the merge began.
        refusedMerge =
            refusedMerge || prompts.prompter.texts().front().find("MergeN") != std::string::npos;
    }
    EXPECT_TRUE(refusedMerge) << "some failed statement was the merge's own";
    EXPECT_EQ(HolderKeys().size(), 2u) << "and then it went through";
}

TEST_F(PaneMouseTest, AFolderThatCannotBeMadeCurrentStoresNoMoveAndMergesNothing) {
    OpenThree();
    const QPoint a = InClient(Cell(1)).center();
    const QPoint b = InClient(Cell(2)).center();
    // Closed and then deleted, so the drop has to make the folder current again and cannot.
    document.CloseCurrentFolder();
    std::filesystem::remove_all(folder);
    pane->SelectOnly(2);
    // Two steps of 40 take the anchor from 10 to 90. It still counts as a drag, though the new
    // place cannot be stored.
    EXPECT_TRUE(Drag(b, {QPoint(0, 40), QPoint(0, 40)}));
    EXPECT_EQ(Cell(2).GetTopCenter(), QPoint(450, 90)) << "the cell stays where it was dropped";
    EXPECT_EQ(prompts.prompter.texts().back(), "パスが不正です。(TVMO:01)");
    const QPoint moved = InClient(Cell(2)).center();
    EXPECT_TRUE(Drag(moved, {QPoint(3, 3), a - moved - QPoint(3, 3)}));
    EXPECT_EQ(prompts.prompter.texts().back(), "パスが不正です。(TVCS:01)");
    EXPECT_EQ(pane->CellCount(), 3);
    EXPECT_EQ(HolderKeys().size(), 3u);
}

TEST_F(PaneMouseTest, TheDropTargetDecidesTheCursorAndWhatTheReleaseDoes) {
    OpenThree();
    class LaunchRecorder final : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* event) override {
            const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
            // Answering true keeps the launch message from the pane, so the test records the
            // button and the pane does not handle it; other events go on as usual.
            if (message == nullptr || message->message() != WM_LAUNCH_APPLICATION) return false;
            launched.push_back(static_cast<int>(message->wParam()));
            return true;
        }
        std::vector<int> launched;
    } launches;
    pane->installEventFilter(&launches);
    // With no override cursor set this answers the arrow, so the end of the drag is checked
    // further down on the null pointer itself.
    const auto cursor = [] {
        const QCursor* shown = QGuiApplication::overrideCursor();
        return shown == nullptr ? Qt::ArrowCursor : shown->shape();
    };
    const QPoint from = InClient(Cell(2)).center();
    const QPoint anchorB = StoredAnchor({ObjectKey::kItem, 4});

    // A folder of the tree: move, or copy while Ctrl is down.
    pane->SelectOnly(2);
    // From here the fake host names a folder as the target, though the pointer itself stays over
    // the pane.
    host.dropTarget = {.kind = PaneDropTarget::Kind::Folder, .folderItem = 7};
    QCursor::setPos(Client().mapToGlobal(from));
    pane->ArmCellDrag(true);
    // The answer is the number of cells dragged, 1 here and 2 where two are selected.
    EXPECT_EQ(pane->BeginCellDrag(), 1);
    pane->TrackCellDrag(false, QPoint(5, 5));
    EXPECT_EQ(cursor(), Qt::DragMoveCursor);
    EXPECT_EQ(host.shownTargets.back(), host.dropTarget);
    QTest::keyPress(pane.get(), Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::DragCopyCursor);
    QTest::keyRelease(pane.get(), Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::DragMoveCursor);
    pane->HandleCellKey(1, Qt::Key_Control);
    EXPECT_EQ(cursor(), Qt::DragCopyCursor) << "the same from a cell with the focus";

    // A launcher button.
    host.dropTarget = {.kind = PaneDropTarget::Kind::Launch, .slot = 2};
    pane->TrackCellDrag(false, QPoint(5, 5));
    EXPECT_EQ(cursor(), Qt::DragLinkCursor);
    EXPECT_TRUE(pane->EndCellDrag(false, from + QPoint(10, 10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(launches.launched, std::vector<int>{2});
    EXPECT_EQ(host.shownTargets.back(), PaneDropTarget{}) << "the bar's button is let go";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 4}), anchorB);

    // The pane, over an unselected cell, then outside every target.
    host.dropTarget = {};
    const QPoint overA = InClient(Cell(1)).center();
    QCursor::setPos(Client().mapToGlobal(from));
    pane->ArmCellDrag(true);
    pane->BeginCellDrag();
    QCursor::setPos(Client().mapToGlobal(overA));
    pane->TrackCellDrag(false, overA - from);
    EXPECT_EQ(cursor(), Qt::DragMoveCursor);
    EXPECT_EQ(pane->DropTargetCell(), 1);
    // The target draws a blue frame and darkens its picture with a checker.
    const QImage target = Cell(1).grab().toImage();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(0, 0, 255));
    const QPoint middle = cell_layout::PictureArea(Cell(1).IsDocument(), Cell(1).size()).center();
    // Which of the two pixels is black depends on where the checker falls, so the test asks that
    // exactly one of them is.
    EXPECT_NE(target.pixelColor(middle) == QColor(Qt::black),
              target.pixelColor(middle + QPoint(1, 0)) == QColor(Qt::black));
    const QPoint outside(-40, 30);
    QCursor::setPos(Client().mapToGlobal(outside));
    pane->TrackCellDrag(false, outside - overA);
    EXPECT_EQ(cursor(), Qt::ForbiddenCursor);
    EXPECT_EQ(pane->DropTargetCell(), -1);
    EXPECT_TRUE(pane->EndCellDrag(false, outside));
    EXPECT_EQ(StoredAnchor({ObjectKey::kItem, 4}), anchorB) << "a drop outside does nothing";
    EXPECT_EQ(pane->CellCount(), 3);
    pane->removeEventFilter(&launches);
}

TEST_F(PaneMouseTest, DragOutlinesFollowThePointerOverThePaneInTwoPixelFrames) {
    OpenThree();
    pane->SelectOnly(0);
    Cell(1).SetSelected(true);
    QCursor::setPos(Client().mapToGlobal(QPoint(5, 5)));
    pane->ArmCellDrag(true);
    ASSERT_EQ(pane->BeginCellDrag(), 2);
    ASSERT_TRUE(pane->HasDragOutlines());
    const DragOutlines* outlines = pane->findChild<DragOutlines*>();
    ASSERT_NE(outlines, nullptr);
    const QRect stackPicture = InClient(Cell(0));
    const QPoint offset = Client().mapTo(pane.get(), QPoint(0, 0));
    // The outlines are placed in the pane and not in the viewport, hence the offset. The
    // document's is 4 pixels smaller each way and keeps its top left corner.
    EXPECT_EQ(outlines->Rects(), (std::vector<QRect>{QRect(stackPicture.topLeft() + offset,
                                                           stackPicture.size() - QSize(4, 4)),
                                                     InClient(Cell(1)).translated(offset)}))
        << "a document's outline leaves out its back page";
    pane->TrackCellDrag(false, QPoint(7, 9));
    EXPECT_EQ(outlines->Rects().front().topLeft(), stackPicture.topLeft() + offset + QPoint(7, 9));
    pane->EndCellDrag(false, QPoint(-50, -50));
    EXPECT_FALSE(pane->HasDragOutlines());
}

TEST_F(PaneMouseTest, TheBackgroundMenuGreysWhatCannotBeDone) {
    const auto item = [](int id, const char* text, bool enabled, bool checked = false) {
        return MenuItem{id, text, enabled, checked};
    };
    // `any` stands for one document or more and `several` for at least two, as a single one has no
    // order to sort. Automatic sorting stays enabled throughout, and `autoSort` sets its tick.
    const auto folderMenu = [&item](bool any, bool several, bool autoSort, bool paste) {
        return std::vector<MenuItem>{
            item(kCmdArrangeEvenly, "等間隔に整列", any),
            item(kCmdSortByTitle, "タイトル順", several),
            item(kCmdSortByOfficialDate, "正式発行日順", several),
            item(kCmdSortByModifiedDate, "最終更新日順", several),
            item(kCmdSortByAccessedDate, "最終参照日順", several),
            item(kCmdToggleAutoSort, "サムネイルの自動整列", true, autoSort),
            item(kCmdSelectAllCells, "全てを選択", any),
            item(kCmdPaste, "貼り付け", paste),
        };
    };
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const auto holding = [](const char* type) {
        // The clipboard takes ownership of the data in setMimeData, so nothing here deletes it.
        auto* data = new QMimeData;
        data->setData(type, "1");
        return data;
    };
    struct Case {
        const char* name;
        int documents;
        const char* clipboardType;  // null: empty
        bool autoSort;
        std::vector<MenuItem> expected;
    };
    const Case cases[] = {
        {"no documents", 0, nullptr, false, folderMenu(false, false, false, false)},
        {"one document, documents copied", 1, platform::kFilingClipboardMimeType, false,
         folderMenu(true, false, false, true)},
        {"two documents, text copied", 2, "text/plain", true, folderMenu(true, true, true, false)},
    };
    MakeFolder({});
    Open();
    int n = 0;
    for (const Case& c : cases) {
        const std::string caseFolder = dir / ("case" + std::to_string(++n));
        std::vector<std::string> rows;
        for (int i = 1; i <= c.documents; ++i)
            rows.push_back(Insert(ItemRow{.itemNo = i, .title = "d" + std::to_string(i)}));
        testing_support::MakeDocumentFolder(caseFolder, rows);
        document.MakeListForThumbView(caseFolder + "/", true);
        if (c.clipboardType == nullptr) {
            clipboard.clear();
        } else {
            clipboard.setMimeData(holding(c.clipboardType));
        }
        // The setting stays with the pane from case to case, so it is toggled just where it
        // differs from the one wanted.
        if (pane->AutoSort() != c.autoSort) pane->OnPaneCommand(kCmdToggleAutoSort);
        pane->OnSelectAll();
        EXPECT_EQ(RightClick(), c.expected) << c.name;
        EXPECT_TRUE(Selected().empty()) << c.name << ": the right press deselects";
    }
    // The clipboard outlives this test, so what the cases put there is taken out again.
    clipboard.clear();
}

TEST_F(PaneMouseTest, TheBackgroundMenuAndTheMessagesSelectSortAndPaste) {
    OpenThree();
    RightClick(kCmdSelectAllCells);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    Send(Client(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(2, 300));
    Send(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(2, 300));
    EXPECT_TRUE(Selected().empty());
    platform::SendPrivateMessage(pane.get(), WM_THUMB_SELECT_ALL);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));

    RightClick(kCmdPaste);
    EXPECT_EQ(host.viewCommands, std::vector<int>{kCmdPaste});

    // Sorted by title, "A" < "B" < "資料", from the top left again.
    RightClick(kCmdSortByTitle);
    // Sorting reorders the document's own entries, so stack 1 goes from the first place to the
    // last.
    EXPECT_EQ(HolderKeys(),
              (std::vector<ObjectKey>{
                  {ObjectKey::kItem, 3}, {ObjectKey::kItem, 4}, {ObjectKey::kStack, 1}}));
    EXPECT_EQ(Cell(0).GetTopCenter().y(), 10);
    EXPECT_FALSE(pane->AutoSort());
    // The same command works as a message and from the menu; the second toggle undoes the first.
    platform::SendPrivateMessage(pane.get(), WM_COMMAND, kCmdToggleAutoSort);
    EXPECT_TRUE(pane->AutoSort());
    RightClick(kCmdToggleAutoSort);
    EXPECT_FALSE(pane->AutoSort());
}

TEST_F(PaneMouseTest, HoveringAndMovingOverTheBackgroundShowAndClearTheImageStatus) {
    OpenThree();
    platform::SendPrivateMessage(pane.get(), WM_THUMB_HOVER, 1, 0,
                                 ToMessageKey({ObjectKey::kItem, 3}));
    // Index 1 belongs to item 3, so the key of item 4 does not match it and the status is left
    // unchanged. The move over the background then gives -1.
    platform::SendPrivateMessage(pane.get(), WM_THUMB_HOVER, 1, 0,
                                 ToMessageKey({ObjectKey::kItem, 4}));
    Send(Client(), QEvent::MouseMove, Qt::NoButton, QPoint(5, 400));
    EXPECT_EQ(host.statusIndices, (std::vector<int>{1, -1})) << "a stale hover is dropped";
}

}  // namespace
}  // namespace pane_testing
