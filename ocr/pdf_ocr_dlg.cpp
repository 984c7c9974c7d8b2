/*
 * Runs one PDF conversion inside a modal dialog that starts by itself and closes itself. The first
 * show event queues Convert, which hands PdfConversion two callbacks: one recognises a page file
 * through the runner and the engine, the other writes progress into the label. The flag set around
 * the run makes reject() do nothing until the files are stored and accept() ends the dialog.
 */
#include "ocr/pdf_ocr_dlg.h"

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

#include "platform/modal_runner.h"
#include "platform/wait_cursor.h"

namespace {

// Recognises the whole of the page in `file`.
ocr::PdfPageReading ReadWithEngine(ocr::OcrEngine& engine, const std::string& file) {
    // A failing load or recognition returns its status with empty text and boxes; both are fetched
    // only after a successful Recognize().
    if (const short loaded = engine.SetImageFile(file); loaded != ocr::kOcrOk)
        return {.status = loaded};
    const short status = engine.Recognize();
    if (status != ocr::kOcrOk) return {.status = status};
    return {.status = status, .text = engine.GetText(), .boxes = engine.GetCharBoxes()};
}

}  // namespace

CPdfOcrDlg::CPdfOcrDlg(ocr::PdfConversionInput input, std::string engineFolder, QWidget* parent)
    : QDialog(parent), input_(std::move(input)), engineFolder_(std::move(engineFolder)) {
    setObjectName(QStringLiteral("PdfOcr"));
    setWindowTitle(QStringLiteral("PDFファイルを作成"));
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(QStringLiteral("PDFへ変換中です。"));
    status_->setObjectName(QStringLiteral("c1207"));
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
    layout->addWidget(status_);
}

int CPdfOcrDlg::DoModal() {
    return platform::RunModal(*this);
}

void CPdfOcrDlg::reject() {
    if (!converting_) QDialog::reject();
}

void CPdfOcrDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // Queued so that showEvent returns first and Convert starts from the event loop; a direct call
    // would hold up the show until the last page was done.
    QMetaObject::invokeMethod(this, &CPdfOcrDlg::Convert, Qt::QueuedConnection);
}

void CPdfOcrDlg::Convert() {
    const WaitCursor wait;
    converting_ = true;
    engine_.SetEngineFolder(engineFolder_);
    engine_.SetAreaMode(0);
    ocr::PdfConversion conversion(
        input_, {.recognize = [this](const std::string& file) { return Recognize(file); },
                 .showStatus = [this](const std::string& status) { ShowStatus(status); }});
    files_ = conversion.Run();
    converting_ = false;
    accept();
}

void CPdfOcrDlg::ShowStatus(const std::string& status) {
    status_->setText(QString::fromStdString(status));
}

ocr::PdfPageReading CPdfOcrDlg::Recognize(const std::string& file) {
    ocr::PdfPageReading reading;
    // The work fills the local `reading` by reference, so this relies on Run returning only once
    // the work has ended.
    runner_.Run([&](const ocr::RecognitionMonitor&) {
        reading = ReadWithEngine(engine_, file);
        return reading.status;
    });
    return reading;
}
