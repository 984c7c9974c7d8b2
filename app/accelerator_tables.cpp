/*
 * Keeps the three key tables and moves their keys onto the actions that the router shares with
 * menus and bars. A change of mode is one call of ApplyAcceleratorTable with the new table's
 * number.
 */
#include "app/accelerator_tables.h"

#include <QWidget>

#include "app/command_router.h"
#include "app/core/command_ids.h"

namespace {

constexpr int kBrowser = 100;
constexpr int kEditing = 101;
constexpr int kViewer = 102;

QKeySequence Ctrl(int key) {
    return QKeySequence(Qt::CTRL | key);
}

}  // namespace

const std::vector<Accelerator>& AcceleratorTable(int table) {
    // The tables are built on the first call and last until the program ends, so the references
    // returned stay valid.
    static const std::vector<Accelerator> browser = {
        {Ctrl(Qt::Key_A), kCmdSelectAll}, {Ctrl(Qt::Key_C), kCmdCopy},
        {Ctrl(Qt::Key_F), kCmdSearch},    {Ctrl(Qt::Key_N), kCmdNewFolderOfTree},
        {Ctrl(Qt::Key_O), kCmdOpen},      {Ctrl(Qt::Key_P), kCmdFilePrint},
        {Ctrl(Qt::Key_V), kCmdPaste},     {QKeySequence(Qt::Key_F1), kCmdHelp},
    };
    static const std::vector<Accelerator> editing = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_C), kCmdEditCopy},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_V), kCmdEditPaste},
    };
    static const std::vector<Accelerator> viewer = {
        {Ctrl(Qt::Key_A), kCmdViewerSelectAll},
        {Ctrl(Qt::Key_C), kCmdViewerCopy},
        {Ctrl(Qt::Key_P), kCmdViewerPrint},
        {Ctrl(Qt::Key_V), kCmdViewerPaste},
        {Ctrl(Qt::Key_Down), kCmdViewerNextDocument},
        {QKeySequence(Qt::Key_F1), kCmdViewerHelp},
        {Ctrl(Qt::Key_Left), kCmdViewerPreviousPage},
        {Ctrl(Qt::Key_Right), kCmdViewerNextPage},
        {Ctrl(Qt::Key_Up), kCmdViewerPreviousDocument},
        {Ctrl(Qt::Key_X), kCmdViewerCut},
        {Ctrl(Qt::Key_Z), kCmdViewerUndo},
    };
    // With an unknown number, ApplyAcceleratorTable gets this empty table and only clears the keys
    // of all three.
    static const std::vector<Accelerator> none;
    switch (table) {
        case kBrowser:
            return browser;
        case kEditing:
            return editing;
        case kViewer:
            return viewer;
        default:
            return none;
    }
}

// The other tables' keys have to go because tables share keys: Ctrl+C is in both 100 and 102, and
// Qt runs neither of two enabled actions with the same shortcut in one window. Going from 100 to
// 101 frees plain Ctrl+C, which no entry of 101 takes.
void ApplyAcceleratorTable(CommandRouter& router, QWidget& window, int table) {
    for (const int other : {kBrowser, kEditing, kViewer}) {
        if (other == table) continue;
        for (const Accelerator& entry : AcceleratorTable(other))
            router.Action(entry.command)->setShortcut({});
    }
    for (const Accelerator& entry : AcceleratorTable(table)) {
        QAction* action = router.Action(entry.command);
        action->setShortcut(entry.keys);
        // A shortcut works only through a widget that holds its action. Adding an action again
        // does not duplicate it, so tables can be applied repeatedly.
        window.addAction(action);
    }
}
