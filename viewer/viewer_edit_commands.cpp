/*
 * Maps command ids onto the built-in operations of a QPlainTextEdit and tells from the editor, its
 * document and the clipboard whether a command applies; no state is kept between calls.
 */
#include "viewer/viewer_edit_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>

#include "app/core/command_ids.h"

namespace viewer {

// Tests a closed range, so the ids between undo and select all must stay contiguous and belong to
// the editor commands.
bool IsEditCommand(int id) {
    return id >= kCmdViewerUndo && id <= kCmdViewerSelectAll;
}

void RunEditCommand(QPlainTextEdit& editor, int id) {
    switch (id) {
        case kCmdViewerUndo:
            return editor.undo();
        case kCmdViewerCut:
            return editor.cut();
        case kCmdViewerCopy:
            return editor.copy();
        case kCmdViewerPaste:
            return editor.paste();
        case kCmdViewerDelete:
            // textCursor() returns a copy, but the copy edits the shared document and the editor's
            // own caret follows; without a selection nothing is removed.
            return editor.textCursor().removeSelectedText();
        case kCmdViewerSelectAll:
            editor.selectAll();
            return editor.ensureCursorVisible();
        default:
            return;
    }
}

bool EditCommandEnabled(const QPlainTextEdit& editor, int id) {
    switch (id) {
        case kCmdViewerUndo:
            return editor.document()->isUndoAvailable();
        case kCmdViewerCut:
        case kCmdViewerCopy:
        case kCmdViewerDelete:
            return editor.textCursor().hasSelection();
        case kCmdViewerPaste: {
            const QMimeData* data = QApplication::clipboard()->mimeData();
            return !editor.isReadOnly() && data != nullptr && data->hasText();
        }
        case kCmdViewerSelectAll:
            return !editor.document()->isEmpty();
        default:
            return false;
    }
}

}  // namespace viewer
