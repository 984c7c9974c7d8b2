/*
 * Drives the extension dialog through its own child widgets: a test builds it from a mode and an
 * incoming list, clicks buttons or moves the current row, and ends it with accept() or reject().
 * Results are read in two ways, as the rows of the chosen list while the dialog is open and as the
 * text of List() once it has ended. The fixture creates the application first, since Qt widgets
 * cannot be constructed without one.
 */
#include "search_pages/dlg_extension.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "tests/support/qt_application.h"

namespace {

// The lookups go by object name and are not checked, so renaming a widget in the dialog leaves a
// null pointer here.
struct ExtensionDialog {
    explicit ExtensionDialog(int mode, const char* list)
        : dialog(mode, QString::fromUtf8(list)),
          candidates(dialog.findChild<QListWidget*>("candidates")),
          chosen(dialog.findChild<QListWidget*>("chosen")),
          add(dialog.findChild<QPushButton*>("add")),
          remove(dialog.findChild<QPushButton*>("remove")) {}

    QStringList Chosen() const {
        QStringList entries;
        for (int row = 0; row < chosen->count(); ++row)
            entries << chosen->item(row)->text();
        return entries;
    }

    // Must stay the first member: members initialise in declaration order, and the four lookups
    // search this dialog.
    CDlgExtension dialog;
    QListWidget* candidates;
    QListWidget* chosen;
    QPushButton* add;
    QPushButton* remove;
};

class ExtensionDialogTest : public testing::Test {
protected:
    void SetUp() override { testing_support::EnsureApplication(); }
};

TEST_F(ExtensionDialogTest, ReadsTheListAndJoinsItOnOk) {
    // Bare, dotted and starred entries, quoted or not and with uneven blanks, all come out in the
    // same "*.ext" form.
    for (const char* list : {"bmp, .tif,*.jpg", "\"bmp\", \".tif\" ,\"*.jpg\""}) {
        ExtensionDialog page(CDlgExtension::kSearchMode, list);
        EXPECT_EQ(page.Chosen(), (QStringList{"*.bmp", "*.tif", "*.jpg"})) << list;
        EXPECT_FALSE(page.remove->isEnabled());
        page.dialog.accept();
        EXPECT_EQ(page.dialog.List(), QString("*.bmp, *.tif, *.jpg"));
        EXPECT_EQ(page.dialog.result(), QDialog::Accepted);
    }
}

TEST_F(ExtensionDialogTest, CancelKeepsTheIncomingList) {
    ExtensionDialog page(CDlgExtension::kSearchMode, "bmp");
    // This adds a row, so getting plain "bmp" back shows that reject() drops the edit and also
    // leaves the incoming text unnormalised.
    page.add->click();
    page.dialog.reject();
    EXPECT_EQ(page.dialog.List(), QString("bmp"));
}

TEST_F(ExtensionDialogTest, EachModeOffersItsOwnCandidates) {
    ExtensionDialog search(CDlgExtension::kSearchMode, "");
    ASSERT_EQ(search.candidates->count(), 5);
    EXPECT_EQ(search.candidates->item(0)->text(), QString::fromUtf8("ビットマップ (*.bmp)"));
    EXPECT_EQ(search.candidates->item(4)->text(), QString::fromUtf8("PDF (*.pdf)"));

    ExtensionDialog print(CDlgExtension::kPrintMode, "");
    ASSERT_EQ(print.candidates->count(), 4);
    EXPECT_EQ(print.candidates->item(0)->text(), QString::fromUtf8("テキスト (*.txt)"));
    // The last of the four candidates stands for two patterns, so a single add yields both.
    print.candidates->setCurrentRow(3);
    print.add->click();
    print.dialog.accept();
    EXPECT_EQ(print.dialog.List(), QString("*.xls, *.xlb"));
}

TEST_F(ExtensionDialogTest, AddingAndRemovingFollowTheSelection) {
    ExtensionDialog page(CDlgExtension::kSearchMode, "pdf");
    EXPECT_EQ(page.candidates->currentRow(), 0);
    // No candidate was picked by hand; row 0 is current from the start. The second click adds the
    // same pattern again, as duplicates are kept, and the newest row becomes current.
    page.add->click();
    page.add->click();
    EXPECT_EQ(page.Chosen(), (QStringList{"*.pdf", "*.bmp", "*.bmp"}));
    EXPECT_EQ(page.chosen->currentRow(), 2);
    EXPECT_TRUE(page.remove->isEnabled());

    page.remove->click();  // the last: the new last is selected
    EXPECT_EQ(page.Chosen(), (QStringList{"*.pdf", "*.bmp"}));
    EXPECT_EQ(page.chosen->currentRow(), 1);
    page.chosen->setCurrentRow(0);
    page.remove->click();  // the first: the one now at its place is selected
    EXPECT_EQ(page.Chosen(), QStringList{"*.bmp"});
    EXPECT_EQ(page.chosen->currentRow(), 0);
    page.remove->click();
    EXPECT_TRUE(page.Chosen().isEmpty());
    EXPECT_FALSE(page.remove->isEnabled());
    page.dialog.accept();
    // QString compares null and empty as equal, so either form of an emptied list passes.
    EXPECT_EQ(page.dialog.List(), QString());
}

}  // namespace
