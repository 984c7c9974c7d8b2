// Copying and moving documents to another folder by dragging their cells
// onto a folder of the tree, over real folder databases and page files,
// offscreen: files and rows in both folders, the limit, a clash, the
// destination's database made, refused or repaired, a failure of the
// records after the files were copied, and files dropped on the pane from a
// file manager. The document's file steps are a stand-in that copies the
// pages' files; the records go through the real folder databases.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <map>

#include "panes/document_transfer.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "store/disk_checks.h"
#include "store/folder_db.h"
#include "store/sql_fault.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

using platform::PromptAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::uintptr_t kTarget = 5;
constexpr std::uintptr_t kShown = 6;

// The document's file steps: the checks answer as the test sets them, the
// files of a document are its pages' files, copied never over a file.
class CopyingTransfer final : public DocumentTransfer {
public:
    CopyingTransfer(CFB3Doc& document, ThumbnailRecords& records)
        : document_(document), records_(records) {}

    bool SelectFolder(const std::string& path, bool compact) override {
        return document_.SelectFolder(path, compact);
    }
    std::int32_t CopyObjectToFolder(int index, CFolderDB&, std::string& name, const std::string&,
                                    const std::string&) override {
        checked.push_back(index);
        name = "名前";
        const auto refused = refusals.find(index);
        return refused == refusals.end() ? 0 : refused->second;
    }
    std::optional<TransferredFiles> MoveObjectToFolder(int index, const std::string& source,
                                                       const std::string& destination) override {
        TransferredFiles files;
        for (const std::string& name : FileNames(records_.Holder().GetAt(index))) {
            files.sources.push_back(platform::JoinPath(source, name));
            files.copies.push_back(platform::JoinPath(destination, name));
            if (platform::CopyToNewFile(files.sources.back(), files.copies.back()) != 0) {
                files.copies.pop_back();
                RemoveTransferredCopies(files);
                return std::nullopt;
            }
        }
        if (failRecords) fault = std::make_unique<ScopedStatementFault>(failRecords);
        return files;
    }
    void RemoveTransferredCopies(const TransferredFiles& files) override {
        for (const std::string& copy : files.copies)
            std::filesystem::remove(copy);
    }
    bool RemoveTransferredSources(const TransferredFiles& files) override {
        for (const std::string& source : files.sources)
            std::filesystem::remove(source);
        return true;
    }

    std::map<int, std::int32_t> refusals;
    std::vector<int> checked;
    // The statement of the records' transfer that fails (0: none).
    int failRecords = 0;
    std::unique_ptr<ScopedStatementFault> fault;

private:
    std::vector<std::string> FileNames(const ItemEntry& entry) {
        std::vector<ItemInfo> pages;
        if (entry.Kind == ObjectKey::kStack) {
            EXPECT_EQ(records_.GetPages(entry, pages), 0);
        } else {
            StackInfo stack;
            pages.emplace_back();
            EXPECT_EQ(records_.GetObjectInfo(entry, stack, pages.back()), 0);
        }
        std::vector<std::string> names;
        for (const ItemInfo& page : pages)
            names.push_back(page.Title + "." + page.ItemExt);
        return names;
    }

    CFB3Doc& document_;
    ThumbnailRecords& records_;
};

// What a folder's database holds: each stack as "title[pages]@x,y", each
// single item as "title.ext@x,y", sorted.
std::vector<std::string> Contents(const std::string& folder) {
    CFolderDB db;
    EXPECT_EQ(db.OpenFolder(folder, 1), 0) << folder;
    std::vector<std::string> rows;
    std::int32_t count = 0;
    if (db.GetStackCount(count) == 0 && count > 0 && db.GetFirstStack() == 0) {
        StackInfo stack;
        for (std::int32_t end = 0; db.GetNextStack(stack, end) == 0 && end == 0;) {
            rows.push_back(stack.StackTitle + "[" + std::to_string(stack.PageCount) + "]@" +
                           std::to_string(stack.StackPosX) + "," + std::to_string(stack.StackPosY));
        }
        EXPECT_EQ(db.PostStack(), 0);
    }
    if (db.GetSingleItemCount(count) == 0 && count > 0 && db.GetFirstSingleItem() == 0) {
        ItemInfo item;
        for (std::int32_t end = 0; db.GetSingleItemNextInfo(item, end) == 0 && end == 0;) {
            rows.push_back(item.Title + "." + item.ItemExt + "@" +
                           std::to_string(item.SingleItemPosX) + "," +
                           std::to_string(item.SingleItemPosY));
        }
        EXPECT_EQ(db.PostSingleItem(), 0);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".png")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kSourceRows = {"a.png@300,10", "b.png@480,10", "綴じ[3]@100,10"};
const std::vector<std::string> kSourceFiles = {"a.png", "b.png", "p1.png", "p2.png", "p3.png"};

class FolderCopyMoveTest : public PaneTest {
protected:
    // The source folder shown in the pane, an empty destination folder.
    void Prepare() {
        std::vector<std::string> rows = ThreeColourStack();
        rows.push_back("UPDATE StackMST SET StackPosX = 100, StackPosY = 10");
        rows.push_back(Insert(ItemRow{.itemNo = 9, .title = "a", .position = QPoint(300, 10)}));
        rows.push_back(Insert(ItemRow{.itemNo = 10, .title = "b", .position = QPoint(480, 10)}));
        MakeFolder(rows);
        for (const char* title : {"p1", "p2", "p3", "a", "b"})
            WriteFile(folder + "/" + title + ".png", title);
        std::filesystem::create_directories(destination);
        host.transfer = &transfer;
        host.dropFolders[kTarget] = {destination, "先", false};
        host.dropFolders[kShown] = {folder, "docs", true};
        Open(QSize(800, 400));
    }

    // Lets both folders go, so that the next case of a table starts anew.
    void Finish() {
        windows.realThumbnails = nullptr;
        port.reset();
        pane.reset();
        document.CloseCurrentFolder();
        transfer.fault.reset();
        transfer.failRecords = 0;
        transfer.checked.clear();
        transfer.refusals.clear();
        prompts.prompter.shown.clear();
        prompts.prompter.answers.clear();
        std::filesystem::remove_all(destination);
        std::filesystem::remove_all(folder);
    }

    int IndexOf(const std::string& title) {
        for (int i = 0; i < document.Holder().GetSize(); ++i) {
            const ItemEntry& entry = document.Holder().GetAt(i);
            StackInfo stack;
            ItemInfo item;
            EXPECT_EQ(records.GetObjectInfo(entry, stack, item), 0);
            if ((entry.Kind == ObjectKey::kStack ? stack.StackTitle : item.Title) == title)
                return i;
        }
        ADD_FAILURE() << "no document " << title;
        return -1;
    }

    // Selects the documents and drags them from the first one's cell onto
    // the tree folder `item`, Ctrl down for a copy.
    void DragTo(const std::vector<std::string>& titles, bool copy, std::uintptr_t item = kTarget) {
        std::vector<int> indices;
        for (const std::string& title : titles)
            indices.push_back(IndexOf(title));
        for (int i = 0; i < pane->CellCount(); ++i) {
            Cell(i).SetSelected(std::find(indices.begin(), indices.end(), i) != indices.end());
        }
        const QPoint from = PictureCentre(indices.front());
        QCursor::setPos(pane->viewport()->mapToGlobal(from));
        pane->ArmCellDrag(true);
        ASSERT_EQ(pane->BeginCellDrag(), static_cast<int>(indices.size()));
        host.dropTarget = {.kind = PaneDropTarget::Kind::Folder, .folderItem = item};
        pane->TrackCellDrag(copy, QPoint(-200, 30));
        const QPoint outside(-200, from.y() + 30);
        ASSERT_TRUE(pane->EndCellDrag(copy, outside));
    }

    std::vector<std::string> SourceRows() {
        document.CloseCurrentFolder();
        return Contents(folder);
    }

    std::vector<std::string> Shown() {
        std::vector<std::string> titles;
        for (int i = 0; i < pane->CellCount(); ++i) {
            StackInfo stack;
            ItemInfo item;
            const ItemEntry& entry = document.Holder().GetAt(i);
            EXPECT_EQ(records.GetObjectInfo(entry, stack, item), 0);
            titles.push_back(entry.Kind == ObjectKey::kStack ? stack.StackTitle : item.Title);
        }
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    void MakeDestination(const std::vector<std::string>& statements = {}) {
        testing_support::MakeDocumentFolder(destination, statements);
    }

    const std::string destination = dir / "dest";
    CopyingTransfer transfer{document, records};
};

// Copy with Ctrl, move without: files and rows reach the destination, placed
// anew; a move takes them out of the source and the pane, a copy leaves
// both.
TEST_F(FolderCopyMoveTest, CopyWithCtrlAndMoveWithoutPutFilesAndRowsInTheDestination) {
    struct Case {
        const char* name;
        bool copy;
        std::vector<std::string> sourceRows;
        std::vector<std::string> sourceFiles;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"copy", true, kSourceRows, kSourceFiles, {"a", "b", "綴じ"}},
        {"move", false, {"b.png@480,10"}, {"b.png"}, {"b"}},
    };
    for (const Case& c : cases) {
        Prepare();
        MakeDestination();
        DragTo({"綴じ", "a"}, c.copy);
        EXPECT_EQ(prompts.prompter.texts(),
                  std::vector<std::string>{"選択した文書を「 先 」に" +
                                           std::string(c.copy ? "コピー" : "移動") +
                                           "します。\nよろしいですか？"})
            << c.name;
        EXPECT_EQ(prompts.prompter.shown.front().message.caption,
                  c.copy ? "文書のコピー" : "文書の移動");
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(Contents(destination), (std::vector<std::string>{"a.png@0,0", "綴じ[3]@0,0"}))
            << c.name;
        EXPECT_EQ(Files(destination),
                  (std::vector<std::string>{"a.png", "p1.png", "p2.png", "p3.png"}))
            << c.name;
        EXPECT_EQ(Files(folder), c.sourceFiles) << c.name;
        EXPECT_EQ(SourceRows(), c.sourceRows) << c.name;
        Finish();
    }
}

TEST_F(FolderCopyMoveTest, ADropOnTheShownFolderDoesNothingAndAsksNothing) {
    Prepare();
    DragTo({"a"}, false, kShown);
    EXPECT_TRUE(prompts.prompter.shown.empty());
    EXPECT_TRUE(transfer.checked.empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "綴じ"}));
}

// 498 + 3 is over the limit of 500: nothing of the stack goes, and no later
// document is tried.
TEST_F(FolderCopyMoveTest, AThreePageDocumentIntoAFolderHolding498StopsAtTheLimit) {
    Prepare();
    MakeDestination(
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
         "498) INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel) SELECT i, "
         "'x' || i || '.png', 'png', 1 FROM n"});
    DragTo({"綴じ", "a"}, false);
    EXPECT_EQ(prompts.prompter.texts().back(),
              "これ以上登録できません。\n1フォルダ内には 500 ファイルまで登録可能です。");
    EXPECT_EQ(transfer.checked, std::vector<int>{IndexOf("綴じ")});
    EXPECT_EQ(Files(destination), std::vector<std::string>{});
    EXPECT_EQ(Contents(destination).size(), 498u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "綴じ"}));
    EXPECT_EQ(SourceRows(), kSourceRows);
}

// Each refusal of the document's checks is told with the verb and skips only
// that document.
TEST_F(FolderCopyMoveTest, ARefusedDocumentIsToldAndOnlyItStays) {
    struct Case {
        std::int32_t reason;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, "移動先のフォルダ「 先 」に同名の文書「 名前 」が存在します。\n移動を中止します。"},
        {3, "登録されているファイル「 名前 」を発見できませんでした。\nこの文書は移動できません。"},
        {4, "移動先のフォルダ「 先 」に同名のファイル「 名前 」が存在します。\n移動を中止します。"},
        {5,
         "文書「 名前 」はタイトルが長すぎる為、フォルダ「 先 」に移動できません。\n移動を中止"
         "します。"},
        {-1, "移動を中止します。"},
    };
    for (const Case& c : cases) {
        Prepare();
        MakeDestination();
        transfer.refusals = {{IndexOf("a"), c.reason}};
        DragTo({"a", "b"}, false);
        EXPECT_EQ(prompts.prompter.texts().back(), c.text);
        EXPECT_EQ(prompts.prompter.shown.back().message.caption, "文書の移動");
        EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "綴じ"})) << c.reason;
        EXPECT_EQ(Contents(destination), std::vector<std::string>{"b.png@0,0"}) << c.reason;
        EXPECT_EQ(Files(destination), std::vector<std::string>{"b.png"}) << c.reason;
        Finish();
    }
}

TEST_F(FolderCopyMoveTest, ADestinationWithoutDatabaseGetsOneFromTheTemplate) {
    Prepare();
    DragTo({"a"}, true);
    EXPECT_EQ(Contents(destination), std::vector<std::string>{"a.png@0,0"});
    EXPECT_EQ(Files(destination), std::vector<std::string>{"a.png"});
}

// A database of another version, or of the Windows program, ends the run
// before any document and is left as it was.
TEST_F(FolderCopyMoveTest, AWrongVersionStopsBeforeAnyElement) {
    const std::string jet =
        std::string("\x00\x01\x00\x00", 4) + "Standard Jet DB" + std::string(2029, '\x5a');
    for (const bool windowsDatabase : {false, true}) {
        Prepare();
        if (windowsDatabase) {
            WriteFile(destination + "/info.mdb", jet);
        } else {
            MakeDestination({"UPDATE SysEnv SET DatabaseVersion = 9000"});
        }
        const std::string before = ReadFile(destination + "/info.mdb");
        DragTo({"a"}, false);
        EXPECT_EQ(prompts.prompter.texts().back(),
                  "移動先のデータベースのバージョンが違います。\n処理を中断します。");
        EXPECT_TRUE(transfer.checked.empty());
        EXPECT_EQ(ReadFile(destination + "/info.mdb"), before);
        EXPECT_EQ(Files(destination), std::vector<std::string>{});
        EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "綴じ"}));
        Finish();
    }
}

// A damaged database is replaced only as the user answers: by its backup,
// or by the template when there is none; the damaged file is kept aside.
TEST_F(FolderCopyMoveTest, ADamagedDestinationIsReplacedOnlyOnTheUsersAnswer) {
    struct Case {
        const char* name;
        bool backup;
        std::vector<PromptAnswer> answers;
        std::vector<std::string> rows;  // empty: nothing copied
    };
    const std::vector<Case> cases = {
        {"declined", true, {PromptAnswer::Ok, PromptAnswer::No}, {}},
        {"backup", true, {PromptAnswer::Ok, PromptAnswer::Yes}, {"a.png@0,0", "old.png@0,0"}},
        {"template", false, {PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::Ok}, {"a.png@0,0"}},
        {"template declined",
         false,
         {PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::Cancel},
         {}},
    };
    const std::string damaged = "this is no database" + std::string(4000, '\x01');
    for (const Case& c : cases) {
        Prepare();
        if (c.backup) {
            MakeDestination({Insert(ItemRow{.itemNo = 1, .title = "old"})});
            std::filesystem::rename(destination + "/info.mdb", destination + "/info.bk");
        }
        WriteFile(destination + "/info.mdb", damaged);
        prompts.prompter.answers = {c.answers.begin(), c.answers.end()};
        DragTo({"a"}, true);
        EXPECT_EQ(prompts.prompter.texts().at(1),
                  "コピー先のデータベースが壊れています。\nバックアップを使用しますか？")
            << c.name;
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(destination)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("~mb.info-")) kept.push_back(ReadFile(entry.path().string()));
        }
        if (c.rows.empty()) {
            EXPECT_EQ(ReadFile(destination + "/info.mdb"), damaged) << c.name;
            EXPECT_TRUE(kept.empty()) << c.name;
            EXPECT_EQ(Files(destination), std::vector<std::string>{}) << c.name;
        } else {
            EXPECT_EQ(kept, std::vector<std::string>{damaged}) << c.name;
            EXPECT_EQ(Contents(destination), c.rows) << c.name;
        }
        Finish();
    }
}

// The records fail after the files were copied: the copies go, the source
// keeps its files, rows and cell, and the run stops there.
TEST_F(FolderCopyMoveTest, ARecordFailureAfterTheFilesWereCopiedLosesNothing) {
    for (const bool copy : {true, false}) {
        Prepare();
        MakeDestination();
        transfer.failRecords = 1;
        DragTo({"綴じ", "a"}, copy);
        EXPECT_TRUE(transfer.fault->Fired());
        EXPECT_EQ(transfer.checked, std::vector<int>{IndexOf("綴じ")}) << copy;
        EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "綴じ"})) << copy;
        EXPECT_EQ(Files(destination), std::vector<std::string>{}) << copy;
        EXPECT_EQ(Contents(destination), std::vector<std::string>{}) << copy;
        EXPECT_EQ(Files(folder), kSourceFiles) << copy;
        EXPECT_EQ(SourceRows(), kSourceRows) << copy;
        Finish();
    }
}

// Whichever statement of a move fails, the document is whole in one of the
// folders: its rows with all of its files.
TEST_F(FolderCopyMoveTest, AMoveFailingAtAnyStatementKeepsTheDocumentWhole) {
    for (int statement = 1; statement <= 80; ++statement) {
        Prepare();
        MakeDestination();
        transfer.failRecords = statement;
        DragTo({"綴じ"}, false);
        const bool fired = transfer.fault->Fired();
        transfer.fault.reset();
        const std::vector<std::string> moved = Contents(destination);
        const std::vector<std::string> kept = SourceRows();
        if (moved.empty()) {
            EXPECT_EQ(kept, kSourceRows) << statement;
            EXPECT_EQ(Files(folder), kSourceFiles) << statement;
            EXPECT_EQ(Files(destination), std::vector<std::string>{}) << statement;
        } else {
            // A failed reset of its place leaves it where it stood.
            ASSERT_EQ(moved.size(), 1u) << statement;
            EXPECT_TRUE(moved[0].starts_with("綴じ[3]@")) << statement;
            EXPECT_EQ(Files(destination), (std::vector<std::string>{"p1.png", "p2.png", "p3.png"}))
                << statement;
            EXPECT_EQ(kept, (std::vector<std::string>{"a.png@300,10", "b.png@480,10"}))
                << statement;
            EXPECT_EQ(Files(folder), (std::vector<std::string>{"a.png", "b.png"})) << statement;
        }
        Finish();
        if (!fired) break;
    }
}

// Local files dropped from a file manager go to the host with the drop
// point in content coordinates; a drag carrying anything else is refused.
TEST_F(FolderCopyMoveTest, OnlyLocalFilesDroppedOnThePaneAreImported) {
    Prepare();
    struct Case {
        const char* name;
        std::vector<QUrl> urls;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"files", {QUrl::fromLocalFile("/tmp/x.png"), QUrl::fromLocalFile("/tmp/y z.png")}, true},
        {"web", {QUrl("https://example.org/x.png")}, false},
        {"mixed", {QUrl::fromLocalFile("/tmp/x.png"), QUrl("sftp://host/y.png")}, false},
        {"none", {}, false},
    };
    pane->verticalScrollBar()->setRange(0, 500);
    pane->verticalScrollBar()->setValue(30);
    const QPoint point(40, 50);
    for (const Case& c : cases) {
        host.droppedFiles.clear();
        QMimeData data;
        if (c.name != std::string("none")) data.setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));
        if (c.name == std::string("none")) data.setText("text");
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.name;
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane->viewport(), &drop);
        QCoreApplication::processEvents();
        if (!c.accepted) {
            EXPECT_TRUE(host.droppedFiles.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(host.droppedFiles.size(), 1u) << c.name;
        EXPECT_EQ(host.droppedFiles[0].first,
                  (std::vector<std::string>{"/tmp/x.png", "/tmp/y z.png"}));
        EXPECT_EQ(host.droppedFiles[0].second, point + pane->ScrollOrigin());
    }
}

}  // namespace
}  // namespace pane_testing
