/*
 * Lets the user set the recognition parameters and runs the recognition from within accept. The
 * members params_ and outputTo_ are the lasting copy of the choices: InitDialog puts them into the
 * controls, ReadControls takes them back, and Load and Store exchange them with the profile. The
 * folder, image file and resolution must be set before DoModal, since Recognize uses them when the
 * user confirms.
 */
#include "ocr/dlg_viewer_ocr_param.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ocr/ocr_param_controls.h"
#include "ocr/to_hankaku.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"

namespace {

// The engine recognises up to this resolution.
constexpr int kMaxResolution = 400;

}  // namespace

CDlgViewerOcrParam::CDlgViewerOcrParam(QWidget* parent)
    : QDialog(parent),
      controls_(new ocr::OcrParamControls(this)),
      params_{.CharAttr = ocr::kAllKinds} {
    setObjectName(QStringLiteral("ViewerOcrParam"));
    setWindowTitle(QStringLiteral("OCRパラメータ設定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controls_);
    outputChoice_ =
        controls_->AddChoice("出力先", {{"c10472", "付属テキスト"}, {"c10473", "コメント欄"}});
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    // The button is looked up by object name and used at once, so the button box has to contain a
    // child named c1.
    buttons->findChild<QPushButton*>(QStringLiteral("c1"))->setText(QStringLiteral("実行"));
    layout->addWidget(buttons);
}

void CDlgViewerOcrParam::Load(const ProfileStore& profile) {
    params_ = ocr::ReadOcrParams(profile);
    outputTo_ = ocr::ReadOcrOutputTo(profile);
}

void CDlgViewerOcrParam::Store(ProfileStore& profile) const {
    ocr::WriteOcrParams(profile, params_);
    ocr::WriteOcrOutputTo(profile, outputTo_);
}

// Has to follow Load, which replaces params_ as a whole.
void CDlgViewerOcrParam::ApplySettings(int languageSetting, int stringTypeSetting) {
    ocr::ApplyOcrSettings(params_, languageSetting, stringTypeSetting);
}

int CDlgViewerOcrParam::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void CDlgViewerOcrParam::InitDialog() {
    controls_->Show(params_);
    ocr::OcrParamControls::Check(*outputChoice_, outputTo_);
    resultText_.clear();
    busy_ = false;
}

void CDlgViewerOcrParam::ReadControls() {
    params_ = controls_->Read();
    outputTo_ = ocr::OcrParamControls::Checked(*outputChoice_);
}

void CDlgViewerOcrParam::accept() {
    if (busy_) return;
    busy_ = true;
    ReadControls();
    // The choices are already in params_ at this point; clearing the mark on refusal lets the user
    // correct them and try again.
    if (ocr::OcrParamControls::RefuseNoCharKind(params_)) {
        busy_ = false;
        return;
    }
    resultText_ = Recognize();
    // The busy mark stays until the next InitDialog, so that nothing runs
    // twice before the caller has taken the text.
    QDialog::accept();
}

void CDlgViewerOcrParam::reject() {
    // Cancelling keeps the changed choices as well, so a later Store writes them.
    ReadControls();
    if (busy_) return;
    QDialog::reject();
}

std::string CDlgViewerOcrParam::Recognize() {
    engine_.SetEngineFolder(engineFolder_);
    engine_.SetImageFile(imageFile_);
    ocr::SetRecognitionParams(engine_, params_);
    engine_.SetResolution(static_cast<short>(std::min(resolution_, kMaxResolution)));
    engine_.SetAreaMode(1);
    // The image must be set first, as the area comes from its size. The corners are inclusive: a
    // width of 1000 gives 999.
    engine_.SetArea(0, 0, engine_.GetImageWidth() - 1, engine_.GetImageHeight() - 1);
    // An empty text does not stop accept, so the dialog still closes as accepted.
    if (engine_.Recognize() != ocr::kOcrOk) return {};
    const std::string& text = engine_.GetText();
    return params_.HankakuOutMode != 0 ? ocr::ToHankaku(text) : text;
}
