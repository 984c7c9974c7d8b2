/*
 * Keeps one process-wide notice pointer that each scope copies when it is constructed.
 */
#include "twainport/conversion_notice.h"

namespace twainport {
namespace {

ConversionNotice*& Installed() {
    static ConversionNotice* installed = nullptr;
    return installed;
}

}  // namespace

void InstallConversionNotice(ConversionNotice* notice) {
    Installed() = notice;
}

// The copy makes Close reach the notice that was shown, even if another is installed meanwhile.
ConversionNoticeScope::ConversionNoticeScope(void* parent) : shown_(Installed()) {
    if (shown_ != nullptr) shown_->Show(parent);
}

ConversionNoticeScope::~ConversionNoticeScope() {
    if (shown_ != nullptr) shown_->Close();
}

}  // namespace twainport
