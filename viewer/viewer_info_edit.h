// One field of the registration-data frame: a plain-text editor that holds
// at most its byte limit of UTF-8 text (an insertion that would pass it is
// cut on a character boundary), hands Tab and Shift+Tab to its frame to move
// the focus, and tells the frame when it takes the focus and when its text
// changed. Owned by its CViewerInfoFrame.
#pragma once

#include <QPlainTextEdit>
#include <cstddef>

class CViewerInfoEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    // `id` is the field's control id (3000 to 3005), `byteLimit` the most
    // UTF-8 bytes it holds.
    CViewerInfoEdit(int id, std::size_t byteLimit, QWidget* parent = nullptr);

    int Id() const { return id_; }
    std::size_t ByteLimit() const { return byteLimit_; }
    bool IsModified() const;
    void SetModified(bool modified);
    // The field's text as UTF-8.
    std::string Text() const;

signals:
    // Tab (forward) or Shift+Tab (backward) was pressed in the field; its
    // selection is gone and its caret in view.
    void tabPressed(bool backward);
    // The field took the focus.
    void focused();
    // The text changed and holds no more than the limit.
    void updated();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void NoteChange(int position, int removed, int added);
    void KeepToLimit();

    int id_;
    std::size_t byteLimit_;
    int changePosition_ = 0;
    int changeAdded_ = 0;
    bool limiting_ = false;
};
