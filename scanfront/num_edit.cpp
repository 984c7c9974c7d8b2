/*
 * Parses the typed text on demand, so the text is the only copy of the number. Value corrects what
 * it returns without touching the text, while focusOutEvent judges the text itself and either
 * fills in the minimum, lets the focus go or warns and takes it back.
 */
#include "scanfront/num_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "platform/prompter.h"
#include "scanfront/scan_texts.h"

namespace scanfront {
namespace {

std::optional<int> NumberOf(const QString& text) {
    // Empty text, other characters and numbers too large for an int all fail the conversion and
    // count as no number.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumEdit::SetRange(int minimum, int maximum, std::string message) {
    minimum_ = minimum;
    maximum_ = maximum;
    message_ = std::move(message);
}

// The value is shown as given; the range is applied only on reading or leaving the edit.
void CNumEdit::SetValue(int value) {
    setText(QString::number(value));
}

int CNumEdit::Value() const {
    const std::optional<int> value = NumberOf(text());
    if (!value) return minimum_;
    // std::clamp requires a lower bound not above the upper, so a reversed range collapses to its
    // minimum. With 1 to 50, a typed 80 gives 50.
    return std::clamp(*value, minimum_, std::max(minimum_, maximum_));
}

bool CNumEdit::InRange() const {
    const std::optional<int> value = NumberOf(text());
    return value && *value >= minimum_ && *value <= maximum_;
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The window losing activation (another program, the message box
    // itself) leaves the edit its window's focus: nothing to check yet.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (text().trimmed().isEmpty()) {
        SetValue(minimum_);
        return;
    }
    // Qt has already switched the focus widget when this event arrives, so it names the receiver
    // of the focus.
    if (InRange() || (cancel_ != nullptr && QApplication::focusWidget() == cancel_)) return;
    platform::Warn(message_, kScanCaption);
    // The focus change is still in progress here, so taking it back waits for the event loop. The
    // edit may be gone by then, which the context object and the QPointer cover.
    QTimer::singleShot(0, this, [edit = QPointer<CNumEdit>(this)] {
        if (edit) edit->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace scanfront
