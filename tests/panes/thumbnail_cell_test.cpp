// A thumbnail cell under the mouse, offscreen, over a real folder database:
// how presses select, what the moves report, what the caption click does,
// the cell's menus with their greying and launcher slots, the command each
// entry posts, and the hidden menu of the picture format conversion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "panes/cell_layout.h"
#include "panes/cell_menus.h"
#include "panes/message_key.h"
#include "panes/pane_art.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "tests/panes/message_recorder.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"

namespace pane_testing {
namespace {

using namespace cell_menus;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
// Held together these two keys switch off ordinary selecting, and they are half of what the hidden
// format menu asks for.
constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Three single items and a stack of two pages, each with its thumbnail.
std::vector<std::string> FourDocuments() {
    // Items 4 and 5 carry a stackNo, which makes them pages of "s" rather than documents of their
    // own, so the pane shows four cells: a, b, c and s. The four documents have positions of their
    // own; the pages need none.
    return {Insert(ItemRow{.itemNo = 1, .title = "a", .position = {60, 10}}),
            Insert(ItemRow{.itemNo = 2, .title = "b", .position = {160, 10}}),
            Insert(ItemRow{.itemNo = 3, .title = "c", .position = {260, 10}}),
            Insert(StackRow{.stackNo = 1, .title = "s", .curPageNo = 1, .position = {60, 200}}),
            Insert(ItemRow{.itemNo = 4, .title = "p1", .stackNo = 1, .pageNo = 1}),
            Insert(ItemRow{.itemNo = 5, .title = "p2", .stackNo = 1, .pageNo = 2}),
            ThumbRow(1, Solid(Qt::red, 80, 80)),
            ThumbRow(2, Solid(Qt::green, 80, 80)),
            ThumbRow(3, Solid(Qt::blue, 80, 80)),
            ThumbRow(4, Solid(Qt::gray, 80, 80))};
}

// Opens a pane on the four documents for each test and lets the tests speak of cells by title. No
// test therefore depends on the order in which the holder lists the documents, and selections are
// compared as sets of titles.
class ThumbnailCellTest : public PaneTest {
protected:
    void SetUp() override {
        // The folder has to exist before the pane opens on it. The events are then run so that
        // whatever opening has posted is delivered before a test starts counting messages.
        MakeFolder(FourDocuments());
        Open();
        QCoreApplication::processEvents();
    }

    // The title of holder entry `index`, without an item's extension.
    std::string TitleAt(int index) {
        // The name is cut at its first dot. A name without one makes find return npos, and substr
        // then keeps the whole name. A title that itself held a dot would be cut short, so the
        // test titles have none.
        const std::string& name = document.Holder().GetAt(index).Name;
        return name.substr(0, name.find('.'));
    }

    // The cell of the document titled `title`.
    CThumbnailCell& Titled(const std::string& title) {
        // Relies on cell i showing holder entry i, the same numbering that Selected and Select
        // use.
        for (int i = 0; i < pane->CellCount(); ++i) {
            if (TitleAt(i) == title) return Cell(i);
        }
        // ASSERT macros need a function returning void, so the miss is recorded with ADD_FAILURE,
        // and cell 0 is returned merely to give the caller a valid reference. The test goes on but
        // is already marked as failed.
        ADD_FAILURE() << "no document " << title;
        return Cell(0);
    }

    // Built from what the pane reports rather than from the cells' own flags, so a test also
    // notices when the two disagree.
    std::set<std::string> Selected() {
        std::set<std::string> titles;
        for (const int i : pane->SelectedEntries())
            titles.insert(TitleAt(i));
        return titles;
    }

    // Sets the flag of every cell, off as well as on, so nothing selected by an earlier case of a
    // table survives into the next one. It goes round the mouse handling that the tests examine.
    void Select(const std::set<std::string>& titles) {
        for (int i = 0; i < pane->CellCount(); ++i)
            Cell(i).SetSelected(titles.contains(TitleAt(i)));
    }

    // A move of the pointer over the cell with no button held.
    void Hover(CThumbnailCell& cell) {
        // The event is built by hand so that it carries no button at all, and sendEvent handles it
        // before returning. A message that the cell posts in answer still waits in the queue until
        // the test calls processEvents.
        const QPoint at = cell.rect().center();
        QMouseEvent move(QEvent::MouseMove, at, cell.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&cell, &move);
    }

    // Right-clicks the cell with the runner answering `command`.
    void ChooseFromMenu(CThumbnailCell& cell, int command) {
        // The answer must be set before the click, because the menu is run while the click is
        // being handled. The click lands on the centre of the cell; a command of 0 dismisses the
        // menu.
        menus.answer = command;
        QTest::mouseClick(&cell, Qt::RightButton);
    }

    // Installs itself as the menu runner when the fixture is constructed, before SetUp, so no test
    // blocks on a real menu. What it records adds up over a whole test; tables that count menus
    // per case clear `shown` first.
    RecordingMenuRunner menus;
};

// A press on an unselected cell acts at once, while a press on a selected one leaves the selection
// alone until the release. With a, b and c selected, a plain press on b still shows all three, and
// the release leaves b. Shift with Ctrl does nothing at either step.
TEST_F(ThumbnailCellTest, LeftClicksSelectAsTheKeysSay) {
    struct Case {
        const char* name;
        std::set<std::string> before;
        const char* clicked;
        Qt::KeyboardModifiers keys;
        std::set<std::string> afterPress;
        std::set<std::string> afterRelease;
    };
    const Case cases[] = {
        {"a plain click makes the cell the only one", {"a", "b"}, "c", kNone, {"c"}, {"c"}},
        {"a plain press on one of several waits for the release",
         {"a", "b", "c"},
         "b",
         kNone,
         {"a", "b", "c"},
         {"b"}},
        {"Ctrl on a selected cell deselects only it",
         {"a", "b", "c"},
         "b",
         kCtrl,
         {"a", "b", "c"},
         {"a", "c"}},
        {"Shift on an unselected cell adds it", {"a"}, "c", kShift, {"a", "c"}, {"a", "c"}},
        {"Shift on a selected cell deselects it", {"a", "c"}, "a", kShift, {"a", "c"}, {"c"}},
        {"Shift with Ctrl is ignored", {"a"}, "c", kShiftCtrl, {"a"}, {"a"}},
    };
    for (const Case& c : cases) {
        Select(c.before);
        CThumbnailCell& cell = Titled(c.clicked);
        QTest::mousePress(&cell, Qt::LeftButton, c.keys);
        EXPECT_EQ(Selected(), c.afterPress) << c.name;
        QTest::mouseRelease(&cell, Qt::LeftButton, c.keys);
        EXPECT_EQ(Selected(), c.afterRelease) << c.name;
    }
    // Checked once after the table, as the recorder keeps the menus of all cases: none of the left
    // clicks opened one.
    EXPECT_TRUE(menus.shown.empty());
}

// The selection changes at the press and the menu comes with the release. That is why a release
// outside the cell still leaves "c" selected, though no menu opens.
TEST_F(ThumbnailCellTest, RightClicksSelectAndOpenTheMenuOnlyInsideTheCell) {
    struct Case {
        const char* name;
        std::set<std::string> before;
        Qt::KeyboardModifiers keys;
        bool releasedInside;
        std::set<std::string> after;
        bool menu;
    };
    const Case cases[] = {
        {"an unselected cell becomes the only one", {"a", "b"}, kNone, true, {"c"}, true},
        {"a member of the selection keeps it", {"a", "c"}, kNone, true, {"a", "c"}, true},
        {"Ctrl adds the cell", {"a"}, kCtrl, true, {"a", "c"}, true},
        {"released outside the cell, no menu", {"a"}, kNone, false, {"c"}, false},
    };
    for (const Case& c : cases) {
        Select(c.before);
        menus.shown.clear();
        CThumbnailCell& cell = Titled("c");
        QTest::mousePress(&cell, Qt::RightButton, c.keys);
        // (-5, -5) is in the cell's own coordinates, just beyond its upper left corner. The
        // release is still sent to the cell, as it would be while the mouse is grabbed.
        const QPoint release = c.releasedInside ? cell.rect().center() : QPoint(-5, -5);
        QTest::mouseRelease(&cell, Qt::RightButton, c.keys, release);
        EXPECT_EQ(Selected(), c.after) << c.name;
        EXPECT_EQ(menus.shown.size(), c.menu ? 1u : 0u) << c.name;
    }
}

// A press of the other button while one is held on the cell is ignored, and
// so is a right press with the left button, Shift and Ctrl held.
TEST_F(ThumbnailCellTest, PressesOfBothButtonsAreIgnored) {
    CThumbnailCell& a = Titled("a");
    CThumbnailCell& c = Titled("c");
    Select({"a"});
    // The left press has made "c" the only selected cell before the right button comes down. The
    // right press and release in between must neither open a menu nor disturb that.
    QTest::mousePress(&c, Qt::LeftButton);
    QTest::mousePress(&c, Qt::RightButton);
    QTest::mouseRelease(&c, Qt::RightButton);
    QTest::mouseRelease(&c, Qt::LeftButton);
    EXPECT_EQ(Selected(), (std::set<std::string>{"c"}));
    EXPECT_TRUE(menus.shown.empty()) << "the right button was pressed during a left press";

    // Now the right button is first: it selects "a", and the left click inside it changes nothing.
    // The menu opens at the right button's own release, which shows that the left click did not
    // cancel the pending press.
    QTest::mousePress(&a, Qt::RightButton);
    QTest::mousePress(&a, Qt::LeftButton);
    QTest::mouseRelease(&a, Qt::LeftButton);
    EXPECT_EQ(Selected(), (std::set<std::string>{"a"}));
    QTest::mouseRelease(&a, Qt::RightButton);
    EXPECT_EQ(menus.shown.size(), 1u) << "the right press is still the one that counts";

    // Both buttons and both keys are down here, as for the hidden format menu, but that one
    // answers to a double-click of the right button. Plain presses leave "a" selected and the
    // running count of menus at 1.
    QTest::mousePress(&c, Qt::LeftButton, kShiftCtrl);
    QTest::mousePress(&c, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&c, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&c, Qt::LeftButton, kShiftCtrl);
    EXPECT_EQ(Selected(), (std::set<std::string>{"a"}));
    EXPECT_EQ(menus.shown.size(), 1u);
}

// Hover messages are posted, so the queue is run before they are counted. The later count of 1 is
// a running total: it is still the first hover, with nothing added by the move made during the
// left press.
TEST_F(ThumbnailCellTest, MovesReportHoveringUntilALeftPressArmsTheDrag) {
    MessageRecorder recorder(*pane, true);
    CThumbnailCell& b = Titled("b");
    Hover(b);
    QCoreApplication::processEvents();
    // An ASSERT, since the lines below index the first message and must not run on an empty list.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].message, WM_THUMB_HOVER);
    EXPECT_EQ(recorder.messages[0].wParam, b.GetIndex());
    EXPECT_EQ(recorder.messages[0].key, ToMessageKey(b.Key()));

    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_TRUE(pane->CellDragArmed());
    QTest::mouseMove(&b, b.rect().center() + QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_FALSE(pane->CellDragArmed());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.messages.size(), 1u) << "a move with the drag armed reports no hover";
}

TEST_F(ThumbnailCellTest, AMiddlePressTakesTheFocusAndNothingElse) {
    // QApplication::focusWidget answers for the active window, so the pane has to be active before
    // the focus can be checked.
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    Select({"a"});
    CThumbnailCell& c = Titled("c");
    QTest::mouseClick(&c, Qt::MiddleButton);
    EXPECT_EQ(QApplication::focusWidget(), &c);
    EXPECT_EQ(Selected(), (std::set<std::string>{"a"}));
    EXPECT_TRUE(menus.shown.empty());
}

// The message names the stack itself, by its cell's index and key, and not one of its pages. A
// count of exactly one also shows that neither the double-click nor the release posts anything
// else.
TEST_F(ThumbnailCellTest, DoubleClickOpensTheDocument) {
    MessageRecorder recorder(*pane, true);
    CThumbnailCell& s = Titled("s");
    QTest::mouseDClick(&s, Qt::LeftButton);
    QTest::mouseRelease(&s, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].message, WM_THUMB_OPEN);
    EXPECT_EQ(recorder.messages[0].wParam, s.GetIndex());
    EXPECT_EQ(recorder.messages[0].key, ToMessageKey(s.Key()));
}

// Caption clicks reach the cell as a posted message carrying the cell's key, so the test posts
// that message itself. Unlike a plain click on the cell they leave the other cells selected: the
// left button can only add "c", the right one toggles it.
TEST_F(ThumbnailCellTest, CaptionClicksSelectOrToggle) {
    struct Case {
        const char* name;
        std::set<std::string> before;
        int keyFlags;
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"a left click selects, the others stay", {"a"}, cell_layout::kMkLeftButton, {"a", "c"}},
        {"a left click on a selected cell changes nothing",
         {"a", "c"},
         cell_layout::kMkLeftButton,
         {"a", "c"}},
        {"a right click selects", {"a"}, cell_layout::kMkRightButton, {"a", "c"}},
        {"a right click deselects", {"a", "c"}, cell_layout::kMkRightButton, {"a"}},
    };
    for (const Case& c : cases) {
        Select(c.before);
        CThumbnailCell& cell = Titled("c");
        platform::PostPrivateMessage(&cell, WM_CAPTION_CLICK, c.keyFlags, 2,
                                     ToMessageKey(cell.Key()));
        QCoreApplication::processEvents();
        EXPECT_EQ(Selected(), c.after) << c.name;
    }
}

// The four menus entry by entry, nothing greyed: every query says yes and
// one document is selected, so only "スタック" is greyed.
TEST_F(ThumbnailCellTest, TheMenusHoldTheirEntriesInOrder) {
    // The host is asked while a menu is being built, so its answers are set before the first
    // BuildCellMenu. The single slot name gives the launch sub-menu its one entry, 2800.
    host.imageSelected = true;
    host.officeOrPdf = 1;
    host.slotNames = {"メモ帳"};
    const std::vector<std::string> launch = {"> アプリケーションの起動", "  2800 メモ帳"};
    const std::vector<std::string> rotate = {"> 回転", "  32928 左９０度", "  32929 右９０度",
                                             "  32930 １８０度"};
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (const auto& part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    };
    // Items and stacks differ in more than their extra entries: renaming has the id 32896 for an
    // item and 32888 for a stack, and the texts differ too, down to the space in "OCR ...". The
    // lines are compared exactly, so each kind is written out in full.
    const std::vector<std::string> folderItem = join(
        {{"32881 コピー", "32805 削除", "----", "32896 タイトルの変更", "----", "32816 OCR ..."},
         launch,
         {"----"},
         rotate,
         {"32813 複製", "(grey) 32927 スタック", "----", "32933 サムネイルの更新", "----",
          "32807 エクスポート...", "32814 プロパティ"}});
    const std::vector<std::string> folderStack = join(
        {{"32881 コピー", "32805 削除", "----", "32888 タイトルの変更...", "----", "32816 OCR..."},
         launch,
         {"----"},
         rotate,
         {"32809 1頁複製", "32808 全頁複製", "(grey) 32927 スタック", "----",
          "32812 頁並べ替え ...", "----", "32810 １頁解除", "32811 全頁解除", "----",
          "32933 サムネイルの更新", "----", "32807 エクスポート...", "32814 プロパティ"}});
    // The menus outside folder mode have no copy, rotate, duplicate, stack or refresh entries and
    // offer showing the viewer and the folder instead.
    const std::vector<std::string> hitItem =
        join({{"32805 削除", "----", "32896 タイトルの変更", "----", "32816 OCR ..."},
              launch,
              {"----", "32931 ビューワーの表示", "32932 フォルダの表示", "----",
               "32807 エクスポート...", "32814 プロパティ"}});
    const std::vector<std::string> hitStack =
        join({{"32805 削除", "----", "32888 タイトルの変更...", "----", "32816 OCR..."},
              launch,
              {"----", "32931 ビューワーの表示", "32932 フォルダの表示", "----",
               "32807 エクスポート...", "32814 プロパティ"}});
    EXPECT_EQ(Describe(*BuildCellMenu({.folderMode = true, .document = false}, host)), folderItem);
    EXPECT_EQ(Describe(*BuildCellMenu({.folderMode = true, .document = true}, host)), folderStack);
    EXPECT_EQ(Describe(*BuildCellMenu({.folderMode = false, .document = false}, host)), hitItem);
    EXPECT_EQ(Describe(*BuildCellMenu({.folderMode = false, .document = true}, host)), hitStack);
    EXPECT_EQ(Describe(*BuildFormatMenu(host)),
              (std::vector<std::string>{"32925 画像フォーマットの変換..."}));
}

// The target reads {folder mode, stack, several selected}. Making a stack wants several documents,
// while properties and renaming want one, so these grey in turn. Refreshing the thumbnail wants
// the office answer to be exactly 1: both 0 and 2 grey it.
TEST_F(ThumbnailCellTest, EntriesAreGreyedByTheSelection) {
    struct Case {
        const char* name;
        MenuTarget target;
        bool image;
        int officeOrPdf;
        std::set<int> greyed;
    };
    // The folder menu's image entries. The menu outside folder mode has no rotate entries, so
    // there a missing image greys kOcr alone.
    const std::set<int> noImage = {kOcr, kRotateLeft, kRotateRight, kRotate180};
    const auto with = [](std::set<int> a, const std::set<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"folder, one item", {true, false, false}, true, 1, {kMakeStack}},
        {"folder, several items", {true, false, true}, true, 1, {kProperties, kRenameItem}},
        {"folder, one stack", {true, true, false}, true, 1, {kMakeStack}},
        {"folder, several with a stack",
         {true, true, true},
         true,
         1,
         {kDuplicatePage, kUnstackPage, kUnstackAll, kPageOrder, kRenameStack, kProperties}},
        {"folder, no image", {true, false, false}, false, 1, with(noImage, {kMakeStack})},
        {"folder, no office file", {true, true, false}, true, 0, {kMakeStack, kRefreshThumbnail}},
        {"folder, an office answer other than 1",
         {true, false, false},
         true,
         2,
         {kMakeStack, kRefreshThumbnail}},
        {"hit, one item", {false, false, false}, true, 0, {}},
        {"hit, several items", {false, false, true}, true, 0, {kProperties, kRenameItem}},
        {"hit, several with a stack", {false, true, true}, true, 0, {kProperties, kRenameStack}},
        {"hit, no image", {false, true, false}, false, 0, {kOcr}},
    };
    // GreyedIds gathers entries and not sub-menus, so a greyed launch sub-menu would leave no
    // trace in these sets. The next test looks at that one by its lines.
    host.slotNames = {"x"};
    for (const Case& c : cases) {
        host.imageSelected = c.image;
        host.officeOrPdf = c.officeOrPdf;
        EXPECT_EQ(GreyedIds(*BuildCellMenu(c.target, host)), c.greyed) << c.name;
    }
}

TEST_F(ThumbnailCellTest, TheLaunchMenuHoldsTheSlotsAndIsGreyedWithoutThem) {
    for (const bool folderMode : {true, false}) {
        host.slotNames = {};
        std::vector<std::string> lines =
            Describe(*BuildCellMenu({.folderMode = folderMode, .document = true}, host));
        const std::size_t at = folderMode ? 6 : 5;
        ASSERT_GT(lines.size(), at + 1);
        EXPECT_EQ(lines[at], "(grey) > アプリケーションの起動");
        EXPECT_EQ(lines[at + 1], "----") << "a greyed launch menu holds nothing";

        host.slotNames = {"メモ帳", "表計算", "画像 & 写真"};
        lines = Describe(*BuildCellMenu({.folderMode = folderMode, .document = true}, host));
        // Five lines: the sub-menu's title, its three slots and the separator after it. Slot ids
        // count up from 2800 in the order of the names. QAction::text gives back the text as it
        // was set, so the ampersand in the third name is put in singly, not doubled.
        const std::vector<std::string> launchLines(lines.begin() + static_cast<long>(at),
                                                   lines.begin() + static_cast<long>(at) + 5);
        EXPECT_EQ(launchLines,
                  (std::vector<std::string>{"> アプリケーションの起動", "  2800 メモ帳",
                                            "  2801 表計算", "  2802 画像 & 写真", "----"}));
    }
}

// What the right-clicked cell asks the menu for: its kind, and whether
// other cells are selected with it.
TEST_F(ThumbnailCellTest, TheCellOpensTheMenuOfItsKindAndSelection) {
    host.imageSelected = true;
    host.officeOrPdf = 1;
    // "s" belongs to the selection, so the right click keeps both cells and the stack's menu is
    // asked for with several selected. For the second menu nothing is selected, and the click
    // makes "b" the only one.
    Select({"a", "s"});
    ChooseFromMenu(Titled("s"), 0);
    Select({});
    ChooseFromMenu(Titled("b"), 0);
    ASSERT_EQ(menus.greyed.size(), 2u);
    EXPECT_EQ(menus.greyed[0], (std::set<int>{kDuplicatePage, kUnstackPage, kUnstackAll, kPageOrder,
                                              kRenameStack, kProperties}));
    EXPECT_EQ(menus.shown[0][3], "(grey) 32888 タイトルの変更...");
    EXPECT_EQ(menus.greyed[1], (std::set<int>{kMakeStack}));
    EXPECT_EQ(menus.shown[1][3], "32896 タイトルの変更");
    EXPECT_EQ(menus.at[1], Titled("b").mapToGlobal(Titled("b").rect().center()));
}

// The recording runner returns the answer without asking whether the menu holds such an entry. The
// single item "b" can therefore go through the stack commands as well, and one cell serves for the
// whole table.
TEST_F(ThumbnailCellTest, EachCommandPostsItsMessage) {
    using To = CommandPost::To;
    struct Case {
        int command;
        To to;
        int message;
        std::intptr_t wParam;  // -1: the cell's index, with its key
    };
    const Case cases[] = {
        {kCopy, To::View, kCopy, 0},
        {kDelete, To::Pane, WM_THUMB_DELETE, 0},
        {kRenameStack, To::Pane, WM_THUMB_RENAME, -1},
        {kRenameItem, To::Pane, WM_THUMB_RENAME, -1},
        {kOcr, To::Pane, WM_THUMB_OCR, -1},
        {kFirstLaunch, To::Frame, kFirstLaunch, 0},
        {kFirstLaunch + 2, To::Frame, kFirstLaunch + 2, 0},
        {kRotateRight, To::Pane, WM_THUMB_ROTATE, kViewRotateRight},
        {kRotateLeft, To::Pane, WM_THUMB_ROTATE, kViewRotateLeft},
        {kRotate180, To::Pane, WM_THUMB_ROTATE, kViewRotate180},
        {kDuplicate, To::Pane, WM_THUMB_DUPLICATE, -1},
        {kDuplicatePage, To::Pane, WM_THUMB_DUPLICATE_PAGE, -1},
        {kDuplicateAll, To::Pane, WM_THUMB_DUPLICATE_ALL, -1},
        {kMakeStack, To::Pane, WM_THUMB_MAKE_STACK, 0},
        {kPageOrder, To::Pane, WM_THUMB_PAGE_ORDER, -1},
        {kUnstackPage, To::Pane, WM_THUMB_UNSTACK_PAGE, -1},
        {kUnstackAll, To::Pane, WM_THUMB_UNSTACK_ALL, -1},
        {kRefreshThumbnail, To::View, kViewRefreshThumbnail, 0},
        {kExport, To::Pane, WM_THUMB_EXPORT, 0},
        {kProperties, To::Pane, WM_THUMB_PROPERTIES, -1},
        {kShowInViewer, To::Pane, WM_THUMB_SHOW_IN_VIEWER, -1},
        {kShowFolder, To::Pane, WM_THUMB_SHOW_FOLDER, -1},
        {kConvertFormat, To::Conversion, 0, 0},
    };
    // Three names, so that kFirstLaunch + 2 stands for a slot that exists, the last one. Launch
    // ids go to the frame unchanged.
    host.slotNames = {"a", "b", "c"};
    CThumbnailCell& cell = Titled("b");
    for (const Case& c : cases) {
        // A fresh recorder for each case starts with no messages, whereas the host lives as long
        // as the test and its lists have to be emptied by hand.
        MessageRecorder recorder(*pane, true);
        host.viewCommands.clear();
        host.frameCommands.clear();
        host.conversions.clear();
        ChooseFromMenu(cell, c.command);
        QCoreApplication::processEvents();
        const std::string name = std::to_string(c.command);
        // All four destinations are checked in every case, so a command that reached the right
        // place and another one besides would fail.
        EXPECT_EQ(recorder.messages.size(), c.to == To::Pane ? 1u : 0u) << name;
        EXPECT_EQ(host.viewCommands, c.to == To::View ? std::vector{c.message} : std::vector<int>{})
            << name;
        EXPECT_EQ(host.frameCommands,
                  c.to == To::Frame ? std::vector{c.message} : std::vector<int>{})
            << name;
        EXPECT_EQ(host.conversions,
                  c.to == To::Conversion ? std::vector{cell.GetIndex()} : std::vector<int>{})
            << name;
        // These checks are for commands sent to the pane. If the count was wrong, the failure is
        // already recorded, and going on would index a message that may not exist.
        if (c.to != To::Pane || recorder.messages.size() != 1) continue;
        const MessageRecorder::Message& posted = recorder.messages[0];
        EXPECT_EQ(posted.message, c.message) << name;
        EXPECT_EQ(posted.lParam, 0) << name;
        if (c.wParam == -1) {
            EXPECT_EQ(posted.wParam, cell.GetIndex()) << name;
            EXPECT_EQ(posted.key, ToMessageKey(cell.Key())) << name;
        } else {
            // Rotations carry the view's rotate command here, and commands on the whole selection
            // carry 0. They do not name the cell, so its key is not compared.
            EXPECT_EQ(posted.wParam, c.wParam) << name;
        }
    }
}

// A command chosen after the cell was bound to another document meanwhile
// posts nothing: it would name the wrong document.
TEST_F(ThumbnailCellTest, ACommandChosenAfterTheCellWasBoundAnewIsDropped) {
    // Refills the pane while the menu is shown.
    class RebindingRunner final : public PopupMenuRunner {
    public:
        explicit RebindingRunner(std::function<void()> refill) : refill_(std::move(refill)) {}
        // The refill happens inside Run, when the cell has opened its menu but has not yet got the
        // command back. kProperties is a command that would otherwise post a message with the
        // cell's index and key.
        int Run(QMenu&, QPoint) override {
            refill_();
            return kProperties;
        }

    private:
        std::function<void()> refill_;
    };
    // The pane gives the cell of the last document to the first one shown
    // after the refill.
    CThumbnailCell& c = Titled("c");
    // A copy of the key, as the cell's own key will change under the same reference. Unregistering
    // the item makes the refill find one document fewer, which is what moves the cell to another
    // one.
    const ObjectKey shown = c.Key();
    UnstackResult unstacked;
    ASSERT_EQ(document.FolderDb().UnregisterItem(shown.Number, unstacked), 0);
    RebindingRunner rebinding([this] { Fill(false); });
    // Takes over from the fixture's recording runner. It is declared after `rebinding` and so is
    // destroyed before it, and the installed runner is never a dead object.
    const ScopedPopupMenuRunner installed(rebinding);
    MessageRecorder recorder(*pane, true);
    QTest::mouseClick(&c, Qt::RightButton);
    QCoreApplication::processEvents();
    // Confirms the premise: the cell really shows another document now. Without it the empty
    // message list would not prove that the command was dropped for this reason.
    ASSERT_NE(c.Key(), shown);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ThumbnailCellTest, TheHiddenFormatMenuWantsBothButtonsShiftAndCtrl) {
    struct Case {
        const char* name;
        bool left;
        Qt::KeyboardModifiers keys;
        bool menu;
    };
    const Case cases[] = {
        {"all four", true, kShiftCtrl, true},
        {"without the left button", false, kShiftCtrl, false},
        {"without Shift", true, kCtrl, false},
        {"without Ctrl", true, kShift, false},
    };
    host.imageSelected = true;
    menus.answer = kConvertFormat;
    CThumbnailCell& b = Titled("b");
    for (const Case& c : cases) {
        // Nothing is selected at the start of a case, because another selected cell alone would
        // keep the menu away, as the end of this test shows.
        Select({});
        menus.shown.clear();
        host.conversions.clear();
        // The left button goes down first and stays down during the right double-click. It is
        // released again at the end of the case, so the next one does not start with a button
        // held.
        if (c.left) QTest::mousePress(&b, Qt::LeftButton, c.keys);
        QTest::mouseDClick(&b, Qt::RightButton, c.keys);
        QTest::mouseRelease(&b, Qt::RightButton, c.keys);
        if (c.left) QTest::mouseRelease(&b, Qt::LeftButton, c.keys);
        ASSERT_EQ(menus.shown.size(), c.menu ? 1u : 0u) << c.name;
        if (!c.menu) continue;
        EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"32925 画像フォーマットの変換..."}));
        EXPECT_EQ(host.conversions, std::vector{b.GetIndex()});
        // The case began with no selection, so it was this gesture that selected "b".
        EXPECT_TRUE(b.IsSelected());
    }

    // Without an image the menu still opens, with its entry greyed. The last case of the table
    // cleared the list and showed no menu, so the count of 1 below is this menu alone.
    host.imageSelected = false;
    menus.answer = 0;
    QTest::mousePress(&b, Qt::LeftButton, kShiftCtrl);
    QTest::mouseDClick(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::LeftButton, kShiftCtrl);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"(grey) 32925 画像フォーマットの変換..."}));

    Select({"a"});
    QTest::mousePress(&b, Qt::LeftButton, kShiftCtrl);
    QTest::mouseDClick(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::LeftButton, kShiftCtrl);
    EXPECT_EQ(menus.shown.size(), 1u) << "not with another cell selected";
}

// A folder that cannot be made current opens no menu and says so.
TEST_F(ThumbnailCellTest, AFolderThatCannotBeMadeCurrentOpensNoMenu) {
    CThumbnailCell& b = Titled("b");
    // With the current folder closed and the holder's path leading nowhere, both ways to a menu
    // have to make the folder current and fail at it. Each leaves a text of its own, the plain
    // right click and the double-click, and both texts are looked for.
    document.CloseCurrentFolder();
    document.Holder().SetPath(dir / "gone");
    QTest::mouseClick(&b, Qt::RightButton);
    QTest::mousePress(&b, Qt::LeftButton, kShiftCtrl);
    QTest::mouseDClick(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::RightButton, kShiftCtrl);
    QTest::mouseRelease(&b, Qt::LeftButton, kShiftCtrl);
    EXPECT_TRUE(menus.shown.empty());
    const std::vector<std::string> texts = prompts.prompter.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "パスが不正です。(TORBU:01)"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "パスが不正です。(TORBDC:01)"), texts.end());
}

// Shows the menu as the program does, saves a picture of the screen around
// the pane and the menu, and closes the menu: the screenshot of a cell's menu
// is made with it on an X server (MB_CELL_MENU_SCREENSHOT names the file).
class ScreenshotMenuRunner final : public PopupMenuRunner {
public:
    ScreenshotMenuRunner(QWidget& window, QString path) : window_(window), path_(std::move(path)) {}

    int Run(QMenu& menu, QPoint global) override {
        // popup returns at once, unlike exec, so the menu stays open while the picture is taken.
        // If it is not exposed in time, the command is 0 and no picture is made.
        menu.popup(global);
        if (!QTest::qWaitForWindowExposed(&menu)) return 0;
        QTest::qWait(500);
        // The menu is a window of its own and may reach beyond the pane, so the area joins both
        // rectangles and the picture is taken of the screen, not of the pane. The wait before it
        // gives the painting time to arrive.
        const QRect area = window_.frameGeometry().united(menu.geometry());
        QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(path_);
        menu.close();
        return 0;
    }

private:
    QWidget& window_;
    QString path_;
};

// A folder as the user sees it with a stack's menu open over it, the stack
// selected with two items.
TEST_F(PaneTest, AStacksMenuOverAFolderAsTheUserSeesIt) {
    std::vector<std::string> rows;
    const char* const names[] = {"見積書", "請求書", "納品書", "議事録", "カタログ", "memo"};
    // Item numbers 100 to 111 keep clear of the pages' numbers 1 to 3. The remainder keeps the hue
    // below 360: i = 9 gives 369 and so 9.
    for (int i = 0; i < 12; ++i) {
        const int itemNo = 100 + i;
        rows.push_back(Insert(ItemRow{
            .itemNo = itemNo, .title = std::string(names[i % 6]) + " " + std::to_string(i + 1)}));
        rows.push_back(ThumbRow(itemNo, Solid(QColor::fromHsv(i * 41 % 360, 70, 245), 90, 110)));
    }
    rows.push_back(Insert(StackRow{.stackNo = 1, .title = "会議資料", .curPageNo = 1}));
    for (int page = 1; page <= 3; ++page) {
        rows.push_back(Insert(ItemRow{.itemNo = page,
                                      .title = "資料 " + std::to_string(page),
                                      .stackNo = 1,
                                      .pageNo = page}));
        rows.push_back(ThumbRow(page, Solid(QColor::fromHsv(200, 60, 240), 90, 120)));
    }
    MakeFolder(rows);
    // Without the variable this is an ordinary test with a recorded menu. With it the font is
    // changed too, and before the pane opens, so that the cells are made with it.
    const char* path = std::getenv("MB_CELL_MENU_SCREENSHOT");
    if (path != nullptr) {
        QFont font(pane_art::kJapaneseFamily);
        font.setPointSizeF(QApplication::font().pointSizeF());
        QApplication::setFont(font);
    }
    Open(QSize(760, 560));
    pane->ArrangeThumbnails(1, true, false);
    QCoreApplication::processEvents();
    host.imageSelected = true;
    host.slotNames = {"メモ帳", "表計算"};
    RecordingMenuRunner recorded;
    std::unique_ptr<ScreenshotMenuRunner> shown;
    std::unique_ptr<ScopedPopupMenuRunner> installed;
    if (path != nullptr) {
        // Installed over `recorded`, which then sees no menu. The runner is held by the pointer
        // declared first, so it outlives its installation.
        shown = std::make_unique<ScreenshotMenuRunner>(*pane, QString::fromLocal8Bit(path));
        installed = std::make_unique<ScopedPopupMenuRunner>(*shown);
    }
    int stackIndex = 0;
    // Finds the stack, the one cell here for which IsDocument is true. The loop has no other end,
    // so the folder must contain a stack.
    while (!Cell(stackIndex).IsDocument())
        ++stackIndex;
    // The folder has 13 entries, twelve items and the stack, so the remainder keeps the indices
    // valid wherever the stack lies, and the offsets 0, 3 and 7 keep them distinct. A stack at 12
    // would give 12, 2 and 6.
    const std::vector<int> selected = {stackIndex, (stackIndex + 3) % 13, (stackIndex + 7) % 13};
    for (const int index : selected)
        Cell(index).SetSelected(true);
    CThumbnailCell& stack = Cell(stackIndex);
    // A right press on a selected cell keeps the whole selection. The point is away from the
    // centre, so the check below shows that the menu opens at the pointer and not at a fixed place
    // in the cell.
    QTest::mousePress(&stack, Qt::RightButton, kNone, QPoint(30, 40));
    QTest::mouseRelease(&stack, Qt::RightButton, kNone, QPoint(30, 40));
    std::vector<int> expected = selected;
    // The pane reports its selection in ascending order, while the indices above may have wrapped:
    // 12, 2, 6 has to be compared as 2, 6, 12.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pane->SelectedEntries(), expected);
    if (path == nullptr) {
        ASSERT_EQ(recorded.at.size(), 1u);
        EXPECT_EQ(recorded.at[0], stack.mapToGlobal(QPoint(30, 40)));
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
}  // namespace pane_testing
