// The seam through which the system runs its modal dialogs. Code that shows
// one calls `RunModal`; the program runs the dialog's own loop, tests
// install a runner that acts on the dialog as a user would and returns its
// result, so that no modal loop runs in a test.
#pragma once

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

}  // namespace platform
