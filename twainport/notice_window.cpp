/*
 * Builds the notice as a single label in a layout owned by the window.
 */
#include "twainport/notice_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace twainport {

NoticeWindow::NoticeWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(" 画像データ処理中 ．．． "), this));
}

}  // namespace twainport
