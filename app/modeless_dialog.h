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

    // The width of a line that shows a file or folder name. The widget
    // showing it is fixed to this width and a longer name is elided, so
    // that the dialog keeps its size whatever the name.
    static constexpr int kNameLineWidth = 360;
    // Fixes `widget`, which shows a name, to the name line's width.
    static void FixNameLineWidth(QWidget& widget);
    // `name` as it fits on a name line in `widget`'s font beside `rest`, the
    // line's other text: whole when it fits, else elided in the middle.
    static QString FitName(const QWidget& widget, const QString& name,
                           const QString& rest = QString());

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
