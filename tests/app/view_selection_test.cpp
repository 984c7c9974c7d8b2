// What the main view answers the panes about the selection, offscreen, with
// the real main frame, document and view over a real folder database: the
// two selection queries in the thumbnail pane and in the list pane, the
// launcher slots, the image status of the document under the pointer, and
// the refresh of one document's thumbnail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <set>

#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_text_line.h"
#include "store/item_holder.h"
#include "store/sql_fault.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/app/shell_fakes.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ItemRow;
using testing_support::MakeDocumentFolder;

// The title is stored with its extension, so "table" and "XLS" give 'table.XLS'. In these tests an
// image level of 1 goes with pictures, 0 with texts and 2 with spreadsheets and PDFs. The values
// are put into the statement as they are, so a title must not contain a quote.
std::string PageRow(int itemNo, const std::string& title, const std::string& ext, int imageLevel,
                    int stackNo, int pageNo) {
    return "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate, StackNo, "
           "PageNo) VALUES(" +
           std::to_string(itemNo) + ", '" + title + "." + ext + "', '" + ext + "', " +
           std::to_string(imageLevel) + ", 20240301, " + std::to_string(stackNo) + ", " +
           std::to_string(pageNo) + ")";
}

// The current page number decides which page stands for the stack: "scans" shows its second page,
// "bundle" its first.
std::string StackRow(int stackNo, const std::string& title, int curPageNo) {
    return "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo, OfficialDate) VALUES(" +
           std::to_string(stackNo) + ", '" + title + "', " + std::to_string(curPageNo) +
           ", 20240301)";
}

// Opens the real frame over one folder of seven documents. The records alone are enough for the
// selection queries, so only the pictures exist as files. These have different sizes, which lets
// the image status tell which file was read.
class ViewSelectionTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    ViewSelectionTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        // An image, a text, an office file, a PDF, a page file that is no
        // picture, and two stacks: one whose second page is a spreadsheet,
        // one of images showing its second page.
        MakeDocumentFolder(
            folder, {ItemRow(1, "img", "png", 1), ItemRow(2, "memo", "txt", 0),
                     ItemRow(3, "sheet", "Xls", 2), ItemRow(4, "report", "pdf", 2),
                     ItemRow(5, "broken", "png", 1), StackRow(1, "bundle", 1),
                     PageRow(6, "cover", "txt", 0, 1, 1), PageRow(7, "table", "XLS", 2, 1, 2),
                     StackRow(2, "scans", 2), PageRow(8, "scan1", "png", 1, 2, 1),
                     PageRow(9, "scan2", "png", 1, 2, 2)});
        testing_support::WritePng(folder + "/img.png", 120, 90);
        testing_support::WritePng(folder + "/scan1.png", 30, 40);
        testing_support::WritePng(folder + "/scan2.png", 50, 60);
        // The record calls this file an image, but its content does not decode. It stands for a
        // file that exists and still cannot be read.
        std::FILE* broken = std::fopen((folder + "/broken.png").c_str(), "wb");
        std::fputs("no picture", broken);
        std::fclose(broken);
    }

    void Open() {
        OpenFrame(folder);
        ASSERT_NE(view, nullptr);
        // Five single items and two stacks make seven cells. The four pages inside the stacks get
        // none of their own.
        ASSERT_EQ(view->ThumbnailPane().CellCount(), 7);
    }

    // The holder index of the document named `name` (a stack's title, an
    // item's title without its extension).
    int IndexOf(const std::string& name) {
        ItemHolder& holder = documents.Document().Holder();
        for (int i = 0; i < holder.GetSize(); ++i) {
            const std::string& entry = holder.GetAt(i).Name;
            // A name without a dot is compared whole, since find then returns npos, and so stack
            // titles match too. Sorting moves documents, so an index must be looked up again after
            // it.
            if (entry.substr(0, entry.find('.')) == name) return i;
        }
        // Marks the test as failed but still returns an index, because a function with a result
        // cannot use a fatal assertion.
        ADD_FAILURE() << "no document " << name;
        return 0;
    }

    // Selects the documents named in the active pane, and no other.
    void Select(const std::set<std::string>& names) {
        std::set<int> indices;
        for (const std::string& name : names)
            indices.insert(IndexOf(name));
        if (documents.Document().PaneMode() == PaneMode::List) {
            CListPane& list = view->ListPane();
            list.clearSelection();
            for (int row = 0; row < list.RowCount(); ++row) {
                // The pane's rows have their own order, so each row is translated to its holder
                // index before it is compared.
                if (!indices.contains(list.EntryAt(row))) continue;
                list.selectionModel()->select(
                    list.model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            return;
        }
        CThumbnailPane& pane = view->ThumbnailPane();
        // Cells are numbered like the holder. Each cell is set either way, which also clears an
        // earlier selection.
        for (int i = 0; i < pane.CellCount(); ++i)
            pane.Cell(i)->SetSelected(indices.contains(i));
    }

    // The extensions are separated by commas and have no dots. The flag says that the user chose
    // the types. Both fields are set before they are applied.
    void SetPrintTypes(const std::string& extensions) {
        frame->Settings.KankyoPrintUserSelect = 1;
        frame->Settings.KankyoPrintFileExt = extensions;
        frame->ApplyPrintTargets();
    }

    std::vector<QString> ImageStatus() {
        std::vector<QString> texts;
        // The order is fixed: the picture's size in pixels comes first. The labels are found by
        // their object names, so renaming one in the frame leaves a null pointer here.
        for (const char* pane : {"StatusPane2400", "StatusPane2401", "StatusPane2402"})
            texts.push_back(frame->findChild<QLabel*>(pane)->text());
        return texts;
    }

    const std::string folder = desk + "/A";
};

TEST_F(ViewSelectionTest, TheQueriesAnswerForTheSelectedDocumentsInBothPanes) {
    // The two flags are what the first query is asked for, and the two numbers are the expected
    // answers of the first and the second query.
    struct Case {
        const char* name;
        std::set<std::string> selected;
        bool image;
        bool type;
        int imageOrType;
        int officeOrPdf;
    };
    // A query answers 1 as soon as one selected document passes. A stack passes through any of its
    // pages: "bundle" shows a text, but its second page "table.XLS" is enough. "Xls" matches the
    // type "xls" because case is ignored.
    const Case cases[] = {
        {"no selection", {}, true, true, 0, 0},
        {"an image", {"img"}, true, false, 1, 0},
        {"both flags 0 even with an image", {"img"}, false, false, 0, 0},
        {"an image is no print type", {"img"}, false, true, 0, 0},
        {"a print type, case ignored", {"sheet"}, false, true, 1, 1},
        {"a print type is no image", {"sheet"}, true, false, 0, 1},
        {"a text of no print type", {"memo"}, true, true, 0, 0},
        {"a PDF", {"report"}, false, true, 0, 1},
        {"a stack's second page", {"bundle"}, false, true, 1, 1},
        {"a stack of images", {"scans"}, true, false, 1, 0},
        {"one passing among others", {"memo", "scans"}, true, false, 1, 0},
    };
    Open();
    // PDF is left out on purpose: "report" then fails as a print type but still counts as office
    // or PDF, which does not depend on this setting.
    SetPrintTypes("doc,xls");
    for (const int mode : {kCmdThumbnailMode, kCmdListMode}) {
        // The mode has to change before Select(), which works on the pane that is active at that
        // moment.
        router.Execute(mode);
        for (const Case& c : cases) {
            Select(c.selected);
            const std::string name = std::string(c.name) + (mode == kCmdListMode ? " (list)" : "");
            EXPECT_EQ(view->SelectionHasImageOrType(c.image, c.type), c.imageOrType) << name;
            EXPECT_EQ(view->SelectionHasOfficeOrPdf(), c.officeOrPdf) << name;
        }
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(ViewSelectionTest, PrintTypesComeFromTheSettingsOnlyWhenTheUserChoseThem) {
    Open();
    Select({"sheet"});
    // Before the user has chosen types, no document passes as a print type, not even the
    // spreadsheet.
    EXPECT_EQ(view->SelectionHasImageOrType(false, true), 0) << "no print types set";
    SetPrintTypes("pdf");
    EXPECT_EQ(view->SelectionHasImageOrType(false, true), 0);
    Select({"report"});
    EXPECT_EQ(view->SelectionHasImageOrType(false, true), 1);
}

TEST_F(ViewSelectionTest, TheQueriesMakeTheFolderCurrentFirst) {
    Open();
    for (const int mode : {kCmdThumbnailMode, kCmdListMode}) {
        router.Execute(mode);
        Select({"img"});
        // Closes the folder's database while the selection stays. The query has to open the folder
        // again by itself, which the check of the current folder confirms.
        documents.Document().CloseCurrentFolder();
        EXPECT_EQ(view->SelectionHasImageOrType(true, false), 1);
        EXPECT_TRUE(documents.Document().IsFolderCurrent(folder));
    }
}

// A document whose records cannot be read is reported and does not pass;
// the walk goes on to the next.
TEST_F(ViewSelectionTest, ADocumentThatCannotBeReadIsReportedAndDoesNotPass) {
    Open();
    for (const int mode : {kCmdThumbnailMode, kCmdListMode}) {
        router.Execute(mode);
        // The second pass must not count the message that the first one left.
        prompts.prompter.shown.clear();
        Select({"img"});
        {
            // The block limits the fault to a single query, so the queries that follow run
            // undisturbed.
            const ScopedStatementFault fault(1);
            EXPECT_EQ(view->SelectionHasImageOrType(true, false), 0);
            EXPECT_TRUE(fault.Fired());
        }
        EXPECT_EQ(prompts.prompter.texts().size(), 1u);
        // Both documents hold images. Whichever one is read first runs into the fault, and the
        // other still makes the answer 1.
        Select({"img", "scans"});
        {
            const ScopedStatementFault fault(1);
            EXPECT_EQ(view->SelectionHasImageOrType(true, false), 1);
        }
        // A stack has to be read page by page, so here the fault strikes within its walk. The same
        // query must give 1 once the fault is gone, and again when repeated, which an enumeration
        // left open would prevent.
        Select({"bundle"});
        {
            const ScopedStatementFault fault(1);
            EXPECT_EQ(view->SelectionHasOfficeOrPdf(), 0) << "its pages cannot be read";
            EXPECT_TRUE(fault.Fired());
        }
        EXPECT_EQ(view->SelectionHasOfficeOrPdf(), 1);
        EXPECT_EQ(view->SelectionHasOfficeOrPdf(), 1) << "the walk left no enumeration open";
    }
}

TEST_F(ViewSelectionTest, TheLauncherSlotsAreTheFramesAndFillTheCellMenu) {
    Open();
    // Records the menus in place of showing them, so a right click returns at once and the entries
    // can be compared afterwards.
    pane_testing::RecordingMenuRunner menus;
    CThumbnailCell& img = *view->ThumbnailPane().Cell(IndexOf("img"));
    EXPECT_EQ(view->LauncherSlotCount(), 0);
    QTest::mouseClick(&img, Qt::RightButton);

    // The slots belong to the frame and are written there directly. The view is told nothing and
    // must ask the frame each time.
    frame->SlotCount = 3;
    frame->MenuString[0] = "メモ帳";
    frame->MenuString[1] = "表計算";
    frame->MenuString[2] = "画像";
    EXPECT_EQ(view->LauncherSlotCount(), 3);
    EXPECT_EQ(view->LauncherMenuString(1), "表計算");
    QTest::mouseClick(&img, Qt::RightButton);

    ASSERT_EQ(menus.shown.size(), 2u);
    // Without slots the launcher entry is there but greyed, so the entries before it keep their
    // places.
    EXPECT_EQ(menus.shown[0][6], "(grey) > アプリケーションの起動");
    EXPECT_EQ(menus.shown[1][6], "> アプリケーションの起動");
    // The slots follow their submenu's entry, so the third one stands at 6 + 3 = 9. Slot numbers
    // start at 0, which is why number 1 above is the second text.
    EXPECT_EQ(menus.shown[1][9], "  2802 画像");
    // An image alone: rotation and OCR are offered, the thumbnail refresh
    // of office files is not.
    EXPECT_EQ(menus.greyed[1], (std::set<int>{32927, 32933}));
}

TEST_F(ViewSelectionTest, TheImageStatusReadsAFileOnceAndTellsAnUnreadableOne) {
    Open();
    const std::vector<QString> empty = {"", "", ""};
    const std::vector<QString> unknown = {"不明", "不明", "不明"};
    const int img = IndexOf("img");
    view->UpdateImageStatus(img);
    const std::vector<QString> facts = ImageStatus();
    EXPECT_EQ(facts[0], "120 x 90");
    // Only the size can be foretold from the file written above. The other two facts just have to
    // be there.
    EXPECT_FALSE(facts[1].isEmpty());
    EXPECT_FALSE(facts[2].isEmpty());

    // The same document again is not read again.
    ASSERT_EQ(std::remove((folder + "/img.png").c_str()), 0);
    view->UpdateImageStatus(img);
    EXPECT_EQ(ImageStatus(), facts);

    // An index of -1 clears the status and also drops the kept facts. Without this step the next
    // call would show the old facts again and not notice the missing file.
    view->UpdateImageStatus(-1);
    EXPECT_EQ(ImageStatus(), empty);
    view->UpdateImageStatus(img);
    EXPECT_EQ(ImageStatus(), unknown) << "its file is gone";
    view->UpdateImageStatus(IndexOf("broken"));
    EXPECT_EQ(ImageStatus(), unknown);
    // A document that is no image leaves the fields empty. The text for unknown is kept for images
    // whose file is missing or does not decode.
    view->UpdateImageStatus(IndexOf("memo"));
    EXPECT_EQ(ImageStatus(), empty) << "no image";
    view->UpdateImageStatus(IndexOf("scans"));
    // The size is that of scan2.png, the current page. The first page would give "30 x 40".
    EXPECT_EQ(ImageStatus()[0], "50 x 60") << "the stack's current page";
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The facts kept for an index are not shown for another document that
// stands at that index after a sort.
TEST_F(ViewSelectionTest, TheImageStatusKeptForAnIndexIsNotShownForAnotherDocumentThere) {
    Open();
    const int scans = IndexOf("scans");
    view->UpdateImageStatus(scans);
    ASSERT_EQ(ImageStatus()[0], "50 x 60");
    view->ThumbnailPane().ArrangeThumbnails(1, false, false);
    // The test depends on the sort really moving the stack. If it stayed in its place, the next
    // calls would prove nothing.
    ASSERT_NE(IndexOf("scans"), scans);
    view->UpdateImageStatus(scans);
    EXPECT_NE(ImageStatus()[0], "50 x 60");
    view->UpdateImageStatus(IndexOf("scans"));
    EXPECT_EQ(ImageStatus()[0], "50 x 60");
}

// The pointer over a cell shows its picture's facts; over the folder tree,
// none.
TEST_F(ViewSelectionTest, ThePointerOverACellOrTheTreeSetsTheImageStatus) {
    Open();
    // Sends the event straight to the widget, so the real pointer plays no part. Events queued by
    // the move are handled before the status is read.
    const auto moveOver = [](QWidget& widget) {
        const QPoint at = widget.rect().center();
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
        QCoreApplication::processEvents();
    };
    moveOver(*view->ThumbnailPane().Cell(IndexOf("img")));
    EXPECT_EQ(ImageStatus()[0], "120 x 90");
    // The tree is a scroll area, and those receive their mouse events on the viewport.
    moveOver(*view->Tree().viewport());
    EXPECT_EQ(ImageStatus(), (std::vector<QString>{"", "", ""}));
}

TEST_F(ViewSelectionTest, AThumbnailRefreshReloadsTheDocumentsCellOnly) {
    Open();
    CThumbnailPane& pane = view->ThumbnailPane();
    ItemHolder& holder = documents.Document().Holder();
    const int bundle = IndexOf("bundle");
    const ObjectKey key = holder.GetAt(bundle).Key();
    StackInfo renamed{.StackNo = key.Number, .StackTitle = "renamed"};
    // Renames the stack in the database only. The cell is not told and goes on showing the old
    // title until it is refreshed. The mask limits the change to the title, so the other fields of
    // the record stay.
    ASSERT_EQ(documents.Document().FolderDb().SetStackInfo(renamed, fieldmask::kStackTitle), 0);

    // No stack has the number 99. Such a key must do no harm: after a repaint the cell still has
    // its old title and its loaded thumbnail.
    view->RefreshEntryThumbnail({ObjectKey::kStack, 99});
    pane.viewport()->repaint();
    EXPECT_EQ(pane.Cell(bundle)->DocumentTitleLine().Text(), "bundle");
    EXPECT_GE(holder.GetAt(bundle).ThumbSizeX, ItemEntry::kMinThumbSide);

    view->RefreshEntryThumbnail(key);
    // A width of 0 marks the thumbnail as not loaded. The refresh only sets this mark, and the
    // next paint loads the document again and brings in the new title.
    EXPECT_EQ(holder.GetAt(bundle).ThumbSizeX, 0);
    // repaint() paints before it returns, unlike update(), so the cell can be checked on the next
    // line.
    pane.viewport()->repaint();
    EXPECT_EQ(pane.Cell(bundle)->DocumentTitleLine().Text(), "renamed");
}

}  // namespace
