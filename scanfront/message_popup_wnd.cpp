/*
 * Shows a few lines of text in a frameless window that hides itself again. ShowMessage splits the
 * text and Place measures the lines, sizes the window and starts the timer; paintEvent then draws
 * the same lines with the same font metrics and gaps, so the two must be changed together. Timeout
 * and mouse clicks only call hide, and hideEvent does the tidying for each of them.
 */
#include "scanfront/message_popup_wnd.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "scanfront/popup_lines.h"

namespace scanfront {
namespace {

// The left and top margin of the text, and the gap below each line.
constexpr int kTextMargin = 4;
constexpr int kLineGap = 8;
// The text starts 4 pixels from the left, so 12 of these 16 remain to the right of the widest
// line.
constexpr int kWidthMargin = 16;

}  // namespace

CMessagePopupWnd::CMessagePopupWnd(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("MessagePopupWnd"));
    // Together with the window flag that refuses focus, this keeps the keyboard with the dialog
    // while the note is up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CMessagePopupWnd::OnTimeout);
}

int CMessagePopupWnd::ShowMessage(int x, int y, const QRect& minimum, const QString& text) {
    lines_ = SplitPopupLines(text.toStdString());
    shown_ = true;
    // The flag only records an earlier call; the widget itself exists since construction. The
    // first call returns 0, later ones 1.
    const bool existed = created_;
    created_ = true;
    Place(x, y, minimum);
    update();
    show();
    return existed ? 1 : 0;
}

void CMessagePopupWnd::Place(int x, int y, const QRect& minimum) {
    if (lines_.empty()) return;
    // Stopping and restarting gives a new message its full time even when it replaces one still on
    // show.
    timer_.stop();
    const QFontMetrics metrics(font());
    int widest = 0;
    // One gap is counted up front and one after each line: two lines of 15 pixels need 8 + 2 * 23
    // = 54.
    int height = kLineGap;
    for (const std::string& line : lines_) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
        height += metrics.height() + kLineGap;
    }
    setGeometry(x, y, std::max(widest + kWidthMargin, minimum.width()),
                std::max(height, minimum.height()));
    timer_.start(kPopupMilliseconds);
}

void CMessagePopupWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kPopupBackground));
    const QFontMetrics metrics(font());
    int top = kTextMargin;
    for (const std::string& line : lines_) {
        // drawText expects the baseline, so the ascent is added to the top of the line.
        painter.drawText(kTextMargin, top + metrics.ascent(), QString::fromStdString(line));
        top += metrics.height() + kLineGap;
    }
}

// Hiding by the owner passes through here too, so the timer and isShown stay in step with the
// window.
void CMessagePopupWnd::hideEvent(QHideEvent* event) {
    timer_.stop();
    shown_ = false;
    QWidget::hideEvent(event);
}

void CMessagePopupWnd::mousePressEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

void CMessagePopupWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

void CMessagePopupWnd::OnTimeout() {
    hide();
}

}  // namespace scanfront
