// COcrDlg: the interactive OCR dialog "OCRダイアログ". The user reads a list
// of prepared page images one page at a time or all at once, looks at each
// page, corrects the recognised text, deletes a result or changes the
// parameters; 終了 writes a text file beside every page that has a result.
// Both ways out keep the parameters in the profile. The caller builds it over
// its pages and runs it once.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ocr/background_recognition.h"
#include "ocr/ocr_engine.h"
#include "ocr/ocr_page_results.h"
#include "ocr/ocr_params.h"

class CKvtOcr2;
class ProfileStore;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class COcrDlg final : public QDialog {
public:
    struct Pages {
        std::string engineFolder;                         // the engine's language data
        std::vector<std::string> files;                   // the prepared page images
        std::vector<unsigned> resolutions;                // dpi of each, in the same order
        int language = ocr::kOcrChoiceFromProfile;        // the main frame's KankyoOCRLanguage
        int hankakuOutMode = ocr::kOcrChoiceFromProfile;  // its KankyoOCRStringType
    };

    // What one reading of a page gave.
    struct Reading {
        short status = ocr::kOcrOk;  // 0: read
        std::string text;            // UTF-8, lines ended by CR LF
    };
    // Reads the page the engine holds, as the dialog set it up, on a worker
    // thread; the engine's own recognition unless SetRecognition puts a
    // stand-in.
    using Recognition =
        std::function<Reading(ocr::OcrEngine& engine, const ocr::RecognitionMonitor& monitor)>;

    COcrDlg(const Pages& pages, ProfileStore& profile, QWidget* parent = nullptr);

    void SetRecognition(Recognition recognition) { recognition_ = std::move(recognition); }

    // Runs the dialog: QDialog::Accepted after 終了, Rejected after キャンセル.
    int DoModal();
    // Loads the parameters and shows the first page.
    void InitDialog();

    // Shows page `page` at the largest size at which it fits the view's
    // width (at most full size).
    void ShowPage(int page);
    // Shows the current page at the chosen size, the view no larger than its
    // area.
    void ApplyZoom();

    const ocr::OcrParams& Params() const { return params_; }
    const ocr::OcrPageResults& Results() const { return results_; }
    // The view's size step: 0 full size, 1 half, ... 4 a sixteenth.
    int Zoom() const { return zoom_; }
    int CurrentPage() const { return current_; }
    CKvtOcr2& Control() { return *control_; }

    // 終了: writes the text files and the parameters and ends the dialog; a
    // text that cannot be written is told and the dialog stays open.
    void accept() override;
    // キャンセル: keeps the parameters only. Ignored while a page is read.
    void reject() override;

private:
    void BuildLayout();
    void ShowResult(int page);
    void SaveResultText(int page);
    // False stops a run over all pages.
    bool RecognizePage(int page, bool allPages);
    // Asks before a processed page is read again; false ends the page's
    // recognition, with `stop` set when the whole run is to stop.
    bool MayOverwrite(int page, bool allPages, bool& stop);
    void ShowEntry(int page);
    // The combos and every button but 結果の削除, off while a page is read.
    void EnableControls(bool enabled);
    // The page's resolution; 0 (the file's own) when the caller gave none.
    unsigned Resolution(int page) const;
    // Writes the page's text file; false, after a message, when it cannot.
    bool WriteText(int page);
    // The parameters to the profile.
    void KeepParams();
    // Reads the control's page as set up, the dialog answering meanwhile.
    Reading Recognize();

    void OnRecognize();
    void OnRecognizeAll();
    void OnPageChanged(int page);
    void OnSizeChanged(int zoom);
    void OnSettings();
    void OnDeleteResult();

    ProfileStore& profile_;
    Recognition recognition_;
    // Reads the pages on its worker thread. It goes, waiting for the work in
    // hand, before the control whose engine that work uses (a child, deleted
    // after the members).
    ocr::BackgroundRecognition runner_;
    Pages pages_;
    ocr::OcrPageResults results_;
    ocr::OcrParams params_;
    int zoom_ = 0;
    int current_ = -1;
    bool busy_ = false;

    QWidget* area_;
    CKvtOcr2* control_;
    QComboBox* pageList_;
    QComboBox* sizeList_;
    QPlainTextEdit* edit_;
    QPushButton* deleteResult_;
    QPushButton* recognize_;
    QPushButton* recognizeAll_;
    QPushButton* settings_;
    QPushButton* finish_;
    QPushButton* cancel_;
};
