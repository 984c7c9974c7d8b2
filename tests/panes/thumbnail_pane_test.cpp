// The thumbnail pane in folder mode over a real folder database, offscreen:
// what its cells show, where they stand, how the pane scrolls, and what its
// cells and page bars say to each other.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>

#include "panes/message_key.h"
#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_text_line.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/message_recorder.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

// Hands the widget one left-button event at a point in its own coordinates. `buttons` is the state
// after the event, as Qt defines it, so a release is sent with Qt::NoButton. sendEvent delivers at
// once: the widget's handler has run when this returns, but whatever that handler posts is still
// waiting.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Qt gives a move event no causing button; a held button shows up in `buttons` alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The title a cell shows first: a stack's title, or an item's.
std::string TitleOf(CThumbnailCell& cell) {
    return cell.IsDocument() ? cell.DocumentTitleLine().Text() : cell.PageTitleLine().Text();
}

class ThumbnailPaneTest : public PaneTest {
protected:
    // Reads the titles in cell order, so comparing the result with a list checks the pane's
    // sequence and not just its contents.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < pane->CellCount(); ++i)
            titles.push_back(TitleOf(Cell(i)));
        return titles;
    }

    // Looks a cell up by key because an index changes meaning after a sort or a refill. A miss is
    // recorded as a failure and cell 0 is returned so that the caller still has a valid reference,
    // which means the pane must hold at least one cell.
    CThumbnailCell& CellOf(ObjectKey key) {
        for (int i = 0; i < pane->CellCount(); ++i)
            if (Cell(i).Key() == key) return Cell(i);
        ADD_FAILURE() << "no cell for " << key.Number;
        return Cell(0);
    }

    // Reads the position back from the database, not from the pane, so a comparison proves that
    // the anchor was written. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value; after a failed read the caller gets whatever `info` started with.
    QPoint StoredItemPosition(int itemNo) {
        ItemInfo info;
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, info), 0);
        return QPoint(info.SingleItemPosX, info.SingleItemPosY);
    }

    // The counterpart for stacks, whose position has its own pair of fields in StackInfo.
    QPoint StoredStackPosition(int stackNo) {
        StackInfo info;
        EXPECT_EQ(document.FolderDb().GetStackInfo(stackNo, info), 0);
        return QPoint(info.StackPosX, info.StackPosY);
    }

    // The anchor of a cell in content coordinates.
    QPoint Anchor(CThumbnailCell& cell) { return cell.GetTopCenter() + pane->ScrollOrigin(); }

    // `count` single items with thumbnails, titled "d01", "d02", ...
    void MakeItems(int count) {
        std::vector<std::string> rows;
        for (int i = 1; i <= count; ++i) {
            // Pads to two digits, so text order equals number order up to "d99"; from "d100" on it
            // no longer does.
            const std::string title = (i < 10 ? "d0" : "d") + std::to_string(i);
            rows.push_back(
                Insert(ItemRow{.itemNo = i, .title = title, .ext = "pdf", .imageLevel = 2}));
            // Steps the hue by 37 degrees per item, so neighbours differ clearly and a test can
            // work out the colour of cell i: item 30 gets 30 * 37 = 1110, which is hue 30 after
            // the modulo.
            rows.push_back(ThumbRow(i, Solid(QColor::fromHsv(i * 37 % 360, 160, 230), 90, 110)));
        }
        MakeFolder(rows);
    }
};

// Builds one document of each sort in a single folder and checks the painted pixels along with the
// widgets. Items 1 to 3 belong to stack 1 and get no cells of their own, so the six items and one
// stack make four cells.
TEST_F(ThumbnailPaneTest, CellsShowTheirPicturesCaptionsAndPageBars) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "会議資料", .curPageNo = 2}),
                Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                Insert(ItemRow{.itemNo = 3, .title = "p3", .stackNo = 1, .pageNo = 3}),
                ThumbRow(1, Solid(Qt::red, 90, 120)), ThumbRow(2, Solid(Qt::green, 90, 120)),
                ThumbRow(3, Solid(Qt::blue, 90, 120)),
                Insert(ItemRow{.itemNo = 4, .title = "見積書", .textExt = "TXT"}),
                ThumbRow(4, Solid(Qt::yellow, 100, 60)),
                Insert(ItemRow{.itemNo = 5, .title = "報告書"}),
                Insert(ItemRow{.itemNo = 6, .title = "memo", .ext = "pdf", .imageLevel = 2}),
                ThumbRow(6, Solid(Qt::cyan, 85, 110))});
    Open();
    // Work queued by opening must run before the picture is taken, or the grab could show cells
    // that are not finished.
    QCoreApplication::processEvents();
    ASSERT_EQ(pane->CellCount(), 4);
    const QImage shown = Grab();

    CThumbnailCell& stack = CellOf({ObjectKey::kStack, 1});
    EXPECT_EQ(stack.DocumentTitleLine().Text(), "会議資料");
    // The stack's current page is 2, so the second line names p2 and the picture below is page 2's
    // green, not the red of page 1.
    EXPECT_EQ(stack.PageTitleLine().Text(), "p2");
    EXPECT_EQ(shown.pixelColor(InPane(stack).center()), QColor(Qt::green));
    EXPECT_TRUE(stack.PageBar().isVisible());
    // The page bar stands centred under the picture window.
    const QRect bar = InPane(stack.PageBar());
    EXPECT_EQ(bar.size(), QSize(101, 20));
    // QRect::bottom() is the last row inside the rectangle, so + 1 means that the bar starts on
    // the very next row with no gap.
    EXPECT_EQ(bar.top(), InPane(stack).bottom() + 1);
    // The width is odd: 101 / 2 = 50 leaves 50 pixels on either side of the middle one, and that
    // pixel must fall on the anchor's x.
    EXPECT_EQ(bar.left() + bar.width() / 2, stack.GetTopCenter().x());

    CThumbnailCell& item = CellOf({ObjectKey::kItem, 4});
    EXPECT_EQ(shown.pixelColor(InPane(item).center()), QColor(Qt::yellow));
    EXPECT_EQ(item.PageTitleLine().Text(), "見積書");
    EXPECT_FALSE(item.DocumentTitleLine().isVisible());
    EXPECT_FALSE(item.PageBar().isVisible());
    // A picture less than 77 pixels high still gets a 77-pixel area.
    EXPECT_EQ(item.size(), QSize(100 + 3, 77 + 3));

    // An image page with neither file nor thumbnail says so in red.
    CThumbnailCell& missing = CellOf({ObjectKey::kItem, 5});
    // Leaves out the outer three pixels on each side, so a coloured edge cannot pass for the
    // message.
    const QImage area = shown.copy(InPane(missing).adjusted(3, 3, -3, -3));
    // Looks for a single strongly red pixel instead of comparing an image, since the shape of the
    // text depends on the font. White does not count: its green is 255, far above the limit of 80.
    bool red = false;
    for (int y = 0; y < area.height() && !red; ++y)
        for (int x = 0; x < area.width() && !red; ++x)
            red = area.pixelColor(x, y).red() > 200 && area.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red);

    // Another kind of file shows its thumbnail with the type's icon in the
    // lower right corner.
    CThumbnailCell& other = CellOf({ObjectKey::kItem, 6});
    const QRect otherBox = InPane(other);
    EXPECT_EQ(shown.pixelColor(otherBox.topLeft() + QPoint(20, 20)), QColor(Qt::cyan));
    // Only a difference from the thumbnail's cyan is asked for, so the test does not depend on how
    // the icon looks.
    EXPECT_NE(shown.pixelColor(otherBox.bottomRight() - QPoint(20, 20)), QColor(Qt::cyan));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Making a thumbnail is put off until the event loop runs again. The test separates the two
// moments: repaint() paints within the call, and processEvents() then lets the deferred work go
// ahead.
TEST_F(ThumbnailPaneTest, AStaleThumbnailIsMadeAfterThePaintNotDuringIt) {
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "古い"}),
                ThumbRow(1, Solid(Qt::blue, 90, 120)),
                Insert(ItemRow{.itemNo = 2, .title = "other", .ext = "pdf", .imageLevel = 2}),
                ThumbRow(2, Solid(Qt::cyan, 90, 120))});
    // Both files are written now, which makes them newer than the stored thumbnails. Only the
    // first item's may be remade; the second is a pdf entry and must keep its stored picture.
    testing_support::WritePng(folder + "/古い.png", 300, 400);
    testing_support::WritePng(folder + "/other.pdf", 30, 40);
    Open();
    // repaint() does not return to the event loop, so anything the paint has queued is still
    // pending at the next check.
    pane->viewport()->repaint();
    // The paint found the thumbnail older than its file and drew no picture.
    EXPECT_TRUE(import.made.empty());
    EXPECT_NE(Grab().pixelColor(InPane(Cell(0)).center()), QColor(Qt::blue));

    QCoreApplication::processEvents();
    // Exactly one request: the stale image page was asked for once, and the pdf item not at all.
    ASSERT_EQ(import.made.size(), 1u);
    EXPECT_EQ(import.made[0].itemNo, 1);
    ThumbInfo stored;
    std::int32_t found = 0;
    ASSERT_EQ(document.FolderDb().GetThumbInfo(1, stored, found), 0);
    EXPECT_EQ(found, 1);
    // An OLE date counts days, so a greater value is a later time: the row was stored anew and not
    // merely read.
    EXPECT_GT(stored.ThumbDateTime.value(), 45000.5);
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixelColor(InPane(Cell(0)).center()), QColor(Qt::white));
    // A thumbnail of another kind of file is shown as stored, whatever its age.
    EXPECT_EQ(shown.pixelColor(InPane(Cell(1)).topLeft() + QPoint(20, 20)), QColor(Qt::cyan));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The document can have a different folder current than the one the pane was filled from. A paint
// must not switch it back; the cell stays without a picture until the event loop runs, and then
// its own folder becomes current and the picture appears.
TEST_F(ThumbnailPaneTest, ACellPaintedWhileAnotherFolderIsCurrentWaitsForItsOwn) {
    MakeItems(30);
    const std::string otherFolder = dir / "other";
    testing_support::MakeDocumentFolder(otherFolder, {});
    // The view is kept small so that the last of the 30 items lies outside it and has not read its
    // picture before the folder changes.
    Open(QSize(400, 300));
    QCoreApplication::processEvents();
    ASSERT_TRUE(document.SelectFolder(otherFolder, false));

    // The last row has not been painted yet; painting it now makes no folder
    // current and shows no picture.
    pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    pane->viewport()->repaint();
    CThumbnailCell& last = Cell(29);
    EXPECT_TRUE(document.IsFolderCurrent(otherFolder));
    // The plain item colour stands where the picture will be, so the paint neither failed nor
    // borrowed a picture from the other folder.
    EXPECT_EQ(Grab().pixelColor(InPane(last).center()), pane->ItemColor());

    QCoreApplication::processEvents();
    // A second pass gives a turn to work that was queued while the first one ran.
    QCoreApplication::processEvents();
    EXPECT_TRUE(document.IsFolderCurrent(folder));
    // Compares rgb() values because QColor's == also compares the colour model: a colour made by
    // fromHsv is not equal to the same colour read from a pixel.
    EXPECT_EQ(Grab().pixelColor(InPane(last).center()).rgb(),
              QColor::fromHsv(30 * 37 % 360, 160, 230).rgb());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// A folder's documents get their windows once they come into view: a fill
// makes them for the first screen (and half a screen around), scrolling for
// what it brings in, and the document's own view is laid out and painted as
// before.
TEST_F(ThumbnailPaneTest, CellsAreMadeForWhatComesIntoView) {
    MakeItems(120);
    Open(QSize(400, 300));
    QCoreApplication::processEvents();
    ASSERT_EQ(pane->CellCount(), 120);
    // CellCount() counts documents, MadeCellCount() the windows made for them. The limits are
    // loose, since how many fit in the first screen depends on caption sizes.
    const int firstScreen = pane->MadeCellCount();
    EXPECT_GT(firstScreen, 0);
    EXPECT_LT(firstScreen, 40);

    pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage shown = Grab();
    const int afterScroll = pane->MadeCellCount();
    EXPECT_GT(afterScroll, firstScreen);
    // Jumping to the end makes cells for the end alone. Had the scroll made everything it passed,
    // the count would be near 120.
    EXPECT_LT(afterScroll, 80);
    CThumbnailCell& last = Cell(119);
    // Counted again after Cell(119) was asked for, so a cell made by that request instead of by
    // the scroll would show up here.
    EXPECT_EQ(pane->MadeCellCount(), afterScroll) << "the last cell came with the scroll";
    EXPECT_EQ(shown.pixelColor(InPane(last).center()).rgb(),
              QColor::fromHsv(120 * 37 % 360, 160, 230).rgb());
    EXPECT_EQ(last.GetIndex(), 119);
    EXPECT_TRUE(prompts.prompter.texts().empty());

    // Filled anew, the pane gives the cells it has to the documents in view.
    Fill();
    // The count returns to that of the first fill, so cells made by scrolling do not pile up from
    // one fill to the next.
    EXPECT_EQ(pane->MadeCellCount(), firstScreen);
    EXPECT_EQ(Cell(0).GetIndex(), 0);
}

TEST_F(ThumbnailPaneTest, ScrollingToTheEndShowsTheLastRowWhole) {
    MakeItems(30);
    Open(QSize(400, 300));
    QScrollBar& bar = *pane->verticalScrollBar();
    ASSERT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The first action reaches the end; the page step and the single step then try to go past it,
    // and the last cell must stay whole each time.
    for (const auto action : {QAbstractSlider::SliderToMaximum, QAbstractSlider::SliderPageStepAdd,
                              QAbstractSlider::SliderSingleStepAdd}) {
        bar.triggerAction(action);
        // InPane() gives pane coordinates, so the viewport's offset is taken off before comparing
        // with the viewport's own rectangle.
        const QRect last = InPane(Cell(29)).translated(-pane->viewport()->pos());
        EXPECT_TRUE(pane->viewport()->rect().contains(last)) << action;
        EXPECT_GE(pane->viewport()->height() - last.bottom(), 10) << action;
    }
    // The wheel stops there too, and one notch back moves 120 pixels.
    const int end = bar.value();
    // An angle delta of 120 is one notch of an ordinary wheel, and a negative one scrolls down.
    // The event goes to the viewport, where a scroll area receives its wheel input.
    QWheelEvent down(QPointF(50, 50), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane->viewport(), &down);
    EXPECT_EQ(bar.value(), end);
    QWheelEvent up(QPointF(50, 50), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane->viewport(), &up);
    EXPECT_EQ(bar.value(), end - 120);

    // Making a cell visible shows it whole and selects it alone.
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    // The selection is made through the document, not the pane, so this also covers the way from
    // one to the other.
    document.SelectEntryByKey(Cell(29).Key());
    EXPECT_TRUE(
        pane->viewport()->rect().contains(InPane(Cell(29)).translated(-pane->viewport()->pos())));
    EXPECT_TRUE(Cell(29).IsSelected());
    // FirstSelected() finds the lowest selected index. As 29 is also the last cell, this answer
    // means no other is selected.
    EXPECT_EQ(pane->FirstSelected(), 29);

    // Without arranging, a resize moves no cell.
    const QPoint anchor = Anchor(Cell(5));
    // The anchor is in content coordinates, so it would stay the same under scrolling and changes
    // only if the cell itself is moved.
    pane->resize(600, 500);
    EXPECT_EQ(Anchor(Cell(5)), anchor);
}

struct SortCase {
    int sortCode;
    std::vector<std::string> titles;
};

// Sorts the same pane repeatedly and checks after each sort that three things agree: the cells,
// the document's holder and the positions in the database. The cases depend on their order,
// because the last one starts from what the one before it left.
TEST_F(ThumbnailPaneTest, SortingOrdersCellsAndHolderAndStoresTheFlow) {
    MakeFolder({Insert(ItemRow{.itemNo = 1,
                               .title = "b",
                               .ext = "pdf",
                               .imageLevel = 2,
                               .officialDate = 20240301,
                               .lastModifiedDate = 20240105}),
                Insert(ItemRow{.itemNo = 2,
                               .title = "c",
                               .ext = "pdf",
                               .imageLevel = 2,
                               .officialDate = 20240101,
                               .lastModifiedDate = 20240103}),
                Insert(ItemRow{.itemNo = 3,
                               .title = "a",
                               .ext = "pdf",
                               .imageLevel = 2,
                               .officialDate = 20240301,
                               .lastModifiedDate = 20240101}),
                Insert(ItemRow{.itemNo = 4,
                               .title = "ab",
                               .ext = "pdf",
                               .imageLevel = 2,
                               .officialDate = 20240101,
                               .lastModifiedDate = 20240104})});
    Open();
    // Code 1 sorts by title, 7 by official date and 9 by modification date. Under 7, items 2 and 4
    // share 20240101 and items 1 and 3 share 20240301, which gives c, ab, b, a. Code 0 keeps the
    // order it finds: the titles stay as 9 left them, although the item numbers would give b, c,
    // a, ab.
    const SortCase cases[] = {
        {1, {"a", "ab", "b", "c"}},
        // Equal dates come in ItemNo order.
        {7, {"c", "ab", "b", "a"}},
        {9, {"a", "c", "ab", "b"}},
        {0, {"a", "c", "ab", "b"}},
    };
    for (const SortCase& c : cases) {
        pane->ArrangeThumbnails(c.sortCode, true, false);
        EXPECT_EQ(Titles(), c.titles) << c.sortCode;
        for (int i = 0; i < pane->CellCount(); ++i) {
            EXPECT_EQ(Cell(i).GetIndex(), i);
            // Cell i and holder entry i must name the same document, since code that has only an
            // index may use it on either side.
            EXPECT_EQ(document.Holder().GetAt(i).Key(), Cell(i).Key()) << c.sortCode;
            // One row, left to right, every anchor stored.
            const QPoint anchor = Anchor(Cell(i));
            // The same y for all four means one row, so the pane must be wide enough to hold them
            // side by side.
            EXPECT_EQ(anchor.y(), 10);
            if (i > 0) {
                EXPECT_GT(anchor.x(), Anchor(Cell(i - 1)).x());
            }
            EXPECT_EQ(StoredItemPosition(Cell(i).Key().Number), anchor) << c.sortCode;
        }
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Traces the row rule at its limit. The tops 10 and 26 are 16 apart and form one row, ordered by x
// as left (150) and right (400). The top at 43 is 17 below 26, so "below" starts a new row even
// though its x of 50 is the smallest of all.
TEST_F(ThumbnailPaneTest, ArrangingKeepsTheVisualOrder) {
    // Rows by the tops (within 16 pixels one row), left to right in a row.
    MakeFolder(
        {Insert(ItemRow{
             .itemNo = 1, .title = "lower", .ext = "pdf", .imageLevel = 2, .position = {100, 300}}),
         Insert(ItemRow{
             .itemNo = 2, .title = "right", .ext = "pdf", .imageLevel = 2, .position = {400, 26}}),
         Insert(ItemRow{
             .itemNo = 3, .title = "left", .ext = "pdf", .imageLevel = 2, .position = {150, 10}}),
         Insert(ItemRow{
             .itemNo = 4, .title = "below", .ext = "pdf", .imageLevel = 2, .position = {50, 43}})});
    Open(QSize(800, 600));
    // Before arranging, cells stand at their stored positions and in list order, so cell 0 is the
    // lowest one on the screen.
    EXPECT_EQ(Anchor(Cell(0)), QPoint(100, 300));
    pane->ArrangeThumbnails(13, false, false);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"left", "right", "below", "lower"}));
    EXPECT_EQ(StoredItemPosition(4), Anchor(CellOf({ObjectKey::kItem, 4})));
}

struct PlacementCase {
    const char* name;
    QPoint placedAt;  // the stack's stored anchor; (0, 0) unplaced
};

// Runs the same folder twice, with the stack unplaced and then placed, and checks where the three
// unplaced items go. The expected points are computed from measured cell sizes, so the test holds
// for any caption font.
TEST_F(ThumbnailPaneTest, NewDocumentsArePlacedBelowTheOthersAndStored) {
    const PlacementCase cases[] = {
        {"nothing placed: all flow from the top in list order", {0, 0}},
        {"below the lowest placed document", {300, 200}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the pane goes first because it shows the folder, then the folder is
        // closed, and only after that are its files removed and written again.
        pane.reset();
        document.CloseCurrentFolder();
        std::vector<std::string> rows{
            Insert(StackRow{.stackNo = 1, .title = "綴じ", .position = c.placedAt}),
            Insert(ItemRow{.itemNo = 1, .title = "s1", .stackNo = 1, .pageNo = 1}),
            ThumbRow(1, Solid(Qt::red, 90, 120))};
        for (int i = 2; i <= 4; ++i) {
            rows.push_back(Insert(ItemRow{
                .itemNo = i, .title = "n" + std::to_string(i), .ext = "pdf", .imageLevel = 2}));
            rows.push_back(ThumbRow(i, Solid(Qt::gray, 90, 120)));
        }
        // Clears what the previous case left on disk; a folder that does not exist yet is no error
        // here.
        std::filesystem::remove_all(folder);
        MakeFolder(rows);
        Open(QSize(640, 480));
        ASSERT_EQ(pane->CellCount(), 4);
        CThumbnailCell& stack = CellOf({ObjectKey::kStack, 1});
        const QSize stackExtent = stack.GetExtent();
        // Items 2 to 4 have thumbnails of one size, so the width of the first serves for the
        // spacing of all three.
        const int itemWidth = CellOf({ObjectKey::kItem, 2}).GetExtent().width();
        // An anchor is the top centre of a cell, hence the half width after the left margin of 10.
        // With the stack at (300, 200), the items' row starts at 200 + the stack's height + 10,
        // and the stack's x plays no part.
        QPoint first(10 + itemWidth / 2, c.placedAt.y() + stackExtent.height() + 10);
        if (c.placedAt == QPoint(0, 0)) {
            EXPECT_EQ(Anchor(stack), QPoint(10 + stackExtent.width() / 2, 10));
            // With nothing placed, the stack takes the first spot and the items follow in the same
            // row: margin, stack, gap of 10, then half an item.
            first = QPoint(10 + stackExtent.width() + 10 + itemWidth / 2, 10);
        } else {
            EXPECT_EQ(Anchor(stack), c.placedAt);
        }
        for (int i = 2; i <= 4; ++i) {
            CThumbnailCell& cell = CellOf({ObjectKey::kItem, i});
            EXPECT_TRUE(cell.IsPlaced());
            // Each item is one width and a gap of 10 further right, so item 4 stands 2 *
            // (itemWidth + 10) from item 2.
            EXPECT_EQ(Anchor(cell), first + QPoint((i - 2) * (itemWidth + 10), 0)) << i;
            EXPECT_EQ(StoredItemPosition(i), Anchor(cell));
        }
        EXPECT_EQ(StoredStackPosition(1), Anchor(stack));
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// One mouse gesture on a page bar and what should come of it. The x values are in the bar's own
// coordinates.
struct PageBarCase {
    const char* name;
    // Also picks the stack to use: the test gives stack n the current page n.
    int currentPage;
    int pressX;
    std::vector<int> movesX;
    int releaseX;
    // 1 is the previous page, 2 the next and 3 choosing a page; this is the wParam expected in the
    // step message.
    int step;  // 0: none
};

// A press is reported at once, a step only on release, and only if the release falls in the zone
// that was pressed. The recorder on the cell shows which messages arrive and in what order.
TEST_F(ThumbnailPaneTest, PageBarPostsPressesAndStepsToItsCell) {
    std::vector<std::string> rows;
    for (int stack = 1; stack <= 3; ++stack) {
        rows.push_back(Insert(
            StackRow{.stackNo = stack, .title = "s" + std::to_string(stack), .curPageNo = stack}));
        for (int page = 1; page <= 3; ++page) {
            // Gives numbers 11 to 13, 21 to 23 and 31 to 33, so no two pages share an item number.
            const int itemNo = stack * 10 + page;
            rows.push_back(Insert(ItemRow{.itemNo = itemNo,
                                          .title = "p" + std::to_string(itemNo),
                                          .stackNo = stack,
                                          .pageNo = page}));
            rows.push_back(ThumbRow(itemNo, Solid(Qt::gray, 90, 120)));
        }
    }
    MakeFolder(rows);
    Open();
    // x = 5 lies in the previous zone, 50 and 60 in the middle one and 95 in the next zone. A drag
    // from 50 to 10 and back to 60 still counts, because the place of the release decides and not
    // the path.
    const PageBarCase cases[] = {
        {"previous page", 2, 5, {}, 5, 1},
        {"previous on the first page beeps", 1, 5, {}, 5, 0},
        {"next page", 2, 95, {}, 95, 2},
        {"next on the last page beeps", 3, 95, {}, 95, 0},
        {"choose a page", 2, 50, {}, 50, 3},
        {"released outside the zone pressed", 2, 50, {10}, 10, 0},
        {"dragged out and back before the release", 2, 50, {10, 60}, 60, 3},
        {"next pressed, released over previous", 2, 95, {5}, 5, 0},
    };
    for (const PageBarCase& c : cases) {
        CThumbnailCell& cell = CellOf({ObjectKey::kStack, c.currentPage});
        CThumbnailPageBar& bar = cell.PageBar();
        // Made anew in each round, so each case starts with an empty list of messages.
        MessageRecorder recorder(cell, true);
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(c.pressX, 8), Qt::LeftButton);
        for (const int x : c.movesX)
            SendMouse(bar, QEvent::MouseMove, QPoint(x, 8), Qt::LeftButton);
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(c.releaseX, 8), Qt::NoButton);
        // The bar posts its messages instead of calling the cell, so nothing is recorded until the
        // queue has run.
        QCoreApplication::processEvents();

        // Both positions are relative to the same parent, so their difference moves the point from
        // the bar into the cell. It is the press point that counts, even in the cases that drag.
        const QPoint inCell = bar.pos() - cell.pos() + QPoint(c.pressX, 8);
        ASSERT_GE(recorder.messages.size(), 1u) << c.name;
        EXPECT_EQ(recorder.messages[0].message, WM_PAGEBAR_PRESS) << c.name;
        EXPECT_EQ(recorder.messages[0].wParam, 1) << c.name;  // the left button
        // x is in the low 16 bits and y above them: (5, 100) would be 5 + 100 * 65536 = 6553605.
        // This needs an x that is not negative, or its sign bits would cover y.
        EXPECT_EQ(recorder.messages[0].lParam, inCell.x() | (inCell.y() << 16)) << c.name;
        if (c.step == 0) {
            EXPECT_EQ(recorder.messages.size(), 1u) << c.name;
            continue;
        }
        // ASSERT and not EXPECT, because the next lines read element 1.
        ASSERT_EQ(recorder.messages.size(), 2u) << c.name;
        EXPECT_EQ(recorder.messages[1].message, WM_PAGEBAR_STEP) << c.name;
        EXPECT_EQ(recorder.messages[1].wParam, c.step) << c.name;
    }
}

// Feeds the cell the messages directly, without a bar, to check the receiving side: the next page
// is shown, selected and stored, and the cell keeps its place.
TEST_F(ThumbnailPaneTest, StepsChangeTheShownPageAndStoreIt) {
    MakeFolder(ThreeColourStack());
    Open();
    CThumbnailCell& cell = Cell(0);
    const QPoint anchor = Anchor(cell);
    // The message carries the key of the document it is about, so the receiver can tell whether it
    // still applies when it arrives.
    platform::PostPrivateMessage(&cell, WM_PAGEBAR_STEP, 2, 0, ToMessageKey(cell.Key()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.PageTitleLine().Text(), "p3");
    EXPECT_EQ(Grab().pixelColor(InPane(cell).center()), QColor(Qt::blue));
    EXPECT_TRUE(cell.IsSelected());
    // A page change may alter the cell's size, but the top centre has to stay fixed.
    EXPECT_EQ(Anchor(cell), anchor);
    StackInfo stored;
    ASSERT_EQ(document.FolderDb().GetStackInfo(1, stored), 0);
    EXPECT_EQ(stored.CurPageNo, 3);
    // A press selects the cell alone.
    cell.SetSelected(false);
    platform::PostPrivateMessage(&cell, WM_PAGEBAR_PRESS, 1, 0, ToMessageKey(cell.Key()));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->FirstSelected(), 0);
}

// A cell keeps what it has read and does not look at the database on every paint. The test changes
// the data behind its back, shows that a paint alone keeps the old title, and then marks the cell
// for a reload.
TEST_F(ThumbnailPaneTest, AReloadReadsTheCaptionsAndThePictureAgain) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "旧題", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                ThumbRow(1, Solid(Qt::red, 90, 120))});
    Open();
    QCoreApplication::processEvents();
    CThumbnailCell& cell = Cell(0);
    StackInfo stack{.StackNo = 1, .StackTitle = "新題"};
    // The mask limits the write to the title, so the fields of `stack` left at their defaults do
    // not overwrite the current page or the position.
    ASSERT_EQ(document.FolderDb().SetStackInfo(stack, fieldmask::kStackTitle), 0);
    ASSERT_EQ(document.FolderDb().UnregisterThumb(1), 0);
    ASSERT_EQ(document.FolderDb().SetThumbInfo({.ItemNo = 1,
                                                .ThumbDateTime = platform::OleDate::Now(),
                                                .ThumbSizeX = 90,
                                                .ThumbSizeY = 120,
                                                .ThumbData = PngBytes(Solid(Qt::blue, 90, 120))}),
              0);
    pane->viewport()->repaint();
    EXPECT_EQ(cell.DocumentTitleLine().Text(), "旧題");
    // The flag only marks the cell; the reading happens in the next paint, which is why a repaint
    // must follow.
    cell.SetReloadPending(true);
    pane->viewport()->repaint();
    EXPECT_EQ(cell.DocumentTitleLine().Text(), "新題");
    EXPECT_EQ(Grab().pixelColor(InPane(cell).center()), QColor(Qt::blue));
}

// A posted message can arrive after the list has changed. It carries both an index and a key, and
// is acted on only if the two still name the same document.
TEST_F(ThumbnailPaneTest, MessagesAboutAnotherDocumentDoNothing) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "two", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 1, .title = "a1", .stackNo = 1, .pageNo = 1}),
                Insert(ItemRow{.itemNo = 2, .title = "a2", .stackNo = 1, .pageNo = 2}),
                Insert(StackRow{.stackNo = 2, .title = "one", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 3, .title = "b1", .stackNo = 2, .pageNo = 1}),
                Insert(ItemRow{.itemNo = 4, .title = "b2", .stackNo = 2, .pageNo = 2})});
    Open();
    CThumbnailCell& first = Cell(0);
    const ObjectKey firstKey = first.Key();

    // Posted about the element at index 0, handled after a sort moved it.
    platform::PostPrivateMessage(pane.get(), WM_THUMB_OPEN, 0, 0, ToMessageKey(firstKey));
    // The sort runs while the message is still queued. Stack 1 moves from index 0 to 1, so index 0
    // now belongs to stack 2 and no longer fits the key sent.
    pane->ArrangeThumbnails(1, false, false);
    // Without this swap the next check would prove nothing, so the test stops here if it did not
    // happen.
    ASSERT_EQ(Titles(), (std::vector<std::string>{"one", "two"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.viewerIndices.empty());
    // An index that no longer exists.
    platform::PostPrivateMessage(pane.get(), WM_THUMB_OPEN, 5, 0, ToMessageKey(firstKey));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.viewerIndices.empty());
    // Still naming its element, it is handled.
    platform::PostPrivateMessage(pane.get(), WM_THUMB_OPEN, 1, 0, ToMessageKey(firstKey));
    QCoreApplication::processEvents();
    // The same key with its new index opens the viewer, so the two messages before were dropped
    // for their mismatch and not for some other reason.
    EXPECT_EQ(host.viewerIndices, std::vector<int>{1});

    // A step posted to a cell that is bound to another document by the time
    // it is handled changes no page.
    CThumbnailCell& cell = Cell(0);
    platform::PostPrivateMessage(&cell, WM_PAGEBAR_STEP, 2, 0, ToMessageKey(cell.Key()));
    // Cell 0 is now stack 2. It is removed and the pane refilled before the queue runs, so the
    // step for stack 2 is still pending when only stack 1 is left.
    ASSERT_EQ(document.FolderDb().UnregisterStack(cell.Key().Number), 0);
    Fill(false);
    ASSERT_EQ(pane->CellCount(), 1);
    QCoreApplication::processEvents();
    StackInfo left;
    // Asks for Cell(0) afresh instead of using `cell`, because a refill may bind cells to other
    // documents. Page 1 must still be stored: a step taken by the wrong stack would have made it
    // 2.
    ASSERT_EQ(document.FolderDb().GetStackInfo(Cell(0).Key().Number, left), 0);
    EXPECT_EQ(left.CurPageNo, 1);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The captions grow upward: both lines get larger while the anchor stays, and the order title,
// page title, picture is kept from top to bottom.
TEST_F(ThumbnailPaneTest, ALargerCaptionFontRefitsTheLinesInPlace) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "会議資料", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                ThumbRow(1, Solid(Qt::red, 90, 120))});
    Open();
    CThumbnailCell& cell = Cell(0);
    const QPoint anchor = Anchor(cell);
    const int height = cell.DocumentTitleLine().height();
    const int width = cell.DocumentTitleLine().width();
    pane->SetCaptionFontSize(240);
    EXPECT_GT(cell.DocumentTitleLine().height(), height);
    EXPECT_GT(cell.DocumentTitleLine().width(), width);
    EXPECT_EQ(Anchor(cell), anchor);
    // The lines stand one under the other and above the picture.
    EXPECT_LE(InPane(cell.DocumentTitleLine()).bottom(), InPane(cell.PageTitleLine()).top());
    EXPECT_LE(InPane(cell.PageTitleLine()).bottom(), InPane(cell).top());
}

// A mixed folder of 6 stacks and 24 single items, 30 cells in all, with varied picture sizes. Its
// main check is that no two cells overlap; it can also save a picture for a person to look at.
TEST_F(ThumbnailPaneTest, AThirtyDocumentFolderAsTheUserSeesIt) {
    std::vector<std::string> rows;
    for (int stack = 1; stack <= 6; ++stack) {
        // The current page varies: stack 1 shows page 2, stack 2 page 3 and stack 3 page 1.
        rows.push_back(Insert(StackRow{.stackNo = stack,
                                       .title = "会議資料 " + std::to_string(stack),
                                       .curPageNo = 1 + stack % 3}));
        for (int page = 1; page <= 3; ++page) {
            const int itemNo = stack * 10 + page;
            rows.push_back(Insert(
                ItemRow{.itemNo = itemNo,
                        .title = std::to_string(stack) + "の" + std::to_string(page) + "頁目",
                        .stackNo = stack,
                        .pageNo = page}));
            rows.push_back(
                ThumbRow(itemNo, Solid(QColor::fromHsv(itemNo * 23 % 360, 90, 240), 90, 120)));
        }
    }
    const char* const names[] = {"見積書", "請求書", "納品書", "議事録", "カタログ", "memo"};
    for (int i = 0; i < 24; ++i) {
        // Starts at 100, clear of the stacked pages, whose numbers run from 11 to 63.
        const int itemNo = 100 + i;
        // Each sixth item is a pdf; i % 6 == 5 is also the index of "memo", so the name and the
        // kind go together.
        const bool other = i % 6 == 5;
        rows.push_back(
            Insert(ItemRow{.itemNo = itemNo,
                           .title = std::string(names[i % 6]) + " " + std::to_string(i + 1),
                           .ext = other ? "pdf" : "png",
                           .imageLevel = other ? 2 : 1,
                           .textExt = i % 4 == 0 ? "TXT" : ""}));
        // Widths cycle through 80, 100 and 120 and heights alternate between 110 and 90: item i =
        // 5 is 120 by 90. Uneven sizes make the overlap check below mean something.
        rows.push_back(ThumbRow(itemNo, Solid(QColor::fromHsv(i * 41 % 360, 70, 245),
                                              80 + i % 3 * 20, 110 - i % 2 * 20)));
    }
    MakeFolder(rows);
    Open(QSize(900, 700));
    QCoreApplication::processEvents();
    ASSERT_EQ(pane->CellCount(), 30);
    Cell(3).SetSelected(true);
    // Every cell stands apart from the others.
    for (int i = 0; i < 30; ++i) {
        // Rebuilds the cell's whole box from its top centre, half the width to the left. Content
        // coordinates let cells outside the view be compared as well.
        const QRect cell(Anchor(Cell(i)) - QPoint(Cell(i).GetExtent().width() / 2, 0),
                         Cell(i).GetExtent());
        // Starting at i + 1 visits each pair once and never compares a cell with itself.
        for (int j = i + 1; j < 30; ++j) {
            const QRect other(Anchor(Cell(j)) - QPoint(Cell(j).GetExtent().width() / 2, 0),
                              Cell(j).GetExtent());
            EXPECT_FALSE(cell.intersects(other)) << i << " " << j;
        }
    }
    // Saves the picture only if the variable is set; getenv returns null otherwise, and the test
    // result does not depend on it.
    if (const char* path = std::getenv("MB_PANE_SCREENSHOT")) Grab().save(path);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
}  // namespace pane_testing
