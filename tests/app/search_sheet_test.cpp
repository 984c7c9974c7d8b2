// The search sheet over a real search database on the fixture desktop,
// offscreen: the conditions the pages hand to the runs, the search button's
// states, Enter in the word box, the largest-number field, what an ended
// sheet keeps for the next one, and the runs that fail, are refused or miss
// a folder another process holds.
#include "app/search_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "search_pages/dlg_search_date.h"
#include "search_pages/dlg_search_file.h"
#include "search_pages/dlg_search_string.h"
#include "store/folder_db_key.h"
#include "store/item_holder.h"
#include "store/sql_fault.h"
#include "tests/search/search_db_test_support.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using Hits = std::vector<std::string>;

// The two labels tell what the next press does: start over, or search within the hits already
// found. The tests compare the button's text with them to learn which state the sheet is in.
const QString kNewSearch = QStringLiteral("新規検索(&S)");
const QString kNarrowSearch = QStringLiteral("絞り込み検索(&S)");

// Each test gets its own temporary folder, fixture desktop, profile and frame, so a sheet can
// inherit state only from an earlier sheet of the same test. The order of the members matters: the
// application comes before the widgets, the folder before the paths built on it, and the settings,
// profile and numbers before the frame made from them.
class SearchSheetTest : public testing::Test {
protected:
    // The members are initialised before this body runs, so `root` already names a path in the
    // temporary folder. The directory must exist before the fixture desktop is built in it.
    SearchSheetTest() {
        search_testing::UseBuildFolders();
        std::filesystem::create_directories(root);
        desktop = search_testing::MakeFixtureDesktop(root);
    }

    // A new sheet on the desktop, its conditions reset and the stored hits
    // shown, as the main frame opens it (without its loop).
    std::unique_ptr<CSearchDlg> OpenSheet() {
        auto sheet = std::make_unique<CSearchDlg>(frame);
        // EXPECT is used because the function returns a value, and a fatal ASSERT needs a void
        // function. A sheet that failed to open is still handed back, with the failure recorded.
        EXPECT_TRUE(sheet->OpenWorkDatabase(root));
        sheet->SetSearchFolder(root);
        sheet->ResetCriteria();
        // The date is fixed, so what the sheet derives from today does not change with the day the
        // test runs.
        sheet->SetClock([] { return search::CalendarDate{2024, 6, 15}; });
        return sheet;
    }

    // Runs the sheet's loop over the frame window; `steps` run inside it
    // and must end it.
    void RunLoop(CSearchDlg& sheet, const std::function<void()>& steps) {
        // The steps are queued before the loop starts because RunModalLoop blocks until the sheet
        // ends. With a delay of zero they run as soon as the loop handles its events. The sheet is
        // the timer's context, so the steps are dropped if it is gone by then.
        QTimer::singleShot(0, &sheet, steps);
        sheet.RunModalLoop(frameWindow);
    }

    // Reads the page's present values, lets `change` alter some and loads the whole set back.
    // Fields that `change` does not touch therefore keep what the page had, and several edits of
    // one page add up.
    template <typename Page, typename Values>
    void Edit(CSearchDlg& sheet, const std::function<void(Values&)>& change) {
        Page* page = sheet.findChild<Page*>();
        Values values;
        // The file page's Store gives nothing to check here, while the other pages return an
        // optional that holds something when the input is refused. The choice is made at compile
        // time, so each page type needs only its own form.
        if constexpr (std::is_same_v<Page, CDlgSearchFile>) {
            page->Store(values);
        } else {
            // A refused page ends this helper before `change` is called, so the page is left as it
            // was.
            ASSERT_FALSE(page->Store(values).has_value());
        }
        change(values);
        page->Load(values);
    }
    void Word(CSearchDlg& sheet, const std::function<void(SearchStringValues&)>& change) {
        Edit<CDlgSearchString>(sheet, change);
    }
    void File(CSearchDlg& sheet, const std::function<void(SearchFileValues&)>& change) {
        Edit<CDlgSearchFile>(sheet, change);
    }

    // The word searched in one target only.
    void WordIn(CSearchDlg& sheet, const std::string& word, bool SearchStringValues::*target) {
        // The five targets are cleared first and the chosen one set last. In the other order the
        // clearing would wipe the choice. The other fields of the page stay as they are.
        Word(sheet, [&](SearchStringValues& v) {
            v.word = word;
            v.fullText = v.title = v.creator = v.keyword = v.comment = false;
            v.*target = true;
        });
    }

    // The hits the pane shows, "F<FolderNo> S<StackNo>" or "F<FolderNo>
    // I<ItemNo>", sorted.
    static Hits Shown(CSearchDlg& sheet) {
        // The entries come from the pane's records and not from the sheet's count. The two differ
        // when the largest number cuts the list: the pane may hold 3 entries while HitCount gives
        // the full total.
        ItemHolder& holder = sheet.findChild<CThumbnailPane*>()->Records().Holder();
        Hits hits;
        for (int i = 0; i < holder.GetSize(); ++i) {
            const ItemEntry& entry = holder.GetAt(i);
            hits.push_back("F" + std::to_string(entry.FolderNo) +
                           (entry.Kind == ObjectKey::kStack ? " S" : " I") +
                           std::to_string(entry.Number));
        }
        // Sorting makes the expected lists independent of the pane's own order. It is an order of
        // text, so within a folder items come before stacks ("F1 I6" before "F1 S1"), and an "F10"
        // would come before "F2".
        std::sort(hits.begin(), hits.end());
        return hits;
    }

    // Finds the button by its object name. An unknown name gives null, which the callers do not
    // expect.
    static QPushButton* Button(CSearchDlg& sheet, const char* name) {
        return sheet.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString CountText(CSearchDlg& sheet) {
        return sheet.findChild<QLabel*>(QStringLiteral("hitCount"))->text();
    }

    // The application exists before the windows are made.
    QApplication& application = testing_support::EnsureApplication();
    testing_support::TempDir dir;
    const std::string root = dir / "デスクトップ";
    search_testing::FixtureDesktop desktop;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    SettingsBlock settings;
    // The largest number of hits shown, handed to the frame. The sheet writes to this variable, so
    // tests read it after a run, and the next sheet of the same test starts from the changed
    // value.
    int hitMax = 100;
    std::string exportPath;
    SearchSheetFrame frame{.hitMax = hitMax,
                           .settings = settings,
                           .profile = profile,
                           .launcherMenus = {},
                           .lastExportPath = exportPath,
                           .imagingControl = [] { return nullptr; }};
    // Parent window for the modal loop. As the last member it is made after the application and
    // destroyed before the rest of the fixture.
    QWidget frameWindow;
};

// Each row sets its conditions on a fresh sheet and compares the exact hits. In "山田,,Smith" the
// empty middle item must add no hits, ".tif" and "jpg" must both work as extensions, and the
// folder text starts with the desktop's own name.
TEST_F(SearchSheetTest, TermsAndExtensionsOfThePagesAreSearched) {
    const struct {
        const char* name;
        std::function<void(CSearchDlg&)> set;
        Hits hits;
    } cases[] = {
        {"EmptyItemsOfTheWordAreSkipped",
         [this](CSearchDlg& s) { WordIn(s, "山田,,Smith", &SearchStringValues::creator); },
         {"F1 I1", "F1 I2", "F3 I6", "F4 I1"}},
        {"ExtensionsWithAndWithoutTheirDot",
         [this](CSearchDlg& s) {
             File(s, [](SearchFileValues& v) {
                 v.fileKind = 3;
                 v.extensions = ".tif,jpg";
             });
         },
         {"F1 I6", "F1 S1", "F3 I7", "F4 S1"}},
        {"FolderTextBelowTheDesktop",
         [this](CSearchDlg& s) {
             WordIn(s, "東京", &SearchStringValues::fullText);
             File(s, [](SearchFileValues& v) { v.folder = "デスクトップ/D 親/"; });
         },
         {"F1 I1"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new sheet per row keeps one row's conditions out of the next. It must also start a new
        // search: the second row expects F1 S1, which is not among the first row's hits and could
        // not be found by narrowing them.
        const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
        row.set(*sheet);
        sheet->RunSearch();
        EXPECT_TRUE(prompts.prompter.texts().empty());
        EXPECT_EQ(Shown(*sheet), row.hits);
        // The hits are far below the limit of 100, so the list shown and the count must agree.
        EXPECT_EQ(sheet->HitCount(), static_cast<int>(row.hits.size()));
    }
}

// Follows the button through its cycle: a first search turns it to narrowing, a narrowing without
// hits disables it, and clearing brings back the new search.
TEST_F(SearchSheetTest, TheSearchButtonNarrowsAndWithoutHitsWaitsForClearing) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    QPushButton* search = Button(*sheet, "c2300");
    WordIn(*sheet, "東京", &SearchStringValues::fullText);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(search->text(), kNarrowSearch);
    EXPECT_TRUE(search->isEnabled());
    const int found = sheet->HitCount();
    // More than one hit is needed here, or the next step could not show that the list was narrowed
    // down to one.
    EXPECT_GT(found, 1);
    EXPECT_EQ(CountText(*sheet), QString::number(found));

    WordIn(*sheet, "出張", &SearchStringValues::fullText);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(Shown(*sheet), (Hits{"F4 I1"})) << "narrowed within the hits of 東京";

    WordIn(*sheet, "存在しない語", &SearchStringValues::title);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(sheet->HitCount(), 0);
    // With no hits left there is nothing to narrow, so the button stays off until the hits are
    // cleared.
    EXPECT_FALSE(search->isEnabled());

    QTest::mouseClick(Button(*sheet, "c2302"), Qt::LeftButton);
    EXPECT_EQ(search->text(), kNewSearch);
    EXPECT_TRUE(search->isEnabled());
    WordIn(*sheet, "出張", &SearchStringValues::fullText);
    QTest::mouseClick(search, Qt::LeftButton);
    // F4 I2 was missing while the same word narrowed the hits of 東京. Its return shows that
    // clearing dropped the old hits.
    EXPECT_EQ(Shown(*sheet), (Hits{"F4 I1", "F4 I2"})) << "a new search again";
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(SearchSheetTest, EnterSearchesOnlyFromTheWordBox) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    sheet->show();
    WordIn(*sheet, "出張", &SearchStringValues::fullText);
    QTest::keyClick(sheet->findChild<QLineEdit*>(QStringLiteral("c2304")), Qt::Key_Return);
    QTest::keyClick(sheet->findChild<QLineEdit*>(QStringLiteral("date0")), Qt::Key_Return);
    // Lets anything queued by the two Enter keys run first. Otherwise a search that was merely
    // waiting would go unnoticed by the check for zero hits.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->HitCount(), 0);
    // The key goes to the combo box's inner line edit, which is the widget that takes the typing.
    QTest::keyClick(sheet->findChild<QComboBox*>(QStringLiteral("word"))->lineEdit(),
                    Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(*sheet), (Hits{"F4 I1", "F4 I2"}));
}

TEST_F(SearchSheetTest, TheLargestNumberFieldRefusesMoreThanAThousand) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    QLineEdit* field = sheet->findChild<QLineEdit*>(QStringLiteral("c2304"));
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    field->setFocus();
    // With the cursor at the end, typing 1 would turn 100 into 1001. The key is refused as a whole
    // and the old text stays.
    field->end(false);
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    field->clear();
    // Typed key by key, "1", "10" and "100" are taken and the fourth key is refused, which leaves
    // 100.
    QTest::keyClicks(field, QStringLiteral("1001"));
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    field->clear();
    // An empty field passes while typing, so it is the run that must refuse it, with a message.
    sheet->RunSearch();
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"最大表示数が未入力です。"}));
    QTest::keyClicks(field, QStringLiteral("2"));
    sheet->RunSearch();
    // The typed number reached the frame's variable through the run.
    EXPECT_EQ(hitMax, 2);
    EXPECT_EQ(Shown(*sheet).size(), 2u);
    // The label gives the number of hits found, while the pane holds at most the two allowed.
    EXPECT_EQ(CountText(*sheet), QString::number(sheet->HitCount()));
}

// Eleven searches leave the ten newest words, newest first; the placement,
// the count and the largest number come back in the next sheet.
TEST_F(SearchSheetTest, AnEndedSheetLeavesItsStateToTheNext) {
    const std::unique_ptr<CSearchDlg> first = OpenSheet();
    RunLoop(*first, [&] {
        for (int i = 0; i < 11; ++i) {
            // These words are looked for in the titles to fill the word list, which takes them in
            // whatever they find. The button c2302 is pressed before each run so that it starts
            // over instead of narrowing the last one.
            WordIn(*first, "語" + std::to_string(i), &SearchStringValues::title);
            QTest::mouseClick(Button(*first, "c2302"), Qt::LeftButton);
            first->RunSearch();
        }
        WordIn(*first, "東京", &SearchStringValues::fullText);
        QTest::mouseClick(Button(*first, "c2302"), Qt::LeftButton);
        // Three is set below the number of hits 東京 has, so the shown list and the count can be
        // told apart in the next sheet.
        first->findChild<QLineEdit*>(QStringLiteral("c2304"))->setText(QStringLiteral("3"));
        first->RunSearch();
        first->setGeometry(40, 30, 700, 560);
        QTest::mouseClick(Button(*first, "c2301"), Qt::LeftButton);
    });
    // The loop has ended but the sheet object still lives, so its count can be kept for comparison
    // with the second sheet.
    const int found = first->HitCount();
    EXPECT_GT(found, 3);
    EXPECT_EQ(first->Result().action, 0);
    EXPECT_EQ(hitMax, 3);

    const std::unique_ptr<CSearchDlg> second = OpenSheet();
    RunLoop(*second, [&] {
        QComboBox* words = second->findChild<QComboBox*>(QStringLiteral("word"));
        ASSERT_EQ(words->count(), 10);
        EXPECT_EQ(words->itemText(0), QStringLiteral("東京"));
        EXPECT_EQ(words->itemText(1), QStringLiteral("語10"));
        // Ten places hold 東京 and then 語10 down to 語2: place 1 is 語10, so place 9 is 語2. The oldest
        // words, 語1 and 語0, have dropped out.
        EXPECT_EQ(words->itemText(9), QStringLiteral("語2"));
        EXPECT_EQ(second->geometry(), QRect(40, 30, 700, 560));
        EXPECT_EQ(Shown(*second).size(), 3u);
        // Three entries are shown again, but the count is still the full number found by the first
        // sheet.
        EXPECT_EQ(second->HitCount(), found);
        EXPECT_EQ(Button(*second, "c2300")->text(), kNarrowSearch);
        // Closing the window ends the loop with action 0, just as the button c2301 did for the
        // first sheet.
        second->close();
    });
    EXPECT_EQ(second->Result().action, 0);
}

// A run the database gives up on shows the hits it marked, with the reason,
// and no count.
TEST_F(SearchSheetTest, AFailedRunShowsItsPartialHitsWithoutACount) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    {
        // The fault must strike after some hits are marked and before the run is over, or there
        // would be no partial hits to show. The inner block removes it again before the results
        // are read.
        const ScopedStatementFault fault(60);
        sheet->RunSearch();
        // Makes sure the run really met the fault, so the checks below speak about a broken run.
        ASSERT_TRUE(fault.Fired());
    }
    const std::vector<std::string> texts = prompts.prompter.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("検索中にエラーが発生したため、検索を中断しました。\n"))
        << texts[0];
    // The value -1 stands for an unknown count, as opposed to 0, which means that nothing was
    // found. The label is then empty.
    EXPECT_EQ(sheet->HitCount(), -1);
    EXPECT_EQ(CountText(*sheet), QString());
    EXPECT_FALSE(Shown(*sheet).empty());
    EXPECT_TRUE(Button(*sheet, "c2300")->isEnabled());
}

// Thirty terms pass the sheet's own checks, but their width and case
// variants are more than the text search takes: nothing is searched.
TEST_F(SearchSheetTest, TermsTheTextSearchRefusesStopTheSearchBeforeAnyFolder) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    WordIn(*sheet, "出張", &SearchStringValues::fullText);
    sheet->RunSearch();
    // These two hits are the state that the refused search below must leave untouched.
    ASSERT_EQ(sheet->HitCount(), 2);
    std::string word;
    // Builds "ＡｂＣ0,ＡｂＣ1" and so on up to "ＡｂＣ29". Each term mixes full-width capitals and small
    // letters, so each has several width and case variants.
    for (int i = 0; i < 30; ++i)
        word += (i ? ",ＡｂＣ" : "ＡｂＣ") + std::to_string(i);
    WordIn(*sheet, word, &SearchStringValues::fullText);
    sheet->RunSearch();
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text, "検索文字が不正です。\n処理を中断します。");
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, "Code 001");
    // The hits and the count of the earlier search are still there, so the refusal came before the
    // old result was given up.
    EXPECT_EQ(Shown(*sheet), (Hits{"F4 I1", "F4 I2"}));
    EXPECT_EQ(sheet->HitCount(), 2);
}

TEST_F(SearchSheetTest, AFolderAnotherProcessHoldsIsNamedAfterTheRun) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    WordIn(*sheet, "東京", &SearchStringValues::fullText);
    const std::string held = desktop.Folder(2);
    // The folder's database stays held until `holder` is destroyed at the end of the test, so it
    // is held during the whole run.
    store_testing::HeldByAnotherProcess holder(held + "/info.mdb", FolderDbKey());
    // If the other process did not get hold of the file, the run would find the folder free and
    // the test would prove nothing.
    ASSERT_TRUE(holder.holding());
    sheet->RunSearch();
    EXPECT_EQ(
        prompts.prompter.texts(),
        (std::vector<std::string>{"次のフォルダは使用中のため検索できませんでした。\n" + held}));
    const Hits shown = Shown(*sheet);
    // The space after "F2" keeps the check to folder 2; without it a folder numbered 20 would
    // match as well.
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const std::string& hit) { return hit.starts_with("F2 "); }));
    // The held folder is left out, but the search goes on through the others.
    EXPECT_GT(shown.size(), 3u);
}

TEST_F(SearchSheetTest, ARefusedConditionShowsItsPage) {
    const std::unique_ptr<CSearchDlg> sheet = OpenSheet();
    // Two steps up from the desktop lead out of it, so the text names no folder the search may
    // enter.
    File(*sheet, [](SearchFileValues& v) { v.folder = "デスクトップ/../.."; });
    sheet->RunSearch();
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{"検索対象フォルダが不正です。\n入力し直してください。"}));
    // The sheet turns to the page holding the refused condition, which is the second tab, so the
    // user sees what to correct.
    EXPECT_EQ(sheet->findChild<QTabWidget*>()->currentIndex(), 1);
    EXPECT_EQ(sheet->HitCount(), 0);
}

TEST_F(SearchSheetTest, ADatabaseThatCannotOpenIsToldAndTheSheetNotRun) {
    // The sheet is made directly because OpenSheet expects the database to open.
    CSearchDlg sheet(frame);
    const std::string work = platform::JoinPath(DataFolder(), "work/tmp");
    std::filesystem::remove_all(work);
    // A plain file now stands where the work folder should be, so nothing can be created below
    // that path.
    testing_support::WriteFile(work, "no folder");
    EXPECT_FALSE(sheet.OpenWorkDatabase(root));
    const std::vector<std::string> texts = prompts.prompter.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("検索データベースを開けませんでした。\n")) << texts[0];
}

}  // namespace
