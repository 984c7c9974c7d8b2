// The viewer mode in the whole main window offscreen, over a real folder
// store: documents opened from the thumbnail pane, their lists in the
// browser's orders, the steps through pages and documents, the save
// question, the launch panel, the title bar and the title commands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/core/command_ids.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_text_line.h"
#include "platform/ole_date.h"
#include "store/folder_db.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/dlg_viewer_title.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_edit.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_mode.h"
#include "viewer/viewer_text_frame.h"
#include "viewer/viewer_title_bar.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;
using platform::PromptAnswer;

// The shell sees the viewer only as a ViewerService; Mode() below relies on the real type being
// CViewerMode.
std::unique_ptr<ViewerService> MakeViewer(ProfileStore& profile) {
    return std::make_unique<CViewerMode>(profile);
}

// Builds the statement that sets a record's three dates, given as yyyymmdd integers. It updates an
// existing row, so in a folder's list it must stand after the Insert of that record.
std::string Dates(const char* table, const char* key, int number, int official, int modified,
                  int accessed) {
    return std::string("UPDATE ") + table + " SET OfficialDate = " + std::to_string(official) +
           ", LastModifiedDate = " + std::to_string(modified) +
           ", LastAccessedDate = " + std::to_string(accessed) + " WHERE " + key + " = " +
           std::to_string(number);
}

// Copies the chooser's lines in order, so a whole list can be compared at once and a mismatch
// prints both.
std::vector<std::string> Lines(const QComboBox& combo) {
    std::vector<std::string> lines;
    for (int i = 0; i < combo.count(); ++i)
        lines.push_back(combo.itemText(i).toStdString());
    return lines;
}

class ViewerModeTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    ViewerModeTest() : DocumentShell(MakeViewer) {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
    }

    // A folder of two stacks and three single items whose places tie and
    // nearly tie, and whose titles and dates each give another order.
    void MakeMixedFolder() {
        // 束A and "d" share the place (50, 0), so the position order has to settle a tie. The three
        // dates of each record rank the documents differently, so an order that read the wrong
        // column would give another list.
        testing_support::MakeDocumentFolder(
            folder,
            {Insert(StackRow{.stackNo = 1, .title = "束B", .curPageNo = 2, .position = {200, 10}}),
             Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
             Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
             Insert(ItemRow{.itemNo = 6, .title = "p3", .stackNo = 1, .pageNo = 3}),
             Insert(StackRow{.stackNo = 2, .title = "束A", .position = {50, 0}}),
             Insert(ItemRow{.itemNo = 7, .title = "q1", .stackNo = 2, .pageNo = 1}),
             Insert(ItemRow{.itemNo = 8, .title = "q2", .stackNo = 2, .pageNo = 2}),
             Insert(ItemRow{.itemNo = 3, .title = "c", .position = {10, 20}}),
             Insert(ItemRow{.itemNo = 4, .title = "a", .position = {100, 40}}),
             Insert(ItemRow{.itemNo = 5, .title = "d", .position = {50, 0}}),
             Dates("StackMST", "StackNo", 1, 20240105, 20240201, 20240303),
             Dates("StackMST", "StackNo", 2, 20240101, 20240205, 20240302),
             Dates("ItemMST", "ItemNo", 3, 20240104, 20240203, 20240305),
             Dates("ItemMST", "ItemNo", 4, 20240103, 20240204, 20240301),
             Dates("ItemMST", "ItemNo", 5, 20240102, 20240202, 20240304)});
        // Every item record needs its picture, named after the title with the extension; the
        // stacks themselves have no file.
        for (const char* page : {"p1", "p2", "p3", "q1", "q2", "c", "a", "d"})
            testing_support::WritePng(folder + "/" + page + ".png", 120, 160);
    }

    // The cast holds because the constructor passes MakeViewer. The helpers below fetch the bar
    // and the container anew on each call and keep no pointer.
    CViewerMode& Mode() { return static_cast<CViewerMode&>(viewerService); }
    CViewerTitleBar& Bar() { return *Mode().TitleBar(); }
    CViewerContainer& Container() { return *Mode().Container(); }
    CFolderDB& Db() { return documents.Document().FolderDb(); }

    // The holder's index of the document `key`.
    int IndexOf(const ObjectKey& key) {
        ItemHolder& holder = documents.Document().Holder();
        for (int i = 0; i < holder.GetSize(); ++i)
            if (holder.GetAt(i).Key() == key) return i;
        ADD_FAILURE() << "no document " << key.Kind << ":" << key.Number;
        return 0;
    }

    // Opens the folder and double-clicks the document's cell.
    void Open(const ObjectKey& key) {
        // The window is opened once per test; later calls reuse it, so settings changed and
        // documents viewed in between keep their effect.
        if (!frame) OpenFrame(folder);
        CThumbnailPane& pane = view->ThumbnailPane();
        // The pane's cells have the same indices as the holder's documents, whatever the
        // arrangement on screen.
        QTest::mouseDClick(pane.Cell(IndexOf(key)), Qt::LeftButton);
        QCoreApplication::processEvents();
        // ASSERT returns from this helper only; the calling test goes on after a failure.
        ASSERT_TRUE(view->InViewerMode());
    }

    // Actions are refreshed on request, so their state has to be updated before it is read.
    bool Enabled(int id) {
        router.UpdateActions();
        return router.Action(id)->isEnabled();
    }

    // Leaving may be refused: if the save question is answered with Cancel, the viewer is still
    // open when this returns.
    void Back() {
        router.Execute(kCmdViewerBack);
        QCoreApplication::processEvents();
    }

    // Reads the record from the database, not from the viewer's state, so it shows what was really
    // stored. The store returns 0 for success.
    ItemInfo StoredItem(int itemNo) {
        ItemInfo item;
        EXPECT_EQ(Db().GetItemInfo(itemNo, item), 0);
        return item;
    }

    const std::string folder = desk + "/A";
};

TEST_F(ViewerModeTest, TheDocumentListFollowsEachOrderOfTheBrowser) {
    MakeMixedFolder();
    Open({ObjectKey::kItem, 3});
    // By the second coordinate the places run 0, 0, 10, 20, 40; of the two at the same place the
    // stack comes before the item. "c" is therefore the fourth line, index 3.
    const std::vector<std::string> position = {"束A", "d.png", "束B", "c.png", "a.png"};
    EXPECT_EQ(Lines(*Bar().DocumentCombo()), position) << "the thumbnail pane's arrangement";
    EXPECT_EQ(Mode().DocumentIndex(), 3);
    EXPECT_EQ(Bar().DocumentCombo()->currentIndex(), 3);
    Back();

    // The dates given in MakeMixedFolder lead to these lists. Codes 7 and 8 follow OfficialDate up
    // and down: 束A has the 1st of January, "d" the 2nd, "a" the 3rd, "c" the 4th, 束B the 5th.
    // Codes 9 and 10 do the same with LastModifiedDate, 11 and 12 with LastAccessedDate, 1 and 2
    // with the title. The last three rows all give the arrangement by position.
    const struct {
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        {1, {"a.png", "c.png", "d.png", "束A", "束B"}},
        {2, {"束B", "束A", "d.png", "c.png", "a.png"}},
        {7, {"束A", "d.png", "a.png", "c.png", "束B"}},
        {8, {"束B", "c.png", "a.png", "d.png", "束A"}},
        {9, {"束B", "d.png", "c.png", "a.png", "束A"}},
        {10, {"束A", "a.png", "c.png", "d.png", "束B"}},
        {11, {"a.png", "束A", "束B", "d.png", "c.png"}},
        {12, {"c.png", "d.png", "束B", "束A", "a.png"}},
        {3, position},
        {6, position},
        {13, position},
    };
    for (const auto& c : cases) {
        // Enters the mode directly and not through the view, so the order code can be chosen
        // freely. The folder is passed with a final slash here and without one further down; both
        // have to work.
        Mode().EnterViewer({&Db(), folder + "/", {ObjectKey::kStack, 1}, c.code});
        EXPECT_EQ(Lines(*Bar().DocumentCombo()), c.lines) << "order " << c.code;
        // The expected index comes from the row itself: 束B is at 4 for code 1 and at 0 for code 2.
        const auto found = std::find(c.lines.begin(), c.lines.end(), "束B");
        EXPECT_EQ(Mode().DocumentIndex(), found - c.lines.begin()) << "order " << c.code;
        // Checked with ASSERT because the next check indexes the keys, which must run parallel to
        // the lines.
        ASSERT_EQ(Mode().DocumentKeys().size(), c.lines.size());
        EXPECT_EQ(Mode().DocumentKeys()[static_cast<std::size_t>(Mode().DocumentIndex())],
                  (ObjectKey{ObjectKey::kStack, 1}));
        // Each entry needs its own leaving before the next one, so a refusal ends the test.
        ASSERT_TRUE(Mode().LeaveViewer(true));
    }

    // No stack 99 exists; order 1 begins with a.png, so that is the page shown.
    Mode().EnterViewer({&Db(), folder, {ObjectKey::kStack, 99}, 1});
    EXPECT_EQ(Mode().DocumentIndex(), 0) << "a key the folder lacks shows the first line";
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/a.png");
    ASSERT_TRUE(Mode().LeaveViewer(true));
}

TEST_F(ViewerModeTest, PagesAndDocumentsAreSteppedAndTheStepsStopAtTheEnds) {
    MakeMixedFolder();
    // Page 2 of 3 is current, so at first a step is possible both ways.
    Open({ObjectKey::kStack, 1});
    EXPECT_EQ(Lines(*Bar().PageCombo()), (std::vector<std::string>{"p1.png", "p2.png", "p3.png"}));
    EXPECT_EQ(Bar().PageCombo()->currentIndex(), 1) << "the stack's current page";
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/p2.png");
    EXPECT_TRUE(Bar().PreviousPageButton()->isEnabled());
    EXPECT_TRUE(Bar().NextPageButton()->isEnabled());

    // The last page: Next has to go grey on the bar and as a command, while Previous stays usable.
    QTest::mouseClick(Bar().NextPageButton(), Qt::LeftButton);
    EXPECT_EQ(Mode().Page(), 3);
    EXPECT_EQ(Bar().PageCombo()->currentIndex(), 2);
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/p3.png");
    EXPECT_FALSE(Bar().NextPageButton()->isEnabled());
    EXPECT_FALSE(Enabled(kCmdViewerNextPage));
    EXPECT_TRUE(Enabled(kCmdViewerPreviousPage));
    // Run although it is disabled: the page must stay at 3 and not go past the end.
    router.Execute(kCmdViewerNextPage);
    EXPECT_EQ(Mode().Page(), 3) << "no page after the last";

    Bar().PageCombo()->setCurrentIndex(0);
    router.Execute(kCmdViewerPageCombo);
    EXPECT_EQ(Mode().Page(), 1);
    EXPECT_FALSE(Bar().PreviousPageButton()->isEnabled());
    EXPECT_FALSE(Enabled(kCmdViewerPreviousPage));
    EXPECT_TRUE(Enabled(kCmdViewerNextPage));

    // 束B is the third document: the next is c.png, a single item.
    EXPECT_TRUE(Enabled(kCmdViewerPreviousDocument));
    router.Execute(kCmdViewerNextDocument);
    EXPECT_EQ(Mode().DocumentIndex(), 3);
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/c.png");
    // A single item has no pages to choose from, so everything on the bar that concerns pages is
    // disabled.
    EXPECT_FALSE(Bar().PageCombo()->isEnabled());
    EXPECT_FALSE(Bar().PageTitleButton()->isEnabled());
    EXPECT_FALSE(Bar().PreviousPageButton()->isEnabled());
    EXPECT_FALSE(Enabled(kCmdViewerPageTitle));
    router.Execute(kCmdViewerNextDocument);
    EXPECT_EQ(Mode().DocumentIndex(), 4);
    EXPECT_FALSE(Enabled(kCmdViewerNextDocument));
    // The same check at the end of the document list, with index 4 the last of five.
    router.Execute(kCmdViewerNextDocument);
    EXPECT_EQ(Mode().DocumentIndex(), 4) << "no document after the last";

    Bar().DocumentCombo()->setCurrentIndex(0);
    router.Execute(kCmdViewerDocumentCombo);
    EXPECT_EQ(Mode().DocumentIndex(), 0);
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/q1.png");
    EXPECT_FALSE(Enabled(kCmdViewerPreviousDocument));
    EXPECT_TRUE(Enabled(kCmdViewerNextDocument));
    // No page was changed, so none of the steps had a reason to ask about saving.
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(ViewerModeTest, LeavingWritesTheSevenViewerKeys) {
    MakeMixedFolder();
    Open({ObjectKey::kItem, 5});
    // Nothing is stored in the profile yet, so the mode is the built-in one.
    EXPECT_EQ(Container().FrameMode(), 4) << "the tile on a first entry";
    EXPECT_FALSE(frame->GetViewerToolBar()->isHidden());
    EXPECT_FALSE(frame->GetImageToolBar()->isHidden());
    Back();
    // All seven are written even though nothing was altered. Reading them with -1 as the fallback
    // tells a missing key from a stored 0.
    const std::vector<std::pair<const char*, int>> defaults = {{"ViewerFrameMode", 4},
                                                               {"ViewerActiveFrame", 1},
                                                               {"ViewerFrameBarPosX", 500},
                                                               {"ViewerFrameBarPosY", 500},
                                                               {"ViewerImageViewGrayScaling", 1},
                                                               {"ViewerToolBarShow", 1},
                                                               {"ViewerImageToolBarShow", 1}};
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(profile.GetInt(key, -1), value) << key;
    EXPECT_TRUE(frame->GetViewerToolBar()->isHidden());
    EXPECT_TRUE(frame->GetImageToolBar()->isHidden());

    Open({ObjectKey::kItem, 5});
    // The image bar is switched off while the tile is shown, before the text mode is entered, so
    // the 0 stored for it comes from the command and not from the change of mode.
    router.Execute(kCmdViewerImageBar);
    router.Execute(kCmdViewerFrameText);
    EXPECT_TRUE(frame->GetImageToolBar()->isHidden());
    router.Execute(kCmdViewerTitleBar);
    EXPECT_TRUE(frame->GetViewerToolBar()->isHidden());
    Back();
    // The text command set both the mode, 2, and the active frame, 3; both are remembered on
    // leaving.
    EXPECT_EQ(profile.GetInt("ViewerFrameMode", -1), 2);
    EXPECT_EQ(profile.GetInt("ViewerActiveFrame", -1), 3);
    EXPECT_EQ(profile.GetInt("ViewerToolBarShow", -1), 0);
    EXPECT_EQ(profile.GetInt("ViewerImageToolBarShow", -1), 0);

    // The second entry reads the profile just written: text mode, and the viewer's bar hidden.
    Open({ObjectKey::kItem, 5});
    EXPECT_EQ(Container().FrameMode(), 2);
    EXPECT_TRUE(frame->GetViewerToolBar()->isHidden());
    // The image mode has a use for the image bar, but it must stay hidden because it was switched
    // off earlier.
    router.Execute(kCmdViewerFrameImage);
    EXPECT_TRUE(frame->GetImageToolBar()->isHidden()) << "shown as it was remembered";
    Back();
}

struct SaveCase {
    std::string name;
    // 1 asks before changes are saved, 0 saves them without asking.
    int confirm;
    bool modified;
    // Empty where no question may appear; otherwise the answer to queue.
    std::optional<PromptAnswer> answer;  // none: no question
    bool leaves;
    // Selects the dates expected afterwards: not 0 means the access date becomes today, 0x3A0 that
    // the modification date does too.
    int mask;  // 0: nothing stored
};

TEST_F(ViewerModeTest, TheSaveQuestionAndWhatIsStored) {
    // An unchanged page is still written, for its access date. Answering No writes nothing at all,
    // not even that date, and Cancel keeps the viewer open.
    const std::vector<SaveCase> cases = {
        {"no question, unchanged", 0, false, std::nullopt, true, 0x200},
        {"no question, changed", 0, true, std::nullopt, true, 0x3A0},
        {"asked, unchanged: no question", 1, false, std::nullopt, true, 0x200},
        {"asked, changed, yes", 1, true, PromptAnswer::Yes, true, 0x3A0},
        {"asked, changed, no", 1, true, PromptAnswer::No, true, 0},
        {"asked, changed, cancel", 1, true, PromptAnswer::Cancel, false, 0},
    };
    MakeMixedFolder();
    OpenFrame(folder);
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    for (const SaveCase& c : cases) {
        // Read before the document is opened, to have something to compare with when nothing is to
        // be stored.
        const ItemInfo before = StoredItem(5);
        Open({ObjectKey::kItem, 5});
        frame->Settings.KankyoViewerConfirm = c.confirm;
        // Marks the image as changed without drawing on it, which is all the question depends on
        // here.
        if (c.modified) Container().ImageFrame()->SetImageChanged();
        auto* status = frame->statusBar()->findChild<QLabel*>("StatusIdleText");
        // A marker text: a save replaces it with the idle message, so finding it again means that
        // no save ran.
        status->setText("before");
        prompts.prompter.shown.clear();
        // The answer must be queued before leaving, because the question is asked and answered
        // inside Back().
        if (c.answer) prompts.prompter.answers.push_back(*c.answer);
        Back();
        // Exactly one question or none; two would mean that leaving asks again while it saves.
        EXPECT_EQ(prompts.prompter.shown.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(prompts.prompter.texts().front(), "文書が変更されています。\n保存しますか？");
            EXPECT_EQ(prompts.prompter.shown.front().message.caption, "保存");
        }
        EXPECT_EQ(view->InViewerMode(), !c.leaves) << c.name;
        const ItemInfo after = StoredItem(5);
        EXPECT_EQ(after.LastAccessedDate, c.mask != 0 ? today : before.LastAccessedDate) << c.name;
        EXPECT_EQ(after.LastModifiedDate, c.mask == 0x3A0 ? today : before.LastModifiedDate)
            << c.name;
        EXPECT_EQ(status->text().toStdString(),
                  c.mask != 0 ? "ヘルプを表示するには[F1]を押してください。" : "before")
            << c.name;
        // After Cancel the viewer is still open, and the next row needs it closed; with the
        // question switched off the second attempt goes through. The record in "after" was read
        // before this, so the checks above are not touched by it.
        if (!c.leaves) {
            Container().ImageFrame()->SetImageChanged();
            frame->Settings.KankyoViewerConfirm = 0;
            Back();
        }
        // Puts item 5's dates back to those given in MakeMixedFolder, so that "today" again means
        // a new write in the next row. 0x300 is the mask for these two fields.
        ItemInfo reset = after;
        reset.LastModifiedDate = 20240202;
        reset.LastAccessedDate = 20240304;
        ASSERT_EQ(Db().SetItemInfo(reset, 0x300), 0);
    }
}

// What the registration-data and text frames accepted is stored with the
// page's record when the viewer is left.
TEST_F(ViewerModeTest, TheWordsAndTheAttachedTextAreStoredOnLeaving) {
    MakeMixedFolder();
    Open({ObjectKey::kItem, 5});
    // Typed as keystrokes into the real frames, so the text takes the same way into the record as
    // a user's would.
    QTest::keyClicks(Container().InfoFrame()->Field(CViewerInfoFrame::kCreatorId), "Yamada");
    QTest::keyClicks(Container().TextFrame(), "memo");
    Back();
    std::string creator;
    ASSERT_EQ(Db().GetAttribute(5, creator, attribute::kCreator), 0);
    EXPECT_EQ(creator, "Yamada");
    const ItemInfo stored = StoredItem(5);
    // The page had no attached text before; saving one gives the record an extension and creates
    // the file, named by adding that extension to the whole page name: d.png becomes d.png.TXT.
    EXPECT_EQ(stored.TextExt, "TXT");
    EXPECT_EQ(stored.LastModifiedDate, platform::OleDate::Now().ToYmd());
    QFile text(QString::fromStdString(folder + "/d.png.TXT"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "memo");

    // Opening again shows that both come back from the store and the file, not just from what the
    // frames still held.
    Open({ObjectKey::kItem, 5});
    EXPECT_EQ(Container().TextFrame()->toPlainText(), "memo");
    EXPECT_EQ(Container().InfoFrame()->Field(CViewerInfoFrame::kCreatorId)->toPlainText(),
              "Yamada");
    Back();
}

// A stack whose current page is not among its pages shows its first page.
TEST_F(ViewerModeTest, AStackWhoseCurrentPageIsMissingShowsItsFirstPage) {
    // Page 9 is named as current, but the stack has only pages 1 and 2.
    testing_support::MakeDocumentFolder(
        folder, {Insert(StackRow{.stackNo = 1, .title = "束", .curPageNo = 9}),
                 Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                 Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2})});
    testing_support::WritePng(folder + "/p1.png", 80, 100);
    testing_support::WritePng(folder + "/p2.png", 80, 100);
    OpenFrame(folder);
    // The only document has index 0, so the view can be told directly and no cell has to be
    // clicked.
    view->EnterViewerMode(0);
    ASSERT_TRUE(view->InViewerMode());
    EXPECT_EQ(Mode().Page(), 1);
    EXPECT_EQ(Bar().PageCombo()->currentIndex(), 0);
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/p1.png");
    Back();
}

TEST_F(ViewerModeTest, CancelOnAChooserPutsItsSelectionBack) {
    MakeMixedFolder();
    Open({ObjectKey::kStack, 1});
    frame->Settings.KankyoViewerConfirm = 1;
    Container().ImageFrame()->SetImageChanged();
    // One Cancel for each chooser. The second question comes because the first Cancel left the
    // change unsaved.
    prompts.prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};

    Bar().PageCombo()->setCurrentIndex(0);
    router.Execute(kCmdViewerPageCombo);
    EXPECT_EQ(Bar().PageCombo()->currentIndex(), 1);
    EXPECT_EQ(Mode().Page(), 2);

    Bar().DocumentCombo()->setCurrentIndex(0);
    router.Execute(kCmdViewerDocumentCombo);
    // 束B is the third line of the position order, index 2.
    EXPECT_EQ(Bar().DocumentCombo()->currentIndex(), 2);
    EXPECT_EQ(Mode().DocumentIndex(), 2);
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/p2.png");
    EXPECT_EQ(prompts.prompter.shown.size(), 2u);
    // Both answers are used up, so the question is switched off before the viewer is left.
    frame->Settings.KankyoViewerConfirm = 0;
    Back();
}

TEST_F(ViewerModeTest, APageThatIsNoImageShowsTheLaunchPanelAndLeavesNoRecord) {
    // The second page differs in its record: another extension and an image level of 0. Its dates
    // are fixed, so that a write on leaving would show.
    testing_support::MakeDocumentFolder(
        folder, {Insert(StackRow{.stackNo = 1, .title = "綴じ"}),
                 Insert(ItemRow{.itemNo = 1, .title = "表紙", .stackNo = 1, .pageNo = 1}),
                 Insert(ItemRow{.itemNo = 2,
                                .title = "見積",
                                .ext = "pdf",
                                .imageLevel = 0,
                                .stackNo = 1,
                                .pageNo = 2}),
                 Dates("ItemMST", "ItemNo", 2, 20240101, 20240102, 20240103)});
    testing_support::WritePng(folder + "/表紙.png", 80, 100);
    // The contents are those of a PNG, so the panel cannot come from bytes that fail to load; the
    // record or the name decides.
    testing_support::WritePng(folder + "/見積.pdf", 10, 10);
    Open({ObjectKey::kStack, 1});
    EXPECT_FALSE(Mode().LaunchConfirm()->isVisible());
    router.Execute(kCmdViewerNextPage);
    ASSERT_EQ(Mode().Page(), 2);
    EXPECT_TRUE(Mode().LaunchConfirm()->isVisible());
    // The casts give the three frames one common type, which the braced list needs.
    for (QWidget* frameWidget : {static_cast<QWidget*>(Container().ImageFrame()),
                                 static_cast<QWidget*>(Container().InfoFrame()),
                                 static_cast<QWidget*>(Container().TextFrame())})
        EXPECT_FALSE(frameWidget->isVisible());
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_GE(menus.size(), 4);
    // Looks at the fourth and fifth menus, or at the fourth alone if the bar has only four; the
    // ASSERT above makes sure there is one.
    for (int i = 3; i < std::min<int>(5, static_cast<int>(menus.size())); ++i)
        EXPECT_FALSE(menus[i]->isEnabled()) << "menu " << i + 1;
    EXPECT_TRUE(menus[0]->isEnabled());
    EXPECT_FALSE(Enabled(kCmdViewerFrameImage));
    EXPECT_FALSE(Enabled(kCmdViewerImageBar));
    EXPECT_TRUE(frame->GetImageToolBar()->isHidden());
    EXPECT_EQ(Mode().LaunchConfirm()->FileName(), "見積.pdf");
    EXPECT_EQ(Mode().LaunchConfirm()->Folder(), folder);

    // Going back to the image page has to undo all of it: the panel goes, and the frames and the
    // menus return.
    router.Execute(kCmdViewerPreviousPage);
    EXPECT_FALSE(Mode().LaunchConfirm()->isVisible());
    EXPECT_TRUE(Container().ImageFrame()->isVisible());
    EXPECT_TRUE(frame->menuBar()->actions()[3]->isEnabled());
    // Steps onto the launch page again so that the viewer is left from there, which is the case
    // the last check is about.
    router.Execute(kCmdViewerNextPage);
    Back();
    EXPECT_FALSE(view->InViewerMode());
    EXPECT_FALSE(Mode().LaunchConfirm()->isVisible());
    // The access date set for item 2 above is unchanged, although an image page would have
    // received today's.
    EXPECT_EQ(StoredItem(2).LastAccessedDate, 20240103) << "no record written";
}

TEST_F(ViewerModeTest, TheTitleBarsControlsStandAtTheirPlaces) {
    MakeMixedFolder();
    Open({ObjectKey::kStack, 1});
    QToolBar& bar = Bar().Bar();
    EXPECT_EQ(bar.height(), 47);
    // Expected places in the table's own coordinates; the offset computed below moves them to
    // where the slot really is.
    const struct {
        QWidget* control;
        QRect place;
    } cases[] = {
        {Bar().DocumentCombo(), {298, 0, 200, 20}},
        {Bar().DocumentTitleButton(), {502, 1, 40, 17}},
        {Bar().PreviousPageButton(), {298, 22, 19, 19}},
        {Bar().PageCombo(), {318, 21, 160, 20}},
        {Bar().NextPageButton(), {478, 22, 19, 19}},
        {Bar().PageTitleButton(), {502, 23, 40, 17}},
    };
    // The controls stand at the table's places counted from the slot's
    // left edge (x 228 in the table).
    const QPoint offset = Bar().SlotOffset();
    // The offset is the slot's distance from the table's 228: a slot at x 300 gives 72, and the
    // document chooser, at 298 in the table, then stands at 370.
    EXPECT_EQ(offset, QPoint(Bar().ControlSlot()->x() - 228, 0));
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->geometry(), c.place.translated(offset))
            << c.control->property("controlId").toInt();
        // The controls are children of the bar, not of the slot, so their geometry can be compared
        // directly with the slot's.
        EXPECT_EQ(c.control->parentWidget(), &bar);
        EXPECT_TRUE(c.control->isVisible());
    }
    const QList<QLabel*> labels = bar.findChildren<QLabel*>();
    std::vector<std::pair<QString, QRect>> labelPlaces;
    for (QLabel* label : labels)
        labelPlaces.emplace_back(label->text(), label->geometry());
    // Compares the whole list, so a third label or another order fails as well.
    EXPECT_EQ(labelPlaces,
              (std::vector<std::pair<QString, QRect>>{
                  {QString::fromUtf8("文書タイトル"), QRect(228, 2, 70, 20).translated(offset)},
                  {QString::fromUtf8("頁タイトル"), QRect(228, 24, 70, 20).translated(offset)}}));
    const QWidget* tile = bar.widgetForAction(router.Action(kCmdViewerFrameTile));
    ASSERT_NE(tile, nullptr);
    // The last command button before the controls must end to the left of the slot, or the two
    // would overlap.
    EXPECT_LT(tile->geometry().right(), Bar().ControlSlot()->geometry().left());
    // The slot covers 228 to 568 in the table, and the rightmost button ends at 502 + 40 = 542.
    EXPECT_EQ(Bar().ControlSlot()->width(), 340);
    EXPECT_LE(Bar().PageTitleButton()->geometry().right(), Bar().ControlSlot()->geometry().right())
        << "the controls fit in the slot";
    const QRect pageCombo = Bar().PageCombo()->geometry();
    // The slot has a fixed width and place, so widening the window must not move or stretch what
    // stands on it.
    frame->resize(1400, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(Bar().PageCombo()->geometry(), pageCombo) << "whatever the width";
    Back();
}

// Answers the title dialogs with the titles in turn (OK), then cancels;
// records the text each dialog opened with.
class TitleAnswers {
public:
    explicit TitleAnswers(std::vector<std::string> titles) : titles_(std::move(titles)) {}

    // Called once for each dialog that opens. The cast to a reference throws if it is another kind
    // of dialog, so a wrong one cannot pass unnoticed.
    int operator()(QDialog& dialog) {
        auto& title = dynamic_cast<CDlgViewerTitle&>(dialog);
        opened.push_back(title.Edit().text().toStdString());
        captions.push_back(title.windowTitle().toStdString());
        // When the titles run out the dialog is cancelled. A refused title opens the dialog again,
        // and without this the retitling would have no end.
        if (next_ >= titles_.size()) return QDialog::Rejected;
        title.Edit().setText(QString::fromStdString(titles_[next_++]));
        title.accept();
        // Returns what accept() left behind, so a dialog that does not close on accept is not
        // reported as confirmed.
        return title.result();
    }

    std::vector<std::string> opened;
    std::vector<std::string> captions;

private:
    std::vector<std::string> titles_;
    std::size_t next_ = 0;
};

class ViewerTitleTest : public ViewerModeTest {
protected:
    // The base constructor has already made the desk folder, so the document folder can be created
    // in it here.
    ViewerTitleTest() {
        testing_support::MakeDocumentFolder(
            folder, {Insert(StackRow{.stackNo = 1, .title = "束", .position = {0, 0}}),
                     Insert(ItemRow{
                         .itemNo = 1, .title = "p1", .textExt = "TXT", .stackNo = 1, .pageNo = 1}),
                     Insert(ItemRow{
                         .itemNo = 2, .title = "p2", .textExt = "DOC", .stackNo = 1, .pageNo = 2}),
                     Insert(StackRow{.stackNo = 2, .title = "別束", .position = {0, 300}}),
                     Insert(ItemRow{.itemNo = 5, .title = "s1", .stackNo = 2, .pageNo = 1}),
                     Insert(ItemRow{.itemNo = 6, .title = "s2", .stackNo = 2, .pageNo = 2}),
                     Insert(ItemRow{.itemNo = 3, .title = "other", .position = {200, 0}}),
                     Insert(ItemRow{.itemNo = 4, .title = "ro", .position = {400, 0}})});
        // "taken" is only a file, with no record in the list above, so a clash on disk can be told
        // apart from one in the database.
        for (const char* page : {"p1", "p2", "s1", "s2", "other", "ro", "taken"})
            testing_support::WritePng(folder + "/" + page + ".png", 80, 100);
        WriteText(folder + "/p1.png.TXT", "一頁のテキスト");
        WriteText(folder + "/p2.png.DOC", "二頁のテキスト");
        ::chmod((folder + "/ro.png").c_str(), 0444);
    }

    // Replaces any earlier contents. It returns void because ASSERT needs that.
    static void WriteText(const std::string& path, const std::string& text) {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }

    static bool Exists(const std::string& path) {
        // lstat does not follow links, so a name counts as present even if it is a link that leads
        // nowhere.
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }

    // Shows the document `key` through the document chooser.
    void ShowDocument(const ObjectKey& key) {
        const std::vector<ObjectKey>& keys = Mode().DocumentKeys();
        // The keys run parallel to the chooser's lines, so the position found is the line to
        // select.
        const auto line = std::find(keys.begin(), keys.end(), key);
        ASSERT_NE(line, keys.end());
        Bar().DocumentCombo()->setCurrentIndex(static_cast<int>(line - keys.begin()));
        router.Execute(kCmdViewerDocumentCombo);
    }

    // Runs command `id` with the dialogs answered by `answers`.
    void Run(int id, TitleAnswers& answers) {
        // Passed by reference, so the captions and texts are recorded in the caller's object and
        // not in a copy.
        testing_support::ScriptedModalRunner runner(std::ref(answers));
        // Declared after the runner and therefore destroyed before it, so nothing installed
        // outlives what it points to.
        const platform::ScopedModalRunner install(runner);
        router.Execute(id);
    }

    const std::int32_t today = platform::OleDate::Now().ToYmd();
    const std::string taken =
        "フォルダ内に同名のタイトル、または同名のファイルが存在します。\n"
        "別のタイトルを指定してください。";
};

TEST_F(ViewerTitleTest, APageTakesANewTitleWithItsAttachedText) {
    // "P1" for p1 shows that a page does not clash with itself when only the case changes; the
    // second row shows that an attached text keeps its own extension.
    const struct {
        std::string name;
        int page;
        std::string title;
        std::string textExt;
    } cases[] = {
        {"a change of case of the page itself", 1, "P1", "TXT"},
        {"a text of extension DOC keeps it", 2, "二頁", "DOC"},
    };
    Open({ObjectKey::kStack, 1});
    for (const auto& c : cases) {
        // The stack opens on page 1, so only the second row needs a step.
        if (Mode().Page() != c.page)
            router.Execute(c.page == 1 ? kCmdViewerPreviousPage : kCmdViewerNextPage);
        // A text of extension "DOC" is shown read-only, which is told.
        prompts.prompter.shown.clear();
        // Kept before the command runs, because the state holds the new title afterwards.
        const std::string old = Mode().State().item.Title;
        TitleAnswers answers({c.title});
        Run(kCmdViewerPageTitle, answers);
        EXPECT_EQ(answers.captions, (std::vector<std::string>{"頁タイトルの変更"})) << c.name;
        EXPECT_TRUE(prompts.prompter.texts().empty()) << c.name;
        const std::string page = folder + "/" + c.title + ".png";
        EXPECT_TRUE(Exists(page)) << c.name;
        // The attached text is named after the page, so it has to move along: p1.png.TXT becomes
        // P1.png.TXT.
        EXPECT_TRUE(Exists(page + "." + c.textExt)) << c.name;
        // For p1 and P1 this needs a file system that tells case apart; otherwise both names would
        // find the same file.
        EXPECT_FALSE(Exists(folder + "/" + old + ".png")) << c.name;
        EXPECT_FALSE(Exists(folder + "/" + old + ".png." + c.textExt)) << c.name;
        const ItemInfo stored = StoredItem(c.page);
        EXPECT_EQ(stored.Title, c.title) << c.name;
        EXPECT_EQ(stored.TextExt, c.textExt) << c.name;
        // A new title counts as a modification, so both dates are written at once and not only
        // when the viewer is left.
        EXPECT_EQ(stored.LastModifiedDate, today) << c.name;
        EXPECT_EQ(stored.LastAccessedDate, today) << c.name;
        // The open page has to follow as well: the chooser's line, the image path and the text
        // path must all name the new files.
        EXPECT_EQ(Bar().PageCombo()->currentText().toStdString(), c.title + ".png") << c.name;
        EXPECT_EQ(Container().ImageFrame()->ImagePath(), page) << c.name;
        EXPECT_EQ(Container().TextFrame()->TextPath(), page + "." + c.textExt) << c.name;
    }
    Back();
}

TEST_F(ViewerTitleTest, ATitleTakenInTheFolderOrOnDiskOpensTheDialogAgain) {
    Open({ObjectKey::kStack, 1});
    // "other" is the title of a record, "taken" exists only as a file, and "OTHER" differs from a
    // record by case alone, which is still a clash.
    for (const std::string title : {"other", "taken", "OTHER"}) {
        prompts.prompter.shown.clear();
        TitleAnswers answers({title});
        Run(kCmdViewerPageTitle, answers);
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{taken}) << title;
        // Opened first with the present title, then with the refused one, so that the user can
        // correct it; the second time it is cancelled.
        EXPECT_EQ(answers.opened, (std::vector<std::string>{"p1", title})) << "reopened with it";
        EXPECT_EQ(StoredItem(1).Title, "p1");
        EXPECT_TRUE(Exists(folder + "/p1.png"));
        EXPECT_TRUE(Exists(folder + "/p1.png.TXT"));
    }
    prompts.prompter.shown.clear();
    // A stack has no file of its own, so here the clash can only be with the title of the other
    // stack.
    TitleAnswers stack({"別束"});
    Run(kCmdViewerDocumentTitleButton, stack);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{taken});
    EXPECT_EQ(stack.captions.front(), "文書タイトルの変更");
    Back();
}

TEST_F(ViewerTitleTest, APageWhoseTextCannotMoveStaysWhereItWas) {
    // Takes the name the attached text would need, while new.png itself is free: the page could be
    // renamed, its text could not.
    WriteText(folder + "/new.png.TXT", "another text");
    Open({ObjectKey::kStack, 1});
    TitleAnswers answers({"new"});
    Run(kCmdViewerPageTitleButton, answers);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"アタッチテキストの名前の変更に失敗しました。"});
    // Page and text must stay together, so when the text fails both keep their old names and no
    // new.png is left over.
    EXPECT_TRUE(Exists(folder + "/p1.png"));
    EXPECT_TRUE(Exists(folder + "/p1.png.TXT"));
    EXPECT_FALSE(Exists(folder + "/new.png"));
    EXPECT_EQ(StoredItem(1).Title, "p1");
    EXPECT_EQ(Container().ImageFrame()->ImagePath(), folder + "/p1.png");
    Back();
}

TEST_F(ViewerTitleTest, AWriteProtectedPageKeepsItsTitle) {
    Open({ObjectKey::kItem, 4});
    TitleAnswers answers({"rw"});
    // Item 4 is the file the fixture made read-only; its title is free to change to "rw", so only
    // the protection can be what refuses it.
    Run(kCmdViewerDocumentTitle, answers);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"この文書は書き込み禁止です。"});
    EXPECT_EQ(prompts.prompter.shown.front().message.caption, "文書タイトルの変更");
    EXPECT_TRUE(Exists(folder + "/ro.png"));
    EXPECT_FALSE(Exists(folder + "/rw.png"));
    EXPECT_EQ(StoredItem(4).Title, "ro");
    Back();
}

TEST_F(ViewerTitleTest, ASingleItemAndAStackAreRetitledAndTheCellFollowsOnLeaving) {
    Open({ObjectKey::kItem, 3});
    TitleAnswers item({"改名"});
    Run(kCmdViewerDocumentTitleButton, item);
    EXPECT_EQ(item.captions.front(), "文書タイトルの変更");
    EXPECT_TRUE(Exists(folder + "/改名.png"));
    // An item's line shows the file name with its extension; a stack's line, checked below, is the
    // bare title.
    EXPECT_EQ(Bar().DocumentCombo()->currentText().toStdString(), "改名.png");

    // Changes document inside the viewer, so one leaving has to bring the changes of more than one
    // document back to the pane.
    ShowDocument({ObjectKey::kStack, 1});
    ASSERT_EQ(Mode().Stack().StackNo, 1);
    TitleAnswers stack({"新しい束"});
    Run(kCmdViewerDocumentTitle, stack);
    StackInfo stored;
    // A stack is stored in a record of its own, so it is read with GetStackInfo and not with
    // StoredItem.
    ASSERT_EQ(Db().GetStackInfo(1, stored), 0);
    EXPECT_EQ(stored.StackTitle, "新しい束");
    EXPECT_EQ(stored.LastModifiedDate, today);
    EXPECT_EQ(stored.LastAccessedDate, today);
    EXPECT_EQ(Bar().DocumentCombo()->currentText().toStdString(), "新しい束");
    Back();
    CThumbnailPane& pane = view->ThumbnailPane();
    // repaint draws at once, so the cell has been painted before its title line is read.
    pane.viewport()->repaint();
    EXPECT_EQ(pane.Cell(IndexOf({ObjectKey::kStack, 1}))->DocumentTitleLine().Text(), "新しい束")
        << "the cell of the document left reads its record anew";
}

// The commands of the viewer's menus, enabled as an image page on the
// first page of the first document in the tile has them, reach their
// handlers.
TEST_F(ViewerTitleTest, TheViewerMenusCommandsAreEnabledWhereTheyApplyAndReachTheirHandlers) {
    Open({ObjectKey::kStack, 1});
    // Gathers the command numbers carried by the menu entries, one level deep; separators carry
    // none and are left out.
    std::vector<int> inMenus;
    for (QAction* menu : frame->menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (!entry->isSeparator()) inMenus.push_back(entry->data().toInt());
    // Worked out from the list and not assumed, because the arrangement by position decides where
    // stack 1 stands.
    const bool first = Mode().DocumentIndex() == 0;
    const bool last = Mode().DocumentIndex() == static_cast<int>(Mode().DocumentKeys().size()) - 1;
    // Undo and Select All are off because no edit or text has the focus yet, and the previous page
    // is off because page 1 is shown.
    const std::vector<std::pair<int, bool>> cases = {
        {kCmdViewerDocumentTitle, true},      {kCmdViewerPageTitle, true},
        {kCmdViewerFileBack, true},           {kCmdViewerUndo, false},
        {kCmdViewerSelectAll, false},         {kCmdViewerTitleBar, true},
        {kCmdViewerImageBar, true},           {kCmdViewerStatusBar, true},
        {kCmdViewerFrameImage, true},         {kCmdViewerFrameTile, true},
        {kCmdViewerPreviousPage, false},      {kCmdViewerNextPage, true},
        {kCmdViewerPreviousDocument, !first}, {kCmdViewerNextDocument, !last},
    };
    for (const auto& [id, enabled] : cases) {
        EXPECT_EQ(Enabled(id), enabled) << id;
        // Being enabled is not enough: each command must also be found in a menu.
        EXPECT_NE(std::find(inMenus.begin(), inMenus.end(), id), inMenus.end()) << id;
    }

    // The frame is made the active one and also given the focus, after which Select All, refused
    // above, has a text to act on.
    Container().SetActiveFrame(viewer::kActiveText);
    Container().TextFrame()->setFocus();
    EXPECT_TRUE(Enabled(kCmdViewerSelectAll)) << "the text frame's own text";
    router.Execute(kCmdViewerSelectAll);
    EXPECT_TRUE(Container().TextFrame()->textCursor().hasSelection());
    router.Execute(kCmdViewerNextPage);
    EXPECT_EQ(Mode().Page(), 2);
    const int shown = Mode().DocumentIndex();
    // Steps to whichever side has a neighbour, so the index moves by one in either case.
    router.Execute(first ? kCmdViewerNextDocument : kCmdViewerPreviousDocument);
    EXPECT_EQ(Mode().DocumentIndex(), first ? shown + 1 : shown - 1);
    router.Execute(kCmdViewerFrameInfo);
    EXPECT_EQ(Container().FrameMode(), 3);
    EXPECT_FALSE(Enabled(kCmdViewerImageBar)) << "no image in the registration-data mode";
    // This command toggles: the first run hides the status bar and the second, below, brings it
    // back.
    router.Execute(kCmdViewerStatusBar);
    EXPECT_TRUE(frame->statusBar()->isHidden());
    router.Execute(kCmdViewerStatusBar);
    // The File menu has its own command for going back, and it must leave the viewer as the one on
    // the bar does.
    router.Execute(kCmdViewerFileBack);
    EXPECT_FALSE(view->InViewerMode());
}
}  // namespace
