// Shows one of the document's notices about a folder database in the
// program's message box, in the program's Japanese family, and saves a
// picture of the box: the screenshots of those notices are made with it.
//   show_folder_db_notice NAME OUT.png      (under an X server: xvfb-run)
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "app/document/folder_db_notices.h"
#include "platform/qt_prompter.h"
#include "store/result_codes.h"
#include "tools/program_look.h"

namespace {

const std::string kFolder = "/home/user/文書/見積書";

FolderDbError EngineFailure(std::int32_t code) {
    FolderDbError error;
    error.Code = fdb::kEngineError;
    error.EngineErrorCode = code;
    return error;
}

const std::map<std::string, std::function<void()>>& Notices() {
    constexpr std::int32_t kEngineCorrupt = 11;
    constexpr std::int32_t kEngineFull = 13;
    static const std::map<std::string, std::function<void()>> notices{
        {"db-held", [] { TellDatabaseHeld(kFolder); }},
        {"db-no-permission", [] { TellDatabaseNotReadable(kFolder + "/info.mdb"); }},
        {"db-missing-question",
         [] { AskToUseBackup(DatabaseFileState::Missing, FolderDbError{}); }},
        {"db-folder-question", [] { AskToUseBackup(DatabaseFileState::Folder, FolderDbError{}); }},
        {"db-empty-question", [] { AskToUseBackup(DatabaseFileState::Empty, FolderDbError{}); }},
        {"db-damaged-cause",
         [] { AskToUseBackup(DatabaseFileState::Present, EngineFailure(kEngineCorrupt)); }},
        {"db-restored", [] { TellBackupRestored(10, "~mb.info-20261217-170102.mdb"); }},
        {"db-compaction-failed",
         [] { TellCompactionFailed(kFolder, fdb::kEngineError, EngineFailure(kEngineFull)); }},
    };
    return notices;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The standard buttons in Japanese, as the program shows them.
    ToolApplication application(argc, argv);
    if (argc != 3 || !Notices().contains(argv[1])) return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    platform::QtPrompter prompter;
    platform::ScopedPrompter installPrompter(prompter);
    // Each box, once up and drawn, has its picture saved (the second of a
    // notice as OUT-2.png) and is closed.
    QTimer grab;
    grab.setInterval(300);
    int boxes = 0;
    QObject::connect(&grab, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        ++boxes;
        box->grab().save(boxes == 1 ? out
                                    : QString(out).replace(".png", QString("-%1.png").arg(boxes)));
        box->reject();
    });
    grab.start();
    Notices().at(argv[1])();
    return 0;
}
