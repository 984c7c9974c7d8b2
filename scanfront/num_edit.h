// An edit for a whole number that checks its range when it loses the focus:
// an empty field takes the minimum; a number outside the range (or text that
// is none) shows the edit's message and takes the focus back, unless the
// focus goes to the dialog's cancel button.
#pragma once

#include <QLineEdit>
#include <string>

namespace scanfront {

class CNumEdit final : public QLineEdit {
public:
    explicit CNumEdit(QWidget* parent);

    // Checks `minimum` to `maximum`, showing `message` (captioned "ｽｷｬﾝ")
    // for a value outside.
    void SetRange(int minimum, int maximum, std::string message);
    // Leaving the edit for `cancel` shows no message.
    void SetCancelButton(const QWidget* cancel) { cancel_ = cancel; }

    void SetValue(int value);
    // The number typed, brought into the range (the minimum when there is
    // none).
    int Value() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool InRange() const;

    std::string message_;
    int minimum_ = 0;
    int maximum_ = 0;
    const QWidget* cancel_ = nullptr;
};

}  // namespace scanfront
