#include "viewer/viewer_info_frame.h"

#include <QFontMetrics>

CViewerInfoFrame::CViewerInfoFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

int CViewerInfoFrame::LineHeight() const {
    return fontMetrics().size(Qt::TextSingleLine, QString::fromUtf8("作成者")).height() + 4;
}

void CViewerInfoFrame::RestoreFocus() {
    if (QWidget* last = focusWidget(); last != nullptr && isAncestorOf(last)) last->setFocus();
}
