// Shows one of the OCR dialogs, in the program's Japanese family, and saves
// a picture of it once it is drawn: the screenshots of those dialogs are
// made with it. The OCR dialog's parameters show a Japanese choice without
// symbols and with blanks; the viewer's region OCR shows its settings as a
// new user's profile gives them; the OCR dialog shows a painted page of a
// folder of its own once it has been read.
//   show_ocr_dialogs ocr-parameters|viewer-ocr-parameters|ocr-dialog OUT.png
//   (under an X server: xvfb-run)
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "app/core/profile_store.h"
#include "ocr/dlg_viewer_ocr_param.h"
#include "ocr/ocr_dlg.h"
#include "ocr/ocr_param_dlg.h"
#include "tests/ocr/painted_page.h"
#include "tools/program_look.h"

namespace {

// A page of a letter, painted into `folder` as "page1.png".
std::string PaintLetter(const QTemporaryDir& folder) {
    ocr_testing::PaintedPage page(1240, 1400);
    const QString lines[] = {
        QStringLiteral("御見積書送付のご案内"),
        QStringLiteral("平素は格別のお引き立てを賜り、"),
        QStringLiteral("厚く御礼申し上げます。"),
        QStringLiteral("見積書を添付いたします。"),
        QStringLiteral("ご確認のほどお願いいたします。"),
        QStringLiteral("納品予定日は来月十五日です。"),
    };
    int baseline = 200;
    for (const QString& line : lines) {
        page.AddLine(120, baseline, line);
        baseline += 160;
    }
    const std::string path = folder.filePath(QStringLiteral("page1.png")).toStdString();
    page.Save(path);
    return path;
}

// The OCR dialog over a painted page, read with 認識 before its picture is
// taken.
int ShowOcrDialog(const QString& out) {
    QTemporaryDir folder;
    ProfileStore profile(folder.filePath(QStringLiteral("MortenaB.conf")).toStdString());
    COcrDlg dialog({.files = {PaintLetter(folder)}, .resolutions = {300}}, profile);
    QTimer::singleShot(300, &dialog, [&dialog, out] {
        dialog.findChild<QPushButton*>(QStringLiteral("c10201"))->click();
        SaveWhenDrawn(dialog, out);
    });
    return dialog.DoModal();
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 3) return 2;
    const std::string name = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (name == "ocr-parameters") {
        COcrParamDlg dialog;
        dialog.SetParams(
            {.LetterDirection = 1, .CharAttr = ocr::kAllKinds & ~ocr::kSymbols, .BlancOutMode = 1});
        SaveWhenDrawn(dialog, out);
        return dialog.DoModal();
    }
    if (name == "viewer-ocr-parameters") {
        QTemporaryDir home;
        const ProfileStore profile((home.path() + QStringLiteral("/MortenaB.conf")).toStdString());
        CDlgViewerOcrParam dialog;
        dialog.Load(profile);
        SaveWhenDrawn(dialog, out);
        return dialog.DoModal();
    }
    if (name == "ocr-dialog") return ShowOcrDialog(out);
    return 2;
}
