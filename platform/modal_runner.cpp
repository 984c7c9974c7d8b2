/*
 * Passes a dialog to one replaceable runner pointer, which starts at a runner calling the dialog's
 * own exec; nested replacements must end in reverse order.
 */
#include "platform/modal_runner.h"

#include <QDialog>

namespace platform {
namespace {

class ExecRunner final : public ModalRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

ExecRunner execRunner;
ModalRunner* installed = &execRunner;

}  // namespace

int RunModal(QDialog& dialog) {
    return installed->Run(dialog);
}

ScopedModalRunner::ScopedModalRunner(ModalRunner& runner) : previous_(installed) {
    installed = &runner;
}

ScopedModalRunner::~ScopedModalRunner() {
    installed = previous_;
}

}  // namespace platform
