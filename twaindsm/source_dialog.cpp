/*
 * Builds the dialog and turns every way of closing it into a click on the Close button. The
 * caller's actions hang on the buttons' clicked signals, and nothing here hides the dialog.
 * SetReady therefore governs Escape and the close box too.
 */
#include "twaindsm/source_dialog.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace twaindsm {

SourceDialog::SourceDialog(const QString& title, const QString& summary, QWidget* owner)
    : QDialog(nullptr),
      scan_(new QPushButton(QStringLiteral("Scan"), this)),
      close_(new QPushButton(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("twainSourceDialog"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(title, this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(new QLabel(summary, this));
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(scan_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    scan_->setDefault(true);
    if (owner != nullptr && owner->window()->windowHandle() != nullptr) {
        // winId makes Qt create the native window; before that windowHandle would be null.
        winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
}

void SourceDialog::OnScan(std::function<void()> action) {
    // Each call adds a connection, so a second action would run beside the first.
    connect(scan_, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

void SourceDialog::OnClose(std::function<void()> action) {
    connect(close_, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

void SourceDialog::SetReady(bool ready) {
    scan_->setEnabled(ready);
    close_->setEnabled(ready);
}

void SourceDialog::reject() {
    if (close_->isEnabled()) close_->click();
}

void SourceDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; accepting it would let Qt close the dialog before
    // the application disables the source.
    event->ignore();
    reject();
}

}  // namespace twaindsm
