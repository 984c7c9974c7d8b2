// The viewer's dialog in which the title of a document or a page is
// changed: it shows the old title and takes a new one, which must be
// non-empty, within its byte limits and free of the characters titles
// cannot hold. Made on the stack for one question by the viewer's file
// commands.
#pragma once

#include <QDialog>
#include <cstddef>
#include <string>

class QLabel;
class QLineEdit;

class CDlgViewerTitle final : public QDialog {
public:
    explicit CDlgViewerTitle(QWidget* parent = nullptr);

    // The window title and the title of the messages.
    void SetCaption(const std::string& caption);
    void SetOldTitle(const std::string& title);
    // In: the text the edit opens with; after OK: the new title, without
    // leading blanks.
    void SetNewTitle(const std::string& title);
    const std::string& NewTitle() const { return newTitle_; }
    // The longest title in bytes (260 until set; never more than 200 is
    // taken).
    void SetMaxLength(std::size_t bytes) { maxLength_ = bytes; }
    int DoModal();

    QLineEdit& Edit() const { return *edit_; }

    // Takes a title that keeps the rules; a refused one is told and the
    // dialog stays open.
    void accept() override;

protected:
    // The edit takes the focus with its whole text selected.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* oldLabel_;
    QLineEdit* edit_;
    std::string caption_;
    std::string newTitle_;
    std::size_t maxLength_ = 260;
};
