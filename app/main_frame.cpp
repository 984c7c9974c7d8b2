#include "app/main_frame.h"

#include "platform/app_title.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainFrame");
    setWindowTitle(QString::fromUtf8(platform::kAppTitle));
    resize(1024, 720);
}
