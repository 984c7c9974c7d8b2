/*
 * Connects to the OCR product, hands it the page images, has it recognise them on a worker thread
 * and then writes the texts out. Run carries out the whole sequence and WriteTexts its last part.
 * Both work on the one automation object, so the texts have to be read before Close and Release.
 * The settings come from the profile, with the caller's language and width choices applied on top.
 */
#include "ocr/lettrix_ocr_job.h"

#include <QCoreApplication>
#include <QWidget>

#include "ocr/ocr_params.h"
#include "ocr/ocr_text_file.h"
#include "ocr/recognised_text.h"
#include "platform/disabled_window.h"
#include "platform/prompter.h"

CLettrixOcrJob::CLettrixOcrJob(std::shared_ptr<ocr::OcrAppDispatch> product)
    : product_(std::move(product)) {}

int CLettrixOcrJob::Run(const LettrixOcrJobSetup& setup, const ProfileStore& profile,
                        QWidget& mainWindow) {
    ocr::OcrParams params = ocr::ReadOcrParams(profile);
    ocr::ApplyOcrSettings(params, setup.language, setup.halfWidth);
    // Nothing has been handed over yet, so a failed connection returns without Close or Release.
    if (!ocr::ConnectOcrProduct(*product_, "e.Lettrixが起動できませんでした")) return 0;
    {
        const DisabledWindow disabled(mainWindow);
        QCoreApplication::processEvents();
        product_->SetVisible(1);
        for (const std::string& file : setup.files)
            product_->AddImageFile(file, 0, 1);
        product_->SetPageNo(1);
        product_->SetLanguage(static_cast<short>(params.Language));
        // The product recognises on the worker thread, so that the windows
        // keep being drawn meanwhile; nothing can cancel it.
        runner_.Run([product = product_](const ocr::RecognitionMonitor&) {
            return product->RecognizeAll();
        });
    }
    mainWindow.raise();
    mainWindow.activateWindow();
    product_->SetVisible(0);
    // The outcome is kept in a variable because the product is closed and released after a failed
    // write too.
    const bool written = WriteTexts(setup, params.HankakuOutMode);
    product_->Close();
    product_->Release();
    return written ? 1 : 0;
}

bool CLettrixOcrJob::WriteTexts(const LettrixOcrJobSetup& setup, int halfWidth) {
    // Having no recognised pages is not a failure: no file is written and Run gives 1.
    if (product_->GetPageCount() <= 0) return true;
    for (std::size_t i = 0; i < setup.files.size(); ++i) {
        // The product counts pages from 1, so files[0] is page 1 and files[2] is page 3.
        product_->SetPageNo(static_cast<short>(i + 1));
        const std::optional<std::string> text =
            ocr::AcceptProductText(product_->GetText(), halfWidth != 0);
        if (!text) continue;
        const std::string_view kept = ocr::WithoutFinalLineEnd(*text);
        if (kept.empty()) continue;
        const ocr::OcrTextFileResult written = ocr::WriteOcrTextFile(setup.files[i], kept);
        if (!written.ok()) {
            platform::Warn(written.Message());
            return false;
        }
    }
    return true;
}
