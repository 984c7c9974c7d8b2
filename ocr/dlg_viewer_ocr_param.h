// CDlgViewerOcrParam: the viewer's region OCR, "OCRパラメータ設定". The
// image frame makes one when the first region of an image is recognised and
// keeps it while the image stays loaded: it loads the parameters from the
// profile once, is given the region's image file and resolution before every
// run, and writes the parameters back when the image is released. 実行
// recognises the whole region file with the parameters chosen.
#pragma once

#include <QDialog>
#include <string>

#include "ocr/ocr_engine.h"
#include "ocr/ocr_params.h"

class ProfileStore;
class QButtonGroup;

namespace ocr {
class OcrParamControls;
}

class CDlgViewerOcrParam final : public QDialog {
public:
    explicit CDlgViewerOcrParam(QWidget* parent = nullptr);

    // The parameters and the output choice from the profile.
    void Load(const ProfileStore& profile);
    // Writes them back (CharAttr as the six kind boxes).
    void Store(ProfileStore& profile) const;
    // The main frame's language and string-type settings, each unless it is
    // 2 (the choice kept in the dialog).
    void ApplySettings(int languageSetting, int stringTypeSetting);

    void SetEngineFolder(const std::string& folder) { engineFolder_ = folder; }
    // The region's horizontal resolution in dpi (above 400 recognised as 400).
    void SetResolution(int dpi) { resolution_ = dpi; }
    void SetImageFile(const std::string& path) { imageFile_ = path; }

    // Shows the parameters and runs the dialog: QDialog::Accepted once 実行
    // has run, Rejected after キャンセル.
    int DoModal();
    void InitDialog();

    const ocr::OcrParams& Params() const { return params_; }
    // 0: to the attached text; 1: to the comment.
    int OutputTo() const { return outputTo_; }
    // The recognised text (half-width when chosen); empty when the
    // recognition failed.
    const std::string& ResultText() const { return resultText_; }

    // 実行: recognises the region unless no kind is ticked for Japanese,
    // which is refused with a message and leaves the dialog open.
    void accept() override;
    // キャンセル, ignored while a recognition runs.
    void reject() override;

private:
    void ReadControls();
    std::string Recognize();

    ocr::OcrParamControls* controls_;
    QButtonGroup* outputChoice_;
    ocr::OcrParams params_;
    int outputTo_ = 0;
    ocr::OcrEngine engine_;
    std::string engineFolder_;
    int resolution_ = 0;
    std::string imageFile_;
    std::string resultText_;
    bool busy_ = false;
};
