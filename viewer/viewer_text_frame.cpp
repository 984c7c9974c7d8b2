/*
 * Keeps an editor and the text file attached to the shown page in step. LoadText settles the path
 * and whether the text may be edited, typing or AppendText changes it, and SaveText writes or
 * removes the file. Two flags carry the state between these calls: read-only also means that
 * nothing is written back, and an unmodified document makes SaveText do nothing. The page comes
 * from the shared viewer state, so a changed text must be saved before that state moves to another
 * page, and LoadText called after it.
 */
#include "viewer/viewer_text_frame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <cerrno>
#include <climits>

#include "app/core/command_ids.h"
#include "import/import_names.h"
#include "panes/popup_menu_runner.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "viewer/viewer_edit_commands.h"
#include "viewer/viewer_state.h"

namespace {

constexpr char kLoadCaption[] = "付属テキストの読み込み";
constexpr char kSaveCaption[] = "付属テキストの保存";
constexpr char kEditableExtension[] = "TXT";

// Looks at the owner's write bit alone. A failed stat counts as not protected and leaves the error
// to the read that follows.
bool IsWriteProtected(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

// Too long to name a file: a name longer than its folder takes, or a path
// longer than the system takes.
bool IsTooLong(const std::string& path) {
    // PATH_MAX counts the closing null byte, so a path of exactly that length is already too long.
    return path.size() >= PATH_MAX ||
           platform::FileNameOf(path).size() > FileNameLimit(std::string(platform::FolderOf(path)));
}

}  // namespace

CViewerTextFrame::CViewerTextFrame(ViewerState& state, QWidget* parent)
    : QPlainTextEdit(parent), state_(state) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The text's extension is added after the page's own, so "a.bmp" and "a.png" in one folder have
// separate texts.
std::string CViewerTextFrame::PathWith(const std::string& extension) const {
    const ItemInfo& item = state_.item;
    return platform::JoinPath(state_.folderPath, item.Title + "." + item.ItemExt + "." + extension);
}

// Read-only is what keeps SaveText from writing later; what the editor shows is left as it is.
void CViewerTextFrame::Refuse(const char* message) {
    platform::Warn(message, kLoadCaption);
    setReadOnly(true);
}

void CViewerTextFrame::LoadText() {
    // The frame is used for page after page, so a refusal, text or modified mark from the last
    // page has to go first.
    setReadOnly(false);
    clear();
    document()->setModified(false);
    const std::string& extension = state_.item.TextExt;
    if (extension.empty()) {
        // The path is prepared but no file is made; that happens in SaveText once there is
        // something to store.
        textPath_ = PathWith(kEditableExtension);
        return;
    }
    if (!platform::EqualsIgnoreAsciiCase(extension, kEditableExtension)) {
        textPath_.clear();
        return Refuse(
            "編集できないフォーマットがアタッチされています。\n付属テキストの編集は出来ません。");
    }
    // The extension is used as recorded, "txt" or "TXT", since the file's name may depend on
    // letter case even though the test above does not.
    textPath_ = PathWith(extension);
    if (IsTooLong(textPath_)) {
        return Refuse("付属テキストファイルのパスがが不正です。\n付属テキストが読み込めません。");
    }
    if (platform::KindOf(textPath_) == platform::EntryKind::Missing) return;
    // No return here: a protected file is still read and shown, just not editable.
    if (IsWriteProtected(textPath_)) {
        Refuse(
            "付属テキストファイルが書き込み禁止になっています。\n付属テキストの編集は出来ません。");
    }
    const std::optional<std::string> bytes = platform::ReadFileBytes(textPath_);
    if (!bytes) {
        return Refuse(
            "付属テキストファイルがロックされています。\n付属テキストの編集は出来ません。");
    }
    const std::optional<std::string> text = platform::TextFromUnknownEncoding(*bytes);
    setPlainText(QString::fromStdString(text.value_or(platform::Cp932ToUtf8Lossy(*bytes))));
    document()->setModified(false);
    // Bytes of neither encoding are shown as far as they read, and kept from
    // being written back in that form.
    if (!text && !isReadOnly()) {
        // A write-protected file was refused above, so the user does not get a second message for
        // it.
        Refuse("付属テキストファイルの文字コードが不正です。\n付属テキストの編集は出来ません。");
    }
}

// The extension in the state changes only after the file operation succeeded, so a failure leaves
// the page's record matching the disk and the text still modified. A text typed and emptied again
// on a page that had none touches no file, yet clears the mark and returns true.
bool CViewerTextFrame::SaveText() {
    if (isReadOnly() || !document()->isModified()) return false;
    if (textPath_.empty()) textPath_ = PathWith(kEditableExtension);
    std::string& extension = state_.item.TextExt;
    if (!document()->isEmpty()) {
        if (!WriteText()) return false;
        if (extension.empty()) extension = kEditableExtension;
    } else if (!extension.empty()) {
        if (!RemoveText()) return false;
        extension.clear();
    }
    document()->setModified(false);
    return true;
}

// The text replaces the file as a whole or not at all.
bool CViewerTextFrame::WriteText() {
    if (platform::WriteFileAtomically(textPath_, toPlainText().toStdString())) return true;
    platform::Warn("付属テキストファイルが書き込めません。\n付属テキストは保存されません。",
                   kSaveCaption);
    return false;
}

bool CViewerTextFrame::RemoveText() {
    // A file that is already gone counts as removed, since the wanted result holds.
    if (::unlink(textPath_.c_str()) == 0 || errno == ENOENT) return true;
    platform::Warn("付属テキストファイルが削除できません。\n付属テキストは保存されません。",
                   kSaveCaption);
    return false;
}

void CViewerTextFrame::AppendText(const std::string& text) {
    if (isReadOnly()) {
        return platform::Warn(
            "付属テキストは書き込み禁止になっています。。\nテキストの付加はできません。",
            "テキスト");
    }
    if (text.empty()) return;
    // insertPlainText replaces the selection; moving the cursor to the end drops it first, so
    // selected text is not overwritten.
    moveCursor(QTextCursor::End);
    insertPlainText(QString::fromStdString(text));
    document()->setModified(true);
}

// Unsaved changes are dropped without a question, so SaveText has to come before this.
void CViewerTextFrame::ReleaseText() {
    clear();
    textPath_.clear();
}

void CViewerTextFrame::OnEditCommand(int id) {
    if (hasFocus() && viewer::IsEditCommand(id)) viewer::RunEditCommand(*this, id);
}

void CViewerTextFrame::OnUpdateEditCommand(int id, CommandState& state) const {
    state.enabled = hasFocus() && viewer::EditCommandEnabled(*this, id);
}

// The entries are enabled without asking for the focus, unlike in OnUpdateEditCommand.
std::unique_ptr<QMenu> CViewerTextFrame::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const struct {
        int id;
        const char* text;
    } entries[] = {{kCmdViewerUndo, "元に戻す(&U)"}, {kCmdViewerCut, "切り取り(&T)"},
                   {kCmdViewerCopy, "コピー(&C)"},   {kCmdViewerPaste, "貼り付け(&P)"},
                   {kCmdViewerDelete, "削除(&D)"},   {kCmdViewerSelectAll, "すべてを選択(&A)"}};
    for (const auto& [id, text] : entries) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(viewer::EditCommandEnabled(*this, id));
    }
    return menu;
}

void CViewerTextFrame::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    // A result that is no edit command, as when nothing was chosen, runs nothing.
    if (const int id = RunPopupMenu(*menu, event->globalPos()); viewer::IsEditCommand(id))
        viewer::RunEditCommand(*this, id);
}
