// A modal-dialog runner for tests: shows the dialog, lets the test's script
// act on it as a user would, and returns what the script returns, so that
// no modal loop runs. Installed with platform::ScopedModalRunner.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/modal_runner.h"

namespace testing_support {

class ScriptedModalRunner final : public platform::ModalRunner {
public:
    explicit ScriptedModalRunner(std::function<int(QDialog&)> script)
        : script_(std::move(script)) {}

    int Run(QDialog& dialog) override {
        ++runs_;
        dialog.show();
        const int result = script_(dialog);
        dialog.hide();
        return result;
    }
    // How many dialogs were run.
    int Runs() const { return runs_; }

private:
    std::function<int(QDialog&)> script_;
    int runs_ = 0;
};

}  // namespace testing_support
