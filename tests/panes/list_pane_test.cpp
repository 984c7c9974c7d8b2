// The list pane over real folder databases, offscreen: filled by the
// document's list builder, sorted by its columns, opening documents, and
// renaming them in place with their files.
#include "panes/list_pane.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "app/list_pane_port.h"
#include "panes/list_pane_rows.h"
#include "panes/title_edit.h"
#include "platform/open_with_associated_program.h"
#include "platform/paths.h"
#include "store/sql_fault.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"

namespace pane_testing {

namespace {

using namespace std::chrono_literals;

// The calendar date packed into one decimal number, the form of the stored dates: 1 March 2024
// gives 2024 * 10000 + 3 * 100 + 1 = 20240301.
std::int32_t Today() {
    const QDate today = QDate::currentDate();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

// Each case makes its folder first and then calls OpenList, whose last step fills the pane. Checks
// on the outcome read the database through StoredItem and the disk through Exists, so that a row
// text alone is not taken as proof that something was saved.
class ListPaneTest : public PaneTest {
protected:
    ListPaneTest() { document.SetPaneMode(PaneMode::List); }
    // The port refers to the pane, and windows.realList is a plain pointer to the port, so they
    // are let go from the outside in. The pointer is cleared by hand because `windows` belongs to
    // the base class and outlives both members.
    ~ListPaneTest() override {
        windows.realList = nullptr;
        listPort.reset();
        list.reset();
    }

    void OpenList() {
        list = std::make_unique<CListPane>(records, host, &profile);
        listPort = std::make_unique<ListPanePort>(*list);
        windows.realList = listPort.get();
        list->resize(700, 400);
        list->show();
        // A failed ASSERT leaves only this helper: the fill is skipped and the calling test goes
        // on with an empty list, so later failures may follow from this one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        Fill();
    }

    // The texts of one column, row by row.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < list->RowCount(); ++row)
            texts.push_back(list->TextAt(row, column));
        return texts;
    }

    // Finds a row by the text shown, so while extensions are shown the caller must pass
    // "report.pdf" rather than "report". An unknown title records a failure and gives row 0,
    // letting the test run on.
    int RowOf(const std::string& title) const {
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->TextAt(row, 0) == title) return row;
        ADD_FAILURE() << "no row " << title;
        return 0;
    }

    // Sorts as a user does, by a click on the heading. The point lies 5 pixels inside the
    // section's left edge, since a press on the boundary between two headings would resize a
    // column instead. The section position is taken in viewport coordinates, which also hold when
    // the list is scrolled sideways.
    void ClickHeading(int column) {
        QHeaderView* heading = list->header();
        const QPoint at(heading->sectionViewportPosition(column) + 5, heading->height() / 2);
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
    }

    // The centre of the title cell, in viewport coordinates: mouse events made from it must be
    // sent to the viewport and not to the list widget itself.
    QPoint RowCentre(int row) const {
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    // The open editor: closed ones wait for their deletion.
    CTitleEdit* Editor() const {
        for (CTitleEdit* editor : list->findChildren<CTitleEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }

    // Opens the editor on the row as the rename command does.
    CTitleEdit* BeginEdit(int row) {
        // The rename command carries no row number, so the wanted row is first made the only
        // selected one. The result is null when no editor came up, which callers have to check
        // before using it.
        list->SelectOnlyEntry(list->EntryAt(row));
        list->OnCommand(CListPane::kCmdRenameItem);
        return Editor();
    }

    // Types `text` over the editor's and ends the edit with `key`.
    void Edit(int row, const std::string& text, Qt::Key key = Qt::Key_Return) {
        // After a refused title an editor is open again when this returns; after an accepted one,
        // or with Escape as the key, none is.
        CTitleEdit* editor = BeginEdit(row);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromStdString(text));
        QTest::keyClick(editor, key);
        Settle();
    }

    // The editor commits once its key is handled, and a refusal posts the
    // reopening: both run here.
    static void Settle() {
        // Handling one event may post another, as a refusal does, so one round is not relied on.
        // The rounds do not wait for timers: an editor that opens after a delay needs qWaitFor
        // instead.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    }

    // Reads the record from the folder database and not from the row, so it shows what was really
    // stored. If the read fails, the failure is recorded and a default record comes back.
    ItemInfo StoredItem(int itemNo) {
        ItemInfo item;
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, item), 0);
        return item;
    }

    std::string Page(const std::string& name) { return folder + "/" + name; }

    // The folder made anew with the rows and files, and the pane filled
    // from it.
    void Remake(const std::vector<std::string>& rows,
                const std::map<std::string, std::string>& files) {
        // An editor left open by an earlier refusal is ended with Escape before the folder goes,
        // so its text cannot be committed to the new one. The database is then closed before its
        // directory is deleted, and the files are written before the fill. Row numbers and entry
        // indices taken before this call no longer hold.
        if (CTitleEdit* editor = Editor()) QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
        document.CloseCurrentFolder();
        std::filesystem::remove_all(folder);
        MakeFolder(rows);
        for (const auto& [name, content] : files)
            testing_support::WriteFile(Page(name), content);
        Fill();
    }

    bool Exists(const std::string& name) {
        return platform::KindOf(Page(name)) != platform::EntryKind::Missing;
    }

    bool EditorOpen() const { return Editor() != nullptr && Editor()->isVisible(); }

    std::unique_ptr<CListPane> list;
    std::unique_ptr<ListPanePort> listPort;
};

// Keys are plain strings made so that text order gives the wanted order. In column 2 a count is
// padded to six digits, which puts "000002" before "000010"; a longer one keeps its last six
// digits, and an empty one becomes "000000". Column 3 pads month and day, and the title column is
// left as it is.
TEST(ListPaneRowsTest, SortKeysPadNumbersAndDatesAndCompareCapitalsFirst) {
    using list_pane_rows::CompareKeys;
    using list_pane_rows::SortKey;
    EXPECT_EQ(SortKey(2, "2"), "000002");
    EXPECT_EQ(SortKey(2, ""), "000000");
    EXPECT_EQ(SortKey(2, "1234567"), "234567");
    EXPECT_EQ(SortKey(3, "2024/3/1"), "2024/03/01");
    EXPECT_EQ(SortKey(0, "題名 a"), "題名 a");
    // Letters are compared without regard to case first: "abc" comes before "ABD" because c
    // precedes d, although a plain byte comparison would put the capital A first. Case decides
    // only between otherwise equal texts, as with "ABC" and "abc".
    const struct {
        std::string first;
        std::string second;
        int order;
    } cases[] = {
        {"ABC", "abc", -1}, {"abc", "ABD", -1}, {"abc", "abc", 0},
        {"Zeta", "あ", -1}, {"あ", "い", -1},   {"000002", "000010", -1},
        {"ab", "abc", -1},  {"B", "b", -1},     {"頁", "頁", 0},
    };
    // Each pair is compared both ways round, as a sort needs a comparison whose sign flips when
    // its arguments are swapped.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareKeys(c.first, c.second), c.order) << c.first << " " << c.second;
        EXPECT_EQ(CompareKeys(c.second, c.first), -c.order) << c.second << " " << c.first;
    }
}

// Every cut keeps whole characters, also those beyond the basic plane, and
// fits its column.
TEST(ListPaneRowsTest, ALongJapaneseTitleIsCutOnACharacterBoundary) {
    // Fonts and their metrics need a running application object, and this test has no fixture that
    // would have made one.
    testing_support::EnsureApplication();
    const QString title = QString::fromUtf8("長い日本語の題名𠮷野家の請求書と見積書の控え𠮷");
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(list_pane_rows::CutToWidth(title, metrics, metrics.horizontalAdvance(title) + 10),
              title);
    // The widths run from far too narrow to just under the full title in steps of 3 pixels, so the
    // cut falls at many different places, among them next to the characters that take two UTF-16
    // units.
    for (int width = 10; width < metrics.horizontalAdvance(title); width += 3) {
        const QString cut = list_pane_rows::CutToWidth(title, metrics, width);
        ASSERT_TRUE(cut.endsWith("...")) << width;
        const QString kept = cut.chopped(3);
        ASSERT_FALSE(kept.isEmpty()) << width;
        EXPECT_TRUE(title.startsWith(kept)) << width;
        // A character beyond the basic plane is a high surrogate followed by a low one. A text
        // that ends with the high half has been cut through the middle, and its conversion to
        // UTF-8 would no longer match the start of the title, which the next check confirms.
        EXPECT_FALSE(kept.back().isHighSurrogate()) << width;
        EXPECT_TRUE(title.toUtf8().startsWith(kept.toUtf8())) << width;
        // At least one character is kept even where the column has no room for it, so the width is
        // not checked then. Such a character may be a surrogate pair, hence the size of 2.
        const bool oneCharacter =
            kept.size() == 1 || (kept.size() == 2 && kept[0].isHighSurrogate());
        if (!oneCharacter) {
            // The cut text with its dots leaves 4 pixels of the column free: at a width of 40 it
            // may measure 36 at most.
            EXPECT_LE(metrics.horizontalAdvance(cut), width - 4) << width;
        }
    }
}

// Page counts sort as numbers (2 before 10), single items (no count) before
// every stack, titles that differ in case only with the capitals first; the
// same heading again reverses, another sorts ascending, and a refill keeps
// the column and direction.
TEST_F(ListPaneTest, RowsSortByTheClickedColumnAndRefillsKeepIt) {
    // Titles, page counts and dates each put the four documents in a different order, so a sort by
    // the wrong column shows up at once. By date, for instance, the order is abc (2022), two
    // (2023), ten (2024), ABC (2025).
    std::vector<std::string> rows = {
        Insert(StackRow{.stackNo = 1, .title = "ten", .officialDate = 20240105}),
        Insert(StackRow{.stackNo = 2, .title = "two", .officialDate = 20230101}),
        Insert(ItemRow{.itemNo = 1, .title = "abc", .officialDate = 20220101}),
        Insert(ItemRow{
            .itemNo = 2, .title = "ABC", .ext = "pdf", .imageLevel = 0, .officialDate = 20250101})};
    // Stack 1 gets ten pages and stack 2 only the first two, giving the counts 10 and 2, which as
    // unpadded text would sort the wrong way round.
    for (int page = 1; page <= 10; ++page) {
        rows.push_back(Insert(ItemRow{.itemNo = 10 + page,
                                      .title = "t" + std::to_string(page),
                                      .stackNo = 1,
                                      .pageNo = page}));
        if (page <= 2)
            rows.push_back(Insert(ItemRow{.itemNo = 30 + page,
                                          .title = "w" + std::to_string(page),
                                          .stackNo = 2,
                                          .pageNo = page}));
    }
    MakeFolder(rows);
    OpenList();
    using Titles = std::vector<std::string>;
    EXPECT_EQ(Column(0), (Titles{"ABC", "abc", "ten", "two"}));
    EXPECT_EQ(list->SortColumn(), 0);

    // Every step starts from the state the previous one left, so their order matters. The date
    // command comes while column 3 is already sorted ascending and therefore reverses it; the
    // title command changes the column and so starts ascending. Reversing the page counts swaps
    // the two stacks, yet "ABC" stays before "abc": their keys are equal and keep their earlier
    // order.
    const struct {
        const char* step;
        int column;  // a heading clicked, or -1 for a refill
        int command;
        Titles order;
        bool descending;
    } steps[] = {
        {"page counts", 2, 0, {"ABC", "abc", "two", "ten"}, false},
        {"the same again", 2, 0, {"ten", "two", "ABC", "abc"}, true},
        // Rows of equal keys come in the order of the fill.
        {"a refill", -1, 0, {"ten", "two", "abc", "ABC"}, true},
        {"official dates", 3, 0, {"abc", "two", "ten", "ABC"}, false},
        {"official dates by command",
         -1,
         CListPane::kCmdSortByOfficialDate,
         {"ABC", "ten", "two", "abc"},
         true},
        {"titles by command", -1, CListPane::kCmdSortByTitle, {"ABC", "abc", "ten", "two"}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.column >= 0) {
            ClickHeading(s.column);
        } else if (s.command != 0) {
            list->OnCommand(s.command);
        } else {
            Fill();
        }
        EXPECT_EQ(Column(0), s.order);
        EXPECT_EQ(list->SortDescending(), s.descending);
        if (s.column >= 0) {
            EXPECT_EQ(list->SortColumn(), s.column);
        }
    }
    // The rows are in title order again here: ABC and abc are single items with an empty count
    // cell, though their sort key is "000000", followed by ten with 10 pages and two with 2.
    EXPECT_EQ(Column(2), (Titles{"", "", "10", "2"}));

    list->OnCommand(CListPane::kCmdSelectAll);
    EXPECT_EQ(list->SelectedEntries().size(), 4u);
}

// A row's data is its holder entry: selection and the entries follow the
// rows through a sort.
TEST_F(ListPaneTest, SelectionAndEntriesFollowTheirRowsThroughASort) {
    // Title order is a, b, c and date order c, b, a, so the sort moves "a" from the first row to
    // the last. Its holder index must not change with it.
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "b", .officialDate = 20200101}),
                Insert(ItemRow{.itemNo = 2, .title = "a", .officialDate = 20210101}),
                Insert(ItemRow{.itemNo = 3, .title = "c", .officialDate = 20190101})});
    OpenList();
    const int entryOfA = list->EntryAt(RowOf("a"));
    list->SelectOnlyEntry(entryOfA);
    list->OnCommand(CListPane::kCmdSortByOfficialDate);
    EXPECT_EQ(list->SelectedEntries(), std::vector<int>{entryOfA});
    // The index still leads to item number 2, the record titled "a": sorting moves rows and leaves
    // the holder's entries where they are.
    EXPECT_EQ(records.Holder().GetAt(entryOfA).Number, 2);
    EXPECT_EQ(list->TextAt(RowOf("a"), 3), "2021/01/01");
}

// Entries removed take their rows along; the rows that stay, sorted or
// not, name the same documents under their new indices and stay selected.
TEST_F(ListPaneTest, RemovedEntriesTakeTheirRowsAndTheRestAreRenumbered) {
    MakeFolder(
        {Insert(ItemRow{.itemNo = 1, .title = "e"}), Insert(ItemRow{.itemNo = 2, .title = "d"}),
         Insert(ItemRow{.itemNo = 3, .title = "c"}), Insert(ItemRow{.itemNo = 4, .title = "b"}),
         Insert(ItemRow{.itemNo = 5, .title = "a"})});
    OpenList();
    list->OnCommand(CListPane::kCmdSelectAll);
    const int entryOfB = list->EntryAt(RowOf("b"));
    const int entryOfD = list->EntryAt(RowOf("d"));
    // The indices are given in no particular order and one of them twice. A repeated index must
    // count once, for after the first removal the same position holds another document, which
    // would be lost as well.
    list->RemoveEntries({entryOfD, entryOfB, entryOfD});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(records.Holder().GetSize(), 3);
    // Maps each remaining title to its item number. Removing entries shifts the later ones down in
    // the holder, so a row that kept its old index would name the wrong document or point past the
    // end.
    const std::map<std::string, int> numbers = {{"a", 5}, {"c", 3}, {"e", 1}};
    for (int row = 0; row < list->RowCount(); ++row)
        EXPECT_EQ(records.Holder().GetAt(list->EntryAt(row)).Number,
                  numbers.at(list->TextAt(row, 0)));
    EXPECT_EQ(list->SelectedEntries().size(), 3u);
}

// A row refreshed with part of its records reads the rest: a stack's shown
// page, or everything.
TEST_F(ListPaneTest, ARowRefreshedReadsWhatItIsNotGiven) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "pair", .curPageNo = 1}),
                Insert(ItemRow{.itemNo = 1, .title = "one", .stackNo = 1, .pageNo = 1}),
                Insert(ItemRow{.itemNo = 2, .title = "two", .stackNo = 1, .pageNo = 2}),
                Insert(ItemRow{.itemNo = 3, .title = "single"})});
    OpenList();
    const int stackEntry = list->EntryAt(RowOf("pair"));
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
    // The new page number is set only in this copy; the database still has page 1 as the shown
    // page. The text "two" below therefore proves that the row used the record it was given and
    // looked up the page's item by itself.
    stack.CurPageNo = 2;
    list->UpdateRow(stackEntry, &stack, nullptr);
    EXPECT_EQ(list->TextAt(RowOf("pair"), 1), "two");
    EXPECT_EQ(list->TextAt(RowOf("pair"), 2), "2");

    const int itemEntry = list->EntryAt(RowOf("single"));
    // The mask limits the write to the official date, so the fields left unset in this record,
    // such as the title, do not overwrite the stored ones.
    ASSERT_EQ(document.FolderDb().SetItemInfo(ItemInfo{.ItemNo = 3, .OfficialDate = 20011231},
                                              fieldmask::kItemOfficialDate),
              0);
    list->UpdateRow(itemEntry, nullptr, nullptr);
    EXPECT_EQ(list->TextAt(RowOf("single"), 3), "2001/12/31");
    EXPECT_EQ(list->RowCount(), 2);
}

TEST_F(ListPaneTest, ColumnWidthsSurviveARestartAndBadStoredOnesGiveTheDefaults) {
    // The bad widths have to be in the profile before OpenList, because the pane takes its widths
    // when it is made. Too small and too large values are treated alike: -40 and 900000 both give
    // the default of 50.
    profile.WriteInt("ListPaneWidth1", -40);
    profile.WriteInt("ListPaneWidth2", 900000);
    MakeFolder({});
    OpenList();
    EXPECT_EQ(list->columnWidth(1), 50);
    EXPECT_EQ(list->columnWidth(2), 50);
    EXPECT_EQ(list->columnWidth(3), 70);
    list->setColumnWidth(0, 222);
    list->setColumnWidth(5, 91);
    // The first pane is gone before the store is opened again, as at a real restart. A second
    // ProfileStore on the same file makes sure the widths come from disk and not from the first
    // store's memory.
    windows.realList = nullptr;
    listPort.reset();
    list.reset();
    ProfileStore restarted(profile.FileName());
    CListPane again(records, host, &restarted);
    EXPECT_EQ(again.columnWidth(0), 222);
    EXPECT_EQ(again.columnWidth(5), 91);
    EXPECT_EQ(again.columnWidth(1), 50);
}

// The desktop's opener in a test: records the file it was given, then ends
// as the case says.
class FakeOpener {
public:
    // The opener is a small shell script that writes its first argument to one file and its
    // process number to another, then runs `end`. With "exec sleep 60" the shell is replaced by
    // sleep under the same process number, so the number noted stays right for the later check and
    // kill.
    FakeOpener(const std::string& folder, const std::string& end)
        : script_(folder + "/opener"), opened_(folder + "/opened"), pid_(folder + "/pid") {
        testing_support::WriteFile(script_, "#!/bin/sh\necho \"$1\" > \"" + opened_ +
                                                "\"\necho $$ > \"" + pid_ + "\"\n" + end + "\n");
        ::chmod(script_.c_str(), 0755);
        // Installed last, once the script is written and made executable, and held as a member so
        // that the replacement lasts as long as this object. The 300 ms keep the case with a
        // sleeping opener short.
        scope_.emplace(script_, 300ms);
    }
    std::string Opened() const { return Trimmed(opened_); }
    std::string Pid() const { return Trimmed(pid_); }

private:
    // A file the script never wrote gives an empty string instead of a read error, and the newline
    // added by echo is taken off so that the text can be compared with a path.
    static std::string Trimmed(const std::string& path) {
        std::string text = platform::KindOf(path) == platform::EntryKind::Missing
                               ? std::string()
                               : testing_support::ReadFile(path);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    std::string script_;
    std::string opened_;
    std::string pid_;
    std::optional<platform::ScopedAssociatedOpener> scope_;
};

// A double-click on an image hands it to the viewer with the busy flag set;
// on any other file the desktop's program opens it (the file's path given
// as one argument), and a start stamps today as last referenced; the
// opener's failures give their messages, and an opener still running at its
// limit counts as started and is left running.
TEST_F(ListPaneTest, DoubleClickOpensImagesInTheViewerAndOtherFilesWithTheirProgram) {
    // The second title contains spaces, a semicolon and a tilde. If the path were pasted into a
    // shell command line it would be split there and the opener would see only its first part.
    MakeFolder(
        {Insert(ItemRow{.itemNo = 1, .title = "picture", .ext = "png"}),
         Insert(ItemRow{.itemNo = 2, .title = "bill; rm -rf ~", .ext = "pdf", .imageLevel = 0})});
    // Set before the list is filled, because the row texts looked up below include the extension,
    // as in "picture.png".
    windows.settings.KankyoShowExtMode = 1;
    testing_support::WriteFile(Page("picture.png"), "png");
    testing_support::WriteFile(Page("bill; rm -rf ~.pdf"), "pdf");
    OpenList();

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(RowOf("picture.png")));
    EXPECT_EQ(host.viewerIndices, std::vector<int>{list->EntryAt(RowOf("picture.png"))});
    EXPECT_TRUE(host.busy);

    const struct {
        const char* name;
        std::string end;
        std::vector<std::string> shown;
        bool stamped;
        bool leftRunning;
    } cases[] = {
        {"started", "exit 0", {}, true, false},
        {"not found", "exit 2", {"ファイルを発見できません"}, false, false},
        {"no program", "exit 3", {"このファイルは単独起動できません"}, false, false},
        {"failed", "exit 4", {"アプリケーションの起動に失敗しました"}, false, false},
        {"running at the limit", "exec sleep 60", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir openerDir;
        const FakeOpener opener(openerDir.path(), c.end);
        prompts.prompter.shown.clear();
        // The date is put back before every case. Otherwise the stamp made by the first,
        // successful case would still be there and a failed start would look as if it had been
        // recorded.
        ASSERT_EQ(
            document.FolderDb().SetItemInfo(ItemInfo{.ItemNo = 2, .LastAccessedDate = 20000101},
                                            fieldmask::kItemLastAccessedDate),
            0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           RowCentre(RowOf("bill; rm -rf ~.pdf")));
        EXPECT_EQ(opener.Opened(), Page("bill; rm -rf ~.pdf"));
        EXPECT_EQ(prompts.prompter.texts(), c.shown);
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "アプリケーションの起動");
        EXPECT_EQ(StoredItem(2).LastAccessedDate, c.stamped ? Today() : 20000101);
        const std::string pid = opener.Pid();
        // Signal 0 delivers nothing and only asks whether the process exists. An ended child that
        // has not been waited for still counts as existing, so the cases that expect false also
        // need it to have been collected.
        EXPECT_EQ(::kill(std::stoi(pid), 0) == 0, c.leftRunning);
        // The sleeping opener is ended here, or it would outlive the test by up to a minute.
        if (c.leftRunning) ::kill(std::stoi(pid), SIGKILL);
    }
    EXPECT_EQ(host.viewerIndices.size(), 1u);

    // Off the rows nothing happens.
    prompts.prompter.shown.clear();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       QPoint(20, list->viewport()->height() - 5));
    EXPECT_TRUE(prompts.prompter.shown.empty());
    EXPECT_EQ(host.viewerIndices.size(), 1u);
}

// Single items while extensions are shown: the editor holds the title
// alone; the extension stays. A refusal shows its reason and opens the
// editor again; nothing on disk or in the database changes then.
TEST_F(ListPaneTest, RenamingAnItemInPlaceRenamesItsFilesOrRefusesWithTheReason) {
    windows.settings.KankyoShowExtMode = 1;
    const std::vector<std::string> rows = {
        Insert(ItemRow{
            .itemNo = 1, .title = "report", .ext = "pdf", .imageLevel = 0, .textExt = "TXT"}),
        Insert(ItemRow{.itemNo = 2, .title = "other", .ext = "pdf", .imageLevel = 0}),
        Insert(ItemRow{.itemNo = 3, .title = "locked", .ext = "pdf", .imageLevel = 0}),
        Insert(ItemRow{.itemNo = 4, .title = "gone", .ext = "pdf", .imageLevel = 0})};
    // The attached text is named after the whole page file, "report.pdf" plus ".TXT". "taken.pdf"
    // belongs to no record, and item 4 has a record but no file.
    const std::map<std::string, std::string> files = {{"report.pdf", "page"},
                                                      {"report.pdf.TXT", "text"},
                                                      {"other.pdf", "other"},
                                                      {"locked.pdf", "locked"},
                                                      {"taken.pdf", "stray"}};
    const std::string exists = " 」が存在します。\n別のタイトルを指定してください。";
    // Titles clash regardless of case: "Other" is refused because of item 2, "other". The item's
    // own title is no clash, so "REPORT" is accepted, and " report " is trimmed to the old title
    // and changes nothing. A missing page file does not stop a rename: item 4 becomes "here"
    // without a file being made.
    const struct {
        const char* name;
        int itemNo;
        std::string typed;
        std::vector<std::string> shown;
        std::string storedTitle;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"a new title",
         1,
         "bill",
         {},
         "bill",
         {"bill.pdf", "bill.pdf.TXT"},
         {"report.pdf", "report.pdf.TXT"}},
        {"the same title", 1, " report ", {}, "report", {"report.pdf", "report.pdf.TXT"}, {}},
        {"a change of case",
         1,
         "REPORT",
         {},
         "REPORT",
         {"REPORT.pdf", "REPORT.pdf.TXT"},
         {"report.pdf"}},
        {"another item's title",
         1,
         "Other",
         {"フォルダ内に同名のタイトル「 Other.pdf" + exists},
         "report",
         {"report.pdf", "report.pdf.TXT"},
         {}},
        {"a file on disk under the name",
         1,
         "taken",
         {"フォルダ内に同名のファイル「 taken.pdf" + exists},
         "report",
         {"report.pdf", "report.pdf.TXT"},
         {"taken.pdf.TXT"}},
        {"a forbidden character",
         1,
         "a#b",
         {"タイトルには '*?][#|\"\\/:<> を含めないでください。"},
         "report",
         {"report.pdf"},
         {}},
        {"201 bytes",
         1,
         std::string(201, 'x'),
         {"タイトルが長すぎます。"},
         "report",
         {"report.pdf"},
         {}},
        {"a read-only page",
         3,
         "free",
         {"このファイルは書き込み禁止です。"},
         "locked",
         {"locked.pdf"},
         {"free.pdf"}},
        {"a page file missing on disk", 4, "here", {}, "here", {}, {"here.pdf", "gone.pdf"}},
    };
    MakeFolder(rows);
    OpenList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folder, since an accepted title changes both files and records.
        // The page is made read-only afterwards, because the files have just been written anew.
        Remake(rows, files);
        ::chmod(Page("locked.pdf").c_str(), 0444);
        prompts.prompter.shown.clear();
        const std::string oldName = StoredItem(c.itemNo).Title;
        // The row number is kept through the rename, which does not sort again: "report" stays on
        // its row as "bill.pdf", although that title would come first in order.
        const int row = RowOf(oldName + ".pdf");
        CTitleEdit* editor = BeginEdit(row);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text().toStdString(), oldName);
        EXPECT_TRUE(host.labelEditing);
        editor->setText(QString::fromStdString(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();

        EXPECT_EQ(prompts.prompter.texts(), c.shown);
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "タイトルの変更");
        EXPECT_EQ(StoredItem(c.itemNo).Title, c.storedTitle);
        EXPECT_EQ(StoredItem(c.itemNo).ItemExt, "pdf");
        EXPECT_EQ(list->TextAt(row, 0), c.storedTitle + ".pdf");
        for (const std::string& name : c.present)
            EXPECT_TRUE(Exists(name)) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(Exists(name)) << name;
        EXPECT_EQ(testing_support::ReadFile(Page("taken.pdf")), "stray");
        // A refusal opens the editor on the row again.
        EXPECT_EQ(EditorOpen(), !c.shown.empty());
        EXPECT_EQ(host.labelEditing, !c.shown.empty());
        // Only an actual change of title stamps the modification date, in the record and in column
        // 4 of the row. Typing the same title again or being refused is not checked for a stamp.
        if (c.storedTitle != oldName) {
            EXPECT_EQ(StoredItem(c.itemNo).LastModifiedDate, Today());
            EXPECT_EQ(list->TextAt(row, 4), list_pane_rows::DateText(Today()));
        }
    }
}

TEST_F(ListPaneTest, RenamingADocumentInPlaceChecksItsTitle) {
    const std::vector<std::string> rows = {
        Insert(StackRow{.stackNo = 1, .title = "Minutes"}),
        Insert(StackRow{.stackNo = 2, .title = "Agenda"}),
        Insert(ItemRow{.itemNo = 1, .title = "m1", .stackNo = 1, .pageNo = 1}),
        Insert(ItemRow{.itemNo = 2, .title = "a1", .stackNo = 2, .pageNo = 1})};
    // "  " is trimmed to nothing and refused, while "MINUTES" passes because the only title it
    // resembles is the document's own. The refused cases expect the stored title as it was.
    const struct {
        const char* name;
        std::string typed;
        std::vector<std::string> shown;
        std::string stored;
    } cases[] = {
        {"a new title", "Summary", {}, "Summary"},
        {"a change of case", "MINUTES", {}, "MINUTES"},
        {"another document's title",
         "Agenda",
         {"フォルダ内に同名のタイトル「 Agenda 」が存在します。\n別のタイトルを指定してください。"},
         "Minutes"},
        {"201 bytes", std::string(201, 'y'), {"タイトルが長すぎます。"}, "Minutes"},
        {"a forbidden character",
         "x#",
         {"タイトルには '*?][#|\"\\/:<> を含めないでください。"},
         "Minutes"},
        {"nothing", "  ", {"タイトルを入力して下さい。"}, "Minutes"},
    };
    MakeFolder(rows);
    OpenList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No page files are laid down, so these cases depend on the database alone. The row is
        // looked up after this call, as the fill may give it another number.
        Remake(rows, {});
        prompts.prompter.shown.clear();
        Edit(RowOf("Minutes"), c.typed);
        EXPECT_EQ(prompts.prompter.texts(), c.shown);
        StackInfo stack;
        ASSERT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
        EXPECT_EQ(stack.StackTitle, c.stored);
        EXPECT_EQ(EditorOpen(), !c.shown.empty());
    }
}

TEST_F(ListPaneTest, EscapeEndsTheEditChangingNothing) {
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "keep", .ext = "pdf", .imageLevel = 0})});
    testing_support::WriteFile(Page("keep.pdf"), "page");
    OpenList();
    // The new text is typed in full before Escape, so the case shows that text already in the
    // editor is thrown away and not merely that an untouched edit is harmless.
    Edit(0, "changed", Qt::Key_Escape);
    EXPECT_TRUE(prompts.prompter.shown.empty());
    EXPECT_EQ(StoredItem(1).Title, "keep");
    EXPECT_TRUE(Exists("keep.pdf"));
    EXPECT_EQ(list->TextAt(0, 0), "keep");
    EXPECT_FALSE(EditorOpen());
    EXPECT_FALSE(host.labelEditing);
    EXPECT_FALSE(list->LabelEditing());
}

// A second click on the title of a selected row opens the editor (once no
// double-click came of it); a press elsewhere in the list commits the edit
// and goes no further.
TEST_F(ListPaneTest, AClickOnASelectedTitleOpensTheEditorAndAClickOutsideCommits) {
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "first", .ext = "pdf", .imageLevel = 0}),
                Insert(ItemRow{.itemNo = 2, .title = "second", .ext = "pdf", .imageLevel = 0})});
    testing_support::WriteFile(Page("first.pdf"), "page");
    OpenList();
    const int row = RowOf("first");
    const QPoint title = list->visualRect(list->model()->index(row, 0)).center();
    // The first click finds the row unselected and therefore only selects it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(list->SelectedEntries(), std::vector<int>{list->EntryAt(row)});
    EXPECT_EQ(Editor(), nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, title);
    // The editor comes after a delay in which a double-click could still follow, so the test waits
    // for it to appear instead of expecting it right after the click.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor() != nullptr; }));
    EXPECT_TRUE(host.labelEditing);
    Editor()->setText("moved");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(RowOf("second")));
    Settle();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_FALSE(host.labelEditing);
    EXPECT_EQ(StoredItem(1).Title, "moved");
    EXPECT_TRUE(Exists("moved.pdf"));
    EXPECT_EQ(list->TextAt(row, 0), "moved");
    // The press that ended the edit selected nothing.
    EXPECT_EQ(list->SelectedEntries(), std::vector<int>{list->EntryAt(row)});
}

// A file already under the attached text's new name belongs to no
// document: it is never deleted; the rename is refused and the page file
// keeps its name.
TEST_F(ListPaneTest, AStrayFileUnderTheAttachedTextsNewNameIsNeverDeleted) {
    MakeFolder({Insert(
        ItemRow{.itemNo = 1, .title = "report", .ext = "pdf", .imageLevel = 0, .textExt = "TXT"})});
    testing_support::WriteFile(Page("report.pdf"), "page");
    testing_support::WriteFile(Page("report.pdf.TXT"), "text");
    // The name the attached text would get from the title "bill". The page's own new name,
    // "bill.pdf", is free, so the refusal can come only from the text file.
    testing_support::WriteFile(Page("bill.pdf.TXT"), "stray");
    ::chmod(Page("bill.pdf.TXT").c_str(), 0444);
    OpenList();
    Edit(0, "bill");
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"アタッチテキストの名前の変更に失敗しました。"});
    EXPECT_EQ(testing_support::ReadFile(Page("bill.pdf.TXT")), "stray");
    EXPECT_EQ(testing_support::ReadFile(Page("report.pdf")), "page");
    EXPECT_EQ(testing_support::ReadFile(Page("report.pdf.TXT")), "text");
    // The page and its text must move together or not at all: with the text's name taken, no page
    // file may be left under the new title.
    EXPECT_FALSE(Exists("bill.pdf"));
    EXPECT_EQ(StoredItem(1).Title, "report");
    EXPECT_EQ(list->TextAt(0, 0), "report");
    EXPECT_TRUE(EditorOpen());
}

// Whichever statement of the rename fails, the files and the record agree
// afterwards: a record write failing after the files were renamed moves
// them back, the row keeps the old title and the failure is shown.
TEST_F(ListPaneTest, AFailedDatabaseWriteAfterTheFilesWereRenamedMovesThemBack) {
    MakeFolder({Insert(
        ItemRow{.itemNo = 1, .title = "report", .ext = "pdf", .imageLevel = 0, .textExt = "TXT"})});
    testing_support::WriteFile(Page("report.pdf"), "page");
    testing_support::WriteFile(Page("report.pdf.TXT"), "text");
    OpenList();
    // Set once a failing statement has led to a refused rename. Without the final check on it, the
    // loop could end well having met no such failure.
    bool failedAfterTheFiles = false;
    // Run n makes the nth statement of the edit fail. If an edit runs k statements, n = k + 1 is
    // the first run in which nothing fires; that one must succeed and ends the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n));
        prompts.prompter.shown.clear();
        bool fired = false;
        {
            // The fault lasts for the edit alone. The checks below read the same database, and a
            // fault still waiting could strike one of their statements instead.
            const ScopedStatementFault fault(n);
            Edit(0, "bill");
            fired = fault.Fired();
        }
        if (CTitleEdit* editor = Editor()) QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
        const std::string stored = StoredItem(1).Title;
        // The stored title decides which pair of files must exist. Either outcome is allowed after
        // a fault, but not a mixture, such as a new page name with the old record.
        const bool renamed = stored == "bill";
        EXPECT_EQ(Exists("bill.pdf"), renamed);
        EXPECT_EQ(Exists("bill.pdf.TXT"), renamed);
        EXPECT_EQ(Exists("report.pdf"), !renamed);
        EXPECT_EQ(Exists("report.pdf.TXT"), !renamed);
        EXPECT_EQ(list->TextAt(0, 0), stored);
        if (!fired) {
            EXPECT_TRUE(renamed);
            break;
        }
        if (!renamed) {
            EXPECT_FALSE(prompts.prompter.shown.empty());
            failedAfterTheFiles = true;
        } else {
            // The rename went through in spite of the failed statement, so the title is changed
            // back: the next run must again start from "report".
            Edit(0, "report");
        }
        // A bound for the case that the fault fires on every run, which would otherwise keep the
        // loop going without end.
        ASSERT_LT(n, 60);
    }
    EXPECT_TRUE(failedAfterTheFiles);
}

}  // namespace

}  // namespace pane_testing
