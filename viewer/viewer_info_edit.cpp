/*
 * Keeps a plain-text field within a byte limit by correcting it after the edit instead of blocking
 * input. The document's contentsChange signal arrives before textChanged, so NoteChange records
 * where text went in and KeepToLimit then cuts that part. The owner hears of the result through
 * signals.
 */
#include "viewer/viewer_info_edit.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <algorithm>

#include "platform/utf8.h"

CViewerInfoEdit::CViewerInfoEdit(int id, std::size_t byteLimit, QWidget* parent)
    : QPlainTextEdit(parent), id_(id), byteLimit_(byteLimit) {
    setObjectName(QStringLiteral("c%1").arg(id));
    setProperty("controlId", id);
    connect(document(), &QTextDocument::contentsChange, this, &CViewerInfoEdit::NoteChange);
    connect(this, &QPlainTextEdit::textChanged, this, &CViewerInfoEdit::KeepToLimit);
}

bool CViewerInfoEdit::IsModified() const {
    return document()->isModified();
}

void CViewerInfoEdit::SetModified(bool modified) {
    document()->setModified(modified);
}

std::string CViewerInfoEdit::Text() const {
    return toPlainText().toStdString();
}

// Tab and Shift+Tab never reach the editor: the frame moves the focus.
bool CViewerInfoEdit::event(QEvent* event) {
    // Caught in event() because QWidget handles Tab there for its own focus change, before
    // keyPressEvent. Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, and both
    // count as backward.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
            ensureCursorVisible();
            emit tabPressed(key->key() == Qt::Key_Backtab ||
                            key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CViewerInfoEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit focused();
}

void CViewerInfoEdit::NoteChange(int position, int, int added) {
    changePosition_ = position;
    changeAdded_ = added;
}

// A change that passed the limit keeps as much of what it inserted as fits,
// cut on a character boundary; a text over the limit from elsewhere is cut
// at its end.
void CViewerInfoEdit::KeepToLimit() {
    // The correction below changes the text and so calls this method again; the guard ends that
    // inner call, and updated() is emitted once, after the cut.
    if (limiting_) return;
    const QString text = toPlainText();
    const std::size_t bytes = text.toUtf8().size();
    if (bytes > byteLimit_) {
        // Clamped because Qt's counts can include the document's closing paragraph mark, which the
        // plain text lacks. The locals also survive the correction, which makes NoteChange
        // overwrite the members.
        const int position = std::clamp(changePosition_, 0, static_cast<int>(text.size()));
        const int added = std::clamp(changeAdded_, 0, static_cast<int>(text.size()) - position);
        const std::string inserted = text.mid(position, added).toStdString();
        // With a limit of 12, 8 bytes of other text and an inserted "あい" of 6 bytes, the total is
        // 14; 4 bytes are left, so "あ" with its 3 bytes stays and the field holds 11.
        const std::size_t others = bytes - inserted.size();
        QTextCursor cursor(document());
        limiting_ = true;
        if (others <= byteLimit_) {
            cursor.setPosition(position);
            // Selects the inserted part, so that insertText replaces it and leaves the caret
            // behind what was kept.
            cursor.setPosition(position + added, QTextCursor::KeepAnchor);
            cursor.insertText(QString::fromStdString(
                std::string(platform::CutToBytes(inserted, byteLimit_ - others))));
        } else {
            cursor.select(QTextCursor::Document);
            cursor.insertText(QString::fromStdString(
                std::string(platform::CutToBytes(text.toStdString(), byteLimit_))));
        }
        limiting_ = false;
        setTextCursor(cursor);
    }
    emit updated();
}
