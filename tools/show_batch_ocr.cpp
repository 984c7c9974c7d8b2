// Shows the batch OCR dialog at work over three pages of Japanese lines
// painted at 300 dpi, and saves a picture of it while it reads the second
// page; then cancels the run. The screenshot of the dialog is made with it.
//   show_batch_ocr OUT.png   (under an X server: xvfb-run)
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "app/core/profile_store.h"
#include "ocr/batch_ocr_dlg.h"
#include "tests/ocr/painted_page.h"
#include "tools/program_look.h"

namespace {

// Writes the pages into `folder` and gives their paths.
std::vector<std::string> PaintPages(const QTemporaryDir& folder) {
    std::vector<std::string> files;
    for (int n = 1; n <= 3; ++n) {
        ocr_testing::PaintedPage page(2480, 1200);
        for (int line = 0; line < 8; ++line)
            page.AddLine(
                240, 200 + line * 110,
                QStringLiteral("第%1頁　見積書（２０２４年度分）を添付いたします。").arg(n));
        files.push_back(folder.filePath(QStringLiteral("page%1.png").arg(n)).toStdString());
        page.Save(files.back());
    }
    return files;
}

}  // namespace

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QTemporaryDir folder;
    const ProfileStore profile(folder.filePath(QStringLiteral("MortenaB.conf")).toStdString());
    const std::vector<std::string> files = PaintPages(folder);
    CBatchOcrDlg dialog({.files = files, .resolutions = {300, 300, 300}}, profile);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dialog.findChild<QLabel*>(QStringLiteral("c10212"))->text() != "2/3 ページ目") return;
        watch.stop();
        dialog.grab().save(out);
        dialog.reject();
    });
    watch.start(20);
    dialog.DoModal();
    return 0;
}
