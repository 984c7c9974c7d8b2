// The attached-text frame offscreen over real files: what each kind of
// attached text loads as, and what saving writes, removes and refuses.
#include "viewer/viewer_text_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/command_ids.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "viewer/viewer_state.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// These message constants are compared as whole strings with what the prompter recorded, so
// wording, punctuation and the line break must match the frame's own messages exactly.
constexpr char kUnsupported[] =
    "編集できないフォーマットがアタッチされています。\n付属テキストの編集は出来ません。";
constexpr char kBadPath[] =
    "付属テキストファイルのパスがが不正です。\n付属テキストが読み込めません。";
constexpr char kWriteProtected[] =
    "付属テキストファイルが書き込み禁止になっています。\n付属テキストの編集は出来ません。";
constexpr char kLocked[] =
    "付属テキストファイルがロックされています。\n付属テキストの編集は出来ません。";
constexpr char kBadEncoding[] =
    "付属テキストファイルの文字コードが不正です。\n付属テキストの編集は出来ません。";
constexpr char kNotWritten[] =
    "付属テキストファイルが書き込めません。\n付属テキストは保存されません。";

// Anything other than a missing entry counts, so a directory of that name would also be reported
// as existing.
bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

// Member order matters: the application must exist before the frame, which is a widget, and the
// state must outlive the frame built on it. The frame is constructed before the constructor body
// fills the state, and tests go on changing the state afterwards, so they depend on the frame
// reading it at call time.
class ViewerTextFrameTest : public ::testing::Test {
protected:
    ViewerTextFrameTest() {
        state.folderPath = folder.path();
        state.item.Title = "scan";
        state.item.ItemExt = "bmp";
    }

    // The name is the title, the item's extension and then the text's extension: "scan" + "bmp" +
    // "TXT" gives scan.bmp.TXT.
    std::string TextFile() const { return folder / "scan.bmp.TXT"; }
    std::string Shown() const { return frame.toPlainText().toStdString(); }

    // Moving to the end first drops any selection, so the text is appended and replaces nothing.
    // Qt's read-only flag stops user input only, so this still changes a read-only document.
    void Type(const std::string& text) {
        frame.moveCursor(QTextCursor::End);
        frame.insertPlainText(QString::fromStdString(text));
    }

    QApplication& application = testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir folder;
    ViewerState state;
    CViewerTextFrame frame{state};
};

TEST_F(ViewerTextFrameTest, LoadShowsTheTextOrRefusesToEditIt) {
    const std::string japanese = "日本語の\nテキスト";
    const struct {
        const char* name;
        std::string textExt;
        std::string title = "scan";
        // No value means the row creates no file, which differs from creating an empty one.
        std::optional<std::string> file;  // bytes of scan.bmp.<ext>; nothing: no file
        mode_t mode = 0644;
        std::string shown;
        bool readOnly;
        std::string path;  // relative to the folder; empty: none
        std::vector<std::string> messages;
    } cases[] = {
        {"no text yet", "", "scan", std::nullopt, 0644, "", false, "scan.bmp.TXT", {}},
        {"a format of its own", "DOC", "scan", "document", 0644, "", true, "", {kUnsupported}},
        {"a name too long",
         "TXT",
         std::string(260, 'n'),
         std::nullopt,
         0644,
         "",
         true,
         std::string(260, 'n') + ".bmp.TXT",
         {kBadPath}},
        {"a missing file", "TXT", "scan", std::nullopt, 0644, "", false, "scan.bmp.TXT", {}},
        {"a UTF-8 file", "TXT", "scan", japanese, 0644, japanese, false, "scan.bmp.TXT", {}},
        {"a CP932 file with CR LF",
         "TXT",
         "scan",
         *platform::Utf8ToCp932("日本語の\r\nテキスト"),
         0644,
         japanese,
         false,
         "scan.bmp.TXT",
         {}},
        {"a lower-case extension", "txt", "scan", "memo", 0644, "memo", false, "scan.bmp.txt", {}},
        {"a write-protected file",
         "TXT",
         "scan",
         japanese,
         0444,
         japanese,
         true,
         "scan.bmp.TXT",
         {kWriteProtected}},
        {"an unreadable file", "TXT", "scan", japanese, 0200, "", true, "scan.bmp.TXT", {kLocked}},
        {"bytes of neither encoding",
         "TXT",
         "scan",
         std::string("ab\x80\xff"),
         0644,
         platform::Cp932ToUtf8Lossy("ab\x80\xff"),
         true,
         "scan.bmp.TXT",
         {kBadEncoding}},
    };
    // The 0444 and 0200 rows need the system to enforce mode bits, which a superuser process
    // normally bypasses, so this object is kept for the whole loop.
    const testing_support::FilePermissionsApply permissions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh folder but shares one frame. LoadText must therefore undo what the
        // previous row left: the "DOC" and too-long-name rows end read-only, and the missing-file
        // row after them expects an editable, empty text.
        testing_support::TempDir pageFolder;
        state.folderPath = pageFolder.path();
        state.item.Title = c.title;
        state.item.TextExt = c.textExt;
        // For the too-long name this is 260 + 8 = 268 characters, more than common file systems
        // allow in one name, so that row leaves the file out.
        const std::string file = pageFolder / (c.title + ".bmp." + c.textExt);
        if (c.file) {
            WriteFile(file, *c.file);
            ::chmod(file.c_str(), c.mode);
        }
        prompts.prompter.shown.clear();
        frame.LoadText();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(frame.isReadOnly(), c.readOnly);
        // Filling the document while loading must not count as an edit, even when the load ends in
        // a refusal.
        EXPECT_FALSE(frame.document()->isModified());
        // Only the unsupported format yields no path; the other refused rows still report the path
        // they tried.
        EXPECT_EQ(frame.TextPath(), c.path.empty() ? "" : pageFolder / c.path);
        EXPECT_EQ(prompts.prompter.texts(), c.messages);
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "付属テキストの読み込み");
        // Typing makes the document differ from the file, so the refusal below can't be explained
        // by there being nothing to save.
        if (c.readOnly) {
            Type("x");
            EXPECT_FALSE(frame.SaveText()) << "a read-only text is never written";
            if (c.file) {
                ::chmod(file.c_str(), 0644);
                // The mode is reset first because the 0200 file could not be read back otherwise.
                EXPECT_EQ(ReadFile(file), *c.file);
            }
        }
        ::chmod(file.c_str(), 0644);
    }
}

TEST_F(ViewerTextFrameTest, ANewTextMakesItsFileAndAnEmptiedTextRemovesIt) {
    frame.LoadText();
    EXPECT_FALSE(frame.SaveText()) << "nothing typed";
    Type("メモ\n二行目");
    EXPECT_TRUE(frame.SaveText());
    EXPECT_EQ(ReadFile(TextFile()), "メモ\n二行目") << "UTF-8, no byte-order mark";
    EXPECT_EQ(state.item.TextExt, "TXT");
    EXPECT_FALSE(frame.document()->isModified());

    // This load finds the file through the "TXT" extension that the save put into the record.
    frame.LoadText();
    EXPECT_EQ(Shown(), "メモ\n二行目");
    Type("追記");
    EXPECT_TRUE(frame.SaveText());
    EXPECT_EQ(ReadFile(TextFile()), "メモ\n二行目追記");

    // An edit that leaves no text is still a change to save: the file is removed and the extension
    // cleared, and the save reports success.
    frame.selectAll();
    frame.textCursor().removeSelectedText();
    EXPECT_TRUE(frame.SaveText());
    EXPECT_FALSE(Exists(TextFile()));
    EXPECT_EQ(state.item.TextExt, "");
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// A text that cannot be written is told, stays modified and leaves the file
// and the record as they were.
TEST_F(ViewerTextFrameTest, AFailedWriteKeepsTheTextModifiedAndTheOldFile) {
    // The read-only folder below blocks the save only where mode bits are enforced.
    const testing_support::FilePermissionsApply permissions;
    const struct {
        const char* name;
        // The row without a file must come first, because each row ends with a successful save
        // that leaves scan.bmp.TXT in the shared folder.
        std::optional<std::string> before;  // the file before; nothing: none
    } cases[] = {{"a new file", std::nullopt}, {"an existing file", "元のテキスト"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) WriteFile(TextFile(), *c.before);
        state.item.TextExt = c.before ? "TXT" : "";
        frame.LoadText();
        Type("新しい");
        prompts.prompter.shown.clear();
        ::chmod(folder.path().c_str(), 0555);
        // With mode 0555 the folder accepts no new, renamed or removed entries, though an existing
        // file's own mode is unchanged. The folder is made writable again straight after, for the
        // retry and the clean-up.
        EXPECT_FALSE(frame.SaveText());
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{kNotWritten});
        EXPECT_TRUE(frame.document()->isModified());
        EXPECT_EQ(state.item.TextExt, c.before ? "TXT" : "");
        EXPECT_EQ(Exists(TextFile()), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(ReadFile(TextFile()), *c.before);
        }
        EXPECT_EQ(testing_support::SortedNames(folder.path()).size(), c.before ? 1u : 0u)
            << "no temporary file left behind";
        // The retry needs no further typing, since the failed save left the document modified.
        EXPECT_TRUE(frame.SaveText()) << "the next save writes it";
    }
}

TEST_F(ViewerTextFrameTest, AppendingToAWriteProtectedTextIsRefused) {
    WriteFile(TextFile(), "本文");
    state.item.TextExt = "TXT";
    frame.LoadText();
    frame.AppendText("OCR");
    EXPECT_EQ(Shown(), "本文OCR");
    EXPECT_TRUE(frame.document()->isModified());

    ::chmod(TextFile().c_str(), 0444);
    // Reloading drops the unsaved "OCR" and picks up the new mode. It also raises the load's own
    // write-protection message, which is cleared so that only the append's message is counted.
    frame.LoadText();
    prompts.prompter.shown.clear();
    frame.AppendText("OCR");
    EXPECT_EQ(Shown(), "本文");
    // This has to be an ASSERT, as the lines below index the first entry.
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text,
              "付属テキストは書き込み禁止になっています。。\nテキストの付加はできません。");
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, "テキスト");
}

TEST_F(ViewerTextFrameTest, ContextMenuAndEditCommandsFollowTheText) {
    // Paste depends on the clipboard, so it is filled before any menu is built.
    QApplication::clipboard()->setText(QStringLiteral("貼る"));
    frame.LoadText();
    // Collects the ids of enabled actions in menu order. The caller owns the menu, so the ids are
    // copied out before it is destroyed. An enabled action without an id would appear as 0 and
    // fail the comparison.
    const auto enabledInMenu = [this] {
        std::vector<int> ids;
        const std::unique_ptr<QMenu> menu = frame.MakeContextMenu();
        for (QAction* action : menu->actions())
            if (action->isEnabled()) ids.push_back(action->data().toInt());
        return ids;
    };
    EXPECT_EQ(enabledInMenu(), std::vector<int>{kCmdViewerPaste});
    Type("本文");
    frame.selectAll();
    EXPECT_EQ(enabledInMenu(),
              (std::vector<int>{kCmdViewerUndo, kCmdViewerCut, kCmdViewerCopy, kCmdViewerPaste,
                                kCmdViewerDelete, kCmdViewerSelectAll}));
    frame.setReadOnly(true);
    // Moving the cursor drops the selection, which accounts for cut, copy and delete going away;
    // paste goes because of the read-only flag.
    frame.moveCursor(QTextCursor::End);
    EXPECT_EQ(enabledInMenu(), (std::vector<int>{kCmdViewerUndo, kCmdViewerSelectAll}))
        << "no paste into a read-only text";
    frame.setReadOnly(false);

    CommandState command;
    frame.OnUpdateEditCommand(kCmdViewerSelectAll, command);
    EXPECT_FALSE(command.enabled) << "the frame has no focus";
    // The cursor holds no selection at this point, so a command that ran despite the missing focus
    // would show up as one.
    frame.OnEditCommand(kCmdViewerSelectAll);
    EXPECT_FALSE(frame.textCursor().hasSelection());
}

}  // namespace
