// FillNotice: the notice that counts the documents while a large folder
// fills the pane ("アイテムの表示中..."). It appears only once the selection
// has run long, so a fill that ends quickly makes no window at all. Made by
// the document for one fill.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class DocumentNotice;
class DocumentWindows;

class FillNotice {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // More documents than this may show the notice.
    static constexpr int kDocumentsAbove = 100;
    // How long a selection runs before the notice appears.
    static constexpr std::chrono::milliseconds kDelay{300};

    // `total` documents are to be added; the selection started at `start`
    // by `clock`.
    FillNotice(DocumentWindows& windows, int total, Clock clock,
               std::chrono::steady_clock::time_point start);
    ~FillNotice();
    FillNotice(const FillNotice&) = delete;
    FillNotice& operator=(const FillNotice&) = delete;

    // One more document was added: the count is shown, the notice made first
    // when the selection has now run long.
    void Count();

private:
    std::string CountText() const;

    DocumentWindows& windows_;
    const int total_;
    const Clock clock_;
    const std::chrono::steady_clock::time_point start_;
    int running_ = 0;
    std::unique_ptr<DocumentNotice> notice_;
};
