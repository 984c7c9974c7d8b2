// The title change dialogs over a real folder database and its page files,
// offscreen: rows edited in place and their refusals, the document title
// taken on focus loss and on OK, the batch, the storing in two passes with
// files renamed before their records (and moved back when a record cannot
// follow), and the pane's rename message reached from the cell menu in
// folder and hit mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "panes/cell_menus.h"
#include "panes/dlg_batch_title.h"
#include "panes/dlg_title_change.h"
#include "panes/pane_art.h"
#include "panes/thumbnail_text_line.h"
#include "panes/thumbnail_title_edit.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "store/sql_fault.h"
#include "tests/panes/hit_mode_records.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

const ObjectKey kDoc{ObjectKey::kStack, 1};
const ObjectKey kOther{ObjectKey::kStack, 2};
const ObjectKey kSingle{ObjectKey::kItem, 5};
// SetUp writes each file's own name into it as content, so after a rename the content tells which
// page's file now lies under a name.
const std::vector<std::string> kPageFiles = {"p1.png", "p2.png", "p3.png", "p3.png.txt"};

// A 199-byte title ending in a three-byte character.
std::string LongTitle() {
    // 199 % 3 + 3 gives 4 letters, and 65 characters of three bytes bring the title to 199, one
    // byte below the limit of 200.
    std::string title(199 % 3 + 3, 'L');
    while (title.size() < 199)
        title += "題";
    return title;
}

// Tests drive the real dialog with mouse and key events, then compare three places that have to
// agree: the rows shown, the titles in the folder database and the files on disk. Messages to the
// user are collected by the prompter and read through Shown.
class TitleChangeTest : public PaneTest {
protected:
    // The stack "Doc" of pages p1 to p3 (p3 with an attached text), the
    // stack "B" of one page and a single item.
    void SetUp() override {
        MakeFolder({Insert(StackRow{.stackNo = 1, .title = "Doc", .position = {60, 10}}),
                    Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                    Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                    Insert(ItemRow{
                        .itemNo = 3, .title = "p3", .textExt = "txt", .stackNo = 1, .pageNo = 3}),
                    Insert(StackRow{.stackNo = 2, .title = "B", .position = {260, 10}}),
                    Insert(ItemRow{.itemNo = 4, .title = "o1", .stackNo = 2, .pageNo = 1}),
                    Insert(ItemRow{.itemNo = 5, .title = "single", .position = {460, 10}})});
        for (const std::string& name : kPageFiles)
            Write(name, name);
        Write("o1.png", "o1.png");
        Write("single.png", "single.png");
        // The page files are on disk before the folder is opened, so no test starts with a record
        // whose file is absent unless it removes the file itself.
        Open();
        QCoreApplication::processEvents();
    }

    // The folder made anew, as SetUp leaves it.
    void Reset() {
        // The pointer to the pane is cleared before the port and the pane are destroyed, and the
        // folder is closed before its files are deleted. SetUp can then build everything again
        // under the same path.
        windows.realThumbnails = nullptr;
        port.reset();
        pane.reset();
        document.CloseCurrentFolder();
        std::filesystem::remove_all(folder);
        // Messages of the case before would otherwise be counted in the next one.
        prompts.prompter.shown.clear();
        SetUp();
    }

    std::string Path(const std::string& name) const { return platform::JoinPath(folder, name); }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(Path(name)) << content;
    }
    std::optional<std::string> Read(const std::string& name) const {
        std::ifstream in(Path(name));
        // A file that cannot be opened gives nullopt and an empty one gives an empty string, so a
        // case can demand that a file does not exist.
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Only the file's own permission bits change. On POSIX a rename needs write access to the
    // directory, not to the file, so a refusal has to come from a check made before the rename.
    void ReadOnly(const std::string& name) const { ::chmod(Path(name).c_str(), 0444); }

    int IndexOf(const ObjectKey& key) {
        for (int i = 0; i < document.Holder().GetSize(); ++i)
            if (document.Holder().GetAt(i).Key() == key) return i;
        // A key that is not found fails the test with the kind and number of each entry present.
        // Index 0 is returned so that the caller can go on.
        std::string keys;
        for (int i = 0; i < document.Holder().GetSize(); ++i)
            keys += " " + std::to_string(document.Holder().GetAt(i).Kind) + "/" +
                    std::to_string(document.Holder().GetAt(i).Number);
        ADD_FAILURE() << "no entry " << key.Number << " among" << keys;
        return 0;
    }
    ItemInfo Item(int itemNo) {
        ItemInfo info;
        // This reads the folder database and not the dialog, so it shows what has really been
        // stored.
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, info), 0);
        return info;
    }
    // The order is that of the item numbers 1 to 3, which SetUp also gives as page numbers.
    std::vector<std::string> PageTitles() { return {Item(1).Title, Item(2).Title, Item(3).Title}; }
    std::string DocTitle() {
        StackInfo stack;
        EXPECT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
        return stack.StackTitle;
    }

    // The dialog on the stack "Doc", shown as when it opens.
    std::unique_ptr<CDlgTitleChange> Dialog(ThumbnailRecords& over) {
        auto dialog =
            std::make_unique<CDlgTitleChange>(over, document.Holder().GetAt(IndexOf(kDoc)));
        // No modal loop runs here. The dialog is initialised by hand and shown, and the test sends
        // its events directly; whatever is not confirmed with Ok is dropped with the dialog.
        EXPECT_TRUE(dialog->InitDialog());
        dialog->show();
        return dialog;
    }
    std::unique_ptr<CDlgTitleChange> Dialog() { return Dialog(records); }

    static QPoint RowCentre(CDlgTitleChange& dialog, int row) {
        QTreeWidget& list = dialog.PageList();
        // The rectangle is in coordinates of the viewport, which is why the clicks are sent to the
        // viewport and not to the list widget.
        return list.visualItemRect(list.topLevelItem(row)).center();
    }
    // The row's editor open now; closed ones wait hidden for their deletion.
    static QLineEdit* RowEditor(CDlgTitleChange& dialog) {
        for (QLineEdit* editor : dialog.PageList().viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // Clicks row `row`, types `text` into its editor and ends with Enter.
    static void EditRow(CDlgTitleChange& dialog, int row, const QString& text) {
        QTest::mouseClick(dialog.PageList().viewport(), Qt::LeftButton, {}, RowCentre(dialog, row));
        QLineEdit* editor = RowEditor(dialog);
        // A failed assertion leaves only this helper, not the test that called it. It does keep
        // the lines below from using a null editor.
        ASSERT_NE(editor, nullptr) << "no editor on row " << row;
        // With the old text selected, insert replaces it as typing would.
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits once the key is handled, and the row is checked
        // once the editor has gone.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> Rows(CDlgTitleChange& dialog) {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.PageList().topLevelItemCount(); ++row)
            rows.push_back(dialog.PageList().topLevelItem(row)->text(0).toStdString());
        return rows;
    }
    static void Ok(QDialog& dialog) {
        // Both dialogs give their OK button the object name "c1", so this serves either. The click
        // runs the dialog's own checks and may leave it open.
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
        QCoreApplication::processEvents();
    }
    // Runs the batch with `base` typed into its dialog.
    void Batch(CDlgTitleChange& dialog, const QString& base) {
        // The scripted runner takes the place of the modal loop: it receives the batch dialog,
        // checks that it starts with the title in the edit, enters the base and confirms. The cast
        // to a reference throws if any other dialog is run.
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            auto& batch = dynamic_cast<CDlgBatchTitle&>(shown);
            EXPECT_EQ(batch.Edit().text(), dialog.TitleEdit().text());
            batch.Edit().setText(base);
            Ok(batch);
            return batch.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        dialog.BatchButton().click();
        QCoreApplication::processEvents();
        // One run means that the button opened the batch dialog and nothing else went through the
        // modal runner.
        EXPECT_EQ(runner.Runs(), 1);
    }
    std::vector<std::string> Shown() { return prompts.prompter.texts(); }
};

TEST_F(TitleChangeTest, RowEditsAreRefusedAsTheRulesSay) {
    const struct Case {
        const char* name;
        int row;
        QString typed;
        std::string message;  // empty: accepted
        std::string shown;
    } cases[] = {
        {"a title of another row in other letter case", 1, "P1", "同名のタイトルが存在します。",
         "p2"},
        {"a title another document's page bears", 1, "o1", "同名のタイトルが存在します。", "p2"},
        {"a file no record owns", 1, "stray", "同名のタイトルが存在します。", "p2"},
        {"empty", 0, "   ", "頁名を入力してください。", "p1"},
        {"a forbidden character", 0, "a?b", "\"\\/:<>'*?][#|の文字はタイトルには使用できません。",
         "p1"},
        {"201 bytes", 0, QString(201, 'x'), "頁名が長すぎます。", "p1"},
        {"trimmed and taken", 0, "  first  ", "", "first"},
        {"199 bytes ending in a multibyte character", 2, QString::fromStdString(LongTitle()), "",
         LongTitle()},
    };
    // The file is on disk before any dialog opens and no record names it, so only a look at the
    // folder itself can refuse the title "stray".
    Write("stray.png", "no record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.prompter.shown.clear();
        // A new dialog for each case starts again from the stored titles. None is confirmed, so an
        // accepted row cannot affect the cases after it.
        const auto dialog = Dialog();
        EditRow(*dialog, c.row, c.typed);
        // An accepted edit must give no message at all, and a refused one exactly one.
        EXPECT_EQ(Shown(), c.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.message});
        EXPECT_EQ(Rows(*dialog)[static_cast<std::size_t>(c.row)], c.shown);
    }
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"p1", "p2", "p3"})) << "nothing stored";
}

TEST_F(TitleChangeTest, AReadOnlyPageCannotBeRenamedAndTheBatchLeavesIt) {
    // The file is protected before the dialog is made, so the dialog can know of it from the
    // start.
    ReadOnly("p2.png");
    const auto dialog = Dialog();
    EditRow(*dialog, 1, "x");
    EXPECT_EQ(Shown(), std::vector<std::string>{"この頁は書き込み禁止になっています。"});
    EXPECT_EQ(Rows(*dialog)[1], "p2");
    prompts.prompter.shown.clear();
    Batch(*dialog, "New");
    // The numbers follow the position of the page and not the count of renamed ones: with page 2
    // left out, page 3 still becomes "Newの3頁目".
    EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"Newの1頁目", "p2", "Newの3頁目"}));
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"書き込み禁止により、\n変更できない頁がありました。"});
    Ok(*dialog);
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"Newの1頁目", "p2", "Newの3頁目"}));
    EXPECT_EQ(Read("p2.png"), "p2.png");
    // The attached text follows its page under the new title and keeps both extensions.
    EXPECT_EQ(Read("Newの3頁目.png.txt"), "p3.png.txt");
}

TEST_F(TitleChangeTest, ARowOpensItsEditorOnceUntilAnotherRowIsClicked) {
    const auto dialog = Dialog();
    QWidget* viewport = dialog->PageList().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(*dialog, 0));
    ASSERT_NE(RowEditor(*dialog), nullptr);
    // Escape closes the editor without a change. A second click on the same row then opens none,
    // while a click on row 1 does.
    QTest::keyClick(RowEditor(*dialog), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(*dialog, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(RowEditor(*dialog), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(*dialog, 1));
    EXPECT_NE(RowEditor(*dialog), nullptr);
}

TEST_F(TitleChangeTest, TheDocumentTitleIsCheckedWhenItsEditLosesTheFocus) {
    const struct Case {
        const char* name;
        QString typed;
        std::string message;
        std::string after;
    } cases[] = {
        {"empty restores the last accepted title", "", "文書タイトルが入力されていません。", "Doc"},
        {"201 bytes", QString(201, 'x'), "文書タイトルが長すぎます。", "Doc"},
        {"a forbidden character", "a:b", "\"\\/:<>'*?][#|の文字は文書タイトルには使用できません。",
         "Doc"},
        {"another document's title", "B", "フォルダ内に同名の文書タイトルが存在します。", "Doc"},
        {"a free title is taken", "Free", "", "Free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.prompter.shown.clear();
        const auto dialog = Dialog();
        // Focus moves only within an active window. Without this the edit would not receive the
        // focus-out event on which the check depends.
        QApplication::setActiveWindow(dialog.get());
        dialog->TitleEdit().setFocus();
        dialog->TitleEdit().setText(c.typed);
        // Giving the focus to the list takes it from the title edit, and that is what starts the
        // check.
        dialog->PageList().setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(), c.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.message});
        // A refused title is replaced by the last accepted one, here "Doc", so the edit is never
        // left with text that failed the check.
        EXPECT_EQ(dialog->TitleEdit().text().toStdString(), c.after);
    }
}

// Enter in the document-title edit ends the dialog with the title typed,
// checked as on leaving the edit; a refused one keeps the dialog open.
TEST_F(TitleChangeTest, OkTakesTheDocumentTitleStillBeingTyped) {
    {
        // The inner block destroys the refused dialog before the second one is made. Nothing it
        // held can reach the second half of the test.
        const auto dialog = Dialog();
        QApplication::setActiveWindow(dialog.get());
        dialog->TitleEdit().setFocus();
        dialog->TitleEdit().setText("B");
        QTest::keyClick(&dialog->TitleEdit(), Qt::Key_Return);
        EXPECT_EQ(Shown(),
                  std::vector<std::string>{"フォルダ内に同名の文書タイトルが存在します。"});
        // Rejected is also the result a QDialog has before it ends, so this line alone would not
        // show that the dialog is still open; the visibility check does.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(DocTitle(), "Doc");
    }
    const auto dialog = Dialog();
    QApplication::setActiveWindow(dialog.get());
    dialog->TitleEdit().setFocus();
    dialog->TitleEdit().setText("請求書");
    QTest::keyClick(&dialog->TitleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(DocTitle(), "請求書");
}

TEST_F(TitleChangeTest, OkStoresTheRowsRenamingTheFilesFirst) {
    const struct Case {
        const char* name;
        // The edits are made in this order, each as a row and its text. A row may appear twice, as
        // in the swap, where row 0 passes through "x" to free "p1" for row 1.
        std::vector<std::pair<int, QString>> edits;
        std::vector<std::string> titles;
        std::vector<std::pair<std::string, std::optional<std::string>>> files;  // name, content
        bool secondFileMissing = false;
    } cases[] = {
        {"two pages swap their names (a row cannot show another's title meanwhile)",
         {{0, "x"}, {1, "p1"}, {0, "p2"}},
         {"p2", "p1", "p3"},
         {{"p2.png", "p1.png"}, {"p1.png", "p2.png"}}},
        {"a page and its attached text",
         {{2, "三頁"}},
         {"p1", "p2", "三頁"},
         {{"三頁.png", "p3.png"}, {"三頁.png.txt", "p3.png.txt"}}},
        {"a change of case alone", {{0, "P1"}}, {"P1", "p2", "p3"}, {{"P1.png", "p1.png"}}},
        {"a page whose file is missing keeps none",
         {{1, "gone"}},
         {"p1", "gone", "p3"},
         {{"gone.png", std::nullopt}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stores its titles and renames files, so the next needs the folder rebuilt and
        // not just a new dialog.
        Reset();
        // The file goes while its record stays. The rename must then change the record without
        // failing and without creating a file.
        if (c.secondFileMissing) std::filesystem::remove(Path("p2.png"));
        const auto dialog = Dialog();
        for (const auto& [row, text] : c.edits)
            EditRow(*dialog, row, text);
        Ok(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(PageTitles(), c.titles);
        for (const auto& [name, content] : c.files)
            EXPECT_EQ(Read(name), content) << name;
        const std::int32_t today = platform::OleDate::Now().ToYmd();
        // A page that was not renamed keeps the date of its record, 20240301, while a renamed one
        // gets today's. In the case of "三頁", for example, page 1 is untouched and keeps the old
        // date.
        EXPECT_EQ(Item(1).LastModifiedDate, c.titles[0] == "p1" ? 20240301 : today);
    }
}

TEST_F(TitleChangeTest, TheBatchNamesTheDocumentAndItsPagesAfterTheBase) {
    const struct Case {
        const char* name;
        QString base;
        std::string document;
    } cases[] = {
        {"the document's own title", "Doc", "Doc"},
        {"beside a document titled B", "B", "Bその2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const auto dialog = Dialog();
        Batch(*dialog, c.base);
        EXPECT_EQ(dialog->windowTitle(), "タイトル変更");
        EXPECT_EQ(dialog->TitleEdit().text().toStdString(), c.document);
        // The pages take the base as typed and not the document's final title. Beside a stack
        // titled "B" the document becomes "Bその2", yet its first page is "Bの1頁目".
        const std::string base = c.base.toStdString();
        const std::vector<std::string> pages = {base + "の1頁目", base + "の2頁目",
                                                base + "の3頁目"};
        EXPECT_EQ(Rows(*dialog), pages);
        // The batch only fills the dialog. Records and files change when OK is pressed.
        EXPECT_EQ(PageTitles(), (std::vector<std::string>{"p1", "p2", "p3"})) << "stored on OK";
        Ok(*dialog);
        EXPECT_EQ(DocTitle(), c.document);
        EXPECT_EQ(PageTitles(), pages);
        EXPECT_EQ(Read(base + "の1頁目.png"), "p1.png");
    }
}

TEST_F(TitleChangeTest, TheBatchBaseIsChecked) {
    const struct Case {
        const char* name;
        QString base;
        std::string message;
    } cases[] = {
        {"empty", "  ", "タイトルが入力されていません。"},
        {"181 bytes", QString(181, 'x'), "タイトルが長すぎます。"},
        {"a forbidden character", "a#b", "\"\\/:<>'*?][#|はタイトルには使用できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.prompter.shown.clear();
        CDlgBatchTitle batch;
        // The base of 181 bytes is refused although it is below the 240 given here, so the base
        // has a lower limit of its own.
        batch.SetMaxLength(240);
        batch.SetBaseTitle("Doc");
        batch.show();
        // The base comes up selected, so typing replaces it at once.
        EXPECT_EQ(batch.Edit().selectedText(), "Doc");
        batch.Edit().setText(c.base);
        Ok(batch);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        EXPECT_NE(batch.result(), QDialog::Accepted);
    }
}

// A file no record owns turns up under the title typed before OK: the page
// takes the title with "その2", cut at a character boundary so that it stays
// within 200 bytes, and its file and record agree.
TEST_F(TitleChangeTest, ASuffixedTitleIsShortenedToFitBeforeAnyFileMoves) {
    const std::string typed = LongTitle();
    const auto dialog = Dialog();
    EditRow(*dialog, 0, QString::fromStdString(typed));
    // The file arrives after the row was accepted, so the collision can be found only while
    // storing.
    Write(typed + ".png", "arrived meanwhile");
    Ok(*dialog);
    const std::string stored = Item(1).Title;
    // The suffix leaves 193 bytes for the typed title, which its 4 letters and 63 of its
    // characters fill exactly. The result may therefore reach 200 but not pass it.
    EXPECT_LE(stored.size(), 200u);
    EXPECT_TRUE(stored.ends_with("その2"));
    EXPECT_TRUE(typed.starts_with(stored.substr(0, stored.size() - std::string("その2").size())));
    EXPECT_EQ(Read(stored + ".png"), "p1.png");
    // The file that arrived keeps its name and content; it is the page that gives way.
    EXPECT_EQ(Read(typed + ".png"), "arrived meanwhile");
}

// The page's file became write-protected after its row was edited: the
// record keeps its title and the user is told.
TEST_F(TitleChangeTest, AFailedMoveIsReportedWithTheRecordUnchanged) {
    const auto dialog = Dialog();
    EditRow(*dialog, 0, "new");
    EditRow(*dialog, 1, "newer");
    // Both rows passed their check while the file could still be written, so the refusal has to
    // come from the storing.
    ReadOnly("p1.png");
    Ok(*dialog);
    EXPECT_EQ(Shown(), std::vector<std::string>{"次のタイトルに変更できませんでした。\nnew.png"});
    // One page that fails does not stop the others: page 2 is renamed in both record and file.
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"p1", "newer", "p3"}));
    EXPECT_EQ(Read("p1.png"), "p1.png");
    EXPECT_EQ(Read("newer.png"), "p2.png");
}

// The store fails at each statement of the storing in turn: wherever it
// fails, every page's record names the file that holds the page.
TEST_F(TitleChangeTest, AFailedRecordWriteMovesTheFileBack) {
    bool movedBack = false;
    // Each round rebuilds the folder and lets the n-th statement fail. The loop ends at the first
    // n for which no fault fires, which means that the storing ran to its end undisturbed.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        Reset();
        const auto dialog = Dialog();
        EditRow(*dialog, 0, "x");
        EditRow(*dialog, 1, "p1");
        EditRow(*dialog, 0, "p2");
        EditRow(*dialog, 2, "三");
        bool fired = false;
        {
            // The fault covers the OK alone. It ends with this block, before PageTitles reads the
            // database, so that reading cannot be the statement that fails.
            const ScopedStatementFault fault(n);
            Ok(*dialog);
            fired = fault.Fired();
        }
        const std::vector<std::string> titles = PageTitles();
        const std::vector<std::string> contents = {"p1.png", "p2.png", "p3.png"};
        // Any mixture of old and new titles is accepted here, provided the file named by each
        // record holds that page's original content.
        for (std::size_t page = 0; page < 3; ++page)
            EXPECT_EQ(Read(titles[page] + ".png"), contents[page]) << titles[page];
        EXPECT_EQ(Read(titles[2] + ".png.txt"), "p3.png.txt");
        if (!fired) {
            EXPECT_EQ(titles, (std::vector<std::string>{"p2", "p1", "三"}));
            break;
        }
        // A fault may fire and still leave all titles stored, and then no message is demanded. If
        // a title is missing, silence is an error.
        if (titles != std::vector<std::string>{"p2", "p1", "三"}) {
            EXPECT_FALSE(Shown().empty()) << "a failure is reported";
        }
        // A page named in the report had its file renamed and moved back.
        for (const std::string& text : Shown())
            movedBack = movedBack || (text.starts_with("次のタイトル") && text.ends_with(".png"));
        // This bound stops the loop if a fault were to fire in every round.
        ASSERT_LT(n, 60);
    }
    // Without this the test could pass even if no fault ever struck after a file had been renamed,
    // and the way back would go untried.
    EXPECT_TRUE(movedBack);
}

// The cell menu's rename of a stack runs the title change through the
// document, which shows the stored title in the cell, selected; a single
// item's opens the editor over its second caption line.
TEST_F(TitleChangeTest, TheCellMenuRenamesThroughTheDialogOrInPlace) {
    // The menu command reaches the host, the host calls the document, and the document calls
    // changeTitles, which runs the dialog. The result returned there tells the document whether to
    // refresh the cell.
    host.onRenameTitle = [this](int index) { document.RenameTitle(index); };
    windows.changeTitles = [this](int index) {
        CDlgTitleChange dialog(records, document.Holder().GetAt(index));
        return dialog.DoModal() == QDialog::Accepted;
    };
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgTitleChange&>(shown);
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"p1", "p2", "p3"}));
        dialog.TitleEdit().setText("改名");
        Ok(dialog);
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    RecordingMenuRunner menus;
    const int doc = IndexOf(kDoc);
    // The answer is set before the click, because the recording runner returns it in place of a
    // menu on the screen.
    menus.answer = cell_menus::kRenameStack;
    // The cell is deselected first, so the selection checked below must have been made after this
    // point.
    Cell(doc).SetSelected(false);
    QTest::mouseClick(&Cell(doc), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_EQ(host.titleRenames, std::vector<int>{doc});
    EXPECT_EQ(DocTitle(), "改名");
    EXPECT_EQ(document.Holder().GetAt(doc).Name, "改名");
    EXPECT_EQ(Cell(doc).DocumentTitleLine().Text(), "改名");
    EXPECT_TRUE(Cell(doc).IsSelected());

    const int single = IndexOf(kSingle);
    menus.answer = cell_menus::kRenameItem;
    QTest::mouseClick(&Cell(single), Qt::RightButton);
    QCoreApplication::processEvents();
    // The count is still 1, so the single item was handled without a dialog.
    EXPECT_EQ(runner.Runs(), 1);
    ASSERT_NE(Cell(single).TitleEditor(CThumbnailTextLine::kPageTitle), nullptr);
    EXPECT_EQ(Cell(single).TitleEditor(CThumbnailTextLine::kPageTitle)->text(), "single");
}

// After the dialog the document shows the stored title in the stack's cell
// or list row, unless the user cancelled or the stack's entry went
// meanwhile.
TEST_F(TitleChangeTest, TheDocumentShowsTheStoredTitleWhereTheStackStillIs) {
    const struct Case {
        const char* name;
        PaneMode mode;
        bool confirmed;
        bool entryGone;
        std::string shown;  // the pane's refresh, none when empty
    } cases[] = {
        {"cell", PaneMode::Thumbnails, true, false, "rebind 0 stack 1"},
        {"list row", PaneMode::List, true, false, "update row 0 stack 1 page 1"},
        {"cancelled", PaneMode::Thumbnails, false, false, ""},
        {"the entry went meanwhile", PaneMode::List, true, true, ""},
    };
    windows.realThumbnails = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        const int doc = IndexOf(kDoc);
        // The expected refresh lines contain index 0 literally, so the stack has to be the first
        // entry.
        ASSERT_EQ(doc, 0);
        document.SetPaneMode(c.mode);
        windows.log.clear();
        // This takes the place of the dialog and stores the new title in every case, the cancelled
        // one included. Only the value returned, or the loss of the entry, may then keep the
        // document from refreshing.
        windows.changeTitles = [&](int index) {
            StackInfo stack;
            EXPECT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
            stack.StackTitle = c.name;
            EXPECT_EQ(document.FolderDb().SetStackInfo(stack, fieldmask::kStackTitle), 0);
            if (c.entryGone) document.Holder().RemoveAt(index);
            return c.confirmed;
        };
        document.RenameTitle(doc);
        std::vector<std::string> refreshed;
        // Other calls in the log do not matter here; only the lines that refresh a cell or a row
        // are compared.
        for (const std::string& line : windows.log)
            if (line.starts_with("rebind") || line.starts_with("update row"))
                refreshed.push_back(line);
        EXPECT_EQ(refreshed,
                  c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
        if (!c.shown.empty()) {
            EXPECT_EQ(document.Holder().GetAt(doc).Name, c.name);
        }
    }
}

// In hit mode the pane hands a stack to its host (the search's title
// command) and the dialog stores through the hit records.
TEST_F(TitleChangeTest, HitModeRenamesThroughTheHostAndTheHitRecords) {
    HitModeRecords hits(records);
    FakePaneHost hitHost;
    CThumbnailPane hitPane(CThumbnailPane::kHitMode, hits, hitHost, nullptr, nullptr);
    for (int i = 0; i < document.Holder().GetSize(); ++i) {
        StackInfo stack;
        ItemInfo item;
        ASSERT_EQ(records.GetObjectInfo(document.Holder().GetAt(i), stack, item), 0);
        const bool isStack = document.Holder().GetAt(i).Kind == ObjectKey::kStack;
        // A single item is added with a null stack, which is how the pane tells it from a stack.
        hitPane.AddCell(i, isStack ? &stack : nullptr, &item, nullptr, folder, false);
    }
    hitPane.resize(640, 480);
    hitPane.show();
    QCoreApplication::processEvents();
    RecordingMenuRunner menus;
    menus.answer = cell_menus::kRenameStack;
    const int doc = IndexOf(kDoc);
    QTest::mouseClick(hitPane.Cell(doc), Qt::RightButton);
    QCoreApplication::processEvents();
    // This host has no handler for the rename, so the request is only recorded and no dialog
    // opens.
    EXPECT_EQ(hitHost.titleRenames, std::vector<int>{doc});
    menus.answer = cell_menus::kRenameItem;
    QTest::mouseClick(hitPane.Cell(IndexOf(kSingle)), Qt::RightButton);
    QCoreApplication::processEvents();
    CThumbnailTitleEdit* editor =
        hitPane.Cell(IndexOf(kSingle))->TitleEditor(CThumbnailTextLine::kPageTitle);
    ASSERT_NE(editor, nullptr);
    // Escape ends the edit in place without storing, so the item's title stays as it was.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();

    hits.calls.clear();
    const auto dialog = Dialog(hits);
    EditRow(*dialog, 0, "x");
    EditRow(*dialog, 1, "p1");
    EditRow(*dialog, 0, "p2");
    Ok(*dialog);
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"p2", "p1", "p3"}));
    EXPECT_EQ(Read("p2.png"), "p1.png");
    // The swap takes three file renames but reaches the records as one SetItemInfos call, after a
    // SetStackInfo for the document.
    EXPECT_EQ(hits.calls, (std::vector<std::string>{"SetStackInfo", "SetItemInfos"}));
}

// The title change dialog after a batch, and the batch dialog, as the user
// sees them; MB_TITLE_CHANGE_SCREENSHOTS names the folder to save their
// pictures in (title-change.png, batch-title.png), made on an X server.
TEST_F(TitleChangeTest, TheTitleDialogsAsTheUserSeesThem) {
    // Without the variable the dialogs are still built and checked, but the font stays as it is
    // and no picture is written.
    const char* out = std::getenv("MB_TITLE_CHANGE_SCREENSHOTS");
    if (out != nullptr) {
        QFont font(pane_art::kJapaneseFamily);
        font.setPointSizeF(QApplication::font().pointSizeF());
        QApplication::setFont(font);
    }
    const auto dialog = Dialog();
    Batch(*dialog, "会議資料");
    dialog->PageList().setCurrentItem(dialog->PageList().topLevelItem(1));
    CDlgBatchTitle batch(dialog.get());
    batch.SetMaxLength(240);
    batch.SetBaseTitle("会議資料");
    batch.show();
    QCoreApplication::processEvents();
    if (out != nullptr) {
        // The wait lets the window system finish showing and painting both dialogs before they are
        // grabbed.
        QTest::qWait(300);
        const QString folder = QString::fromLocal8Bit(out);
        EXPECT_TRUE(dialog->grab().save(folder + "/title-change.png"));
        EXPECT_TRUE(batch.grab().save(folder + "/batch-title.png"));
    }
    EXPECT_EQ(dialog->TitleEdit().text(), "会議資料");
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace pane_testing
