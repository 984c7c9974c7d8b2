// CBatchOcrDlg: reads a list of prepared page images by OCR one after the
// other, "OCRダイアログ", writing each page's text beside its image, with a
// page counter and キャンセル. Recognition goes through the engine or the OCR
// product; each page is recognised on a worker thread while the dialog keeps
// answering. The caller builds one for every run.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "ocr/background_recognition.h"
#include "ocr/ocr_app_dispatch.h"
#include "ocr/ocr_engine.h"
#include "ocr/ocr_params.h"

class ProfileStore;
class QLabel;

struct BatchOcrSetup {
    std::string engineFolder;        // the engine's data folder
    std::vector<std::string> files;  // the prepared images, one per page
    std::vector<int> resolutions;    // dpi of each page, in the same order
    int language = 0;                // 0 Japanese, 1 English, 2 "OcrParamLanguage"
    // Nonzero converts the texts to half-width; 2 reads "OcrParamHankakuOutMode".
    int halfWidth = 0;
    bool useProduct = false;  // recognise through the OCR product
};

class CBatchOcrDlg final : public QDialog {
public:
    CBatchOcrDlg(BatchOcrSetup setup, const ProfileStore& profile, QWidget* parent = nullptr);
    ~CBatchOcrDlg() override;

    // The OCR product's automation object used when the setup asks for the
    // product (the installed one unless another is given).
    void SetProduct(std::shared_ptr<ocr::OcrAppDispatch> product);

    // Shows the dialog and starts the run half a second later. 1 when every
    // page was read and its text written; 0 after a cancel, a failed page, a
    // text file that could not be written or an unreachable product.
    int DoModal();

    // キャンセル: asks the run to stop at its next step; the dialog stays
    // until the run ends it.
    void reject() override;

private:
    int RunPages();
    // Reads every page in turn; false when the run stopped.
    bool ReadPages();
    // Processes the waiting events; false once a cancel was asked for.
    bool Pump();
    void ShowCounter(int page);
    // Hands page `page`'s image over; false when cancelled meanwhile.
    bool LoadPage(int page);
    // Recognises it into pageText_; false when it failed or was cancelled.
    bool RecognisePage(int page);
    short Resolution(int page) const;
    short RecogniseWithEngine(int page, const ocr::RecognitionMonitor& monitor);
    short RecogniseWithProduct(int page);
    // Writes the page's text file unless the text is empty; false, with the
    // user told, when it cannot be written.
    bool WritePage(int page);
    // Closes the product and lets it go, after the work still in hand.
    void CloseProduct();

    BatchOcrSetup setup_;
    ocr::OcrParams params_;
    const ProfileStore& profile_;
    QLabel* counter_;
    QTimer start_;
    ocr::OcrEngine engine_;
    std::shared_ptr<ocr::OcrAppDispatch> product_;
    std::string pageText_;  // the text of the page being read
    bool cancelRequested_ = false;
    // Declared last, destroyed first: it waits for the work that still uses
    // the engine or the product.
    ocr::BackgroundRecognition runner_;
};
