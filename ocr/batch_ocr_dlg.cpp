/*
 * Runs a batch of page images through OCR from inside a modal dialog. A one-shot timer fires in
 * the modal loop and calls RunPages, whose return value closes the dialog as its result. Each page
 * passes through LoadPage, RecognisePage and WritePage in that order, and its text travels between
 * the last two in pageText_. Recognition runs on runner_'s worker thread, while the waits pump
 * events so that reject can set cancelRequested_, which is tested between the steps.
 */
#include "ocr/batch_ocr_dlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ocr/ocr_text_file.h"
#include "ocr/recognised_text.h"
#include "platform/modal_runner.h"
#include "platform/prompter.h"

namespace {

constexpr int kStartDelayMs = 500;
constexpr const char* kCaption = "OCRダイアログ";

// The label is created without a parent; adding it to the dialog's installed layout gives it to
// the dialog, which then deletes it.
QLabel* AddLabel(QVBoxLayout& layout, const char* id, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(id));
    layout.addWidget(label);
    return label;
}

}  // namespace

CBatchOcrDlg::CBatchOcrDlg(BatchOcrSetup setup, const ProfileStore& profile, QWidget* parent)
    : QDialog(parent),
      setup_(std::move(setup)),
      profile_(profile),
      product_(ocr::MakeInstalledOcrProduct()) {
    setObjectName(QStringLiteral("BatchOcr"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setMinimumWidth(260);
    auto* layout = new QVBoxLayout(this);
    AddLabel(*layout, "c10211", QStringLiteral("OCR処理中です。"));
    counter_ = AddLabel(*layout, "c10212", QString());
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("c2"));
    connect(cancel, &QPushButton::clicked, this, &CBatchOcrDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // RunPages pumps events while it works, so a repeating timer could start a second run inside
    // the first.
    start_.setSingleShot(true);
    start_.setInterval(kStartDelayMs);
    connect(&start_, &QTimer::timeout, this, [this] { done(RunPages()); });
}

CBatchOcrDlg::~CBatchOcrDlg() = default;

// Must be called before DoModal: the worker uses the object through a plain reference, so
// replacing it during a run could destroy it in use.
void CBatchOcrDlg::SetProduct(std::shared_ptr<ocr::OcrAppDispatch> product) {
    product_ = std::move(product);
}

int CBatchOcrDlg::DoModal() {
    start_.start();
    return platform::RunModal(*this);
}

// Escape and the window's close button arrive here too. QDialog::reject is deliberately not
// called, as closing is left to the timer's done(). A cancel before the timer fires has no job to
// reach, but the flag makes the first Pump stop the run.
void CBatchOcrDlg::reject() {
    cancelRequested_ = true;
    runner_.Cancel();
}

bool CBatchOcrDlg::Pump() {
    QCoreApplication::processEvents();
    return !cancelRequested_;
}

void CBatchOcrDlg::ShowCounter(int page) {
    counter_->setText(QStringLiteral("%1/%2 ページ目").arg(page).arg(setup_.files.size()));
}

int CBatchOcrDlg::RunPages() {
    ocr::OcrParams chosen = ocr::ReadOcrParams(profile_);
    ocr::ApplyOcrSettings(chosen, setup_.language, setup_.halfWidth);
    // The run sets only the language and the half-width choice; the other
    // parameters stay 0, the engine's automatic choices.
    params_ = ocr::OcrParams{.Language = chosen.Language, .HankakuOutMode = chosen.HankakuOutMode};
    ShowCounter(0);
    if (setup_.useProduct) {
        if (!ocr::ConnectOcrProduct(*product_, "e.Lettrixが作成できません")) return 0;
        product_->SetVisible(0);
    } else {
        engine_.SetEngineFolder(setup_.engineFolder);
    }
    const bool allRead = ReadPages();
    if (setup_.useProduct) CloseProduct();
    return allRead ? 1 : 0;
}

bool CBatchOcrDlg::ReadPages() {
    // An empty list skips the loop and counts as success.
    for (int page = 0; page < static_cast<int>(setup_.files.size()); ++page) {
        if (!Pump()) return false;
        ShowCounter(page + 1);
        if (!LoadPage(page) || !Pump()) return false;
        if (!RecognisePage(page)) {
            if (!cancelRequested_) platform::Inform("OCR中にエラーが発生しました、。", kCaption);
            return false;
        }
        // A cancel seen after the write leaves the text file in place but still makes the run
        // return 0, even on the last page.
        if (!Pump() || !WritePage(page) || !Pump()) return false;
    }
    return true;
}

bool CBatchOcrDlg::LoadPage(int page) {
    const std::string& file = setup_.files[page];
    if (setup_.useProduct) {
        product_->SetVisible(0);
        product_->SetOption27(0);
        product_->AddImageFile(file, 0, 1);
        return true;
    }
    // Reading an A4 page takes a while: the worker reads it. Its result is
    // the page's analysis's to tell.
    return runner_
        .Run([this, file](const ocr::RecognitionMonitor&) { return engine_.SetImageFile(file); })
        .finished;
}

bool CBatchOcrDlg::RecognisePage(int page) {
    const ocr::RecognitionRun run =
        runner_.Run([this, page](const ocr::RecognitionMonitor& monitor) {
            return setup_.useProduct ? RecogniseWithProduct(page)
                                     : RecogniseWithEngine(page, monitor);
        });
    // All three tests are needed: an unfinished run carries the default status kOcrOk, and a
    // cancel can arrive just as the work finishes.
    return !cancelRequested_ && run.finished && run.status == ocr::kOcrOk;
}

// A page without an entry gets 0: with three files and two resolutions, page index 2 yields 0.
short CBatchOcrDlg::Resolution(int page) const {
    return static_cast<short>(
        page < static_cast<int>(setup_.resolutions.size()) ? setup_.resolutions[page] : 0);
}

// Runs on the worker thread. The dialog's thread reads pageText_ only after a finished run, so a
// cancelled run that still writes it does no harm.
short CBatchOcrDlg::RecogniseWithEngine(int page, const ocr::RecognitionMonitor& monitor) {
    ocr::SetRecognitionParams(engine_, params_);
    engine_.SetResolution(Resolution(page));
    engine_.SetAreaMode(0);
    if (const short analysed = engine_.AnalyzePage(); analysed != ocr::kOcrOk) return analysed;
    if (const short status = engine_.Recognize(monitor); status != ocr::kOcrOk) return status;
    pageText_ = ocr::OutputText(engine_.GetText(), params_.HankakuOutMode != 0);
    return ocr::kOcrOk;
}

// No monitor is passed on here, so a cancel ends only the wait and the product's calls run on;
// CloseProduct allows for that.
short CBatchOcrDlg::RecogniseWithProduct(int page) {
    ocr::OcrAppDispatch& product = *product_;
    product.SetVisible(0);
    ocr::SetRecognitionParams(product, params_);
    product.SetResolution(Resolution(page));
    product.SetOption27(0);
    if (product.AnalyzePage() != 0 || product.RecognizePage() != 0) return ocr::kOcrEngineFailed;
    const std::optional<std::string> text =
        ocr::AcceptProductText(product.GetText(), params_.HankakuOutMode != 0);
    if (!text) return ocr::kOcrEngineFailed;
    pageText_ = *text;
    product.FinishPage();
    return ocr::kOcrOk;
}

bool CBatchOcrDlg::WritePage(int page) {
    // A blank page is no failure; the batch goes on to the next one.
    if (pageText_.empty()) return true;
    const ocr::OcrTextFileResult written = ocr::WriteOcrTextFile(setup_.files[page], pageText_);
    if (!written.ok()) platform::Warn(written.Message(), kCaption);
    return written.ok();
}

void CBatchOcrDlg::CloseProduct() {
    // The closure holds its own reference to the product, so a posted close does not depend on the
    // dialog's member.
    const auto close = [product = product_] {
        product->Close();
        product->Release();
    };
    // A cancelled recognition may still be in the product: it closes after.
    if (runner_.Busy())
        runner_.Post(close);
    else
        close();
}
