// The viewer's edit commands 3040 to 3045 (undo, cut, copy, paste, delete,
// select all) on one of its plain-text editors, and when each is enabled;
// the text and registration-data frames share them.
#pragma once

class QPlainTextEdit;

namespace viewer {

bool IsEditCommand(int id);
// Runs command `id` on `editor`; select all also scrolls the caret into view.
void RunEditCommand(QPlainTextEdit& editor, int id);
// Undo needs an undo step, paste text on the clipboard and a writable
// editor, select all a non-empty text, cut, copy and delete a selection.
bool EditCommandEnabled(const QPlainTextEdit& editor, int id);

}  // namespace viewer
