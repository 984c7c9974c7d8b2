// The search as the user reaches it from the main window, offscreen, with the
// real document, view, tree and search on the fixture desktop: the search
// command runs the sheet over the disabled window, a double click on a hit
// selects its folder and document, every way out gives the window back, and
// the settings sheet's print page chooses its extensions in the search's
// extension dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/core/command_ids.h"
#include "app/core/settings_block.h"
#include "app/dlg_kankyo_prop_sheet.h"
#include "app/search_dlg.h"
#include "app/search_sheet_service.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "search_pages/dlg_extension.h"
#include "search_pages/dlg_search_string.h"
#include "store/item_holder.h"
#include "tests/app/document_shell.h"
#include "tests/search/search_db_test_support.h"
#include "tests/support/qt_application.h"

namespace {

// The search the shell binds, made before the shell.
struct RealSearch {
    SearchSheetService search;
};

// The visible top-level widget of type `Widget`; null when none.
template <typename Widget>
Widget* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt also lists hidden top-level widgets, so a window that was closed but not yet deleted
        // is passed over by the visibility check.
        if (auto* window = qobject_cast<Widget*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Bases are built in the order listed, so RealSearch has to stay ahead of DocumentShell, which is
// handed the address of its search; it is also destroyed after the shell.
class SearchCommandTest : public testing::Test,
                          protected RealSearch,
                          protected testing_support::DocumentShell {
protected:
    SearchCommandTest() : DocumentShell(nullptr, &search) {
        testing_support::EnsureApplication();
        search_testing::UseBuildFolders();
        std::filesystem::create_directories(desk);
        // The desktop is filled before the frame opens, so the document and the tree start on the
        // finished fixture.
        fixture = search_testing::MakeFixtureDesktop(desk);
        OpenFrame({});
        frame->Settings.KankyoViewerGoFromSearch = 1;
    }

    // Runs the search command; `inSheet` runs inside the sheet's loop and
    // must end it.
    void RunSearchCommand(const std::function<void(CSearchDlg&)>& inSheet) {
        // A failed assertion in the callback leaves only the callback, so this flag tells the
        // outer function whether the sheet was found at all.
        bool ran = false;
        // The timer is armed before the trigger because the trigger does not return until the
        // sheet closes; the callback fires inside the sheet's own loop. That is also why it may
        // capture locals by reference.
        QTimer::singleShot(0, frame.get(), [&] {
            CSearchDlg* sheet = ShownWindow<CSearchDlg>();
            ASSERT_NE(sheet, nullptr);
            EXPECT_FALSE(frame->isEnabled());
            ran = true;
            inSheet(*sheet);
        });
        router.Action(kCmdSearch)->trigger();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(ShownWindow<CSearchDlg>(), nullptr);
    }

    search_testing::FixtureDesktop fixture;
};

TEST_F(SearchCommandTest, EveryWayOutOfTheSheetGivesTheWindowBack) {
    const struct {
        const char* name;
        std::function<void(CSearchDlg&)> leave;
    } ways[] = {
        {"EndButton",
         [](CSearchDlg& s) {
             QTest::mouseClick(s.findChild<QPushButton*>("c2301"), Qt::LeftButton);
         }},
        {"CloseBox", [](CSearchDlg& s) { s.close(); }},
        {"Escape", [](CSearchDlg& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // All three ways use the same frame, so the second and third rounds also show that the
        // search can be opened again after the sheet was left.
        RunSearchCommand(way.leave);
        EXPECT_TRUE(prompts.prompter.texts().empty());
    }
}

TEST_F(SearchCommandTest, ADoubleClickOnAHitSelectsItsFolderAndDocument) {
    RunSearchCommand([](CSearchDlg& sheet) {
        auto* page = sheet.findChild<CDlgSearchString*>();
        SearchStringValues word;
        // Store fills the values from the page and returns something only on failure. Starting
        // from them keeps every setting not changed below as the page had it.
        ASSERT_FALSE(page->Store(word).has_value());
        word.word = "大阪";
        word.title = word.creator = word.keyword = word.comment = false;
        page->Load(word);
        sheet.RunSearch();
        auto* pane = sheet.findChild<CThumbnailPane*>();
        ASSERT_EQ(pane->CellCount(), 2);
        QCoreApplication::processEvents();
        // Two hits are expected, and the one in folder 4 is found by its record, so the test does
        // not depend on the order of the results. If none matches, chosen stays -1 and the
        // assertion stops the callback.
        int chosen = -1;
        for (int i = 0; i < pane->CellCount() && chosen < 0; ++i) {
            if (pane->Records().Holder().GetAt(i).FolderNo == 4) chosen = i;
        }
        ASSERT_GE(chosen, 0);
        CThumbnailCell* cell = pane->Cell(chosen);
        ASSERT_NE(cell, nullptr);
        // Nothing after this closes the sheet, so the double click itself has to end its loop for
        // RunSearchCommand to return.
        QTest::mouseDClick(cell, Qt::LeftButton, {}, cell->rect().center());
    });
    const std::string folder = fixture.Folder(4);
    // The tree gives its path with a closing slash, which the fixture's folder lacks.
    EXPECT_EQ(view->Tree().GetCurrentPath(), folder + "/");
    ItemHolder& holder = documents.Document().Holder();
    const std::vector<int> selected = view->ThumbnailPane().SelectedEntries();
    // Selected entries are indexes into the holder, not document numbers, so the record is fetched
    // before its kind and number are compared.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(holder.GetAt(selected[0]).Kind, ObjectKey::kItem);
    EXPECT_EQ(holder.GetAt(selected[0]).Number, 2) << "大阪.txt";
    EXPECT_EQ(frame->LastSearchFolder, desk);
}

TEST_F(SearchCommandTest, ThePrintPageChoosesItsExtensionsInTheSearchsDialog) {
    frame->Settings.KankyoPrintUserSelect = 1;
    frame->Settings.KankyoPrintFileExt = "doc";
    // Two modal loops are nested here, and each timer is armed before the call that opens the loop
    // it must fire in: this one before the settings command, the next before the click on c1072.
    QTimer::singleShot(0, frame.get(), [] {
        auto* settings = ShownWindow<CDlgKankyoPropSheet>();
        ASSERT_NE(settings, nullptr);
        QTabWidget* tabs = settings->findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("印刷")) tabs->setCurrentIndex(i);
        }
        QTimer::singleShot(0, settings, [settings] {
            auto* dialog = qobject_cast<CDlgExtension*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* candidates = dialog->findChild<QListWidget*>("candidates");
            ASSERT_EQ(candidates->count(), 4);
            // The second of the four candidates is added to the "doc" already set, which gives
            // "*.doc, *.pdf" at the end: the old entry comes back as a pattern too.
            candidates->setCurrentRow(1);
            QTest::mouseClick(dialog->findChild<QPushButton*>("add"), Qt::LeftButton);
            dialog->accept();
            // This code still runs inside the click() that opened the extension dialog, so
            // accepting the settings sheet is queued to let that call finish first.
            QTimer::singleShot(0, settings, [settings] { settings->accept(); });
        });
        settings->findChild<QAbstractButton*>("c1072")->click();
    });
    router.Action(kCmdSettings)->trigger();
    EXPECT_EQ(frame->Settings.KankyoPrintFileExt, "*.doc, *.pdf");
}

}  // namespace
