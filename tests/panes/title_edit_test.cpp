// Titles retyped in place over a cell's caption lines, offscreen, over a
// real folder database with the page files on disk: what the editor opens
// with and where, how it ends (Enter, Escape, a click outside), the title
// rules and refusals with the editor opening again, the page files and
// attached texts renamed with their records, and what is left when a file
// or the database refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "panes/cell_layout.h"
#include "panes/message_key.h"
#include "panes/pane_art.h"
#include "panes/thumbnail_text_line.h"
#include "panes/thumbnail_title_edit.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "store/sql_fault.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

// These pick which of a cell's two caption lines a test works on; the same value goes into
// BeginTitleEdit, TitleEditor and the click message.
constexpr int kDocument = CThumbnailTextLine::kDocumentTitle;
constexpr int kPage = CThumbnailTextLine::kPageTitle;

// Only the start of the message: each case adds the refused title and the closing sentence. For
// pages the title comes with its extension and in the letter case that was typed, so "B" typed
// against item "b" must report "B.png".
const std::string kSameTitle = "フォルダ内に同名のタイトル「 ";
const std::string kForbidden = "タイトルには '*?][#|\"\\/:<> を含めないで下さい。";

// Items "a", "b", "t" (with an attached text), "gone" (no file on disk) and
// a stack "s" of pages "p1", "p2", and a stack "other".
std::vector<std::string> Documents() {
    // Stacks and items are numbered separately, so stack 1 and item 1 both exist and a key needs
    // its kind as well as its number. Stack "s" shows page 1, which makes "p1" (item 4) the title
    // its page caption edits. The titles "a", "b", "other" and "o1" also serve as the names that
    // later cases collide with.
    return {
        Insert(ItemRow{.itemNo = 1, .title = "a", .position = {60, 10}}),
        Insert(ItemRow{.itemNo = 2, .title = "b", .position = {160, 10}}),
        Insert(ItemRow{.itemNo = 3, .title = "t", .textExt = "txt", .position = {260, 10}}),
        Insert(ItemRow{.itemNo = 6, .title = "gone", .position = {360, 10}}),
        Insert(StackRow{.stackNo = 1, .title = "s", .curPageNo = 1, .position = {60, 200}}),
        Insert(ItemRow{.itemNo = 4, .title = "p1", .stackNo = 1, .pageNo = 1}),
        Insert(ItemRow{.itemNo = 5, .title = "p2", .stackNo = 1, .pageNo = 2}),
        Insert(StackRow{.stackNo = 2, .title = "other", .curPageNo = 1, .position = {260, 200}}),
        Insert(ItemRow{.itemNo = 7, .title = "o1", .stackNo = 2, .pageNo = 1}),
        ThumbRow(1, Solid(Qt::red, 80, 80)),
        ThumbRow(2, Solid(Qt::green, 80, 80)),
        ThumbRow(3, Solid(Qt::blue, 80, 80)),
        ThumbRow(4, Solid(Qt::gray, 80, 80)),
        ThumbRow(6, Solid(Qt::cyan, 80, 80)),
        ThumbRow(7, Solid(Qt::yellow, 80, 80))};
}

// Also rebuilt from inside a test: the page title cases call SetUp again for each case, so it must
// work on a fixture that has been taken down by hand.
class TitleEditTest : public PaneTest {
protected:
    void SetUp() override {
        // The folder has to exist before files can be written into it, and the files are there
        // before the pane opens. Each file holds its own original name, so its content still tells
        // where it came from after a rename: "x.png" containing "a.png" is the moved page of item
        // "a". Nothing is written for "gone".
        MakeFolder(Documents());
        for (const char* name :
             {"a.png", "b.png", "t.png", "t.png.txt", "p1.png", "p2.png", "o1.png"})
            Write(name, name);
        Open();
        QCoreApplication::processEvents();
    }

public:
    // Path and Write are public because the `before` functions of the page cases call them through
    // a TitleEditTest reference from a derived test class, where protected members would not be
    // accessible.
    std::string Path(const std::string& name) const { return platform::JoinPath(folder, name); }
    void Write(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is on disk when
        // this returns. An existing file is overwritten.
        std::ofstream(Path(name)) << content;
    }

protected:
    // The file's content, or nothing when it is not there.
    std::optional<std::string> Read(const std::string& name) const {
        // A missing file gives nullopt while an empty one gives an empty string, so
        // EXPECT_FALSE(Read(...)) holds for an absent file and not for one that merely lost its
        // content.
        std::ifstream in(Path(name));
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Searches by key, so tests do not depend on the order of the cells. A key without a cell
    // fails the test, but a reference must still be returned, so the caller goes on with the first
    // cell.
    CThumbnailCell& Of(ObjectKey key) {
        for (int i = 0; i < pane->CellCount(); ++i) {
            if (Cell(i).Key() == key) return Cell(i);
        }
        ADD_FAILURE() << "no cell " << key.Kind << "/" << key.Number;
        return Cell(0);
    }
    // Reads the record from the database and not from the cell, so a title that changed only on
    // screen is noticed. EXPECT is used because ASSERT cannot return from a function that has a
    // value to give back.
    ItemInfo Item(int itemNo) {
        ItemInfo info;
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, info), 0);
        return info;
    }
    StackInfo Stack(int stackNo) {
        StackInfo info;
        EXPECT_EQ(document.FolderDb().GetStackInfo(stackNo, info), 0);
        return info;
    }

    // Opens the editor over caption `type` of the cell, types `text` over
    // the title and ends with `key`; the end is handled.
    void Retype(CThumbnailCell& cell, int type, const QString& text, Qt::Key key = Qt::Key_Return) {
        // A failed ASSERT in here leaves only Retype; the calling test continues. Callers ask the
        // cell for its editor again afterwards, since the one used here may have been closed or
        // followed by a newly opened one.
        cell.BeginTitleEdit(type);
        CThumbnailTitleEdit* editor = cell.TitleEditor(type);
        ASSERT_NE(editor, nullptr);
        // The editor opens with the whole title selected, so one Backspace empties it. The case
        // with an empty `text` therefore really commits an empty title.
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Inserted as a string and not key by key, so Japanese titles need no input method.
        editor->insert(text);
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
    }

    // Holds everything shown since `shown` was last cleared; tests that run several cases clear it
    // before each one.
    std::vector<std::string> Shown() { return prompts.prompter.texts(); }
    // The records keep dates as plain year, month, day integers such as 20240301, and this gives
    // the current day in the same form.
    std::int32_t Today() const { return platform::OleDate::Now().ToYmd(); }
};

const ObjectKey kItemA{ObjectKey::kItem, 1};
const ObjectKey kItemT{ObjectKey::kItem, 3};
const ObjectKey kItemGone{ObjectKey::kItem, 6};
const ObjectKey kStackS{ObjectKey::kStack, 1};

// The other tests call BeginTitleEdit directly; this one posts the caption click to the cell, so
// the way from the click message to the open editor is covered too.
TEST_F(TitleEditTest, TheEditorOpensOverItsLineWithTheStoredTitleSelectedAndSetsTheEditFlag) {
    CThumbnailCell& stack = Of(kStackS);
    stack.SetSelected(true);
    for (const int type : {kDocument, kPage}) {
        const CThumbnailTextLine& line =
            type == kDocument ? stack.DocumentTitleLine() : stack.PageTitleLine();
        // The message is only queued here. The editor exists once processEvents has delivered it.
        platform::PostPrivateMessage(&stack, WM_CAPTION_CLICK, cell_layout::kMkLeftButton, type,
                                     ToMessageKey(stack.Key()));
        QCoreApplication::processEvents();
        CThumbnailTitleEdit* editor = stack.TitleEditor(type);
        ASSERT_NE(editor, nullptr) << type;
        EXPECT_TRUE(editor->isVisible());
        // On a stack the two captions belong to different records: the document line edits the
        // stack's title "s", the page line the title "p1" of its current page.
        EXPECT_EQ(editor->text(), type == kDocument ? "s" : "p1");
        EXPECT_EQ(editor->selectedText(), editor->text());
        EXPECT_EQ(editor->geometry(), line.geometry().adjusted(0, 0, 20, 0));
        EXPECT_EQ(editor->Id(), type == kDocument ? 2205 : 2206);
        EXPECT_TRUE(host.labelEditing);
        // Each round closes its editor, so the edit flag must have dropped to false before the
        // second caption is opened.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(stack.TitleEditor(type), nullptr);
        EXPECT_FALSE(host.labelEditing);
    }
    // Two rounds with one change on opening and one on closing each. A flag set twice, or dropped
    // and raised again while an editor is open, would lengthen this list.
    EXPECT_EQ(host.labelEditingChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TitleEditTest, TheEditorReachesNoFurtherThanThePane) {
    CThumbnailCell& cell = Of(kItemA);
    // With the line's right edge at column R the pane becomes R + 5 wide and its last column is R
    // + 4. The usual 20 extra pixels would reach R + 20, so the editor must be cut down to 4
    // extra. QRect::right() is inclusive, hence the width less one below.
    pane->resize(cell.PageTitleLine().geometry().right() + 5, 480);
    QCoreApplication::processEvents();
    cell.BeginTitleEdit(kPage);
    ASSERT_NE(cell.TitleEditor(kPage), nullptr);
    EXPECT_EQ(cell.TitleEditor(kPage)->geometry().right(),
              cell.PageTitleLine().parentWidget()->width() - 1);
}

TEST_F(TitleEditTest, EscapeChangesNothing) {
    // "x" is a title Enter would accept, as the page cases show, so only Escape can be what keeps
    // the record, the file and the caption as they were.
    Retype(Of(kItemA), kPage, "x", Qt::Key_Escape);
    EXPECT_EQ(Item(1).Title, "a");
    EXPECT_EQ(Read("a.png"), "a.png");
    EXPECT_FALSE(Read("x.png"));
    EXPECT_EQ(Of(kItemA).PageTitleLine().Text(), "a");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TitleEditTest, AClickOutsideCommitsAndGoesNoFurther) {
    CThumbnailCell& cell = Of(kItemA);
    CThumbnailCell& other = Of(ObjectKey{ObjectKey::kItem, 2});
    cell.BeginTitleEdit(kPage);
    CThumbnailTitleEdit* editor = cell.TitleEditor(kPage);
    ASSERT_NE(editor, nullptr);
    // Replaces the selected "a", so the title becomes "x" and not "ax".
    editor->insert("x");
    // The click goes to another cell. It has to end the edit as Enter would and then be swallowed,
    // which is why that cell must stay unselected below.
    QTest::mouseClick(&other, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.TitleEditor(kPage), nullptr);
    EXPECT_EQ(Item(1).Title, "x");
    EXPECT_EQ(Read("x.png"), "a.png");
    EXPECT_FALSE(other.IsSelected()) << "the click reached the cell under it";
    EXPECT_FALSE(host.labelEditing);
}

TEST_F(TitleEditTest, LosingTheFocusCommits) {
    pane->activateWindow();
    // A widget has the focus only while its window is the active one. Without this wait the editor
    // could not have it, and there would be nothing to lose.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    CThumbnailCell& cell = Of(kItemA);
    cell.BeginTitleEdit(kPage);
    CThumbnailTitleEdit* editor = cell.TitleEditor(kPage);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->insert("x");
    // Moves the focus by code, without a mouse event, so the commit cannot come from the handling
    // of clicks outside the editor.
    Of(ObjectKey{ObjectKey::kItem, 2}).setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.TitleEditor(kPage), nullptr);
    EXPECT_EQ(Item(1).Title, "x");
    EXPECT_EQ(Read("x.png"), "a.png");
}

// Each case retypes one caption and ends with Enter.
struct Rename {
    const char* name;
    ObjectKey key;
    // Which caption is retyped, kDocument or kPage.
    int type;
    QString typed;
    std::string stored;                  // the title in the records afterwards
    std::optional<std::string> message;  // what the user is told, if anything
    bool reopened;                       // the editor is open again with `stored`
};

TEST_F(TitleEditTest, DocumentTitlesFollowTheRules) {
    const std::string tooLong(201, 'x');
    // A document's title has to differ from those of other documents only: item "a" does not stop
    // the stack from becoming "a", while stack "other" does refuse its own title. Blanks are
    // dropped before the comparison with the old title, so " s " counts as unchanged. A refusal
    // keeps "s", shows one message and opens the editor again.
    const Rename cases[] = {
        {"a new title is stored", kStackS, kDocument, "会議", "会議", std::nullopt, false},
        {"blanks around it are dropped", kStackS, kDocument, "  会議  ", "会議", std::nullopt,
         false},
        {"the same title stores nothing", kStackS, kDocument, " s ", "s", std::nullopt, false},
        {"a page's title may be taken", kStackS, kDocument, "a", "a", std::nullopt, false},
        {"empty", kStackS, kDocument, "", "s", "タイトルを入力して下さい。", true},
        {"too long", kStackS, kDocument, QString::fromStdString(tooLong), "s",
         "タイトルが長すぎます。", true},
        {"forbidden", kStackS, kDocument, "a*b", "s", kForbidden, true},
        {"another document's", kStackS, kDocument, "other", "s",
         kSameTitle + "other 」が存在します。\n別のタイトルを指定してください。", true},
    };
    for (const Rename& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the title left by the case before, "会議" for example, is
        // set back to "s" in the database. Fill then has the cells show it, and only after that is
        // the cell looked up.
        ASSERT_EQ(document.FolderDb().SetStackInfo(StackInfo{.StackNo = 1, .StackTitle = "s"},
                                                   fieldmask::kStackTitle),
                  0);
        Fill(false);
        QCoreApplication::processEvents();
        prompts.prompter.shown.clear();
        // Read just before typing: an earlier case may already have left today's date on the
        // stack, so no fixed date would do for the cases that change nothing.
        const std::int32_t before = Stack(1).LastModifiedDate;
        CThumbnailCell& cell = Of(c.key);
        Retype(cell, c.type, c.typed);
        const StackInfo stack = Stack(1);
        EXPECT_EQ(stack.StackTitle, c.stored);
        // Either exactly the expected message or none; an additional one fails too.
        EXPECT_EQ(Shown(), c.message ? std::vector{*c.message} : std::vector<std::string>{});
        EXPECT_EQ(cell.DocumentTitleLine().Text(), c.stored);
        const bool changed = c.stored != "s";
        EXPECT_EQ(stack.LastModifiedDate, changed ? Today() : before);
        if (changed) {
            // The holder keeps its own copy of the name for the cell's index, and it has to follow
            // the record.
            EXPECT_EQ(document.Holder().GetAt(cell.GetIndex()).Name, c.stored);
        }
        CThumbnailTitleEdit* editor = cell.TitleEditor(c.type);
        // Stops the test on a mismatch, since an editor left open would carry over into the next
        // case.
        ASSERT_EQ(editor != nullptr, c.reopened);
        if (editor != nullptr) {
            // The editor comes back with the stored title and not with what was refused: after
            // "a*b" it shows "s".
            EXPECT_EQ(editor->text().toStdString(), c.stored);
            EXPECT_TRUE(host.labelEditing);
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
}

// Page and item titles, in fresh folders: the records, the files on disk
// (page file and attached text) and what the user is told.
struct PageRename {
    const char* name;
    ObjectKey key;
    // The item whose record is renamed. It differs from the key's number for a stack: stack 1 is
    // retyped, but the title belongs to item 4, its current page.
    int itemNo;
    QString typed;
    std::string stored;
    std::optional<std::string> message;
    bool reopened;
    // The page files afterwards, name and content (nothing: no such file).
    std::vector<std::pair<std::string, std::optional<std::string>>> files;
    // Runs once the folder has been made and opened, to put a file in the way or change one.
    std::function<void(TitleEditTest&)> before = nullptr;
};

TEST_F(TitleEditTest, PageAndItemTitlesRenameTheirFiles) {
    const std::string tooLongExt = "タイトルの拡張子が長すぎます。";
    // Item titles are compared without regard to case, so "B" is refused beside "b", yet "A" is
    // accepted for "a" because an item does not collide with itself. Pages of other stacks count
    // as well: "o1" is taken. "stray" has no record, only a file, so the disk must be looked at
    // too. A mode of 0444 does not by itself stop a rename on Linux, which needs write permission
    // on the folder, so the refusal has to come from a test of the page. That case also leaves the
    // editor closed, unlike the refused titles.
    const PageRename cases[] = {
        {"an item",
         kItemA,
         1,
         "x",
         "x",
         std::nullopt,
         false,
         {{"x.png", "a.png"}, {"a.png", std::nullopt}}},
        {"only the letter case",
         kItemA,
         1,
         "A",
         "A",
         std::nullopt,
         false,
         {{"A.png", "a.png"}, {"a.png", std::nullopt}}},
        {"a page of a stack",
         kStackS,
         4,
         "q1",
         "q1",
         std::nullopt,
         false,
         {{"q1.png", "p1.png"}, {"p1.png", std::nullopt}}},
        {"with its attached text",
         kItemT,
         3,
         "u",
         "u",
         std::nullopt,
         false,
         {{"u.png", "t.png"},
          {"u.png.txt", "t.png.txt"},
          {"t.png", std::nullopt},
          {"t.png.txt", std::nullopt}}},
        {"an item whose file is missing",
         kItemGone,
         6,
         "here",
         "here",
         std::nullopt,
         false,
         {{"here.png", std::nullopt}}},
        {"the same title stores nothing",
         kItemA,
         1,
         "a ",
         "a",
         std::nullopt,
         false,
         {{"a.png", "a.png"}}},
        {"empty", kItemA, 1, "", "a", "タイトルを入力してください。", true, {{"a.png", "a.png"}}},
        {"forbidden", kItemA, 1, "a:b", "a", kForbidden, true, {{"a.png", "a.png"}}},
        {"another item's",
         kItemA,
         1,
         "B",
         "a",
         kSameTitle + "B.png 」が存在します。\n別のタイトルを指定してください。",
         true,
         {{"a.png", "a.png"}, {"b.png", "b.png"}}},
        {"a page of another stack",
         kItemA,
         1,
         "o1",
         "a",
         kSameTitle + "o1.png 」が存在します。\n別のタイトルを指定してください。",
         true,
         {{"a.png", "a.png"}}},
        {"a file on disk under the new name",
         kItemA,
         1,
         "stray",
         "a",
         "このファイル名はすでに存在します。",
         true,
         {{"a.png", "a.png"}, {"stray.png", "mine"}},
         [](TitleEditTest& t) { t.Write("stray.png", "mine"); }},
        {"a read-only page",
         kItemA,
         1,
         "x",
         "a",
         "このファイルは書き込み禁止です。",
         false,
         {{"a.png", "a.png"}, {"x.png", std::nullopt}},
         [](TitleEditTest& t) { ::chmod(t.Path("a.png").c_str(), 0444); }},
    };
    for (const PageRename& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the folder as made.
        windows.realThumbnails = nullptr;
        // The view goes first, then the document closes the folder, and only then are the files
        // deleted, so nothing still has the database open when SetUp makes it anew.
        port.reset();
        pane.reset();
        document.CloseCurrentFolder();
        prompts.prompter.shown.clear();
        std::filesystem::remove_all(folder);
        SetUp();
        if (c.before) c.before(*this);
        CThumbnailCell& cell = Of(c.key);
        Retype(cell, kPage, c.typed);
        const ItemInfo item = Item(c.itemNo);
        EXPECT_EQ(item.Title, c.stored);
        // The title is typed without the extension, and renaming leaves the extension alone.
        EXPECT_EQ(item.ItemExt, "png");
        EXPECT_EQ(Shown(), c.message ? std::vector{*c.message} : std::vector<std::string>{});
        for (const auto& [name, content] : c.files)
            EXPECT_EQ(Read(name), content) << name;
        CThumbnailTitleEdit* editor = cell.TitleEditor(kPage);
        ASSERT_EQ(editor != nullptr, c.reopened);
        if (editor != nullptr) {
            EXPECT_EQ(editor->text().toStdString(), c.stored);
        }
        // True for the cases that store a new title. "a " is trimmed to "a" and takes the other
        // branch together with the refusals, where caption and date must be untouched. The refused
        // cases all use item "a", so the caption there can be compared with "a".
        if (!c.message && c.typed.trimmed() != "a") {
            EXPECT_EQ(cell.PageTitleLine().Text(), c.stored);
            EXPECT_EQ(item.LastModifiedDate, Today());
            EXPECT_EQ(item.LastAccessedDate, Today());
            if (c.key.Kind == ObjectKey::kStack) {
                // Renaming a page counts as a change to the stack that holds it.
                EXPECT_EQ(Stack(c.key.Number).LastModifiedDate, Today());
            } else {
                // For a single item the holder's name is the file name: title "x" gives "x.png".
                EXPECT_EQ(document.Holder().GetAt(cell.GetIndex()).Name, c.stored + ".png");
            }
        } else {
            EXPECT_EQ(cell.PageTitleLine().Text(), "a");
            // The date the record had when the folder was made.
            EXPECT_EQ(item.LastModifiedDate, 20240301);
        }
    }
}

TEST_F(TitleEditTest, AFileUnderTheAttachedTextsNewNameIsNeverDeleted) {
    // "u.png" stays free, so the title passes and the page itself could be renamed; only the
    // attached text finds its new name taken. Both files must then end under their old names, and
    // the editor stays closed.
    Write("u.png.txt", "the user's own");
    CThumbnailCell& cell = Of(kItemT);
    Retype(cell, kPage, "u");
    EXPECT_EQ(Shown(), std::vector<std::string>{"アタッチテキストの名前の変更に失敗しました。"});
    EXPECT_EQ(Read("u.png.txt"), "the user's own");
    EXPECT_EQ(Read("t.png"), "t.png");
    EXPECT_EQ(Read("t.png.txt"), "t.png.txt");
    EXPECT_FALSE(Read("u.png"));
    EXPECT_EQ(Item(3).Title, "t");
    EXPECT_EQ(cell.TitleEditor(kPage), nullptr);
    EXPECT_EQ(cell.PageTitleLine().Text(), "t");
}

// The store fails at each of its statements in turn: wherever it fails, the
// records and the files agree, and a failure after the files were renamed
// moves them back and keeps the old title.
TEST_F(TitleEditTest, AFailedDatabaseWriteRenamesTheFilesBack) {
    // Set by any round whose fault fired. It keeps the test from passing when the very first round
    // already goes through without a failure.
    bool failedAfterRename = false;
    // Round n lets statement n fail. If a commit ran three statements, rounds 1 to 3 would fail
    // and round 4 would find nothing left to break, store "u" and end the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        prompts.prompter.shown.clear();
        CThumbnailCell& cell = Of(kItemT);
        // Written out instead of calling Retype, so that the fault covers only the commit and not
        // the opening of the editor.
        cell.BeginTitleEdit(kPage);
        CThumbnailTitleEdit* editor = cell.TitleEditor(kPage);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Backspace);
        editor->insert("u");
        bool fired = false;
        {
            // The fault ends with this block, because the checks below read the database
            // themselves and would otherwise be able to trip it. Fired() is therefore asked while
            // it still stands.
            const ScopedStatementFault fault(n);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            fired = fault.Fired();
        }
        if (!fired) {
            EXPECT_EQ(Item(3).Title, "u");
            EXPECT_EQ(Read("u.png"), "t.png");
            EXPECT_EQ(Read("u.png.txt"), "t.png.txt");
            break;
        }
        // An ASSERT, because the next round starts from the same records and files and means
        // nothing if this one left the new title behind.
        ASSERT_EQ(Item(3).Title, "t");
        EXPECT_EQ(Read("t.png"), "t.png");
        EXPECT_EQ(Read("t.png.txt"), "t.png.txt");
        EXPECT_FALSE(Read("u.png"));
        EXPECT_FALSE(Read("u.png.txt"));
        EXPECT_EQ(cell.PageTitleLine().Text(), "t");
        EXPECT_EQ(Shown().size(), 1u);
        failedAfterRename = true;
        // Ends the loop should the fault fire in every round.
        ASSERT_LT(n, 50);
    }
    EXPECT_TRUE(failedAfterRename);
}

// A folder with a page's title being retyped in its cell, as the user sees
// it; MB_TITLE_EDIT_SCREENSHOT names the picture to save, made on an X
// server.
TEST_F(PaneTest, ACellsTitleEditorAsTheUserSeesIt) {
    std::vector<std::string> rows;
    const char* const names[] = {"見積書", "請求書", "納品書", "議事録", "カタログ", "memo"};
    for (int i = 0; i < 6; ++i) {
        const int itemNo = 100 + i;
        rows.push_back(Insert(ItemRow{.itemNo = itemNo, .title = names[i]}));
        // The hues run 0, 47, 94, 141, 188 and 235, so the six thumbnails are easy to tell apart
        // in the picture.
        rows.push_back(ThumbRow(itemNo, Solid(QColor::fromHsv(i * 47 % 360, 70, 245), 90, 110)));
    }
    MakeFolder(rows);
    const char* path = std::getenv("MB_TITLE_EDIT_SCREENSHOT");
    if (path != nullptr) {
        // Set before the pane opens, so its widgets start with this font. The size stays that of
        // the application, and ordinary runs keep their own font.
        QFont font(pane_art::kJapaneseFamily);
        font.setPointSizeF(QApplication::font().pointSizeF());
        QApplication::setFont(font);
    }
    Open(QSize(560, 300));
    // The rows carry no positions, so the pane has to lay the cells out itself.
    pane->ArrangeThumbnails(1, true, false);
    QCoreApplication::processEvents();
    CThumbnailCell& cell = Cell(1);
    cell.SetSelected(true);
    cell.BeginTitleEdit(CThumbnailTextLine::kPageTitle);
    CThumbnailTitleEdit* editor = cell.TitleEditor(CThumbnailTextLine::kPageTitle);
    ASSERT_NE(editor, nullptr);
    // Replaces the selected title but is never committed; the test ends with the editor open, as
    // the picture needs it.
    editor->insert(QString::fromUtf8("カタログ 春"));
    QCoreApplication::processEvents();
    if (path != nullptr) {
        // Gives a real window server time to show and paint the window before it is grabbed.
        QTest::qWait(300);
        EXPECT_TRUE(pane->grab().save(QString::fromLocal8Bit(path)));
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
}  // namespace pane_testing
