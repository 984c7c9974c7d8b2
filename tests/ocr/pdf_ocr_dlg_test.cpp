// The PDF conversion dialog end to end: a page painted in a Japanese font,
// registered in a folder of its own, is recognised by the engine and comes
// back out of the PDF file through pdftotext.
#include "ocr/pdf_ocr_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <filesystem>

#include "platform/paths.h"
#include "store/folder_db.h"
#include "tests/ocr/painted_page.h"
#include "tests/ocr/pdf_reading.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(PdfOcrDlgTest, APaintedPageComesBackAsTheTextOfItsPdfFileAndNoCloseStopsIt) {
    testing_support::EnsureApplication();
    const testing_support::RecordingPrompterScope prompts;
    const testing_support::TempDir dir;
    const std::string folder = dir / "folder";
    std::filesystem::create_directory(folder);
    store_testing::CopyTemplateInto(folder);
    CFolderDB db;
    ASSERT_EQ(db.OpenFolder(folder, 0), 0);

    ocr_testing::PaintedPage page(1400, 520);
    const QString lines[] = {QStringLiteral("請求書を送付いたします。"),
                             QStringLiteral("ご確認をお願い申し上げます。")};
    page.AddLine(100, 180, lines[0]);
    page.AddLine(100, 360, lines[1]);
    ASSERT_TRUE(page.Save(platform::JoinPath(folder, "請求.png")));
    ItemInfo item{.Title = "請求", .ItemExt = "png", .ImageLevel = 1};
    ASSERT_EQ(db.RegisterItem(item), 0);

    CPdfOcrDlg dialog({.items = {item.ItemNo}, .folder = folder, .db = &db, .workFolder = dir / ""},
                      {});
    QString shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const QString text = dialog.findChild<QLabel*>(QStringLiteral("c1207"))->text();
        if (!text.contains(QStringLiteral("処理中"))) return;
        shown = text;
        // The conversion offers no way out: a close while it runs is ignored.
        dialog.reject();
    });
    look.start(20);
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);

    ASSERT_THAT(dialog.Files(), ElementsAre("請求.pdf"));
    EXPECT_EQ(shown, QStringLiteral("PDF変換中です。\n請求 処理中"));
    const std::u32string read =
        QString::fromStdString(ocr_testing::PdfPageText(platform::JoinPath(folder, "請求.pdf"), 1))
            .toStdU32String();
    const std::u32string painted = (lines[0] + lines[1]).toStdU32String();
    EXPECT_LE(ocr_testing::EditDistance(read, painted), 2)
        << QString::fromStdU32String(read).toStdString();
    EXPECT_THAT(prompts.prompter.texts(), IsEmpty());
}

}  // namespace
