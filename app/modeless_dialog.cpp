/*
 * Keeps a dialog on screen without an event loop of its own, while the code that opened it goes on
 * working. ShowOverOwner disables the owner window, and DestroyWindow or the destructor enables it
 * again. In between, PumpMessages lets clicks and repaints through. The cancel button, reject()
 * and the window's close request all end in OnCancel.
 */
#include "app/modeless_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

#include "panes/pane_art.h"

namespace {

QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window)) return window;
    return nullptr;
}

}  // namespace

ModelessDialog::ModelessDialog(QWidget* parent, const QString& caption, bool systemMenu)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          (systemMenu ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                      : Qt::WindowFlags())) {
    setModal(false);
    setWindowTitle(caption);
    setFont(DialogFont());
}

ModelessDialog::~ModelessDialog() {
    GiveOwnerInputBack();
}

QFont ModelessDialog::DialogFont() {
    QFont font(pane_art::kJapaneseFamily);
    font.setPointSize(9);
    return font;
}

bool ModelessDialog::ShowOverOwner(QWidget* parent, bool show) {
    QWidget* owner = parent ? parent->window() : MainWindow();
    // Only an owner disabled here is remembered. If a second dialog opens over the same owner, it
    // records nothing, and closing it leaves the owner disabled for the first.
    if (owner && owner != this && owner->isEnabled()) {
        owner->setEnabled(false);
        disabledOwner_ = owner;
    }
    // A dialog parented to the owner stays usable, also over an owner that
    // was disabled already.
    setEnabled(true);
    if (show) {
        this->show();
        raise();
        activateWindow();
    }
    return true;
}

void ModelessDialog::GiveOwnerInputBack() {
    if (disabledOwner_) disabledOwner_->setEnabled(true);
    disabledOwner_ = nullptr;
}

bool ModelessDialog::DestroyWindow() {
    // The owner is enabled before the dialog hides, since a disabled window cannot take over the
    // activation.
    GiveOwnerInputBack();
    hide();
    return true;
}

void ModelessDialog::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QPushButton* ModelessDialog::AddCancelButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("c2"));
    // Keeps Enter from pressing this button as the dialog's automatic default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
    return button;
}

void ModelessDialog::FixNameLineWidth(QWidget& widget) {
    widget.setFixedWidth(kNameLineWidth);
}

// Shortens only the name and leaves appending the rest to the caller. On a 200-pixel line with a
// rest of 60, the name gets 140; a rest wider than the line leaves 0.
QString ModelessDialog::FitName(const QWidget& widget, const QString& name, const QString& rest) {
    const QFontMetrics metrics = widget.fontMetrics();
    const int room = kNameLineWidth - metrics.horizontalAdvance(rest);
    return metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0));
}

// QDialog calls this on Escape; the base version is not called, so the dialog does not hide by
// itself.
void ModelessDialog::reject() {
    OnCancel();
}

void ModelessDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCancel();
}
