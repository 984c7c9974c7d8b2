// The view's commands that bring a folder up to date with the disk,
// offscreen, in the main window over real folders with the program's own
// import and capture (pdftoppm, LibreOffice): the refresh from disk, the PDF
// conversion with its registrations (through the real conversion dialog, and
// through a fake that reports what the test chooses), and the regeneration
// of the thumbnails of PDF and office pages; their menu rows, the cell
// menu's row and their enable rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/hand_over.h"
#include "app/core/work_folders.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "app/progress_dlg.h"
#include "import/capture_dialog_run.h"
#include "import/document_capture.h"
#include "import/files/file_import_service.h"
#include "ocr/pdf_conversion.h"
#include "panes/cell_menus.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/ole_date.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/item_holder.h"
#include "store/result_codes.h"
#include "tests/app/browser_documents.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/app/shell_fakes.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

constexpr const char* kFolderNotFound = "フォルダを発見できませんでした。\n処理を中断します。";

// An A4 PDF of one page with `text` written large.
void WritePdf(const std::string& path, const QString& text) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(48);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 4000, 2000), Qt::AlignCenter, text);
}

// A 12 x 8 inch picture page (50 dpi) with a few large letters on white.
void WritePage(const std::string& path, const QString& text) {
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font = painter.font();
    font.setPixelSize(80);
    painter.setFont(font);
    painter.drawText(page.rect(), Qt::AlignCenter, text);
    painter.end();
    page.setDotsPerMeterX(1969);
    page.setDotsPerMeterY(1969);
    ASSERT_TRUE(page.save(QString::fromStdString(path), "PNG"));
}

// A thumbnail row holding bytes that are no picture.
std::string GarbledThumbRow(int itemNo) {
    return "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
           "VALUES(" +
           std::to_string(itemNo) + ", 45000.5, 40, 30, X'00112233445566778899')";
}

class FolderCommandsTest : public ::testing::Test {
protected:
    FolderCommandsTest() {
        testing_support::EnsureApplication();
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
    }
    ~FolderCommandsTest() override { frame.reset(); }

    // Opens the main window on the folder `name` of the desk holding the
    // rows.
    void OpenOn(const std::string& name, const std::vector<std::string>& rows) {
        folder = desk + "/" + name;
        testing_support::MakeDocumentFolder(folder, rows);
        profile.WriteString("CurrentFolderPath", folder);
        profile.WriteString("DesktopHistory0", desk + "/");
        frame = testing_support::ShowMainFrame(router, profile, shell);
        view = documents.View();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Tree().GetCurrentPath(), folder + "/");
    }

    CFB3Doc& Document() { return documents.Document(); }
    CFolderDB& Db() { return Document().FolderDb(); }
    std::string File(const std::string& name) const { return folder + "/" + name; }
    void Select(const std::vector<std::string>& names) {
        testing_support::SelectDocuments(*view, Document(), names);
    }

    QMenu& Menu(int position) { return *frame->menuBar()->actions().at(position)->menu(); }
    // The menu row of `id` in the browser's menus, with the states brought
    // up to date as opening the menu does; null when none.
    QAction* MenuRow(int id) {
        router.UpdateActions();
        for (QAction* menu : frame->menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                if (action->data().toInt() == id) return action;
        return nullptr;
    }
    void TriggerFromMenu(int id) {
        QAction* row = MenuRow(id);
        ASSERT_NE(row, nullptr) << id;
        ASSERT_TRUE(row->isEnabled()) << id;
        row->trigger();
        QCoreApplication::processEvents();
    }

    // Every item of the open folder: "title.ext level L" and " thumb WxH"
    // when it has a thumbnail, in ItemNo order.
    std::vector<std::string> Items() {
        std::vector<ItemInfo> items;
        if (Db().GetFirstItem() == fdb::kOk) {
            ItemInfo item;
            std::int32_t end = 0;
            while (Db().GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0)
                items.push_back(item);
            EXPECT_EQ(Db().PostSingleItem(), fdb::kOk);
        }
        std::vector<std::string> lines;
        for (const ItemInfo& item : items) {
            std::string line =
                item.Title + "." + item.ItemExt + " level " + std::to_string(item.ImageLevel);
            ThumbInfo thumb;
            std::int32_t found = 0;
            EXPECT_EQ(Db().GetThumbInfo(item.ItemNo, thumb, found), fdb::kOk);
            if (found != 0) line += " thumb";
            lines.push_back(line);
        }
        return lines;
    }
    ThumbInfo Thumb(std::int32_t itemNo) {
        ThumbInfo thumb;
        std::int32_t found = 0;
        EXPECT_EQ(Db().GetThumbInfo(itemNo, thumb, found), fdb::kOk);
        EXPECT_NE(found, 0) << itemNo;
        return thumb;
    }
    // The holder's entries: "name WxH".
    std::vector<std::string> Entries() {
        std::vector<std::string> lines;
        ItemHolder& holder = Document().Holder();
        for (int i = 0; i < holder.GetSize(); ++i) {
            const ItemEntry& entry = holder.GetAt(i);
            lines.push_back(entry.Name + " " + std::to_string(entry.ThumbSizeX) + "x" +
                            std::to_string(entry.ThumbSizeY));
        }
        return lines;
    }
    // Whether the thumbnail row of the item holds a PNG picture.
    bool ThumbIsPng(std::int32_t itemNo) {
        const ThumbInfo thumb = Thumb(itemNo);
        return QImage::fromData(thumb.ThumbData.data(), static_cast<int>(thumb.ThumbData.size()),
                                "PNG")
                   .width() == thumb.ThumbSizeX;
    }

    testing_support::TempDir dir;
    const std::string desk = dir / "desk";
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell fakes;
    FileImportService import{NewCaptureDialogRun, HtmlCapture()};
    DocumentTemplate documents{profile, fakes.viewer, import};
    ShellServices shell{documents,    fakes.viewer,   fakes.scanner,
                        fakes.search, fakes.requests, fakes.scanning};
    CommandRouter router;
    std::unique_ptr<CMainFrame> frame;
    CFB3View* view = nullptr;
    std::string folder;
};

// A picture item "img.png", a PDF "paper.pdf" and a stack "束" of a picture
// page and a PDF page.
std::vector<std::string> MixedRows() {
    return {
        Insert(ItemRow{.itemNo = 1, .title = "img"}),
        Insert(ItemRow{.itemNo = 2, .title = "paper", .ext = "pdf", .imageLevel = 2}),
        Insert(StackRow{.stackNo = 1, .title = "束"}),
        Insert(ItemRow{.itemNo = 3, .title = "p1", .stackNo = 1, .pageNo = 1}),
        Insert(ItemRow{
            .itemNo = 4, .title = "p2", .ext = "PDF", .imageLevel = 2, .stackNo = 1, .pageNo = 2})};
}

TEST_F(FolderCommandsTest, TheRowsStandInTheirMenusAndFollowThePaneAndTheSelection) {
    OpenOn("mixed", MixedRows());
    const auto row = [this](int menu, int id) -> std::string {
        for (const QAction* action : Menu(menu).actions())
            if (action->data().toInt() == id) return action->text().toStdString();
        return "none";
    };
    EXPECT_EQ(row(0, kCmdConvertToPdf), "PDFに変換(&P)");
    EXPECT_EQ(row(1, kCmdRegenerateThumbnails), "サムネイルの更新(&T)");
    EXPECT_EQ(row(2, kCmdRefreshFolder), "最新の情報に更新(&R)");

    // Selections: none, the picture, the PDF, the stack; '1' enabled.
    const std::vector<std::vector<std::string>> selections = {
        {}, {"img.png"}, {"paper.pdf"}, {"束"}};
    const testing_support::EnableTable expected = {
        // command: thumbnail mode, list mode
        {kCmdRefreshFolder, {"1111", "1111"}},
        {kCmdConvertToPdf, {"0101", "0101"}},
        {kCmdRegenerateThumbnails, {"0011", "0000"}},
    };
    testing_support::ExpectEnableTable(*view, Document(), selections, expected,
                                       [this](int id) { return MenuRow(id)->isEnabled(); });
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The folder went away behind the program's back: both commands say so, and
// the request queued meanwhile runs once the command ends.
TEST_F(FolderCommandsTest, AFolderDeletedOutsideIsToldAndTheQueuedRequestsStillRun) {
    for (const int command : {kCmdRefreshFolder, kCmdRegenerateThumbnails}) {
        SCOPED_TRACE(command);
        frame.reset();
        prompts.prompter.shown.clear();
        fakes.requests.runs.clear();
        OpenOn("gone" + std::to_string(command), MixedRows());
        Select({"paper.pdf"});
        router.UpdateActions();
        std::filesystem::remove_all(folder);
        bool busyWhenTold = false;
        fakes.requests.onRun = [&](const std::string&) {
            busyWhenTold = !prompts.prompter.shown.empty();
        };
        frame->Requests.RequestsBusy = true;
        frame->Requests.Add({RequestKind::CommandLineImport, "/tmp/x.png"});
        frame->Requests.RequestsBusy = false;
        router.Action(command)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{kFolderNotFound});
        EXPECT_EQ(fakes.requests.runs, std::vector<std::string>{"import /tmp/x.png"});
        EXPECT_TRUE(busyWhenTold) << "the request ran after the message";
        EXPECT_FALSE(frame->Requests.RequestsBusy);
        EXPECT_TRUE(frame->isEnabled());
    }
}

// Files copied into the folder and into a new sub-folder of it are
// registered where they lie; the pane shows the folder's new document and
// the refresh dialog showed over the disabled main window meanwhile.
TEST_F(FolderCommandsTest, RefreshRegistersFilesAddedOutsideAndShowsThem) {
    OpenOn("outside", {Insert(ItemRow{.itemNo = 1, .title = "old"})});
    WritePage(File("old.png"), "old");
    ASSERT_EQ(view->ThumbnailPane().CellCount(), 1);
    WritePage(File("new.png"), "new");
    WritePdf(File("added.pdf"), "added");
    ::mkdir(File("sub").c_str(), 0700);
    WritePage(File("sub/deep.png"), "deep");
    bool dialogOverDisabledWindow = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == "最新の情報に更新" && widget->isVisible() &&
                !frame->isEnabled())
                dialogOverDisabledWindow = true;
    });
    watcher.start(0);
    TriggerFromMenu(kCmdRefreshFolder);
    watcher.stop();
    EXPECT_TRUE(dialogOverDisabledWindow);
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(view->Tree().GetCurrentPath(), folder + "/");
    // The pane made the new picture's thumbnail when it showed it.
    EXPECT_EQ(Items(), (std::vector<std::string>{"old.png level 1 thumb", "new.png level 1 thumb",
                                                 "added.pdf level 2 thumb"}));
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 3);
    EXPECT_EQ(platform::KindOf(File("sub/info.mdb")), platform::EntryKind::File)
        << "the sub-folder got a database";
}

// The selected picture item and the stack become PDF files through the real
// conversion dialog; each file is registered as a printed document, dated
// today with the user as creator, gets its thumbnail from the first page the
// capture renders, and its own cell.
TEST_F(FolderCommandsTest, ConversionThroughTheDialogRegistersEachPdfWithItsThumbnail) {
    OpenOn("convert", {Insert(ItemRow{.itemNo = 1, .title = "img"}),
                       Insert(StackRow{.stackNo = 1, .title = "束"}),
                       Insert(ItemRow{.itemNo = 2, .title = "s1", .stackNo = 1, .pageNo = 1}),
                       Insert(ItemRow{.itemNo = 3, .title = "s2", .stackNo = 1, .pageNo = 2})});
    for (const char* name : {"img", "s1", "s2"})
        WritePage(File(std::string(name) + ".png"), name);
    Document().MakeListForThumbView(folder + "/", true);
    Select({"img.png", "束"});
    TriggerFromMenu(kCmdConvertToPdf);
    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    EXPECT_TRUE(frame->isEnabled());
    // The pane made the thumbnails of the pictures it shows.
    EXPECT_EQ(Items(), (std::vector<std::string>{"img.png level 1 thumb", "s1.png level 1 thumb",
                                                 "s2.png level 1", "束.pdf level 2 thumb",
                                                 "img.pdf level 2 thumb"}))
        << "the stacks are converted first";
    for (const std::int32_t itemNo : {4, 5}) {
        ItemInfo item;
        ASSERT_EQ(Db().GetItemInfo(itemNo, item), fdb::kOk);
        EXPECT_EQ(item.FullTextLevel, 1);
        EXPECT_EQ(item.OfficialDate, platform::OleDate::Now().ToYmd());
        std::string creator;
        EXPECT_EQ(Db().GetAttribute(itemNo, creator, attribute::kCreator), fdb::kOk);
        EXPECT_FALSE(creator.empty());
        // The capture's page: the 12 x 8 inch page of the picture.
        const ThumbInfo thumb = Thumb(itemNo);
        EXPECT_EQ(QSize(thumb.ThumbSizeX, thumb.ThumbSizeY), QSize(150, 100));
        EXPECT_TRUE(ThumbIsPng(itemNo));
    }
    ASSERT_EQ(view->ThumbnailPane().CellCount(), 4);
    EXPECT_EQ(Entries()[2], "束.pdf 150x100") << "sized by its thumbnail";
    EXPECT_TRUE(std::filesystem::is_empty(GetTempDir())) << "the captured page is deleted";
}

// What the conversion dialog reports, through a fake: each file is
// registered on its own, and one that is not there or whose registration
// fails is told and gets neither a thumbnail nor a cell.
TEST_F(FolderCommandsTest, EachFileTheConversionReportsIsRegisteredOnItsOwn) {
    struct Case {
        const char* name;
        std::vector<std::string> made;  // the names the dialog reports
        std::vector<std::string> messages;
        std::vector<std::string> newItems;
        std::vector<std::string> newEntries;
    };
    const Case cases[] = {
        {"no file made", {}, {}, {}, {}},
        {"a file that is not there",
         {"missing.pdf"},
         {"ファイル missing.pdf を発見できませんでした。"},
         {},
         {}},
        {"a registration that fails: the title is taken",
         {"taken.pdf", "good.pdf"},
         {"ファイル taken.pdf を登録できませんでした。\n同名のタイトルが存在します。"},
         {"good.pdf level 2 thumb"},
         {"good.pdf"}},
        {"a capture that fails: registered with the smallest picture area",
         {"broken.pdf"},
         {},
         {"broken.pdf level 2"},
         {"broken.pdf 77x77"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.reset();
        prompts.prompter.shown.clear();
        OpenOn("fake" + std::to_string(++run),
               {Insert(ItemRow{.itemNo = 1, .title = "img"}),
                Insert(ItemRow{.itemNo = 2, .title = "taken", .ext = "pdf", .imageLevel = 2})});
        WritePage(File("img.png"), "img");
        WritePdf(File("taken.pdf"), "taken");
        WritePdf(File("good.pdf"), "good");
        testing_support::WriteFile(File("broken.pdf"), "%PDF-1.4 no more\n");
        view->SetPdfConverter([&](const ocr::PdfConversionInput&) { return c.made; });
        Select({"img.png"});
        const std::vector<std::string> before = Entries();
        TriggerFromMenu(kCmdConvertToPdf);
        const std::vector<std::string> texts = prompts.prompter.texts();
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t m = 0; m < texts.size(); ++m)
            EXPECT_NE(texts[m].find(c.messages[m]), std::string::npos) << texts[m];
        std::vector<std::string> items = Items();
        items.erase(items.begin(), items.begin() + 2);
        EXPECT_EQ(items, c.newItems);
        std::vector<std::string> entries = Entries();
        ASSERT_EQ(entries.size(), before.size() + c.newEntries.size());
        entries.erase(entries.begin(),
                      entries.begin() + static_cast<std::ptrdiff_t>(before.size()));
        for (std::size_t e = 0; e < entries.size(); ++e)
            EXPECT_EQ(entries[e].substr(0, c.newEntries[e].size()), c.newEntries[e]);
        EXPECT_EQ(view->ThumbnailPane().CellCount(), static_cast<int>(Entries().size()));
        EXPECT_TRUE(frame->isEnabled());
    }
}

// 498 documents and three more to convert pass the limit of 500: the user is
// told and nothing is converted.
TEST_F(FolderCommandsTest, ConvertingThreeIntoAFolderOf498IsRefused) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 498; ++i)
        rows.push_back(Insert(ItemRow{.itemNo = i, .title = "d" + std::to_string(i)}));
    OpenOn("full", rows);
    bool converted = false;
    view->SetPdfConverter([&](const ocr::PdfConversionInput&) {
        converted = true;
        return std::vector<std::string>{};
    });
    Select({"d1.png", "d2.png", "d3.png"});
    view->OnConvertToPdf();
    EXPECT_FALSE(converted);
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text,
              "データの登録は、各フォルダ 500 件までです。");
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, "PDFファイルを作成");
    Select({"d1.png", "d2.png"});
    view->OnConvertToPdf();
    EXPECT_TRUE(converted) << "500 documents are allowed";
}

// In the list pane every selected row is handed over, stacks and items
// apart, in the pane's order, with the folder and its database.
TEST_F(FolderCommandsTest, TwoSelectedListRowsAreBothHandedOver) {
    OpenOn("list", MixedRows());
    view->OnListMode();
    std::optional<ocr::PdfConversionInput> handed;
    view->SetPdfConverter([&](const ocr::PdfConversionInput& input) {
        handed = input;
        return std::vector<std::string>{};
    });
    Select({"img.png", "束"});
    TriggerFromMenu(kCmdConvertToPdf);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->stacks, std::vector<std::int32_t>{1});
    EXPECT_EQ(handed->items, std::vector<std::int32_t>{1});
    EXPECT_EQ(handed->folder, folder + "/");
    EXPECT_EQ(handed->db, &Db());
}

// A Word document made by LibreOffice from a text file; false when
// LibreOffice is not installed.
bool MakeDoc(const std::string& folder, const std::string& title) {
    const CaptureTools tools = CaptureTools::Installed();
    if (tools.officeConverter.empty()) return false;
    testing_support::WriteFile(folder + "/" + title + ".txt", "見積書\nThe first page.\n");
    platform::OutsideProcess make;
    EXPECT_TRUE(
        make.Start({tools.officeConverter,
                    {"--headless", "-env:UserInstallation=file://" + folder + "/maker",
                     "--convert-to", "doc", "--outdir", folder, folder + "/" + title + ".txt"},
                    folder + "/maker",
                    120s}));
    EXPECT_TRUE(make.Wait() == platform::OutsideState::Exited && make.Succeeded());
    std::filesystem::remove_all(folder + "/maker");
    std::filesystem::remove(folder + "/" + title + ".txt");
    return true;
}

// From the cell menu: of a stack of a picture page and a LibreOffice-made
// DOC page only the DOC page's thumbnail is made anew, and a PDF whose
// stored thumbnail was no picture gets a real one; the cells read theirs
// again.
TEST_F(FolderCommandsTest, RegenerationRemakesOnlyThePrintedPagesThumbnails) {
    const QImage red = pane_testing::Solid(Qt::red, 40, 30);
    OpenOn("regenerate",
           {Insert(StackRow{.stackNo = 1, .title = "束", .curPageNo = 2}),
            Insert(ItemRow{.itemNo = 1, .title = "pic", .stackNo = 1, .pageNo = 1}),
            Insert(ItemRow{.itemNo = 2,
                           .title = "letter",
                           .ext = "doc",
                           .imageLevel = 2,
                           .stackNo = 1,
                           .pageNo = 2}),
            Insert(ItemRow{.itemNo = 3, .title = "paper", .ext = "pdf", .imageLevel = 2}),
            pane_testing::ThumbRow(1, red), pane_testing::ThumbRow(2, red), GarbledThumbRow(3)});
    if (!MakeDoc(folder, "letter")) GTEST_SKIP() << "LibreOffice is not installed";
    WritePage(File("pic.png"), "pic");
    WritePdf(File("paper.pdf"), "paper");
    Select({"束", "paper.pdf"});
    CThumbnailCell* cell =
        view->ThumbnailPane().Cell(testing_support::EntryNamed(Document().Holder(), "paper.pdf"));
    ASSERT_NE(cell, nullptr);
    pane_testing::RecordingMenuRunner menus;
    menus.answer = cell_menus::kRefreshThumbnail;
    QTest::mousePress(cell, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(cell, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(menus.shown.size(), 1u);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
    EXPECT_EQ(Thumb(1).ThumbData, pane_testing::PngBytes(red)) << "the picture page keeps its own";
    EXPECT_NE(Thumb(2).ThumbData, pane_testing::PngBytes(red));
    EXPECT_TRUE(ThumbIsPng(2));
    EXPECT_LT(Thumb(2).ThumbSizeX, Thumb(2).ThumbSizeY) << "an A4 page";
    EXPECT_TRUE(ThumbIsPng(3)) << "the garbled row is replaced";
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(view->ThumbnailPane().SelectedEntries().size(), 2u) << "tidied, not filled anew";
    view->ThumbnailPane().repaint();
}

// Four PDF items; the user cancels while the first is captured: the walk
// ends at the second, the first has its new thumbnail, and the pane is
// tidied.
TEST_F(FolderCommandsTest, CancellingAtTheSecondOfFourKeepsTheFirstRegenerated) {
    std::vector<std::string> rows;
    const QImage red = pane_testing::Solid(Qt::red, 40, 30);
    for (int i = 1; i <= 4; ++i) {
        rows.push_back(Insert(
            ItemRow{.itemNo = i, .title = "d" + std::to_string(i), .ext = "pdf", .imageLevel = 2}));
        rows.push_back(pane_testing::ThumbRow(i, red));
    }
    OpenOn("four", rows);
    for (int i = 1; i <= 4; ++i)
        WritePdf(File("d" + std::to_string(i) + ".pdf"), QString::number(i));
    Select({"d1.pdf", "d2.pdf", "d3.pdf", "d4.pdf"});
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CProgressDlg*>(widget);
            if (dialog == nullptr) continue;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == "d1.pdf") dialog->cancelButton()->click();
        }
    });
    clicker.start(0);
    TriggerFromMenu(kCmdRegenerateThumbnails);
    clicker.stop();
    EXPECT_NE(Thumb(1).ThumbData, pane_testing::PngBytes(red));
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(Thumb(i).ThumbData, pane_testing::PngBytes(red)) << i;
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 4);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
