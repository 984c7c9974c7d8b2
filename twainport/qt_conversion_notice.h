// The conversion notice as the library's notice window, over the parent.
#pragma once

#include <memory>

#include "twainport/conversion_notice.h"
#include "twainport/notice_window.h"

namespace twainport {

class QtConversionNotice final : public ConversionNotice {
public:
    QtConversionNotice();
    ~QtConversionNotice() override;
    void Show(void* parent) override;
    void Close() override;

    NoticeWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<NoticeWindow> window_;
};

// Installs the Qt form for the process once.
void InstallQtConversionNotice();

}  // namespace twainport
