/*
 * Decides whether a run may use the OCR product, and supplies the object that declines every such
 * run. ConnectOcrProduct puts three questions to the object and tells the user about the first
 * that fails. With the object from MakeInstalledOcrProduct the second one fails, so Connect is not
 * reached.
 */
#include "ocr/ocr_app_dispatch.h"

#include "platform/prompter.h"

namespace ocr {
namespace {

// The product as found on this platform: its automation object is never
// registered, so a run that chose it is refused before anything is handed
// over.
class UnregisteredOcrProduct final : public OcrAppDispatch {
public:
    bool ProductWindowOpen() override { return false; }
    bool Registered() override { return false; }
    bool Connect() override { return false; }
    void Release() override {}
    void SetPageNo(short) override {}
    short GetPageCount() override { return 0; }
    void SetLanguage(short) override {}
    void SetLetterDirection(short) override {}
    void SetForm(short) override {}
    void SetInsertCRMode(short) override {}
    void SetBlancOutMode(short) override {}
    void SetResolution(short) override {}
    void SetCharAttr(short) override {}
    void SetVisible(short) override {}
    void SetOption27(short) override {}
    short AddImageFile(const std::string&, short, short) override { return 1; }
    // Nonzero because 0 is success for this call.
    short RecognizePage() override { return 1; }
    std::string GetText() override { return {}; }
    short AnalyzePage() override { return 1; }
    void Close() override {}
    short RecognizeAll() override { return 1; }
    short FinishPage() override { return 1; }
};

}  // namespace

std::unique_ptr<OcrAppDispatch> MakeInstalledOcrProduct() {
    return std::make_unique<UnregisteredOcrProduct>();
}

// The open window is ruled out first, because Connect attaches to a running instance and would
// otherwise take the one the user is working in. Connect comes last, as the only step that acts on
// the product; the two before it just ask.
bool ConnectOcrProduct(OcrAppDispatch& product, std::string_view notStartedMessage) {
    if (product.ProductWindowOpen()) {
        platform::Inform("e.Lettrixが起動中です。\ne.Lettrixを終了してから実行してください。");
        return false;
    }
    if (!product.Registered()) {
        platform::Inform("e.Lettrixが登録されていません");
        return false;
    }
    if (!product.Connect()) {
        platform::Inform(std::string(notStartedMessage));
        return false;
    }
    return true;
}

}  // namespace ocr
