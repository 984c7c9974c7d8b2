// The page selection dialog and its list, offscreen: the preselected row,
// OK with no row, clicks beside the rows and with the right button, the
// double-click that chooses; and the icon rule of the page rows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "panes/dlg_page_select.h"
#include "panes/page_list_ctrl.h"
#include "panes/page_row_icons.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"

namespace {

// Opens the page selection dialog over made-up pages, sends it mouse events and button clicks, and
// reads back the selected row and the dialog's result. The fixture sets pages and preselection
// first, then initialises and shows the dialog, and the tests reach the list through the dialog.
// Messages go to a recording prompter, so a refused OK can be checked without a real message box.
// The last test needs no dialog and checks which icon number a page's levels and extension lead
// to.
std::vector<ItemInfo> Pages(int count) {
    std::vector<ItemInfo> pages;
    for (int page = 1; page <= count; ++page) {
        pages.push_back({.ItemNo = page,
                         .Title = std::to_string(page) + "頁目",
                         .ItemExt = "png",
                         .ImageLevel = 1,
                         .StackNo = 1,
                         .PageNo = page});
    }
    return pages;
}

class PageSelectTest : public ::testing::Test {
protected:
    // The dialog open over `count` pages with `preselected` selected.
    void Open(int count, int preselected, bool showExtensions = false) {
        // The pages and the row to preselect are handed over before InitDialog(), which builds the
        // list from them. Calling Open() again on the same dialog starts over with new pages.
        dialog.SetPages(Pages(count), showExtensions);
        dialog.SetSelectedRow(preselected);
        dialog.InitDialog();
        dialog.show();
        // Rows have dependable positions only once the window is up, and the clicks are aimed at
        // those positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    CPageListCtrl& List() { return dialog.PageList(); }
    QPoint RowCentre(int row) { return List().visualItemRect(List().topLevelItem(row)).center(); }
    void ClickOk() { dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click(); }

    // Members are built in the order they are declared. The application has to come before the
    // dialog, as no widget can be made without one.
    QApplication& application = testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    CDlgPageSelect dialog;
};

TEST_F(PageSelectTest, TheShownPageIsPreselectedAndOkReturnsTheSelectedRow) {
    struct Case {
        const char* name;
        int pages;
        int preselected;
        int clicked;  // -1: no click before OK
        int chosen;
    };
    // With row 3 preselected, OK alone returns 3, while a click on row 1 first makes it 1. The
    // one-page case shows that a single row is preselected and returned like any other.
    const Case cases[] = {
        {"a one-page document", 1, 0, -1, 0},
        {"the shown page kept", 5, 3, -1, 3},
        {"another row clicked", 5, 3, 1, 1},
    };
    for (const Case& c : cases) {
        Open(c.pages, c.preselected);
        EXPECT_EQ(List().FirstSelectedRow(), c.preselected) << c.name;
        // The preselected row must be the current one too, since keyboard movement starts from the
        // current item and not from the selection.
        EXPECT_EQ(List().currentItem(), List().topLevelItem(c.preselected)) << c.name;
        EXPECT_EQ(dialog.focusWidget(), &List()) << c.name;
        if (c.clicked != -1)
            QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(c.clicked));
        ClickOk();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.SelectedRow(), c.chosen) << c.name;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(PageSelectTest, OkWithNoRowSelectedSaysSoAndTheDialogStaysOpen) {
    // A preselection of -1 leaves the list with no row selected.
    Open(3, -1);
    ASSERT_EQ(List().FirstSelectedRow(), -1);
    ClickOk();
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text, "ページが選択されていません。");
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, "表示頁の選択");
    // Refusing OK must neither close the dialog nor leave an accepted result behind.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedRow(), -1);
}

TEST_F(PageSelectTest, PressesBesideTheRowsAndRightPressesKeepTheSelection) {
    Open(3, 1);
    // Four pixels above the lower edge of the viewport. The assertion after it makes sure that
    // three rows leave this spot empty, as otherwise the clicks would land on a row and the test
    // would prove nothing.
    const QPoint below(20, List().viewport()->height() - 4);
    ASSERT_FALSE(List().indexAt(below).isValid());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(List().FirstSelectedRow(), 1) << "a click below the last row";
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, below);
    // A choice that the double-click had queued would take effect here, so the checks come after
    // it.
    QCoreApplication::processEvents();
    EXPECT_EQ(List().FirstSelectedRow(), 1) << "a double-click below the last row";
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(List().viewport(), Qt::RightButton, {}, RowCentre(0));
    EXPECT_EQ(List().FirstSelectedRow(), 1) << "a right click on another row";
    QTest::mouseDClick(List().viewport(), Qt::RightButton, {}, RowCentre(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(List().FirstSelectedRow(), 1) << "a right double-click on another row";
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PageSelectTest, DoubleClickingARowChoosesItAtOnce) {
    Open(3, 0);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, RowCentre(2));
    QCoreApplication::processEvents();
    // The left double-click both selects row 2 and accepts the dialog, with no press of OK.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedRow(), 2);
}

TEST_F(PageSelectTest, RowsShowTheTitlesWithExtensionsWhenSetAndTheirIcons) {
    std::vector<ItemInfo> pages = Pages(2);
    // The second page becomes a PDF with no image level, so its row needs another icon and another
    // extension than the first.
    pages[1].ImageLevel = 0;
    pages[1].OLELevel = 1;
    pages[1].ItemExt = "pdf";
    for (const bool extensions : {false, true}) {
        dialog.SetPages(pages, extensions);
        dialog.InitDialog();
        // The second pass fills the same dialog again. Two rows, not four, show that InitDialog()
        // replaces the old ones.
        ASSERT_EQ(List().topLevelItemCount(), 2);
        EXPECT_EQ(List().topLevelItem(0)->text(0).toStdString(),
                  extensions ? "1頁目.png" : "1頁目");
        EXPECT_EQ(List().topLevelItem(1)->text(0).toStdString(),
                  extensions ? "2頁目.pdf" : "2頁目");
    }
    // Compared as images, because QPixmap has no comparison of contents.
    const auto iconKey = [this](int row) {
        return List().topLevelItem(row)->icon(0).pixmap(16, 16).toImage();
    };
    EXPECT_EQ(iconKey(0), page_row_icons::Icon(page_row_icons::kImage).toImage());
    EXPECT_EQ(iconKey(1), page_row_icons::Icon(page_row_icons::kPdf).toImage());
}

TEST(PageRowIconTest, TheIconFollowsTheLevelsAndTheExtension) {
    struct Case {
        const char* name;
        ItemInfo page;
        int icon;
    };
    // The cases fix the precedence. OLELevel 2 wins over an image level, so the txt file with both
    // gets 143 and not 142. ImageLevel 1 wins over extension and text level, so that pdf gets 142.
    // With ImageLevel 2 the extension decides, whatever its case, and an unlisted one gets 148. An
    // extension without any level, as in the last case, gives only the general 141.
    const Case cases[] = {
        {"linked word processor file", {.ItemExt = "doc", .OLELevel = 2}, 154},
        {"linked spreadsheet", {.ItemExt = "XLS", .OLELevel = 2}, 153},
        {"linked workbook", {.ItemExt = "Xlb", .OLELevel = 2}, 153},
        {"linked PDF", {.ItemExt = "PDF", .ImageLevel = 2, .OLELevel = 2}, 152},
        {"linked other file", {.ItemExt = "txt", .ImageLevel = 1, .OLELevel = 2}, 143},
        {"image", {.ItemExt = "pdf", .ImageLevel = 1, .FullTextLevel = 3}, 142},
        {"converted word processor file", {.ItemExt = "DOC", .ImageLevel = 2}, 154},
        {"converted spreadsheet", {.ItemExt = "xls", .ImageLevel = 2}, 153},
        {"converted PDF", {.ItemExt = "pdf", .ImageLevel = 2}, 152},
        {"converted other file", {.ItemExt = "jtd", .ImageLevel = 2}, 148},
        {"full text", {.ItemExt = "txt", .FullTextLevel = 3}, 144},
        {"other text level", {.ItemExt = "txt", .FullTextLevel = 1}, 141},
        {"nothing known", {.ItemExt = "doc"}, 141},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_row_icons::IconId(c.page), c.icon) << c.name;
}

}  // namespace
