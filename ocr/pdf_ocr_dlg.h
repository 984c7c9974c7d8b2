// CPdfOcrDlg: the PDF conversion dialog. Once shown it converts the chosen
// stacks and single image items of a folder into searchable PDF files beside
// them (PdfConversion), telling which page it is at, and closes itself; it
// offers no cancel. Each page is recognised by the engine on a worker thread
// while the dialog keeps being drawn. The caller then registers the files
// named by Files(). The caller builds one for every run.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "ocr/background_recognition.h"
#include "ocr/ocr_engine.h"
#include "ocr/pdf_conversion.h"

class QLabel;

class CPdfOcrDlg final : public QDialog {
public:
    // `engineFolder`: the engine's language data.
    CPdfOcrDlg(ocr::PdfConversionInput input, std::string engineFolder, QWidget* parent = nullptr);

    // Runs the dialog until the conversion has ended it: QDialog::Accepted.
    int DoModal();
    // The names (without the folder) of the PDF files written, in order.
    const std::vector<std::string>& Files() const { return files_; }

    // Ignored while the conversion runs, which cannot be stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Convert();
    void ShowStatus(const std::string& status);
    ocr::PdfPageReading Recognize(const std::string& file);

    ocr::PdfConversionInput input_;
    std::string engineFolder_;
    std::vector<std::string> files_;
    QLabel* status_;
    bool started_ = false;
    bool converting_ = false;
    ocr::OcrEngine engine_;
    // Declared last, destroyed first: it waits for the work that still uses
    // the engine.
    ocr::BackgroundRecognition runner_;
};
