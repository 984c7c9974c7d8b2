/*
 * The first Get() paints the page and saves both files from that one image; Path() only joins a
 * name to the folder and does not check that the file exists.
 */
#include "bench/ocr_pages.h"

#include <memory>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tests/ocr/painted_page.h"

namespace {

const QString kSentences[] = {
    QStringLiteral("平素は格別のお引き立てを賜り、厚く御礼申し上げます。"),
    QStringLiteral("見積書（２０２４年度分）を添付いたします。ご確認ください。"),
    QStringLiteral("納品予定日は来月十五日、お支払いは月末締め翌月払いです。"),
    QStringLiteral("ご不明な点がございましたら、担当者までお問い合わせください。"),
};

}  // namespace

OcrPages& OcrPages::Get() {
    static OcrPages pages;
    return pages;
}

std::string OcrPages::Path(const std::string& kind) const {
    return dir_.filePath(QString::fromStdString(kind)).toStdString();
}

OcrPages::OcrPages() {
    ocr_testing::PaintedPage page(2480, 3508);
    // The four sentences repeat in turn; the last line starts at 260 + 33 * 90 = 3230, still
    // inside the height of 3508.
    for (int line = 0; line < 34; ++line)
        page.AddLine(240, 260 + line * 90, kSentences[line % 4]);
    page.Save(Path("png"));
    // G4 holds only 1-bit pixels; a plain threshold keeps the strokes solid, without dither dots.
    const QImage mono = page.image().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::MakeImage(mono, 1, 300, 300)));
    control.Save(Path("g4"), imaging::kFormatTiffG4, 1, 0, 0);
}
