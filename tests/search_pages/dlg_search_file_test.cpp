/*
 * Exercises the folder, extension and colour choices of the file page without opening a real
 * chooser. The fixture installs three callbacks that record what the page passes them and return
 * answers held in members. A test therefore sets the answer first, then clicks the button, then
 * reads the result through Store. The desktop root is a made-up path, and the page shows folders
 * at or below it under the word デスクトップ.
 */
#include "search_pages/dlg_search_file.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/qt_application.h"

namespace {

class SearchFilePage : public testing::Test {
protected:
    void SetUp() override {
        page.SetDesktopRoot("/home/u/desk");
        // The callbacks read the members when a button is clicked, so an answer can change between
        // clicks without installing them again.
        page.SetChoosers(
            [this](QWidget*, const QString& start) {
                browseStart = start;
                return chosenFolder;
            },
            [this](QWidget*) { return chosenColor; },
            [this](QWidget*, const QString& list) -> std::optional<QString> {
                extensionsOffered = list;
                return chosenExtensions;
            });
        page.Load({.folder = "デスクトップ",
                   .fileKind = 0,
                   .colorFilter = true,
                   .folderHistory = {"/a", "/b"}});
        folder = page.findChild<QComboBox*>("folder");
        extensions = page.findChild<QComboBox*>("extensions");
    }

    SearchFileValues Stored() const {
        SearchFileValues values;
        page.Store(values);
        return values;
    }

    void Click(const char* name) { page.findChild<QPushButton*>(name)->click(); }

    // The application exists before the page is made.
    QApplication& application = testing_support::EnsureApplication();
    CDlgSearchFile page;
    QComboBox* folder = nullptr;
    QComboBox* extensions = nullptr;
    QString browseStart;
    // Empty means the folder chooser was cancelled.
    QString chosenFolder;
    // A negative index means no colour was picked.
    int chosenColor = -1;
    // No value means cancelled, which stays distinct from an empty list that was accepted.
    std::optional<QString> chosenExtensions;
    QString extensionsOffered;
};

TEST_F(SearchFilePage, BrowsedFoldersBecomeDesktopTextOnlyBelowTheRoot) {
    struct Row {
        const char* chosen;
        const char* text;
    };
    // The root must match whole path components: /home/u/desktop2/x begins with the letters of
    // /home/u/desk but is not below it, so it stays a full path.
    for (const Row row : {Row{"/home/u/desk/請求/2024", "デスクトップ/請求/2024"},
                          Row{"/home/u/desk", "デスクトップ"},
                          Row{"/home/u/desktop2/x", "/home/u/desktop2/x"}, Row{"/etc", "/etc"}}) {
        chosenFolder = QString::fromUtf8(row.chosen);
        Click("browseFolder");
        // The chooser starts at the root in every round, although the folder box by then shows the
        // previous row's result.
        EXPECT_EQ(browseStart, QString("/home/u/desk"));
        EXPECT_EQ(Stored().folder, row.text) << row.chosen;
    }
    chosenFolder.clear();  // cancelled
    Click("browseFolder");
    // The text left by the last row survives the cancel.
    EXPECT_EQ(Stored().folder, "/etc");
    Click("desktop");
    EXPECT_EQ(Stored().folder, "デスクトップ");
}

TEST_F(SearchFilePage, ExtensionsFollowTheFileKind) {
    auto* browse = page.findChild<QPushButton*>("browseExtensions");
    EXPECT_FALSE(extensions->isEnabled());
    EXPECT_FALSE(browse->isEnabled());
    // Picks the button by its position among the page's radio buttons, and that position is
    // expected back as fileKind. Adding or reordering radio buttons would shift it.
    page.findChildren<QRadioButton*>().at(3)->click();
    EXPECT_TRUE(extensions->isEnabled());
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_EQ(Stored().fileKind, 3);

    extensions->setEditText("bmp");
    chosenExtensions = QString("*.bmp, *.pdf");
    browse->click();
    // The list is handed over as typed, "bmp" rather than "*.bmp".
    EXPECT_EQ(extensionsOffered, QString("bmp"));
    EXPECT_EQ(Stored().extensions, "*.bmp, *.pdf");
    chosenExtensions.reset();
    // With no value returned, the earlier list has to stay in the box.
    browse->click();
    EXPECT_EQ(Stored().extensions, "*.bmp, *.pdf");

    page.findChildren<QRadioButton*>().at(1)->click();
    EXPECT_FALSE(extensions->isEnabled());
}

TEST_F(SearchFilePage, ColourChoiceSetsTheFilterColour) {
    auto* choose = page.findChild<QPushButton*>("chooseColor");
    EXPECT_TRUE(choose->isEnabled());
    chosenColor = 4;
    choose->click();
    EXPECT_EQ(Stored().colorIndex, 4);
    chosenColor = -1;
    choose->click();
    // A cancelled choice keeps colour 4 instead of storing -1.
    EXPECT_EQ(Stored().colorIndex, 4);
    page.Load({.colorFilter = false, .colorIndex = 2});
    EXPECT_FALSE(choose->isEnabled());
    // Turning the filter off disables the button but does not lose the loaded colour.
    EXPECT_EQ(Stored().colorIndex, 2);
    // The load above gives no fileKind, and the page reports -1 for it.
    EXPECT_EQ(Stored().fileKind, -1);
}

}  // namespace
