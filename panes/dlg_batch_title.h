// CDlgBatchTitle: asks for the base title after which the title change
// dialog names a document and all its pages. OK only with a base that
// keeps the title rules and its length limit. Made by the title change
// dialog for one question.
#pragma once

#include <QDialog>
#include <cstddef>
#include <string>

class QLineEdit;

class CDlgBatchTitle final : public QDialog {
public:
    explicit CDlgBatchTitle(QWidget* parent = nullptr);

    // In: the text the edit opens with; after OK: the base, trimmed.
    void SetBaseTitle(const std::string& title);
    const std::string& BaseTitle() const { return base_; }
    // The longest base in bytes (never more than 180).
    void SetMaxLength(std::size_t bytes) { maxLength_ = bytes; }
    int DoModal();

    QLineEdit& Edit() const { return *edit_; }

    // The base is trimmed and shown so; a refused one is told and the
    // dialog stays open.
    void accept() override;

protected:
    // The edit takes the focus with its whole text selected.
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
    std::string base_;
    std::size_t maxLength_ = 0;
};
