/*
 * Creates the notice window on the first Show, reuses it on later ones and destroys it on Close.
 */
#include "twainport/qt_conversion_notice.h"

#include <QApplication>

namespace twainport {

QtConversionNotice::QtConversionNotice() = default;
QtConversionNotice::~QtConversionNotice() = default;

// Without a widget application there is no window to show.
void QtConversionNotice::Show(void* parent) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    if (window_ == nullptr) window_ = std::make_unique<NoticeWindow>();
    window_->ShowOver(parent, false);
    // Paints at once; a queued update would wait for the event loop, which a conversion on this
    // thread would hold up.
    window_->repaint();
}

void QtConversionNotice::Close() {
    window_.reset();
}

void InstallQtConversionNotice() {
    static QtConversionNotice notice;
    static const bool installed = (InstallConversionNotice(&notice), true);
    (void)installed;
}

}  // namespace twainport
