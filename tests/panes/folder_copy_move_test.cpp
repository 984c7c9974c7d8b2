// Copying and moving documents to another folder by dragging their cells
// onto a folder of the tree, over real folder databases and page files,
// offscreen: files and rows in both folders, the limit, a clash, the
// destination's database made, refused or repaired, a failure of the
// records after the files were copied, and files dropped on the pane from a
// file manager. The document's own steps copy and remove the files, the
// records go through the real folder databases.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "panes/document_transfer.h"
#include "platform/paths.h"
#include "store/disk_checks.h"
#include "store/folder_db.h"
#include "store/sql_fault.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/folder_contents.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

using platform::PromptAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::uintptr_t kTarget = 5;
constexpr std::uintptr_t kShown = 6;

// The document's own transfer, watched: the documents it was asked to
// check, a refusal forced for a document where the test says so, and a
// statement of the records' transfer made to fail once the files are
// copied.
class ObservedTransfer final : public DocumentTransfer {
public:
    explicit ObservedTransfer(DocumentTransfer& document) : document_(document) {}

    bool SelectFolder(const std::string& path, bool compact) override {
        return document_.SelectFolder(path, compact);
    }
    std::int32_t CopyObjectToFolder(int index, CFolderDB& destinationDb, std::string& name,
                                    const std::string& source,
                                    const std::string& destination) override {
        checked.push_back(index);
        const auto refused = refusals.find(index);
        if (refused == refusals.end())
            return document_.CopyObjectToFolder(index, destinationDb, name, source, destination);
        name = "名前";
        return refused->second;
    }
    std::optional<TransferredFiles> MoveObjectToFolder(int index, const std::string& source,
                                                       const std::string& destination) override {
        std::optional<TransferredFiles> files =
            document_.MoveObjectToFolder(index, source, destination);
        if (failRecords != 0) fault = std::make_unique<ScopedStatementFault>(failRecords);
        return files;
    }
    void RemoveTransferredCopies(const TransferredFiles& files) override {
        document_.RemoveTransferredCopies(files);
    }
    bool RemoveTransferredSources(const TransferredFiles& files) override {
        return document_.RemoveTransferredSources(files);
    }

    std::map<int, std::int32_t> refusals;
    std::vector<int> checked;
    // The statement of the records' transfer that fails (0: none).
    int failRecords = 0;
    std::unique_ptr<ScopedStatementFault> fault;

private:
    DocumentTransfer& document_;
};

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
        return StoredDocuments(folder);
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
    ObservedTransfer transfer{document};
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
        EXPECT_EQ(StoredDocuments(destination),
                  (std::vector<std::string>{"a.png@0,0", "綴じ[3]@0,0"}))
            << c.name;
        EXPECT_EQ(PageFiles(destination),
                  (std::vector<std::string>{"a.png", "p1.png", "p2.png", "p3.png"}))
            << c.name;
        EXPECT_EQ(PageFiles(folder), c.sourceFiles) << c.name;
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
    EXPECT_EQ(PageFiles(destination), std::vector<std::string>{});
    EXPECT_EQ(StoredDocuments(destination).size(), 498u);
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
        EXPECT_EQ(StoredDocuments(destination), std::vector<std::string>{"b.png@0,0"}) << c.reason;
        EXPECT_EQ(PageFiles(destination), std::vector<std::string>{"b.png"}) << c.reason;
        Finish();
    }
}

// A stack of the same title, or a file of the same name, in the destination:
// that document is told and stays, the next one moves.
TEST_F(FolderCopyMoveTest, ATitleClashSkipsOnlyThatDocument) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        std::string text;
        std::vector<std::string> rows;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {"stack",
         [this](const std::string&) {
             MakeDestination(
                 {Insert(StackRow{.stackNo = 1, .title = "綴じ"}),
                  Insert(ItemRow{.itemNo = 1, .title = "q1", .stackNo = 1, .pageNo = 1}),
                  Insert(ItemRow{.itemNo = 2, .title = "q2", .stackNo = 1, .pageNo = 2})});
         },
         "移動先のフォルダ「 先 」に同名の文書「 綴じ 」が存在します。\n移動を中止します。",
         {"a.png@0,0", "綴じ[2]@0,0"},
         {"a.png"}},
        {"file",
         [this](const std::string& at) {
             MakeDestination();
             WriteFile(at + "/p2.png", "other");
         },
         "移動先のフォルダ「 先 」に同名のファイル「 p2.png 」が存在します。\n移動を中止します。",
         {"a.png@0,0"},
         {"a.png", "p2.png"}},
    };
    for (const Case& c : cases) {
        Prepare();
        c.prepare(destination);
        DragTo({"綴じ", "a"}, false);
        EXPECT_EQ(prompts.prompter.texts().back(), c.text) << c.name;
        EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "綴じ"})) << c.name;
        EXPECT_EQ(StoredDocuments(destination), c.rows) << c.name;
        EXPECT_EQ(PageFiles(destination), c.files) << c.name;
        EXPECT_EQ(PageFiles(folder),
                  (std::vector<std::string>{"b.png", "p1.png", "p2.png", "p3.png"}))
            << c.name;
        Finish();
    }
}

TEST_F(FolderCopyMoveTest, AFullDiskStopsBeforeAnyFileOrRow) {
    Prepare();
    MakeDestination();
    SetFreeSpaceSource([](const std::string&) { return std::optional<std::uint64_t>(4096); });
    DragTo({"a"}, false);
    SetFreeSpaceSource({});
    EXPECT_EQ(prompts.prompter.texts().size(), 2u);
    EXPECT_TRUE(transfer.checked.empty());
    EXPECT_EQ(StoredDocuments(destination), std::vector<std::string>{});
    EXPECT_EQ(PageFiles(folder), kSourceFiles);
}

TEST_F(FolderCopyMoveTest, ADestinationWithoutDatabaseGetsOneFromTheTemplate) {
    Prepare();
    DragTo({"a"}, true);
    EXPECT_EQ(StoredDocuments(destination), std::vector<std::string>{"a.png@0,0"});
    EXPECT_EQ(PageFiles(destination), std::vector<std::string>{"a.png"});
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
        EXPECT_EQ(PageFiles(destination), std::vector<std::string>{});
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
            EXPECT_EQ(PageFiles(destination), std::vector<std::string>{}) << c.name;
        } else {
            EXPECT_EQ(kept, std::vector<std::string>{damaged}) << c.name;
            EXPECT_EQ(StoredDocuments(destination), c.rows) << c.name;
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
        EXPECT_EQ(PageFiles(destination), std::vector<std::string>{}) << copy;
        EXPECT_EQ(StoredDocuments(destination), std::vector<std::string>{}) << copy;
        EXPECT_EQ(PageFiles(folder), kSourceFiles) << copy;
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
        const std::vector<std::string> moved = StoredDocuments(destination);
        const std::vector<std::string> kept = SourceRows();
        if (moved.empty()) {
            EXPECT_EQ(kept, kSourceRows) << statement;
            EXPECT_EQ(PageFiles(folder), kSourceFiles) << statement;
            EXPECT_EQ(PageFiles(destination), std::vector<std::string>{}) << statement;
        } else {
            // A failed reset of its place leaves it where it stood.
            ASSERT_EQ(moved.size(), 1u) << statement;
            EXPECT_TRUE(moved[0].starts_with("綴じ[3]@")) << statement;
            EXPECT_EQ(PageFiles(destination),
                      (std::vector<std::string>{"p1.png", "p2.png", "p3.png"}))
                << statement;
            EXPECT_EQ(kept, (std::vector<std::string>{"a.png@300,10", "b.png@480,10"}))
                << statement;
            EXPECT_EQ(PageFiles(folder), (std::vector<std::string>{"a.png", "b.png"})) << statement;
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
