// The program's main window. Owned by main(); it holds the bars, the view and
// the status bar as the shell grows.
#pragma once

#include <QMainWindow>

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
};
