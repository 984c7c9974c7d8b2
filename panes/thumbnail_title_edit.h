// CThumbnailTitleEdit: the one-line editor a thumbnail cell opens over one of
// its caption lines to retype a title in place. Enter and a loss of focus
// commit, Escape cancels, and a press anywhere outside the editor commits
// and goes no further. The end is reported once, posted to the cell as
// WM_TITLEEDIT_END (the editor's id, 0 commit or 1 cancel); the editor hides
// itself then and the cell destroys it when it handles the message. A child
// of the pane's client area, made and destroyed by its cell.
#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>

#include "platform/private_messages.h"

class CThumbnailTitleEdit final : public QLineEdit {
public:
    // The editor over the document-title line, and over the page-title line.
    static constexpr int kDocumentTitleId = 2205;
    static constexpr int kPageTitleId = 2206;
    static constexpr int kCommit = 0;
    static constexpr int kCancel = 1;

    // Reports its end to `owner` about the document `key`.
    CThumbnailTitleEdit(QObject& owner, int id, std::optional<platform::MessageKey> key,
                        QWidget* parent);
    ~CThumbnailTitleEdit() override;
    CThumbnailTitleEdit(const CThumbnailTitleEdit&) = delete;
    CThumbnailTitleEdit& operator=(const CThumbnailTitleEdit&) = delete;

    // Shows the editor on top with `text` selected whole and the focus, and
    // keeps `text` as the initial text; from now on presses outside end it.
    void Start(const QString& text);

    int Id() const { return id_; }
    const QString& InitialText() const { return initialText_; }
    bool Ended() const { return ended_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Watches the whole application while the editor is open: a press
    // outside the editor and its own popup menu commits and is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reports the end unless it was reported already, and hides.
    void End(int how);
    bool IsOwnWidget(const QObject* watched) const;

    QObject& owner_;
    const int id_;
    const std::optional<platform::MessageKey> key_;
    QString initialText_;
    bool ended_ = false;
    bool watching_ = false;
};
