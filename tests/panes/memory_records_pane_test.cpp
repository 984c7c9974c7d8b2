// The thumbnail pane over records held in memory, offscreen: in hit mode the
// way the search sheet hands them (pictures come with the binding, so that
// painting reads nothing; the cells always stand arranged; nothing is
// stored), and in folder mode records that cannot be read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include "app/core/settings_block.h"
#include "panes/cell_menus.h"
#include "panes/dlg_page_select.h"
#include "panes/message_key.h"
#include "panes/page_list_ctrl.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_text_line.h"
#include "platform/modal_runner.h"
#include "platform/private_messages.h"
#include "tests/panes/fake_pane_host.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

// Hits held in memory; counts every read and write the pane asks for.
class HitRecords final : public ThumbnailRecords {
public:
    ItemHolder& Holder() override { return holder; }
    const SettingsBlock& Settings() const override { return settings; }
    bool CanReadNow() const override { return true; }
    // The comma operator bumps calls before the result is given. Holder, Settings, CanReadNow,
    // FolderOf and FailureText leave the count alone, so a test that expects calls to be 0 still
    // lets the pane use those five.
    bool KeepFolderCurrent() override { return ++calls, true; }
    std::string FolderOf(const ItemEntry&) override { return "/nowhere"; }
    std::int32_t GetObjectInfo(const ItemEntry&, StackInfo&, ItemInfo&) override {
        return ++calls, 0;
    }
    // The stack is copied out even when readResult is a failure, so a caller must go by the
    // returned code and not by what landed in read.
    std::int32_t GetStackInfo(const ItemEntry&, StackInfo& read) override {
        read = stack;
        return ++calls, readResult;
    }
    std::int32_t Stack2Item(const ItemEntry&, std::int32_t, ItemInfo&) override {
        return ++calls, 0;
    }
    // Shares readResult with GetStackInfo, so one field makes both reads fail. The output
    // arguments are left untouched, even on success.
    std::int32_t GetShownPage(const ItemEntry&, ItemInfo&, ThumbInfo&, std::int32_t&) override {
        return ++calls, readResult;
    }
    // Has its own result, apart from readResult, so that a test can let the stack be read and
    // still fail on its page list.
    std::int32_t GetPages(const ItemEntry&, std::vector<ItemInfo>& list) override {
        list = pages;
        return ++calls, pagesResult;
    }
    std::int32_t HasAnnBox(const ItemEntry&, std::int32_t, std::int32_t&) override {
        return ++calls, 0;
    }
    // The parameter hides the member of the same name: storedPage is the page number the pane
    // wants stored, not the one GetStackInfo hands out.
    std::int32_t SetCurrentPage(const ItemEntry&, const StackInfo& stack) override {
        ++pagesStored;
        storedPage = stack.CurPageNo;
        return ++calls, 0;
    }
    std::int32_t FindStack(const ItemEntry&, std::string_view, std::int32_t& found,
                           std::int32_t&) override {
        found = 0;
        return ++calls, 0;
    }
    std::int32_t FindItem(const ItemEntry&, std::string_view, std::string_view, std::int32_t& found,
                          std::int32_t&) override {
        found = 0;
        return ++calls, 0;
    }
    std::int32_t SetStackInfo(const ItemEntry&, const StackInfo&, std::int32_t) override {
        return ++calls, 0;
    }
    std::int32_t SetItemInfo(const ItemEntry&, const ItemInfo&, std::int32_t) override {
        return ++calls, 0;
    }
    std::int32_t SetItemInfos(const ItemEntry&, std::span<const ItemInfo>, std::int32_t) override {
        return ++calls, 0;
    }
    // The code is worked into the text, so a test can tell which failure was reported: 5 gives
    // "読めません 5". Zero counts as success and has no text.
    std::optional<std::string> FailureText(std::int32_t code) const override {
        if (code == 0) return std::nullopt;
        return "読めません " + std::to_string(code);
    }
    std::int32_t StoreItemPositions(std::span<const ItemInfo>) override { return ++calls, 0; }
    std::int32_t StoreStackPositions(std::span<const StackInfo>) override { return ++calls, 0; }
    std::int32_t SortedKeys(std::int32_t, std::vector<ObjectKey>&) override { return ++calls, 0; }
    std::int32_t StorePageTitle(const ItemEntry&, const StackInfo*, const ItemInfo&) override {
        return ++calls, 0;
    }
    std::int32_t MergeN(StackInfo&, std::span<const ObjectKey>) override { return ++calls, 0; }
    std::int32_t TransferTo(const ItemEntry&, CFolderDB&, bool, ObjectKey&) override {
        return ++calls, 0;
    }
    Made MakeThumbnail(const ItemEntry&, const ItemInfo&, imaging::Image&) override {
        return ++calls, Made::Failed;
    }
    std::int32_t UnregisterStack(const ItemEntry&) override { return ++calls, 0; }
    std::int32_t UnregisterItem(const ItemEntry&) override { return ++calls, 0; }
    std::int32_t Unstack1(const ItemEntry&, UnstackResult&) override { return ++calls, 0; }
    std::int32_t UnstackAll(const ItemEntry&) override { return ++calls, 0; }
    // Reports success but leaves both sizes as the caller set them, as StackThumbSize does too.
    bool ItemThumbSize(const ItemInfo&, std::int32_t&, std::int32_t&) override {
        return ++calls, true;
    }
    bool StackThumbSize(const StackInfo&, std::int32_t&, std::int32_t&) override {
        return ++calls, true;
    }
    std::int32_t GetWord(const ItemEntry&, std::int32_t, std::string_view, std::string&) override {
        return ++calls, 0;
    }
    std::int32_t SetWord(const ItemEntry&, std::int32_t, std::string_view,
                         std::string_view) override {
        return ++calls, 0;
    }
    imaging::ImagingControl* PrepareImagingControl() override { return ++calls, nullptr; }

    ItemHolder holder;
    SettingsBlock settings;
    StackInfo stack;
    std::vector<ItemInfo> pages;
    int calls = 0;
    int pagesStored = 0;
    std::int32_t storedPage = 0;
    std::int32_t readResult = 0;
    std::int32_t pagesResult = 0;
};

// Builds the picture as PNG bytes in memory, since that is the form ThumbData carries. One flat
// colour fits an 8-bit palette exactly and PNG is lossless, so tests can compare painted pixels
// with the colour they passed in.
ThumbInfo Thumbnail(const QColor& colour) {
    QImage image(90, 110, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "PNG");
    return {.ThumbSizeX = 90,
            .ThumbSizeY = 110,
            .ThumbData = std::vector<std::uint8_t>(png.begin(), png.end())};
}

// Shows the pane 500 x 300 with no cells; false when it never shows.
bool ShownEmpty(CThumbnailPane& pane) {
    pane.resize(500, 300);
    pane.show();
    // Empties the pane before a test adds cells by index, so that cell 0 is the test's own first
    // record.
    pane.ClearCells();
    return QTest::qWaitForWindowExposed(&pane);
}

TEST(HitPaneTest, HitsShowTheirHandedPicturesArrangedAndStoreNothing) {
    testing_support::EnsureApplication();
    HitRecords records;
    struct Hit {
        ItemInfo item;
        QColor colour;
        std::int32_t date;
    };
    // The three orders differ, so that each sort is told apart from the others: by ItemNo as added
    // 1, 2, 3; by title 3, 2, 1; by date 2, 3, 1.
    const Hit hits[] = {
        {{.ItemNo = 1, .Title = "請求書", .ItemExt = "png", .ImageLevel = 1}, Qt::red, 20240301},
        {{.ItemNo = 2, .Title = "memo", .ItemExt = "png", .ImageLevel = 1}, Qt::green, 20240101},
        {{.ItemNo = 3, .Title = "Report", .ItemExt = "png", .ImageLevel = 1}, Qt::blue, 20240201},
    };
    for (const Hit& hit : hits) {
        ItemEntry entry = ItemEntry::ForItem(hit.item);
        entry.ThumbSizeX = 90;
        entry.ThumbSizeY = 110;
        // The date is set on the holder's entry and not on the ItemInfo given to AddCell, so the
        // date order further down has to come from the holder.
        entry.OfficialDate = hit.date;
        records.holder.Add(entry);
    }
    pane_testing::FakePaneHost host;
    // Declared after records and host, which it is given, and so destroyed before them.
    CThumbnailPane pane(CThumbnailPane::kHitMode, records, host, nullptr, nullptr);
    ASSERT_TRUE(ShownEmpty(pane));
    for (int i = 0; i < 3; ++i) {
        // The picture lives for one pass of the loop, while the painting is checked later, so the
        // checks hold only if AddCell takes what it needs during the call.
        const ThumbInfo thumb = Thumbnail(hits[i].colour);
        pane.AddCell(i, nullptr, &hits[i].item, &thumb, "/hits", false);
    }
    // Order 0 leaves the hits as they were added: red stays first and blue last.
    pane.ArrangeThumbnails(0, true, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.AutoSort());

    // Renders the whole pane and samples the middle of the cell. The cell's corner is mapped to
    // pane coordinates first, because the grabbed image starts at the pane's corner; these serve
    // as image pixels, which fits a device pixel ratio of 1.
    const auto colourOf = [&pane](int index) {
        CThumbnailCell& cell = *pane.Cell(index);
        return pane.grab().toImage().pixelColor(
            QRect(cell.mapTo(&pane, QPoint(0, 0)), cell.size()).center());
    };
    EXPECT_EQ(colourOf(0), QColor(Qt::red));
    EXPECT_EQ(colourOf(2), QColor(Qt::blue));
    EXPECT_EQ(pane.Cell(0)->GetTopCenter().y(), 10);
    EXPECT_GT(pane.Cell(1)->GetTopCenter().x(), pane.Cell(0)->GetTopCenter().x());

    // Sorted in memory: titles by character codes, then dates.
    const auto titles = [&pane] {
        std::vector<std::string> shown;
        for (int i = 0; i < pane.CellCount(); ++i)
            shown.push_back(pane.Cell(i)->PageTitleLine().Text());
        return shown;
    };
    pane.ArrangeThumbnails(1, true, false);
    // Upper case comes before lower case, and both before the Japanese title: R is 0x52, m is
    // 0x6D.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Report", "memo", "請求書"}));
    // The sort moves the holder's entries and not just the cells, so an index keeps meaning the
    // same record in both; item 3 is now at the front.
    EXPECT_EQ(records.holder.GetAt(0).Number, 3);
    pane.ArrangeThumbnails(7, true, false);
    // Oldest first: 20240101, 20240201, 20240301.
    EXPECT_EQ(titles(), (std::vector<std::string>{"memo", "Report", "請求書"}));
    EXPECT_EQ(colourOf(0), QColor(Qt::green));

    // A narrower pane re-flows the hits into rows in their order.
    pane.resize(260, 600);
    // The third hit sits under the first, so 260 pixels hold two cells in a row. The resize alone
    // does this; no arrange call is made in between.
    EXPECT_EQ(pane.Cell(2)->GetTopCenter().x(), pane.Cell(0)->GetTopCenter().x());
    EXPECT_GT(pane.Cell(2)->GetTopCenter().y(), 10);
    // Checked last, so that it covers adding, painting, both sorts and the re-flow.
    EXPECT_EQ(records.calls, 0);
}

TEST(HitPaneTest, APageChosenForAHitIsStoredThroughTheSearch) {
    testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    HitRecords records;
    const StackInfo stack{.StackNo = 4, .StackTitle = "綴じ", .PageCount = 3, .CurPageNo = 1};
    const ItemInfo page{.ItemNo = 7, .Title = "p1", .ItemExt = "png", .ImageLevel = 1};
    // GetStackInfo answers from this copy, which the pane reads afresh when the step arrives; it
    // has to agree with the stack given to AddCell.
    records.stack = stack;
    records.pages = {page, {.ItemNo = 8, .Title = "p2"}, {.ItemNo = 9, .Title = "p3"}};
    ItemEntry entry = ItemEntry::ForStack(stack);
    entry.ThumbSizeX = entry.ThumbSizeY = 90;
    records.holder.Add(entry);
    pane_testing::FakePaneHost host;
    CThumbnailPane pane(CThumbnailPane::kHitMode, records, host, nullptr, nullptr);
    ASSERT_TRUE(ShownEmpty(pane));
    const ThumbInfo thumb = Thumbnail(Qt::red);
    pane.AddCell(0, &stack, &page, &thumb, "/hits", false);
    // Starts at a value that is no row, so that a dialog that was not run cannot pass for one with
    // row 0 selected.
    int preselected = -2;
    // Runs in place of the modal loop: it notes the selection the dialog opens with, picks the
    // third row and accepts.
    testing_support::ScriptedModalRunner runner([&preselected](QDialog& shown) {
        // Casting to a reference throws if some other dialog is shown, which fails the test at
        // once.
        auto& dialog = dynamic_cast<CDlgPageSelect&>(shown);
        preselected = dialog.PageList().FirstSelectedRow();
        dialog.PageList().SelectRow(2);
        dialog.accept();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    // The message is queued, so nothing happens until processEvents below, by which time the
    // scripted runner is in place. Step 3 asks for a choice from the page list.
    platform::PostPrivateMessage(pane.Cell(0), WM_PAGEBAR_STEP, 3, 0, ToMessageKey(entry.Key()));
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.Runs(), 1);
    // Rows count from 0 and pages from 1: CurPageNo 1 opens on row 0, and choosing row 2 stores
    // page 3.
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(records.pagesStored, 1);
    EXPECT_EQ(records.storedPage, 3);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST(HitPaneTest, HitsAreNeverDraggedButTheBandAndTheMenuSortThem) {
    testing_support::EnsureApplication();
    HitRecords records;
    std::vector<ItemInfo> items;
    for (int i = 1; i <= 3; ++i) {
        // Growing the vector may move its elements, so their addresses are taken in a later loop,
        // once all three are in.
        items.push_back({.ItemNo = i, .Title = "hit" + std::to_string(i), .ItemExt = "png"});
        ItemEntry entry = ItemEntry::ForItem(items.back());
        entry.ThumbSizeX = 90;
        entry.ThumbSizeY = 110;
        records.holder.Add(entry);
    }
    pane_testing::FakePaneHost host;
    CThumbnailPane pane(CThumbnailPane::kHitMode, records, host, nullptr, nullptr);
    ASSERT_TRUE(ShownEmpty(pane));
    const ThumbInfo thumb = Thumbnail(Qt::gray);
    for (int i = 0; i < 3; ++i)
        pane.AddCell(i, nullptr, &items[static_cast<std::size_t>(i)], &thumb, "/hits", false);
    pane.ArrangeThumbnails(0, true, false);

    // Gives the drag something to carry, so that the refusals below come from the mode and not
    // from an empty selection.
    pane.SelectOnly(0);
    pane.ArmCellDrag(true);
    EXPECT_FALSE(pane.CellDragArmed());
    EXPECT_EQ(pane.BeginCellDrag(), 0);
    EXPECT_FALSE(pane.HasDragOutlines());

    QWidget& client = *pane.viewport();
    // The band starts in the empty strip at the top left, so the press lands on the pane and not
    // on a cell, and it ends in the far corner to take in all three hits.
    QTest::mousePress(&client, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&client, QPoint(client.width() - 2, client.height() - 2));
    QTest::mouseRelease(&client, Qt::LeftButton, {},
                        QPoint(client.width() - 2, client.height() - 2));
    EXPECT_EQ(pane.SelectedEntries(), (std::vector<int>{0, 1, 2}));

    std::vector<std::pair<int, bool>> shown;
    // Notes the command and enabled state of each entry, leaving out separators, then answers as
    // if the first command had been chosen.
    const pane_testing::MenuRunnerFunction runner([&shown](QMenu& menu, QPoint) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                shown.emplace_back(action->data().toInt(), action->isEnabled());
        return 32817;
    });
    QTest::mouseClick(&client, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{
                         {32817, true}, {32818, true}, {32819, true}, {32821, true}}));
    EXPECT_EQ(pane.Cell(0)->PageTitleLine().Text(), "hit1");
    // Sent straight to the handler, past the menu, so a command the hit menu does not list, such
    // as 32820, is tried as well.
    pane.OnPaneCommand(32882);
    pane.OnPaneCommand(32820);
    EXPECT_TRUE(host.viewCommands.empty()) << "no paste in hit mode";
    EXPECT_TRUE(pane.AutoSort());
}

// In hit mode a press arms no drag, the hit menu opens, a launcher slot
// goes to the pane's owner and the hidden format menu does not open.
TEST(HitPaneTest, HitCellsArmNoDragAndOpenTheHitMenu) {
    testing_support::EnsureApplication();
    HitRecords records;
    const ItemInfo hit{.ItemNo = 1, .Title = "請求書", .ItemExt = "png", .ImageLevel = 1};
    ItemEntry entry = ItemEntry::ForItem(hit);
    entry.ThumbSizeX = entry.ThumbSizeY = 90;
    records.holder.Add(entry);
    pane_testing::FakePaneHost host;
    host.imageSelected = true;
    host.slotNames = {"メモ帳", "表計算"};
    CThumbnailPane pane(CThumbnailPane::kHitMode, records, host, nullptr, nullptr);
    ASSERT_TRUE(ShownEmpty(pane));
    const ThumbInfo thumb = Thumbnail(Qt::red);
    pane.AddCell(0, nullptr, &hit, &thumb, "/hits", false);
    CThumbnailCell& cell = *pane.Cell(0);
    pane_testing::RecordingMenuRunner menus;
    // The second launcher slot, counted from 0; slotNames holds two names, so it exists.
    menus.answer = cell_menus::kFirstLaunch + 1;

    QTest::mousePress(&cell, Qt::LeftButton);
    EXPECT_FALSE(pane.CellDragArmed());
    // Ends the left press before the right click, so that the two are not taken for both buttons
    // held together.
    QTest::mouseRelease(&cell, Qt::LeftButton);
    QTest::mouseClick(&cell, Qt::RightButton);
    // An assertion that stops the test, because the next line indexes the first menu.
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].front(), "32805 削除");
    EXPECT_EQ(host.viewCommands, std::vector{cell_menus::kFirstLaunch + 1});
    EXPECT_TRUE(host.frameCommands.empty());

    const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier;
    // The left button stays down with Shift and Ctrl while the right one is double-clicked. The
    // menu count must stay at the 1 left by the plain right click above.
    QTest::mousePress(&cell, Qt::LeftButton, keys);
    QTest::mouseDClick(&cell, Qt::RightButton, keys);
    QTest::mouseRelease(&cell, Qt::RightButton, keys);
    QTest::mouseRelease(&cell, Qt::LeftButton, keys);
    EXPECT_EQ(menus.shown.size(), 1u);
    EXPECT_TRUE(host.conversions.empty());
}

TEST(FolderPaneFailureTest, RecordsThatCannotBeReadAreReportedOnceAfterThePaint) {
    testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    HitRecords records;
    records.readResult = 5;
    ItemInfo items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = {.ItemNo = i + 1,
                    .Title = "d" + std::to_string(i),
                    .ItemExt = "png",
                    .ImageLevel = 1,
                    .SingleItemPosX = 60 + 110 * i,
                    .SingleItemPosY = 10};
        // Positions 60, 170 and 280 keep thumbnails 90 wide apart and inside the pane's 500, so
        // one paint reaches all three.
        ItemEntry entry = ItemEntry::ForItem(items[i]);
        entry.ThumbSizeX = entry.ThumbSizeY = 90;
        records.holder.Add(entry);
    }
    pane_testing::FakePaneHost host;
    CThumbnailPane pane(CThumbnailPane::kFolderMode, records, host, nullptr, nullptr);
    ASSERT_TRUE(ShownEmpty(pane));
    // No picture is handed over here, unlike in hit mode, so painting has to ask the records for
    // it.
    for (int i = 0; i < 3; ++i)
        pane.AddCell(i, nullptr, &items[i], nullptr, std::string(), false);
    // A folder's cells are made once they come into view; these three are
    // asked for.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pane.Cell(i), nullptr);
    // Paints before it returns, so the count below is one failed read for each cell. The report
    // waits for the event loop, and the three failures then give a single text.
    pane.viewport()->repaint();
    EXPECT_EQ(records.calls, 3);
    EXPECT_TRUE(prompts.prompter.texts().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"読めません 5"});
}

// A step or a choice whose stack, or whose page list, cannot be read
// stores nothing, and a choice then opens no dialog.
TEST(FolderPaneFailureTest, AStepOnADocumentThatCannotBeReadStoresNothing) {
    struct Case {
        const char* name;
        int step;
        std::int32_t stackResult;
        std::int32_t pagesResult;
        const char* told;
    };
    // The codes 7 and 9 differ, so the text shown tells which of the two reads stopped the step.
    const Case cases[] = {
        {"next page of a stack that cannot be read", 2, 7, 0, "読めません 7"},
        {"choice on a stack that cannot be read", 3, 7, 0, "読めません 7"},
        {"choice with a page list that cannot be read", 3, 0, 9, "読めません 9"},
    };
    testing_support::EnsureApplication();
    for (const Case& c : cases) {
        testing_support::RecordingPrompterScope prompts;
        HitRecords records;
        // Page 2 of 3 leaves a next page to go to, so it is the failed read and not the end of the
        // stack that keeps the step from storing.
        const StackInfo stack{.StackNo = 1, .StackTitle = "綴じ", .PageCount = 3, .CurPageNo = 2};
        const ItemInfo page{.ItemNo = 2, .Title = "p2", .ItemExt = "png", .ImageLevel = 1};
        records.pages = {{.ItemNo = 1, .Title = "p1"}, page, {.ItemNo = 3, .Title = "p3"}};
        ItemEntry entry = ItemEntry::ForStack(stack);
        entry.ThumbSizeX = entry.ThumbSizeY = 90;
        records.holder.Add(entry);
        pane_testing::FakePaneHost host;
        CThumbnailPane pane(CThumbnailPane::kFolderMode, records, host, nullptr, nullptr);
        ASSERT_TRUE(ShownEmpty(pane));
        pane.AddCell(0, &stack, &page, nullptr, std::string(), false);
        // Set after the cell is added, so that the failure begins with the step and not while the
        // pane is being filled.
        records.readResult = c.stackResult;
        records.pagesResult = c.pagesResult;
        // Would accept any dialog that opened, so a choice that wrongly went ahead shows up in the
        // run count.
        testing_support::ScriptedModalRunner runner([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        platform::PostPrivateMessage(pane.Cell(0), WM_PAGEBAR_STEP, c.step, 0,
                                     ToMessageKey(entry.Key()));
        QCoreApplication::processEvents();
        // A second round for whatever the first one queued, such as a report put off until later.
        QCoreApplication::processEvents();
        EXPECT_EQ(runner.Runs(), 0) << c.name;
        EXPECT_EQ(records.pagesStored, 0) << c.name;
        // The cell still shows the page it had, so the step changed neither the records nor the
        // display.
        EXPECT_EQ(pane.Cell(0)->PageTitleLine().Text(), "p2") << c.name;
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.told}) << c.name;
    }
}

}  // namespace
