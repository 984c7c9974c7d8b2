// Files dragged from a file manager and dropped on the folder tree, offscreen,
// through the program's own import service and capture dialog: a JPEG, a
// three-page TIFF and a PDF become documents with thumbnails in the folder
// under the drop; a drop beside the folders goes to the selected folder and
// the pane shows the new document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document/pane_mode.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "import/capture_dialog_run.h"
#include "import/files/file_import_service.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_pane.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/disk_checks.h"
#include "store/result_codes.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/app/shell_fakes.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ItemRow;
using testing_support::MakeDocumentFolder;

const std::string kPage = "<html><body>ページ</body></html>\r\n";

void SavePages(const std::string& path, short format, int bits, int pages) {
    imaging::ImagingControl control;
    for (int page = 1; page <= pages; ++page) {
        control.SetBitmap(
            std::make_shared<imaging::Image>(imaging_testing::PaintedPage(bits, 120, 90)));
        ASSERT_EQ(control.Save(path, format, 0, 2, page > 1 ? 1 : 0), imaging::kStatusOk);
    }
}

class FileDropTest : public ::testing::Test {
protected:
    FileDropTest() {
        testing_support::EnsureApplication();
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        ::mkdir(files.c_str(), 0700);
        MakeDocumentFolder(desk + "/A", {ItemRow(1, "a1", "txt", 0)});
        ::mkdir((desk + "/C").c_str(), 0700);
        SavePages(files + "/photo.jpg", imaging::kFormatJpeg, 24, 1);
        SavePages(files + "/report.tif", imaging::kFormatTiffG4, 1, 3);
        QPdfWriter writer(QString::fromStdString(files + "/paper.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter(&writer).drawText(QRect(0, 0, 2000, 1000), Qt::AlignCenter, "PDF");
        testing_support::WriteFile(files + "/page.html", kPage);
    }
    ~FileDropTest() override { frame.reset(); }

    void Open() {
        profile.WriteString("CurrentFolderPath", desk + "/A");
        profile.WriteString("DesktopHistory0", desk + "/");
        frame = testing_support::ShowMainFrame(router, profile, shell);
        tree = &documents.View()->Tree();
    }

    QTreeWidgetItem* Folder(const QString& name) {
        QTreeWidgetItem* root = tree->RootItem();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) return root->child(i);
        return nullptr;
    }

    // Drags the files over the tree (or `viewport`) and drops them at
    // `point` (viewport coordinates), as a file manager does; then lets the
    // import run. `meanwhile` runs between the drag and the drop.
    void DropFiles(const std::vector<std::string>& paths, QPoint point, QWidget* viewport = nullptr,
                   const std::function<void()>& meanwhile = {}) {
        QMimeData data;
        QList<QUrl> urls;
        // As bytes, percent-encoded: a file manager sends a name that is not
        // UTF-8 so.
        for (const std::string& path : paths)
            urls << QUrl::fromEncoded("file://" +
                                      QByteArray::fromStdString(path).toPercentEncoding("/"));
        data.setUrls(urls);
        if (viewport == nullptr) viewport = tree->viewport();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        if (meanwhile) meanwhile();
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        ASSERT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Each single item of the open folder: "title.ext@x,y", its stored place.
    std::vector<std::string> ItemsWithPlaces() {
        CFolderDB& db = documents.Document().FolderDb();
        std::vector<std::string> lines;
        if (db.GetFirstSingleItem() == fdb::kOk) {
            ItemInfo item;
            std::int32_t end = 0;
            while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0) {
                lines.push_back(item.Title + "." + item.ItemExt + "@" +
                                std::to_string(item.SingleItemPosX) + "," +
                                std::to_string(item.SingleItemPosY));
            }
            EXPECT_EQ(db.PostSingleItem(), fdb::kOk);
        }
        return lines;
    }

    // Each item of the open folder: "title.ext" and whether it has a
    // thumbnail.
    std::vector<std::string> ItemsWithThumbnails() {
        CFolderDB& db = documents.Document().FolderDb();
        std::vector<ItemInfo> items;
        if (db.GetFirstItem() == fdb::kOk) {
            ItemInfo item;
            std::int32_t end = 0;
            while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0)
                items.push_back(item);
            EXPECT_EQ(db.PostSingleItem(), fdb::kOk);
        }
        std::vector<std::string> lines;
        for (const ItemInfo& item : items) {
            ThumbInfo thumb;
            std::int32_t found = 0;
            EXPECT_EQ(db.GetThumbInfo(item.ItemNo, thumb, found), fdb::kOk);
            lines.push_back(item.Title + "." + item.ItemExt + (found != 0 ? " thumb" : ""));
        }
        return lines;
    }

    testing_support::TempDir dir;
    const std::string desk = dir / "desk";
    const std::string files = dir / "files";
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell fakes;
    // The HTML capture draws a blank page.
    FileImportService import{
        NewCaptureDialogRun, [](imaging::ImagingControl& control, const std::string&) {
            return control.CreateBitmap(800, 800, 24) == imaging::kStatusOk ? 1 : 2;
        }};
    DocumentTemplate documents{profile, fakes.viewer, import};
    ShellServices shell{documents,    fakes.viewer,   fakes.scanner,
                        fakes.search, fakes.requests, fakes.scanning};
    CommandRouter router;
    std::unique_ptr<CMainFrame> frame;
    CFolderTree* tree = nullptr;
};

TEST_F(FileDropTest, FilesDroppedOnAFolderBecomeDocumentsWithThumbnailsThere) {
    Open();
    ASSERT_EQ(tree->GetCurrentPath(), desk + "/A/");
    QTreeWidgetItem* c = Folder("C");
    ASSERT_NE(c, nullptr);
    DropFiles(
        {files + "/photo.jpg", files + "/report.tif", files + "/paper.pdf", files + "/page.html"},
        tree->visualItemRect(c).center());
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    // The pane still shows the selected folder A.
    EXPECT_EQ(tree->GetCurrentPath(), desk + "/A/");
    EXPECT_EQ(documents.View()->ThumbnailPane().CellCount(), 1);
    EXPECT_TRUE(frame->isEnabled());

    EXPECT_EQ(ItemsWithThumbnails(),
              (std::vector<std::string>{"photo.jpg thumb", "reportの1頁目.tif thumb",
                                        "reportの2頁目.tif thumb", "reportの3頁目.tif thumb",
                                        "paper.pdf thumb", "page.html thumb"}));
    EXPECT_EQ(documents.Document().FolderDb().GetFolderPath(), desk + "/C");
    for (const char* name : {"photo.jpg", "reportの1頁目.tif", "paper.pdf"})
        EXPECT_EQ(platform::KindOf(desk + "/C/" + name), platform::EntryKind::File) << name;
    EXPECT_EQ(testing_support::ReadFile(desk + "/C/page.html"), kPage);
}

TEST_F(FileDropTest, FilesDroppedBesideTheFoldersGoToTheSelectedOneAndAppearInThePane) {
    Open();
    DropFiles({files + "/photo.jpg"}, QPoint(5, tree->viewport()->height() - 5));
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    EXPECT_EQ(documents.View()->ThumbnailPane().CellCount(), 2);
    EXPECT_EQ(platform::KindOf(desk + "/A/photo.jpg"), platform::EntryKind::File);
}

// A name that is not UTF-8 refuses its file alone, showing the name with
// those bytes escaped; the files dropped with it are imported.
TEST_F(FileDropTest, ADroppedFileWhoseNameIsNotUtf8IsRefusedByNameAndTheOthersAreImported) {
    testing_support::WriteFile(files + "/memo\xff\xfe.txt", "a note");
    Open();
    DropFiles({files + "/memo\xff\xfe.txt", files + "/photo.jpg"},
              QPoint(5, tree->viewport()->height() - 5));
    EXPECT_EQ(
        prompts.prompter.texts(),
        std::vector<std::string>{"ファイル名が不正です。\nこのファイルはインポートできません。\n" +
                                 files + "/memo\\xFF\\xFE.txt"});
    EXPECT_EQ(ItemsWithThumbnails(), (std::vector<std::string>{"a1.txt", "photo.jpg thumb"}));
}

TEST_F(FileDropTest, DragsThatCarryNoFilesAreRefused) {
    Open();
    QMimeData data;
    data.setText("just text");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Files dropped on the pane go to the shown folder at the drop point, the
// next one 20 pixels right of and below the one before; a folder among them
// is told once; the pane shows the new documents.
TEST_F(FileDropTest, FilesDroppedOnThePaneAreImportedAtTheDropPointTwentyPixelsApart) {
    ::mkdir((files + "/sub").c_str(), 0700);
    ::mkdir((files + "/sub2").c_str(), 0700);
    SavePages(files + "/second.jpg", imaging::kFormatJpeg, 24, 1);
    Open();
    CThumbnailPane& pane = documents.View()->ThumbnailPane();
    pane.verticalScrollBar()->setRange(0, 1000);
    pane.verticalScrollBar()->setValue(7);
    DropFiles({files + "/photo.jpg", files + "/sub", files + "/second.jpg", files + "/sub2"},
              QPoint(150, 160), pane.viewport());
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"「 " + files +
                                       "/sub 」をインポートしようとしました。\nフォルダはインポー"
                                       "トできません。"});
    EXPECT_EQ(ItemsWithPlaces(), (std::vector<std::string>{"a1.txt@50,10", "photo.jpg@150,127",
                                                           "second.jpg@170,147"}));
    EXPECT_EQ(pane.CellCount(), 3);
}

// A drop near the pane's top edge places its documents at y 0, never above
// the content.
TEST_F(FileDropTest, FilesDroppedNearThePanesTopEdgeNeverGetANegativePosition) {
    SavePages(files + "/second.jpg", imaging::kFormatJpeg, 24, 1);
    SavePages(files + "/third.jpg", imaging::kFormatJpeg, 24, 1);
    Open();
    CThumbnailPane& pane = documents.View()->ThumbnailPane();
    DropFiles({files + "/photo.jpg", files + "/second.jpg", files + "/third.jpg"}, QPoint(60, 5),
              pane.viewport());
    EXPECT_EQ(ItemsWithPlaces(), (std::vector<std::string>{"a1.txt@50,10", "photo.jpg@60,0",
                                                           "second.jpg@80,0", "third.jpg@100,5"}));
}

// A file that is gone by the time of the drop is told; the others are
// imported.
TEST_F(FileDropTest, AFileGoneBetweenDragAndDropIsToldAndTheOthersImported) {
    SavePages(files + "/second.jpg", imaging::kFormatJpeg, 24, 1);
    Open();
    CThumbnailPane& pane = documents.View()->ThumbnailPane();
    DropFiles({files + "/photo.jpg", files + "/second.jpg"}, QPoint(150, 160), pane.viewport(),
              [this] { std::remove((files + "/photo.jpg").c_str()); });
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"「 " + files +
                                       "/photo.jpg 」をインポートしようとしましたが、発見できませ"
                                       "んでした。"});
    EXPECT_EQ(ItemsWithPlaces(), (std::vector<std::string>{"a1.txt@50,10", "second.jpg@150,120"}));
}

// With no folder to import into, nothing is imported and the user is told
// once.
TEST_F(FileDropTest, FilesDroppedWithNoFolderShownAreToldAndLeftAlone) {
    Open();
    documents.Document().Holder().SetPath("");
    documents.View()->ImportDroppedFiles({files + "/photo.jpg"}, QPoint(10, 10));
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "インポート先のフォルダを発見できませんでした。\n処理を中断します。"});
    EXPECT_EQ(prompts.prompter.shown.front().message.caption, "インポート");
    EXPECT_EQ(platform::KindOf(desk + "/A/photo.jpg"), platform::EntryKind::Missing);
}

// Files dropped on the list go to the shown folder with no stored place
// (the list has none); a folder among them is told once; the list shows
// the new documents.
TEST_F(FileDropTest, AFolderAndTwoFilesDroppedOnTheListImportTheTwoFilesWithNoPlace) {
    ::mkdir((files + "/sub").c_str(), 0700);
    SavePages(files + "/second.jpg", imaging::kFormatJpeg, 24, 1);
    profile.WriteInt("RightMode", static_cast<int>(PaneMode::List));
    Open();
    CListPane& list = documents.View()->ListPane();
    ASSERT_TRUE(list.isVisible());
    DropFiles({files + "/photo.jpg", files + "/sub", files + "/second.jpg"}, QPoint(150, 60),
              list.viewport());
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"「 " + files +
                                       "/sub 」をインポートしようとしました。\nフォルダはインポー"
                                       "トできません。"});
    EXPECT_EQ(ItemsWithPlaces(),
              (std::vector<std::string>{"a1.txt@0,0", "photo.jpg@0,0", "second.jpg@0,0"}));
    EXPECT_EQ(list.RowCount(), 3);
}

// With no folder path the files never go to the root, and with a short
// disk they are not started: each is told, nothing is imported.
TEST_F(FileDropTest, FilesDroppedOnTheListWithAnEmptyFolderPathOrAFullDiskAreNotImported) {
    profile.WriteInt("RightMode", static_cast<int>(PaneMode::List));
    Open();
    CListPane& list = documents.View()->ListPane();
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string text;
    } cases[] = {
        {"empty path", [this] { documents.Document().Holder().SetPath(""); },
         "インポート先のフォルダを発見できませんでした。\n処理を中断します。"},
        {"full disk",
         [] {
             SetFreeSpaceSource(
                 [](const std::string&) { return std::optional<std::uint64_t>(4096); });
         },
         "空き容量が不足しています。"},
    };
    for (const auto& c : cases) {
        prompts.prompter.shown.clear();
        c.prepare();
        DropFiles({files + "/photo.jpg"}, QPoint(150, 60), list.viewport());
        SetFreeSpaceSource({});
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.text}) << c.name;
        EXPECT_EQ(platform::KindOf("/photo.jpg"), platform::EntryKind::Missing) << c.name;
        EXPECT_EQ(platform::KindOf(desk + "/A/photo.jpg"), platform::EntryKind::Missing) << c.name;
        documents.Document().Holder().SetPath(desk + "/A");
    }
}

}  // namespace
