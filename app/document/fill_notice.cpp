/*
 * Counts each added document and makes the notice at the first count that passes both thresholds;
 * later counts only change its text.
 */
#include "app/document/fill_notice.h"

#include "app/document/document_windows.h"

FillNotice::FillNotice(DocumentWindows& windows, int total, Clock clock,
                       std::chrono::steady_clock::time_point start)
    : windows_(windows), total_(total), clock_(std::move(clock)), start_(start) {}

FillNotice::~FillNotice() = default;

void FillNotice::Count() {
    ++running_;
    if (notice_ != nullptr) return notice_->SetText(1, CountText());
    // With 100 documents the clock is never read; with 101 the notice waits until 300 ms have
    // passed.
    if (total_ <= kDocumentsAbove || clock_() - start_ < kDelay) return;
    notice_ = windows_.ShowNotice("表示", "アイテムの表示中...", CountText());
}

std::string FillNotice::CountText() const {
    return std::to_string(total_) + " 件中 " + std::to_string(running_) + " 件目";
}
