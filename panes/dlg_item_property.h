// CDlgItemProperty: the properties of a single item: its file, its words and
// official date to edit, its dates and image facts to read. OK is refused
// while the official date is no calendar date. Made by the properties
// engine for one run; the engine reads the words and the date after OK.
#pragma once

#include <QDialog>
#include <string>

#include "panes/page_property_fields.h"

class QLineEdit;

class CDlgItemProperty final : public QDialog {
public:
    explicit CDlgItemProperty(QWidget* parent = nullptr);

    // The file's full path and the page part's texts.
    void SetTexts(const std::string& filePath, const PageTexts& texts);
    // Runs the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    PageWords Words() const { return fields_->Words(); }
    DateTexts OfficialDate() const { return fields_->OfficialDate(); }
    CPagePropertyFields& Fields() const { return *fields_; }
    QLineEdit& FilePath() const { return *filePath_; }

    // OK: the official date is checked first.
    void accept() override;

private:
    QLineEdit* filePath_;
    CPagePropertyFields* fields_;
};
