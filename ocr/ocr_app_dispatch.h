// The OCR product's automation object: the members the program calls, with
// the values and results it relies on, and how the product is reached. No
// product exists on this platform: the installed one (MakeInstalledOcrProduct)
// is never registered, so every run falls back to the refusal; tests stand a
// fake in. A run calls the members from one thread at a time, the
// recognising ones on its worker thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ocr {

class OcrAppDispatch {
public:
    virtual ~OcrAppDispatch() = default;

    // Reaching the product.
    // True when the product's own window is open (a user works in it).
    virtual bool ProductWindowOpen() = 0;
    // True when the product's automation object is registered.
    virtual bool Registered() = 0;
    // Attaches the running instance, else starts a new one; false when
    // neither works.
    virtual bool Connect() = 0;
    // Lets the automation object go.
    virtual void Release() = 0;

    // 1-based page whose text GetText gives (job).
    virtual void SetPageNo(short page) = 0;
    // The number of recognised pages (job).
    virtual short GetPageCount() = 0;
    virtual void SetLanguage(short language) = 0;
    virtual void SetLetterDirection(short direction) = 0;
    virtual void SetForm(short form) = 0;
    virtual void SetInsertCRMode(short mode) = 0;
    virtual void SetBlancOutMode(short mode) = 0;
    virtual void SetResolution(short dpi) = 0;
    virtual void SetCharAttr(short kinds) = 0;
    // 1 while the job hands its pages over and the product recognises them.
    virtual void SetVisible(short visible) = 0;
    // Set to 0 by the batch run.
    virtual void SetOption27(short value) = 0;
    // Adds one image file; always called with 0 and 1. The result is not
    // used.
    virtual short AddImageFile(const std::string& path, short first, short second) = 0;
    // Recognises the page added last (batch); 0 is success.
    virtual short RecognizePage() = 0;
    // The text of the current page, UTF-8, lines ended by CR LF.
    virtual std::string GetText() = 0;
    // Called before RecognizePage (batch); 0 is success.
    virtual short AnalyzePage() = 0;
    // Ends the product's work on the pages handed over.
    virtual void Close() = 0;
    // Recognises every page added (job); the result is not used.
    virtual short RecognizeAll() = 0;
    // Called after a page's text was read (batch); the result is not used.
    virtual short FinishPage() = 0;
};

// The product's automation object as installed on this system.
std::unique_ptr<OcrAppDispatch> MakeInstalledOcrProduct();

// Reaches the product, or tells the user why not: its window is open, it is
// not registered, or it cannot be started (`notStartedMessage`, which the
// batch run and the job word differently). True when connected.
bool ConnectOcrProduct(OcrAppDispatch& product, std::string_view notStartedMessage);

}  // namespace ocr
