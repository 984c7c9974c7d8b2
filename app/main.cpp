#include <QApplication>

#include "app/main_frame.h"
#include "platform/app_title.h"
#include "platform/qt_prompter.h"
#include "store/known_folders.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationDisplayName(QString::fromUtf8(platform::kAppTitle));
    SetProgramFolder(
        ProgramFolderForExecutable(QCoreApplication::applicationFilePath().toStdString()));

    CMainFrame mainFrame;
    platform::QtPrompter prompter(&mainFrame);
    platform::ScopedPrompter installPrompter(prompter);
    mainFrame.show();
    return application.exec();
}
