// The prompter of the program: message boxes (QMessageBox) over the main
// window, captioned with the application title unless a message names its own.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

namespace platform {

class QtPrompter final : public Prompter {
public:
    // `mainWindow` parents the boxes and is raised where a message asks;
    // it may be set later, when the main window exists.
    explicit QtPrompter(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}

    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    void notify(const PromptMessage& message) override;
    PromptAnswer ask(const PromptMessage& message, PromptButtons buttons,
                     PromptAnswer defaultAnswer) override;

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace platform
