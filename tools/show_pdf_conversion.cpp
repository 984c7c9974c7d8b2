// Shows the PDF conversion dialog at work, in the program's Japanese family,
// and saves a picture of it while it converts the first page: a folder of
// its own holds a stack of two pages painted as the OCR tests paint theirs.
// The dialog closes itself once the PDF file is written.
//   show_pdf_conversion OUT.png   (under an X server: xvfb-run)
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <string>

#include "ocr/pdf_ocr_dlg.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/known_folders.h"
#include "tests/ocr/painted_page.h"
#include "tools/program_look.h"

namespace {

// Registers the painted page `page` of the folder as "<title>.png".
bool AddPage(CFolderDB& db, const std::string& folder, const std::string& title,
             const QString& text, ObjectKey& key) {
    ocr_testing::PaintedPage page(1240, 600);
    page.AddLine(120, 200, text);
    page.AddLine(120, 400, QStringLiteral("ご確認のほどお願いいたします。"));
    ItemInfo item{.Title = title, .ItemExt = "png", .ImageLevel = 1};
    if (!page.Save(platform::JoinPath(folder, title + ".png")) || db.RegisterItem(item) != 0)
        return false;
    key = {ObjectKey::kItem, item.ItemNo};
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    const std::string folder = home.path().toStdString();
    SetProgramFolder(MB_TOOL_PROGRAM_FOLDER);
    CFolderDB db;
    ObjectKey pages[2];
    StackInfo stack{.StackTitle = "会議資料"};
    if (db.InitFolder(platform::JoinPath(ProgramFolder(), "db"), folder) != 0 ||
        db.OpenFolder(folder, 0) != 0 ||
        !AddPage(db, folder, "議事録", QStringLiteral("第三回定例会議の議事録"), pages[0]) ||
        !AddPage(db, folder, "配布資料", QStringLiteral("来期の予算案について"), pages[1]) ||
        db.MergeN(stack, pages) != 0)
        return 1;

    const std::string work = platform::JoinPath(folder, "tmp");
    std::filesystem::create_directory(work);
    CPdfOcrDlg dialog({.stacks = {stack.StackNo}, .folder = folder, .db = &db, .workFolder = work},
                      {});
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
        if (!dialog.findChild<QLabel*>(QStringLiteral("c1207"))
                 ->text()
                 .contains(QStringLiteral("処理中")))
            return;
        look.stop();
        QTimer::singleShot(300, &dialog, [&dialog, out] { dialog.grab().save(out); });
    });
    look.start(20);
    dialog.DoModal();
    return dialog.Files().size() == 1 ? 0 : 1;
}
