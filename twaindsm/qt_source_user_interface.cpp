/*
 * Shows the source's dialog and can press its buttons by itself when the environment asks for it.
 * Make wires the actions to the dialog and shows it; each SetReady(true) then queues one
 * PressNext, which clicks "Scan" while presses are left and "Close" after that.
 */
#include "twaindsm/qt_source_user_interface.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "twainport/qt_parent_window.h"

namespace twaindsm {
namespace {

// The presses of "Scan" the environment asks for; -1 when it asks none.
int AutoScans() {
    const char* text = std::getenv("MORTENAB_DSM_AUTOSCAN");
    if (text == nullptr) return -1;
    int count = -1;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, count);
    // The whole text must be a number: "3x" and "-2" both count as no request, while "0" closes
    // without scanning.
    return error == std::errc() && rest == end && count >= 0 ? count : -1;
}

}  // namespace

std::unique_ptr<SourceUserInterface> QtSourceUserInterface::Make(const std::string& title,
                                                                 const std::string& summary,
                                                                 void* parent, Actions actions) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    auto* dialog = new SourceDialog(QString::fromStdString(title), QString::fromStdString(summary),
                                    twainport::LiveWidget(parent));
    dialog->OnScan(std::move(actions.scan));
    dialog->OnClose(std::move(actions.close));
    std::unique_ptr<SourceUserInterface> ui(new QtSourceUserInterface(dialog, AutoScans()));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return ui;
}

QtSourceUserInterface::QtSourceUserInterface(SourceDialog* dialog, int autoScans)
    : dialog_(dialog), autoScans_(autoScans) {
    SetReady(true);
}

QtSourceUserInterface::~QtSourceUserInterface() {
    // The dialog may already have been destroyed by its parent; the QPointer is then null and the
    // delete does nothing.
    delete dialog_.data();
}

void QtSourceUserInterface::SetReady(bool ready) {
    if (dialog_.isNull()) return;
    dialog_->SetReady(ready);
    if (ready && autoScans_ >= 0) {
        // The press waits for the event loop, so the caller of SetReady returns first. With the
        // dialog as context, deleting the dialog also drops a pending press.
        QTimer::singleShot(0, dialog_.data(), [this] { PressNext(); });
    }
}

void QtSourceUserInterface::PressNext() {
    // A press that finds the button disabled is skipped without being counted.
    if (!dialog_->scanButton()->isEnabled()) return;
    if (autoScans_ > 0) {
        // Counted before the click, because click() runs the scan action at once.
        --autoScans_;
        dialog_->scanButton()->click();
    } else {
        dialog_->closeButton()->click();
    }
}

}  // namespace twaindsm
