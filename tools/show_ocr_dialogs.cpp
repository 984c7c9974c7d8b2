// Shows one of the OCR parameter dialogs, in the program's Japanese family,
// and saves a picture of it once it is drawn: the screenshots of those
// dialogs are made with it. The OCR dialog's parameters show a Japanese
// choice without symbols and with blanks; the viewer's region OCR shows its
// settings as a new user's profile gives them.
//   show_ocr_dialogs ocr-parameters|viewer-ocr-parameters OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QTemporaryDir>
#include <string>

#include "app/core/profile_store.h"
#include "ocr/dlg_viewer_ocr_param.h"
#include "ocr/ocr_param_dlg.h"
#include "tools/program_look.h"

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
    return 2;
}
