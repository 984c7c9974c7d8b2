// The seam through which the system runs its modal dialogs. Code that shows
// one calls `RunModal`; the program runs the dialog's own loop, tests
// install a runner that acts on the dialog as a user would and returns its
// result, so that no modal loop runs in a test.
#pragma once

#include <functional>

class QDialog;

namespace platform {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Runs `dialog` modally and returns its result code.
    virtual int Run(QDialog& dialog) = 0;
};

// Runs `dialog` through the installed runner (the dialog's own loop until
// one is installed).
int RunModal(QDialog& dialog);

// Installs `runner` for the lifetime of this object and puts the previous
// one back afterwards.
class ScopedModalRunner {
public:
    explicit ScopedModalRunner(ModalRunner& runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner&) = delete;
    ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

private:
    ModalRunner* previous_;
};

// A runner made of a function, for tests: the function gets the dialog,
// shown, and its result is what it returns.
class ScriptedModalRunner final : public ModalRunner {
public:
    explicit ScriptedModalRunner(std::function<int(QDialog&)> script)
        : script_(std::move(script)) {}
    int Run(QDialog& dialog) override;
    // How many dialogs were run.
    int Runs() const { return runs_; }

private:
    std::function<int(QDialog&)> script_;
    int runs_ = 0;
};

}  // namespace platform
