/*
 * Keeps one parameter record and lends a copy of it to the shared controls. DoModal fills them
 * from params_ before the event loop starts, and accept is the one place where they flow back into
 * it.
 */
#include "ocr/ocr_param_dlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ocr/ocr_engine.h"
#include "ocr/ocr_param_controls.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"

COcrParamDlg::COcrParamDlg(QWidget* parent)
    : QDialog(parent),
      controls_(new ocr::OcrParamControls(this)),
      params_{.CharAttr = ocr::kAllKinds} {
    setObjectName(QStringLiteral("OcrParam"));
    setWindowTitle(QStringLiteral("OCRパラメータセット"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controls_);
    layout->addWidget(platform::MakeOkCancelButtons(*this));
}

int COcrParamDlg::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void COcrParamDlg::InitDialog() {
    ocr::OcrParams shown = params_;
    // Only the shown copy gets every kind, so a cancelled run leaves the 0 in the record.
    if (shown.CharAttr == 0) shown.CharAttr = ocr::kAllKinds;
    controls_->Show(shown);
}

void COcrParamDlg::accept() {
    const ocr::OcrParams chosen = controls_->Read();
    if (ocr::OcrParamControls::RefuseNoCharKind(chosen)) return;
    params_ = chosen;
    QDialog::accept();
}
