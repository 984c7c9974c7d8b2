// What the scanner dialog's density and saved-conditions pages share: their
// buttons, which Enter never presses, and their keys, Esc cancelling the
// dialog and Enter doing nothing.
#pragma once

class QKeyEvent;
class QPushButton;
class QString;
class QWidget;

namespace scanfront {

class ScanPageHost;

// A button named "c<id>" after its control.
QPushButton* MakePageButton(const char* text, int id, QWidget* parent);

// The control name "c<id>".
QString PageControlName(int id);

// Takes Esc (the dialog's cancel command) and Enter (nothing); false, with
// the event left alone, for any other key.
bool TakePageKey(QKeyEvent& event, ScanPageHost& host);

}  // namespace scanfront
