// A stand-in for the OCR product's automation object: page texts and
// failures set by the test, every call logged, and a hook called at each
// call with the page in hand (the job's page number, else the count of
// images added), from whichever thread makes the call.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ocr/ocr_app_dispatch.h"

namespace ocr_test {

class FakeOcrProduct final : public ocr::OcrAppDispatch {
public:
    bool windowOpen = false;
    bool registered = true;
    bool startable = true;
    std::vector<std::string> texts;  // the text of each page, first page first
    short pageCount = -1;            // what GetPageCount answers; -1: the images added
    // Calls (by name) that fail on a page: "AnalyzePage 2".
    std::set<std::string> failures;
    std::function<void(const std::string& call, int page)> onCall;

    std::vector<std::string> Log() const {
        const std::lock_guard lock(mutex_);
        return log_;
    }
    // The calls logged whose name is one of `names`.
    std::vector<std::string> Calls(const std::set<std::string>& names) const {
        std::vector<std::string> calls;
        for (const std::string& entry : Log()) {
            if (names.contains(entry.substr(0, entry.find(' ')))) calls.push_back(entry);
        }
        return calls;
    }

    bool ProductWindowOpen() override { return Note("ProductWindowOpen"), windowOpen; }
    bool Registered() override { return Note("Registered"), registered; }
    bool Connect() override { return Note("Connect"), startable; }
    void Release() override { Note("Release"); }
    void SetPageNo(short page) override {
        page_ = page;
        Note("SetPageNo " + std::to_string(page));
    }
    short GetPageCount() override {
        Note("GetPageCount");
        return pageCount >= 0 ? pageCount : static_cast<short>(added_);
    }
    void SetLanguage(short v) override { Note("SetLanguage " + std::to_string(v)); }
    void SetLetterDirection(short v) override { Note("SetLetterDirection " + std::to_string(v)); }
    void SetForm(short v) override { Note("SetForm " + std::to_string(v)); }
    void SetInsertCRMode(short v) override { Note("SetInsertCRMode " + std::to_string(v)); }
    void SetBlancOutMode(short v) override { Note("SetBlancOutMode " + std::to_string(v)); }
    void SetResolution(short v) override { Note("SetResolution " + std::to_string(v)); }
    void SetCharAttr(short v) override { Note("SetCharAttr " + std::to_string(v)); }
    void SetVisible(short v) override { Note("SetVisible " + std::to_string(v)); }
    void SetOption27(short v) override { Note("SetOption27 " + std::to_string(v)); }
    short AddImageFile(const std::string& path, short first, short second) override {
        page_ = ++added_;
        Note("AddImageFile " + path + " " + std::to_string(first) + " " + std::to_string(second));
        return 0;
    }
    short RecognizePage() override { return Result("RecognizePage"); }
    std::string GetText() override {
        Note("GetText");
        return page_ >= 1 && page_ <= static_cast<int>(texts.size()) ? texts[page_ - 1]
                                                                     : std::string();
    }
    short AnalyzePage() override { return Result("AnalyzePage"); }
    void Close() override { Note("Close"); }
    short RecognizeAll() override { return Result("RecognizeAll"); }
    short FinishPage() override { return Result("FinishPage"); }

private:
    void Note(const std::string& call) {
        {
            const std::lock_guard lock(mutex_);
            log_.push_back(call);
        }
        if (onCall) onCall(call.substr(0, call.find(' ')), page_);
    }
    short Result(const std::string& call) {
        Note(call);
        return failures.contains(call + " " + std::to_string(page_)) ? 1 : 0;
    }

    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    int added_ = 0;
    int page_ = 0;
};

// The ways the product cannot be reached, each with the message the user
// gets; `notStarted` is the caller's own message for a product that does not
// start.
struct ProductRefusal {
    const char* name;
    std::function<void(FakeOcrProduct&)> setUp;
    std::string message;
};

inline std::vector<ProductRefusal> ProductRefusals(const std::string& notStarted) {
    return {
        {"window open", [](FakeOcrProduct& p) { p.windowOpen = true; },
         "e.Lettrixが起動中です。\ne.Lettrixを終了してから実行してください。"},
        {"not registered", [](FakeOcrProduct& p) { p.registered = false; },
         "e.Lettrixが登録されていません"},
        {"not startable", [](FakeOcrProduct& p) { p.startable = false; }, notStarted},
    };
}

}  // namespace ocr_test
