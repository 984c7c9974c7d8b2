/*
 * Shows prompts as modal Qt message boxes. The helpers turn the program's icons, button sets and
 * answers into Qt's values, and the pressed button is turned back into an answer. Both calls end
 * in ask, which needs a running QApplication and blocks until the box is closed.
 */
#include "platform/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace platform {
namespace {

QMessageBox::Icon ToQtIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Critical:
            return QMessageBox::Critical;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case PromptButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Read in both directions, by ToQtButton and FromQtButton, so a new answer needs one entry here to
// work both ways.
constexpr std::pair<PromptAnswer, QMessageBox::StandardButton> kAnswerButtons[] = {
    {PromptAnswer::Ok, QMessageBox::Ok},       {PromptAnswer::Cancel, QMessageBox::Cancel},
    {PromptAnswer::Yes, QMessageBox::Yes},     {PromptAnswer::No, QMessageBox::No},
    {PromptAnswer::Retry, QMessageBox::Retry},
};

QMessageBox::StandardButton ToQtButton(PromptAnswer answer) {
    for (const auto& [candidate, button] : kAnswerButtons) {
        if (candidate == answer) return button;
    }
    // Reached only for an answer that has no entry in the table.
    return QMessageBox::Ok;
}

PromptAnswer FromQtButton(int pressed, PromptAnswer defaultAnswer) {
    for (const auto& [answer, button] : kAnswerButtons) {
        if (button == pressed) return answer;
    }
    // A result that matches no entry in the table counts as the default answer.
    return defaultAnswer;
}

}  // namespace

void QtPrompter::notify(const PromptMessage& message) {
    // With a single OK button there is nothing to choose, so the answer is dropped.
    ask(message, PromptButtons::Ok, PromptAnswer::Ok);
}

PromptAnswer QtPrompter::ask(const PromptMessage& message, PromptButtons buttons,
                             PromptAnswer defaultAnswer) {
    // Without a main window nothing is raised, and the box below gets a null parent, which makes
    // it a window of its own.
    if (message.raiseMainWindow && mainWindow_) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    const QString caption = message.caption.empty() ? QApplication::applicationDisplayName()
                                                    : QString::fromStdString(message.caption);
    QMessageBox box(ToQtIcon(message.icon), caption, QString::fromStdString(message.text),
                    ToQtButtons(buttons), mainWindow_);
    // The default should be one of the buttons passed above: with YesNo, for example, Yes or No.
    box.setDefaultButton(ToQtButton(defaultAnswer));
    // exec runs its own event loop until the box closes, so queued events can still be handled
    // while the caller waits here.
    return FromQtButton(box.exec(), defaultAnswer);
}

}  // namespace platform
