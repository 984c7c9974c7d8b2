/*
 * Runs the dialog in which page images are recognised, corrected and saved as text files.
 * InitDialog loads the parameters and fills the page list; the button handlers then pass through
 * RecognizePage to Recognize, which does the reading on a worker thread. The results live in
 * results_, while the edit box holds a working copy of the current page's text, so SaveResultText
 * has to run before current_ changes or the box is refilled. current_ is -1 as long as there is no
 * page, and busy_ blocks both ways out during a reading.
 */
#include "ocr/ocr_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "app/core/profile_store.h"
#include "ocr/kvt_ocr2.h"
#include "ocr/ocr_param_dlg.h"
#include "ocr/ocr_text_file.h"
#include "ocr/ocr_view_zoom.h"
#include "ocr/recognised_text.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/prompter.h"

namespace {

// The area the page view may take, as the dialog lays it out.
constexpr QSize kViewArea(480, 600);
// The fit of ShowPage allows a page this much wider than the view.
constexpr int kFitSlack = 16;

// The position in this list is the zoom step kept in zoom_: "1/4" is step 2.
constexpr const char* kSizes[ocr::kOcrZoomSteps] = {"原寸", "1/2", "1/4", "1/8", "1/16"};

// The edit shows lines ended by LF; results keep the CR LF of the engine.
QString ShownText(const std::string& result) {
    return QString::fromStdString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reverses ShownText. The input must have plain LF line ends, as the edit box gives them; a CR LF
// already present would become CR CR LF.
std::string ResultText(const QString& shown) {
    return QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

QPushButton* MakeButton(QWidget* parent, const char* id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(id));
    // Without this Qt would make a focused button the one that Enter presses; Enter is to stay
    // with 認識.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

COcrDlg::COcrDlg(const Pages& pages, ProfileStore& profile, QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      recognition_([](ocr::OcrEngine& engine, const ocr::RecognitionMonitor& monitor) {
          const short status = engine.Recognize(monitor);
          return Reading{status, engine.GetText()};
      }),
      pages_(pages),
      results_(pages.files),
      area_(new QWidget(this)),
      control_(new CKvtOcr2(area_)),
      pageList_(new QComboBox(this)),
      sizeList_(new QComboBox(this)),
      edit_(new QPlainTextEdit(this)),
      deleteResult_(MakeButton(this, "c10202", "結果の削除")),
      recognize_(MakeButton(this, "c10201", "認識")),
      recognizeAll_(MakeButton(this, "c10203", "全頁認識")),
      settings_(MakeButton(this, "c10204", "OCR設定")) {
    setObjectName(QStringLiteral("OcrDialog"));
    setWindowTitle(QStringLiteral("OCRダイアログ"));
    BuildLayout();
    connect(recognize_, &QPushButton::clicked, this, &COcrDlg::OnRecognize);
    connect(recognizeAll_, &QPushButton::clicked, this, &COcrDlg::OnRecognizeAll);
    connect(settings_, &QPushButton::clicked, this, &COcrDlg::OnSettings);
    connect(deleteResult_, &QPushButton::clicked, this, &COcrDlg::OnDeleteResult);
    // The lists are connected after BuildLayout, so filling the size list there does not call
    // OnSizeChanged.
    connect(pageList_, &QComboBox::currentIndexChanged, this, &COcrDlg::OnPageChanged);
    connect(sizeList_, &QComboBox::currentIndexChanged, this, &COcrDlg::OnSizeChanged);
}

void COcrDlg::BuildLayout() {
    area_->setFixedSize(kViewArea);
    control_->setObjectName(QStringLiteral("c10205"));
    pageList_->setObjectName(QStringLiteral("c10207"));
    sizeList_->setObjectName(QStringLiteral("c10208"));
    edit_->setObjectName(QStringLiteral("c10206"));
    for (const char* size : kSizes)
        sizeList_->addItem(QString::fromUtf8(size));

    auto* sizeLine = new QHBoxLayout;
    sizeLine->addWidget(new QLabel(QStringLiteral("サイズ"), this));
    sizeLine->addWidget(sizeList_, 1);
    sizeLine->addWidget(deleteResult_);

    QDialogButtonBox* endButtons = platform::MakeOkCancelButtons(*this);
    finish_ = endButtons->findChild<QPushButton*>(QStringLiteral("c1"));
    cancel_ = endButtons->findChild<QPushButton*>(QStringLiteral("c2"));
    finish_->setText(QStringLiteral("終了"));
    // The default is moved from 終了 to 認識, so that Enter starts a recognition and does not end the
    // dialog.
    finish_->setDefault(false);
    finish_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    recognize_->setDefault(true);

    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(recognize_);
    runButtons->addWidget(recognizeAll_);
    runButtons->addWidget(settings_);

    auto* side = new QVBoxLayout;
    side->addWidget(pageList_);
    side->addLayout(sizeLine);
    side->addWidget(new QLabel(QStringLiteral("認識結果"), this));
    side->addWidget(edit_, 1);
    side->addLayout(runButtons);
    side->addWidget(endButtons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(area_, 0, Qt::AlignTop);
    layout->addLayout(side, 1);
}

int COcrDlg::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void COcrDlg::InitDialog() {
    params_ = ocr::ReadOcrParams(profile_);
    ocr::ApplyOcrSettings(params_, pages_.language, pages_.hankakuOutMode);
    ocr::OcrEngine& engine = control_->engine();
    engine.SetEngineFolder(pages_.engineFolder);
    control_->SetAreaMode(1);
    {
        // Adding the first item selects it, which would call OnPageChanged and show a page while
        // the list is still being filled.
        const QSignalBlocker quiet(pageList_);
        pageList_->clear();
        for (int page = 0; page < results_.Count(); ++page)
            pageList_->addItem(QString::fromStdString(results_.Entry(page)));
    }
    // Without pages current_ stays -1, which the handlers test before touching a result, and
    // ShowResult then leaves the edit box empty and disabled.
    if (results_.Count() > 0) {
        current_ = 0;
        ShowPage(0);
    }
    ShowResult(current_);
    recognize_->setFocus();
}

void COcrDlg::ShowPage(int page) {
    // ApplyZoom may have shrunk the control for the page before, and the fit width below is
    // measured from the control, so it gets the full area back first.
    control_->setGeometry(QRect(QPoint(0, 0), kViewArea));
    control_->SetDisplayScale(16);
    control_->SetImageFile(results_.File(page));
    const int fitWidth = control_->contentsRect().width() + kFitSlack;
    zoom_ = ocr::ChooseOcrZoom(control_->engine().GetImageWidth(), fitWidth);
    ApplyZoom();
    // The signal would reach OnPageChanged, which saves the edit box into current_. In a run over
    // all pages the box has been cleared and current_ is still the page before, whose result would
    // be overwritten with empty text.
    const QSignalBlocker quiet(pageList_);
    pageList_->setCurrentIndex(page);
}

void COcrDlg::ApplyZoom() {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control_);
    const ocr::OcrViewSize size = ocr::FitOcrView({
        .imageWidth = control_->engine().GetImageWidth(),
        .imageHeight = control_->engine().GetImageHeight(),
        .zoom = zoom_,
        .areaWidth = kViewArea.width(),
        .areaHeight = kViewArea.height(),
        .scrollBarWidth = scrollBar,
        .scrollBarHeight = scrollBar,
        .frame = control_->frameWidth(),
    });
    control_->SetDisplayScale(static_cast<short>(ocr::OcrZoomDivisor(zoom_)));
    control_->setGeometry(0, 0, size.width, size.height);
    const QSignalBlocker quiet(sizeList_);
    sizeList_->setCurrentIndex(zoom_);
}

void COcrDlg::ShowResult(int page) {
    // The test for a negative page comes first, so that Processed is not asked about page -1.
    const bool processed = page >= 0 && results_.Processed(page);
    edit_->setPlainText(processed ? ShownText(results_.Result(page)) : QString());
    edit_->setEnabled(processed);
    deleteResult_->setEnabled(processed);
}

void COcrDlg::SaveResultText(int page) {
    if (page < 0) return;
    results_.Edit(page, ResultText(edit_->toPlainText()));
}

void COcrDlg::ShowEntry(int page) {
    pageList_->setItemText(page, QString::fromStdString(results_.Entry(page)));
}

bool COcrDlg::MayOverwrite(int page, bool allPages, bool& stop) {
    const platform::PromptMessage question{
        .text = "すでに認識結果が存在します。\n上書きしますか。",
        .caption = "OCR",
        .icon = platform::PromptIcon::Question,
    };
    // For a single page the answer is just yes or no, and `stop` stays false.
    if (!allPages) {
        return platform::CurrentPrompter().ask(question, platform::PromptButtons::YesNo,
                                               platform::PromptAnswer::Yes) ==
               platform::PromptAnswer::Yes;
    }
    // In a run over all pages the edit box is empty and disabled at this point; the old text is
    // put back so that the user can see what would be overwritten.
    edit_->setEnabled(true);
    edit_->setPlainText(ShownText(results_.Result(page)));
    const platform::PromptAnswer answer = platform::CurrentPrompter().ask(
        question, platform::PromptButtons::YesNoCancel, platform::PromptAnswer::Yes);
    if (answer == platform::PromptAnswer::Yes) return true;
    // No skips this page and the run goes on; Cancel ends the run and leaves the old text on show.
    stop = answer == platform::PromptAnswer::Cancel;
    if (!stop) {
        edit_->clear();
        edit_->setEnabled(false);
    }
    return false;
}

bool COcrDlg::RecognizePage(int page, bool allPages) {
    if (results_.Processed(page)) {
        bool stop = false;
        // No gives true, so a run over all pages moves on to the next page; Cancel gives false and
        // stops it.
        if (!MayOverwrite(page, allPages, stop)) return !stop;
    }
    ocr::OcrEngine& engine = control_->engine();
    ocr::SetRecognitionParams(control_->engine(), params_);
    engine.SetResolution(static_cast<short>(Resolution(page)));
    control_->SetAreaMode(1);
    const short areaStatus = engine.GetAreaStatus();
    Reading reading = Recognize();
    // A first reading that fails or is cancelled stores nothing and stops a run over all pages.
    if (reading.status != ocr::kOcrOk) return false;
    // An area that gave nothing may be read once more; the second reading
    // stands whatever it gives.
    if (areaStatus == 0 && reading.text.empty()) reading = Recognize();
    // Reached with a failure only from the second reading: the page's stored result stays as it
    // was, and the run continues.
    if (reading.status != ocr::kOcrOk) return true;
    results_.Recognised(page, ocr::OutputText(reading.text, params_.HankakuOutMode != 0));
    ShowEntry(page);
    return true;
}

// With three files and two resolutions, page 2 gets 0.
unsigned COcrDlg::Resolution(int page) const {
    return page < static_cast<int>(pages_.resolutions.size()) ? pages_.resolutions[page] : 0;
}

void COcrDlg::EnableControls(bool enabled) {
    busy_ = !enabled;
    for (QWidget* control : std::initializer_list<QWidget*>{
             pageList_, sizeList_, recognize_, recognizeAll_, settings_, finish_, cancel_})
        control->setEnabled(enabled);
}

void COcrDlg::OnRecognize() {
    if (current_ < 0) return;
    // Corrections are stored first, because ShowResult refills the box from results_ at the end,
    // also when the user declines to overwrite.
    SaveResultText(current_);
    EnableControls(false);
    RecognizePage(current_, false);
    EnableControls(true);
    raise();
    activateWindow();
    ShowResult(current_);
}

void COcrDlg::OnRecognizeAll() {
    if (current_ < 0) return;
    SaveResultText(current_);
    EnableControls(false);
    edit_->clear();
    int stoppedAt = -1;
    // A run stopped at page 2 leaves current_ at 2 with that page on show; a run that reaches the
    // end goes back to page 0.
    for (int page = 0; page < results_.Count() && stoppedAt < 0; ++page) {
        ShowPage(page);
        current_ = page;
        if (!RecognizePage(page, true)) stoppedAt = page;
    }
    if (stoppedAt < 0) {
        current_ = 0;
        ShowPage(0);
    }
    ShowResult(current_);
    EnableControls(true);
}

void COcrDlg::OnPageChanged(int page) {
    // The box still holds the text of the page being left, so it is saved before current_ moves
    // on.
    SaveResultText(current_);
    if (page == current_ || page < 0) return;
    current_ = page;
    ShowPage(page);
    ShowResult(page);
}

void COcrDlg::OnSizeChanged(int zoom) {
    if (zoom == zoom_ || zoom < 0) return;
    zoom_ = zoom;
    ApplyZoom();
}

void COcrDlg::OnSettings() {
    COcrParamDlg dialog(this);
    dialog.SetParams(params_);
    dialog.DoModal();
    // The parameters are taken over whatever DoModal returns. They reach the profile only when
    // this dialog ends, through KeepParams.
    params_ = dialog.Params();
    ocr::SetRecognitionParams(control_->engine(), params_);
}

void COcrDlg::OnDeleteResult() {
    if (current_ < 0 || !results_.Processed(current_)) return;
    results_.Delete(current_);
    ShowEntry(current_);
    ShowResult(current_);
}

void COcrDlg::accept() {
    if (busy_) return;
    SaveResultText(current_);
    // The first failed write ends the loop: files written before it stay on disk, and the
    // parameters are not saved yet.
    for (int page : results_.PagesToWrite()) {
        if (!WriteText(page)) return;
    }
    KeepParams();
    QDialog::accept();
}

void COcrDlg::reject() {
    // Esc and the window's close button also lead here in Qt, so disabling the cancel button alone
    // would not keep the dialog open during a reading.
    if (busy_) return;
    KeepParams();
    QDialog::reject();
}

void COcrDlg::KeepParams() {
    ocr::WriteOcrParams(profile_, params_);
    profile_.Sync();
}

COcrDlg::Reading COcrDlg::Recognize() {
    // The reading is shared with the worker's function, and the recognition is copied into it, so
    // neither depends on this call's stack if Run returns before the work has ended. The engine is
    // held by reference and has to outlive the work.
    auto reading = std::make_shared<Reading>();
    const ocr::RecognitionRun run =
        runner_.Run([reading, recognition = recognition_,
                     &engine = control_->engine()](const ocr::RecognitionMonitor& monitor) {
            *reading = recognition(engine, monitor);
            return reading->status;
        });
    // An unfinished run may still be writing to the reading, so it is left untouched and a
    // cancelled status is returned in its place.
    if (!run.finished) return {.status = ocr::kOcrCancelled};
    return std::move(*reading);
}

bool COcrDlg::WriteText(int page) {
    const ocr::OcrTextFileResult written =
        ocr::WriteOcrTextFile(results_.File(page), results_.Result(page));
    if (written.ok()) return true;
    platform::Warn(written.Message(), "OCRダイアログ");
    return false;
}
