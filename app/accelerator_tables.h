// The program's accelerator tables: 100 the browser's, 101 the browser's
// while a label or title is edited in place (so that plain Ctrl+C and Ctrl+V
// reach the editor), 102 the viewer's. Applying a table gives its commands'
// actions their keys and takes the keys of the other tables away.
#pragma once

#include <QKeySequence>
#include <vector>

class CommandRouter;
class QWidget;

struct Accelerator {
    QKeySequence keys;
    int command;
};

// The entries of table 100, 101 or 102; none for another number.
const std::vector<Accelerator>& AcceleratorTable(int table);

// Binds the keys of `table` in `window` (the main window).
void ApplyAcceleratorTable(CommandRouter& router, QWidget& window, int table);
