// The common part of the program's modeless progress and notice dialogs:
// showing over an owner window that is disabled meanwhile (and given its
// input back by DestroyWindow, or by the destructor), the message pump of a
// long operation, and the user's cancel request. A request, once made, is
// kept until the dialog ends: a check whose answer a caller does not act on
// cannot swallow the only cancel the user gave.
#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;

class ModelessDialog : public QDialog {
    Q_OBJECT

public:
    ~ModelessDialog() override;

    // Gives the disabled window back its input and closes the dialog.
    bool DestroyWindow();

    // The dialogs' font (a Japanese sans-serif at 9 points).
    static QFont DialogFont();

protected:
    // `systemMenu`: the caption bar also has the close button.
    ModelessDialog(QWidget* parent, const QString& caption, bool systemMenu);

    // The owner: the top-level window of `parent`, or the main window when
    // there is none. Disables it when it is enabled (remembered, so that a
    // window disabled by someone else stays so) and shows the dialog over it
    // when `show` is set.
    bool ShowOverOwner(QWidget* parent, bool show);

    // Dispatches every waiting event of the thread.
    static void PumpMessages();

    // The Cancel button (2).
    QPushButton* AddCancelButton(const QString& text);

    void RequestCancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }

    // Cancel, Escape and the close button never close the dialog: they come
    // here (nothing by default).
    virtual void OnCancel() {}

    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void GiveOwnerInputBack();

    QPointer<QWidget> disabledOwner_;
    bool cancelRequested_ = false;
};
