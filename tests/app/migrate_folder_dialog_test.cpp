// The migration folder dialog: each folder listed once, sorted, drops add
// folders (a file its folder, a missing path nothing), deleting keeps a
// neighbour selected, and an empty list cannot be confirmed.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "app/dlg_migrate_folder.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Each test gets its own dialog and temporary folder. The dialog is never run modally: the tests
// call its methods or click its buttons, then read the widgets.
class MigrateFolderDialogTest : public ::testing::Test {
protected:
    // The lookup goes by object name, so the names used here must match the dialog's own; no match
    // gives null.
    QListWidget* List() { return dialog.findChild<QListWidget*>("c10541"); }
    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    std::vector<std::string> Shown() {
        std::vector<std::string> rows;
        for (int row = 0; row < List()->count(); ++row)
            rows.push_back(List()->item(row)->text().toStdString());
        return rows;
    }

    // Declared before `dialog` because members are built in declaration order and a QWidget needs
    // the QApplication to exist first.
    struct Application {
        Application() { testing_support::EnsureApplication(); }
    } application;
    TempDir dir;
    CDlgMigrateFolder dialog;
};

TEST_F(MigrateFolderDialogTest, EachFolderIsListedOnceAndSorted) {
    std::filesystem::create_directories(dir / "b");
    std::filesystem::create_directories(dir / "a");
    // Five paths make four rows: "b" and "b/" count as one, "a/" loses its slash while "/" keeps
    // it, and "B" stays apart from "b". Uppercase sorts before lowercase, so "B" precedes "a".
    dialog.SetFolders({dir / "b", dir / "a/", dir / "b/", dir / "B", "/"});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/", dir / "B", dir / "a", dir / "b"}));
    EXPECT_TRUE(Button("c1")->isEnabled());
    EXPECT_FALSE(Button("c10543")->isEnabled()) << "nothing selected yet";
    EXPECT_EQ(dialog.windowTitle().toStdString(), "データ移行するフォルダ");
}

TEST_F(MigrateFolderDialogTest, ADroppedFileAddsItsFolderAndAMissingPathNothing) {
    WriteFile(dir / "data/A01.TXT", "x");
    std::filesystem::create_directories(dir / "other");
    dialog.SetFolders({});
    EXPECT_FALSE(Button("c1")->isEnabled());
    dialog.AddDroppedPaths({QString::fromStdString(dir / "data/A01.TXT"),
                            QString::fromStdString(dir / "gone"),
                            QString::fromStdString(dir / "other")});
    EXPECT_EQ(Shown(), (std::vector<std::string>{dir / "data", dir / "other"}));
}

TEST_F(MigrateFolderDialogTest, DeletingKeepsANeighbourSelectedAndAnEmptyListCannotBeConfirmed) {
    dialog.SetFolders({"/a", "/b", "/c"});
    // Row 2 is the last, with no row below to take over, so deleting it must move the selection up
    // to row 1.
    List()->setCurrentRow(2);
    EXPECT_TRUE(Button("c10543")->isEnabled());
    Button("c10543")->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(List()->currentRow(), 1);
    // No row is picked between these two clicks. click() does nothing on a disabled button, so the
    // list empties only if each deletion before the last leaves a row selected.
    Button("c10543")->click();
    Button("c10543")->click();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Button("c1")->isEnabled());
    EXPECT_FALSE(Button("c10543")->isEnabled());
}

TEST_F(MigrateFolderDialogTest, OkHandsBackTheListInItsOrder) {
    dialog.SetFolders({"/z", "/m"});
    Button("c1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFolders(), (std::vector<std::string>{"/m", "/z"}));
}

}  // namespace
