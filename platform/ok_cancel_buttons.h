// The OK and キャンセル buttons of a dialog, as its control ids 1 and 2
// (object names "c1" and "c2"), OK the default, wired to the dialog's accept
// and reject.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace platform {

// The buttons, made children of `dialog`, for the caller to lay out.
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);

}  // namespace platform
