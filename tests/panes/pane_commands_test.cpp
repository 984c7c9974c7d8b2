// The thumbnail pane's document commands over a real folder database and its
// files, offscreen: deleting to the test's own trash or for good, taking
// pages out of a stack, dissolving it, opening, the commands handed to the
// view or the search, and what failures of the records leave behind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/core/command_ids.h"
#include "panes/message_key.h"
#include "panes/shift_state.h"
#include "panes/thumbnail_page_bar.h"
#include "platform/ole_date.h"
#include "platform/open_with_associated_program.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "tests/panes/hit_mode_records.h"
#include "tests/panes/own_trash.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

using namespace std::chrono_literals;
using testing_support::SortedNames;
using testing_support::WriteFile;

constexpr std::int32_t kBusy = 20;

// The folder's records, with stack edits and unregistering that fail when
// the test says so, and the item places stored in one call each.
class WatchedRecords final : public FolderThumbnailRecords {
public:
    using FolderThumbnailRecords::FolderThumbnailRecords;

    std::int32_t Unstack1(const ItemEntry& entry, UnstackResult& result) override {
        return failUnstack ? kBusy : FolderThumbnailRecords::Unstack1(entry, result);
    }
    std::int32_t UnstackAll(const ItemEntry& entry) override {
        return failUnstack ? kBusy : FolderThumbnailRecords::UnstackAll(entry);
    }
    std::int32_t UnregisterStack(const ItemEntry& entry) override {
        return failUnregister ? kBusy : FolderThumbnailRecords::UnregisterStack(entry);
    }
    std::int32_t UnregisterItem(const ItemEntry& entry) override {
        return failUnregister ? kBusy : FolderThumbnailRecords::UnregisterItem(entry);
    }
    std::int32_t StoreItemPositions(std::span<const ItemInfo> items) override {
        std::vector<QPoint> places;
        for (const ItemInfo& item : items)
            places.emplace_back(item.SingleItemPosX, item.SingleItemPosY);
        storedPlaces.push_back(places);
        return FolderThumbnailRecords::StoreItemPositions(items);
    }

    bool failUnstack = false;
    bool failUnregister = false;
    std::vector<std::vector<QPoint>> storedPlaces;
};

// A stack of `pages` pages titled title + page number, each with its
// attached text and a stored thumbnail, and a single item with its text.
std::vector<std::string> StackRows(int stackNo, const std::string& title, int pages, int curPage,
                                   QPoint place, int firstItemNo) {
    std::vector<std::string> rows = {Insert(
        StackRow{.stackNo = stackNo, .title = title, .curPageNo = curPage, .position = place})};
    for (int p = 1; p <= pages; ++p) {
        const int itemNo = firstItemNo + p - 1;
        rows.push_back(Insert(ItemRow{.itemNo = itemNo,
                                      .title = title + std::to_string(p),
                                      .textExt = "txt",
                                      .stackNo = stackNo,
                                      .pageNo = p}));
        rows.push_back(ThumbRow(itemNo, Solid(Qt::gray, 90, 120)));
    }
    return rows;
}

std::string SingleRow(int itemNo, const std::string& title, QPoint place) {
    return Insert(ItemRow{.itemNo = itemNo, .title = title, .textExt = "txt", .position = place});
}

class PaneCommandsTest : public PaneTest {
protected:
    // Writes the page file and attached text of each title.
    void WriteFiles(const std::vector<std::string>& titles) {
        for (const std::string& title : titles) {
            WriteFile(folder + "/" + title + ".png", title);
            WriteFile(folder + "/" + title + ".png.txt", title);
        }
    }
    // The folder made anew of `rows`, the pane and the folder's database of
    // an earlier case gone first.
    void Remake(const std::vector<std::string>& rows) {
        pane.reset();
        document.CloseCurrentFolder();
        std::filesystem::remove_all(folder);
        MakeFolder(rows);
    }
    void OpenWatched(bool autoSort = false) {
        profile.WriteInt("AutoSort", autoSort ? 1 : 0);
        Open(QSize(800, 600), &watched);
    }
    int IndexOf(ObjectKey key) {
        for (int i = 0; i < document.Holder().GetSize(); ++i)
            if (document.Holder().GetAt(i).Key() == key) return i;
        return -1;
    }
    std::vector<ObjectKey> Keys() {
        std::vector<ObjectKey> keys;
        for (int i = 0; i < document.Holder().GetSize(); ++i)
            keys.push_back(document.Holder().GetAt(i).Key());
        return keys;
    }
    void Select(const std::vector<ObjectKey>& keys) {
        for (int i = 0; i < pane->CellCount(); ++i) {
            const ObjectKey key = document.Holder().GetAt(i).Key();
            Cell(i).SetSelected(std::find(keys.begin(), keys.end(), key) != keys.end());
        }
    }
    std::vector<ObjectKey> SelectedKeys() {
        std::vector<ObjectKey> keys;
        for (const int i : pane->SelectedEntries())
            keys.push_back(document.Holder().GetAt(i).Key());
        return keys;
    }
    // Sends `message` about the document `key` to `to`.
    static void Send(CThumbnailPane& to, int message, int index, ObjectKey key) {
        platform::SendPrivateMessage(&to, message, index, 0, ToMessageKey(key));
    }
    void Send(int message, ObjectKey key) { Send(*pane, message, IndexOf(key), key); }
    std::int32_t StackCount() {
        std::int32_t count = 0;
        EXPECT_EQ(document.FolderDb().GetStackCount(count), 0);
        return count;
    }
    ItemInfo StoredItem(int itemNo) {
        ItemInfo item;
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, item), 0);
        return item;
    }
    bool HasItem(int itemNo) {
        ItemInfo item;
        return document.FolderDb().GetItemInfo(itemNo, item) == 0;
    }
    static QPoint PlaceOf(const ItemInfo& item) {
        return {item.SingleItemPosX, item.SingleItemPosY};
    }
    std::vector<std::string> FolderFiles() {
        std::vector<std::string> names = SortedNames(folder);
        std::erase_if(names, [](const std::string& name) { return name.starts_with("info"); });
        return names;
    }
    // A hit-mode pane over the folder's documents, as the search shows them.
    std::unique_ptr<CThumbnailPane> HitPane(HitModeRecords& hits) {
        auto shown = std::make_unique<CThumbnailPane>(CThumbnailPane::kHitMode, hits, host, nullptr,
                                                      nullptr);
        for (int i = 0; i < document.Holder().GetSize(); ++i) {
            StackInfo stack;
            ItemInfo item;
            EXPECT_EQ(hits.GetObjectInfo(document.Holder().GetAt(i), stack, item), 0);
            const bool isStack = document.Holder().GetAt(i).Kind == ObjectKey::kStack;
            shown->AddCell(i, isStack ? &stack : nullptr, &item, nullptr, folder, false);
        }
        return shown;
    }

    testing_support::TempDir dataHome;
    OwnTrash trash{dataHome.path()};
    WatchedRecords watched{document};
    const ObjectKey stack1{ObjectKey::kStack, 1};
};

const std::vector<std::string> kPageFiles = {"綴じ1.png", "綴じ1.png.txt", "綴じ2.png",
                                             "綴じ2.png.txt"};

TEST_F(PaneCommandsTest, DeletingWithNothingSelectedOnlyTellsSo) {
    MakeFolder({SingleRow(1, "single", QPoint(60, 60))});
    WriteFiles({"single"});
    Open();
    Select({});
    platform::SendPrivateMessage(pane.get(), WM_THUMB_DELETE);
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text, "文書が選択されていません。");
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, "文書の削除");
    EXPECT_FALSE(prompts.prompter.shown[0].asked);
    EXPECT_EQ(pane->CellCount(), 1);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"single.png", "single.png.txt"}));
}

// Shift held as the question is asked decides: the files go to the trash,
// or are deleted for good; each page's file and attached text go, then the
// rows, then the cells. Cancel changes nothing.
TEST_F(PaneCommandsTest, DeletingRemovesPageFilesAndTextsThenRowsThenCells) {
    const struct {
        const char* name;
        bool shift;
        platform::PromptAnswer answer;
        const char* question;
        bool deleted;
        bool trashed;
    } cases[] = {
        {"trash", false, platform::PromptAnswer::Ok, "文書をごみ箱に移動します。\nよろしいですか？",
         true, true},
        {"for good", true, platform::PromptAnswer::Ok, "文書を削除します。\nよろしいですか？", true,
         false},
        {"cancel", false, platform::PromptAnswer::Cancel,
         "文書をごみ箱に移動します。\nよろしいですか？", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataHome / "Trash");
        std::vector<std::string> rows = StackRows(1, "綴じ", 2, 1, QPoint(200, 60), 1);
        rows.push_back(SingleRow(3, "single", QPoint(60, 60)));
        rows.push_back(SingleRow(4, "kept", QPoint(400, 60)));
        Remake(rows);
        WriteFiles({"綴じ1", "綴じ2", "single", "kept"});
        Open();
        Select({stack1, {ObjectKey::kItem, 3}});
        prompts.prompter.shown.clear();
        prompts.prompter.answers = {c.answer};
        const ScopedShiftState shift(c.shift);
        host.statusIndices.clear();

        platform::SendPrivateMessage(pane.get(), WM_THUMB_DELETE);

        ASSERT_EQ(prompts.prompter.shown.size(), 1u);
        EXPECT_EQ(prompts.prompter.shown[0].message.text, c.question);
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "文書の削除");
        EXPECT_EQ(prompts.prompter.shown[0].message.icon, platform::PromptIcon::Question);
        std::vector<std::string> all = kPageFiles;
        all.insert(all.end(), {"kept.png", "kept.png.txt", "single.png", "single.png.txt"});
        std::sort(all.begin(), all.end());
        const std::vector<std::string> left =
            c.deleted ? std::vector<std::string>{"kept.png", "kept.png.txt"} : all;
        EXPECT_EQ(FolderFiles(), left);
        std::vector<std::string> gone = kPageFiles;
        gone.insert(gone.end(), {"single.png", "single.png.txt"});
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(trash.Files(), c.trashed ? gone : std::vector<std::string>{});
        EXPECT_EQ(StackCount(), c.deleted ? 0 : 1);
        EXPECT_EQ(HasItem(1), !c.deleted);
        EXPECT_EQ(HasItem(3), !c.deleted);
        EXPECT_TRUE(HasItem(4));
        const std::vector<ObjectKey> keys =
            c.deleted
                ? std::vector<ObjectKey>{{ObjectKey::kItem, 4}}
                : std::vector<ObjectKey>{stack1, {ObjectKey::kItem, 3}, {ObjectKey::kItem, 4}};
        EXPECT_EQ(Keys(), keys);
        EXPECT_EQ(pane->CellCount(), c.deleted ? 1 : 3);
        EXPECT_EQ(Cell(0).GetIndex(), 0);
        // The status bar no longer shows the facts of a document gone.
        EXPECT_EQ(host.statusIndices, c.deleted ? std::vector<int>{-1} : std::vector<int>{});
    }
}

// A document whose files the trash refused keeps its files and its rows and
// its cell, and is named in one message; a document whose files were gone
// already goes. In hit mode the search's count drops by the one removed.
TEST_F(PaneCommandsTest, DeletingKeepsADocumentWhoseFilesTheTrashRefused) {
    for (const bool hitMode : {false, true}) {
        SCOPED_TRACE(hitMode ? "hit mode" : "folder mode");
        std::vector<std::string> rows = StackRows(1, "綴じ", 2, 1, QPoint(200, 60), 1);
        rows.push_back(SingleRow(3, "single", QPoint(60, 60)));
        Remake(rows);
        WriteFiles({"綴じ1", "綴じ2"});
        trash.Refuse();
        Open();
        HitModeRecords hits(records);
        std::unique_ptr<CThumbnailPane> hitPane;
        if (hitMode) {
            // The search's pane alone shows the documents.
            pane->hide();
            hitPane = HitPane(hits);
        }
        CThumbnailPane& shown = hitMode ? *hitPane : *pane;
        for (int i = 0; i < shown.CellCount(); ++i)
            shown.Cell(i)->SetSelected(true);
        prompts.prompter.shown.clear();
        host.removedHits = 0;

        platform::SendPrivateMessage(&shown, WM_THUMB_DELETE);

        ASSERT_EQ(prompts.prompter.shown.size(), 2u);
        const std::string& told = prompts.prompter.shown[1].message.text;
        EXPECT_NE(told.find(folder + "/綴じ1.png\n"), std::string::npos) << told;
        EXPECT_NE(told.find(folder + "/綴じ1.png.txt"), std::string::npos) << told;
        EXPECT_EQ(prompts.prompter.shown[1].message.caption, "文書の削除");
        EXPECT_EQ(FolderFiles(), kPageFiles);
        EXPECT_EQ(StackCount(), 1);
        EXPECT_TRUE(HasItem(1));
        EXPECT_FALSE(HasItem(3));
        EXPECT_EQ(shown.CellCount(), 1);
        EXPECT_EQ(Keys(), std::vector<ObjectKey>{stack1});
        EXPECT_EQ(host.removedHits, hitMode ? 1 : 0);
        if (hitMode) {
            EXPECT_EQ(hits.calls, (std::vector<std::string>{"UnregisterItem"}));
        }
        std::filesystem::remove_all(dataHome / "Trash");
    }
}

TEST_F(PaneCommandsTest, DeletingKeepsTheCellWhenItsRecordsCannotBeRemoved) {
    MakeFolder({SingleRow(1, "single", QPoint(60, 60)), SingleRow(2, "other", QPoint(300, 60))});
    WriteFiles({"single"});
    OpenWatched();
    watched.failUnregister = true;
    Select({{ObjectKey::kItem, 1}});
    const ScopedShiftState shift(true);
    platform::SendPrivateMessage(pane.get(), WM_THUMB_DELETE);
    EXPECT_TRUE(HasItem(1));
    EXPECT_EQ(pane->CellCount(), 2);
    EXPECT_EQ(Keys(), (std::vector<ObjectKey>{{ObjectKey::kItem, 1}, {ObjectKey::kItem, 2}}));
}

// Taking the only other page out of a two-page document dissolves it: two
// single items, the former current page 20 pixels right of and below the
// document's place, the other page at it, and the former current page
// alone selected.
TEST_F(PaneCommandsTest, DissolvingATwoPageDocumentSelectsTheFormerCurrentPage) {
    for (const int current : {1, 2}) {
        SCOPED_TRACE(current);
        std::vector<std::string> rows = StackRows(1, "綴じ", 2, current, QPoint(200, 60), 1);
        rows.push_back(SingleRow(3, "single", QPoint(60, 60)));
        Remake(rows);
        OpenWatched();
        Select({{ObjectKey::kItem, 3}});

        Send(WM_THUMB_UNSTACK_PAGE, stack1);

        EXPECT_EQ(StackCount(), 0);
        const int other = 3 - current;
        EXPECT_EQ(PlaceOf(StoredItem(current)), QPoint(220, 80));
        EXPECT_EQ(PlaceOf(StoredItem(other)), QPoint(200, 60));
        EXPECT_EQ(StoredItem(current).StackNo, 0);
        EXPECT_EQ(Keys(),
                  (std::vector<ObjectKey>{
                      {ObjectKey::kItem, 3}, {ObjectKey::kItem, 1}, {ObjectKey::kItem, 2}}));
        EXPECT_EQ(SelectedKeys(), (std::vector<ObjectKey>{{ObjectKey::kItem, current}}));
        EXPECT_EQ(pane->CellAnchor(IndexOf({ObjectKey::kItem, current})) + pane->ScrollOrigin(),
                  QPoint(220, 80));
    }
}

// One page out of three: the shown page becomes a single item 20 pixels
// right of and below the document, selected alone; the document keeps two
// pages, its dates stamped today.
TEST_F(PaneCommandsTest, OnePageOutLeavesTheDocumentWithTheOtherPages) {
    MakeFolder(StackRows(1, "綴じ", 3, 2, QPoint(200, 60), 1));
    OpenWatched();
    Send(WM_THUMB_UNSTACK_PAGE, stack1);
    const ItemInfo page = StoredItem(2);
    EXPECT_EQ(page.StackNo, 0);
    EXPECT_EQ(PlaceOf(page), QPoint(220, 80));
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
    EXPECT_EQ(stack.PageCount, 2);
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    EXPECT_EQ(stack.LastModifiedDate, today);
    EXPECT_EQ(stack.LastAccessedDate, today);
    EXPECT_EQ(Keys(), (std::vector<ObjectKey>{stack1, {ObjectKey::kItem, 2}}));
    EXPECT_EQ(SelectedKeys(), (std::vector<ObjectKey>{{ObjectKey::kItem, 2}}));
    EXPECT_EQ(Cell(0).PageBar().PageCount(), 2);
}

// All pages out of a three-page document: with the cells where the user put
// them the pages step 20 pixels right and down from the document's place;
// arranged, one pixel right each, so that the arrangement keeps them in
// page order where the document stood. Every page ends selected.
TEST_F(PaneCommandsTest, AllPagesOutPlacesThePagesFromTheDocumentsPlace) {
    const struct {
        bool autoSort;
        std::vector<QPoint> offsets;
    } cases[] = {
        {false, {{0, 0}, {20, 20}, {40, 40}}},
        {true, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoSort);
        std::vector<std::string> rows = StackRows(1, "綴じ", 3, 2, QPoint(200, 60), 1);
        rows.push_back(SingleRow(4, "after", QPoint(500, 60)));
        Remake(rows);
        OpenWatched(c.autoSort);
        watched.storedPlaces.clear();
        StackInfo before;
        ASSERT_EQ(document.FolderDb().GetStackInfo(1, before), 0);
        std::vector<QPoint> places;
        for (const QPoint offset : c.offsets)
            places.push_back(QPoint(before.StackPosX, before.StackPosY) + offset);

        Send(WM_THUMB_UNSTACK_ALL, stack1);

        ASSERT_FALSE(watched.storedPlaces.empty());
        EXPECT_EQ(watched.storedPlaces.front(), places);
        EXPECT_EQ(StackCount(), 0);
        EXPECT_EQ(SelectedKeys().size(), 3u);
        for (int itemNo = 1; itemNo <= 3; ++itemNo) {
            EXPECT_EQ(StoredItem(itemNo).StackNo, 0);
            EXPECT_NE(IndexOf({ObjectKey::kItem, itemNo}), -1);
        }
        if (c.autoSort) {
            EXPECT_EQ(Keys(), (std::vector<ObjectKey>{{ObjectKey::kItem, 1},
                                                      {ObjectKey::kItem, 2},
                                                      {ObjectKey::kItem, 3},
                                                      {ObjectKey::kItem, 4}}));
        } else {
            EXPECT_EQ(PlaceOf(StoredItem(3)), QPoint(240, 100));
        }
    }
}

// A failed Unstack1 or UnstackAll leaves the pane as it was: no cell for a
// page still in its document, and the document's cell still there.
TEST_F(PaneCommandsTest, AFailedUnstackLeavesThePaneAsItWas) {
    const struct {
        const char* name;
        int pages;
        int message;
    } cases[] = {
        {"one page out", 3, WM_THUMB_UNSTACK_PAGE},
        {"dissolving", 2, WM_THUMB_UNSTACK_PAGE},
        {"all pages out", 3, WM_THUMB_UNSTACK_ALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = StackRows(1, "綴じ", c.pages, 1, QPoint(200, 60), 1);
        const ObjectKey single{ObjectKey::kItem, c.pages + 1};
        rows.push_back(SingleRow(single.Number, "single", QPoint(60, 60)));
        Remake(rows);
        OpenWatched();
        watched.failUnstack = true;
        watched.storedPlaces.clear();
        Select({single});
        prompts.prompter.shown.clear();

        Send(c.message, stack1);

        EXPECT_EQ(prompts.prompter.shown.size(), 1u) << "the failure told";
        EXPECT_EQ(Keys(), (std::vector<ObjectKey>{stack1, single}));
        EXPECT_EQ(pane->CellCount(), 2);
        EXPECT_EQ(SelectedKeys(), std::vector<ObjectKey>{single});
        EXPECT_EQ(Cell(0).PageBar().PageCount(), c.pages);
        EXPECT_TRUE(watched.storedPlaces.empty());
        EXPECT_EQ(StoredItem(1).StackNo, 1);
    }
}

// What the view or the search carries out reaches the host; what a mode
// does not offer does nothing there.
TEST_F(PaneCommandsTest, CommandsReachTheViewOrTheSearch) {
    MakeFolder({SingleRow(1, "single", QPoint(60, 60))});
    Open();
    HitModeRecords hits(records);
    const std::unique_ptr<CThumbnailPane> hitPane = HitPane(hits);
    const ObjectKey item{ObjectKey::kItem, 1};
    using Pairs = std::vector<std::pair<int, int>>;
    using BoolPairs = std::vector<std::pair<int, bool>>;
    const struct {
        const char* name;
        bool hitMode;
        int message;
        std::vector<int> viewCommands;
        BoolPairs duplicated;
        Pairs hitActions;
    } cases[] = {
        {"duplicate", false, WM_THUMB_DUPLICATE, {kCmdDuplicate}, {}, {}},
        {"duplicate all", false, WM_THUMB_DUPLICATE_ALL, {kCmdDuplicate}, {}, {}},
        {"make a stack", false, WM_THUMB_MAKE_STACK, {kCmdMakeStack}, {}, {}},
        {"duplicate the page", false, WM_THUMB_DUPLICATE_PAGE, {}, {{0, false}}, {}},
        {"show in viewer, folder mode", false, WM_THUMB_SHOW_IN_VIEWER, {}, {}, {}},
        {"open a hit", true, WM_THUMB_OPEN, {}, {}, {{0, 1}}},
        {"show a hit in the viewer", true, WM_THUMB_SHOW_IN_VIEWER, {}, {}, {{0, 2}}},
        {"show a hit's folder", true, WM_THUMB_SHOW_FOLDER, {}, {}, {{0, 3}}},
        {"duplicate in hit mode", true, WM_THUMB_DUPLICATE, {}, {}, {}},
        {"make a stack in hit mode", true, WM_THUMB_MAKE_STACK, {}, {}, {}},
        {"duplicate the page in hit mode", true, WM_THUMB_DUPLICATE_PAGE, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.viewCommands.clear();
        host.duplicatedPages.clear();
        host.openedHits.clear();
        Send(c.hitMode ? *hitPane : *pane, c.message, 0, item);
        EXPECT_EQ(host.viewCommands, c.viewCommands);
        EXPECT_EQ(host.duplicatedPages, c.duplicated);
        EXPECT_EQ(host.openedHits, c.hitActions);
        EXPECT_TRUE(host.viewerIndices.empty());
    }
}

// A message about a document that is no longer at its index does nothing.
TEST_F(PaneCommandsTest, MessagesAboutAnotherDocumentAreDropped) {
    std::vector<std::string> rows = StackRows(1, "綴じ", 3, 1, QPoint(200, 60), 1);
    rows.push_back(SingleRow(4, "single", QPoint(60, 60)));
    MakeFolder(rows);
    Open();
    HitModeRecords hits(records);
    const std::unique_ptr<CThumbnailPane> hitPane = HitPane(hits);
    const ObjectKey gone{ObjectKey::kStack, 7};
    for (const int message :
         {WM_THUMB_OPEN, WM_THUMB_UNSTACK_PAGE, WM_THUMB_UNSTACK_ALL, WM_THUMB_DUPLICATE_PAGE}) {
        Send(*pane, message, 0, gone);
        Send(*pane, message, 5, stack1);
    }
    for (const int message : {WM_THUMB_OPEN, WM_THUMB_SHOW_IN_VIEWER, WM_THUMB_SHOW_FOLDER})
        Send(*hitPane, message, 0, gone);
    EXPECT_EQ(StackCount(), 1);
    EXPECT_EQ(pane->CellCount(), 2);
    EXPECT_TRUE(host.viewerIndices.empty());
    EXPECT_TRUE(host.duplicatedPages.empty());
    EXPECT_TRUE(host.openedHits.empty());
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// An image goes to the viewer with the main frame busy; another file opens
// with its program, and the document's and the page's last-referenced
// dates become today.
TEST_F(PaneCommandsTest, OpeningHandsImagesToTheViewerAndOtherFilesToTheirProgram) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "bill", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 1,
                               .title = "bill1",
                               .ext = "pdf",
                               .imageLevel = 0,
                               .stackNo = 1,
                               .pageNo = 1}),
                Insert(ItemRow{.itemNo = 2,
                               .title = "bill2",
                               .ext = "pdf",
                               .imageLevel = 0,
                               .stackNo = 1,
                               .pageNo = 2}),
                SingleRow(3, "picture", QPoint(300, 60))});
    WriteFile(folder + "/bill1.pdf", "pdf");
    Open();
    const platform::ScopedAssociatedOpener opener("/bin/true", 2s);
    Send(WM_THUMB_OPEN, {ObjectKey::kItem, 3});
    EXPECT_EQ(host.viewerIndices, std::vector<int>{IndexOf({ObjectKey::kItem, 3})});
    EXPECT_TRUE(host.busy);

    Send(WM_THUMB_OPEN, stack1);
    EXPECT_TRUE(prompts.prompter.shown.empty());
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
    EXPECT_EQ(stack.LastAccessedDate, today);
    EXPECT_EQ(StoredItem(1).LastAccessedDate, today);
    EXPECT_NE(StoredItem(2).LastAccessedDate, today);
    EXPECT_EQ(host.viewerIndices.size(), 1u);
}

// The Delete key, let go over the pane or over a cell, asks to delete the
// selection.
TEST_F(PaneCommandsTest, TheDeleteKeyAsksToDeleteTheSelection) {
    MakeFolder({SingleRow(1, "single", QPoint(60, 60))});
    WriteFiles({"single"});
    Open();
    Select({{ObjectKey::kItem, 1}});
    for (QWidget* target : {static_cast<QWidget*>(pane.get()), static_cast<QWidget*>(&Cell(0))}) {
        prompts.prompter.shown.clear();
        prompts.prompter.answers = {platform::PromptAnswer::Cancel};
        QTest::keyClick(target, Qt::Key_Delete);
        ASSERT_EQ(prompts.prompter.shown.size(), 1u);
        EXPECT_TRUE(prompts.prompter.shown[0].asked);
    }
    EXPECT_EQ(pane->CellCount(), 1);
}

}  // namespace
}  // namespace pane_testing
