// COcrParamDlg: the OCR dialog's "OCRパラメータセット". The caller puts its
// seven parameters into the record, runs the dialog and reads the record
// back; it changes only on OK, which refuses an empty set of kinds for
// Japanese.
#pragma once

#include <QDialog>

#include "ocr/ocr_params.h"

namespace ocr {
class OcrParamControls;
}

class COcrParamDlg final : public QDialog {
public:
    explicit COcrParamDlg(QWidget* parent = nullptr);

    void SetParams(const ocr::OcrParams& params) { params_ = params; }
    const ocr::OcrParams& Params() const { return params_; }

    // Shows the record and runs the dialog: QDialog::Accepted or Rejected.
    int DoModal();
    // Shows the record in the controls (a CharAttr of 0 ticks every kind).
    void InitDialog();

    // OK: the controls become the record, unless no kind is ticked for
    // Japanese, which is refused with a message and leaves the dialog open.
    void accept() override;

private:
    ocr::OcrParamControls* controls_;
    ocr::OcrParams params_;
};
