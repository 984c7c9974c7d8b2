/*
 * Shows one item's path and page fields in a modal dialog. The caller fills it with SetTexts, runs
 * it and reads the edits back from the fields widget, which holds them.
 */
#include "panes/dlg_item_property.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"

// filePath_ has to be declared before fields_ in the class: members are initialised in that order,
// and the fields are built with the edit.
CDlgItemProperty::CDlgItemProperty(QWidget* parent)
    : QDialog(parent),
      filePath_(new QLineEdit(this)),
      fields_(new CPagePropertyFields(filePath_, this)) {
    setObjectName(QStringLiteral("ItemProperty"));
    setWindowTitle(QStringLiteral("プロパティ"));
    filePath_->setObjectName(QStringLiteral("c10295"));
    filePath_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addWidget(platform::MakeOkCancelButtons(*this));
    resize(460, sizeHint().height());
}

void CDlgItemProperty::SetTexts(const std::string& filePath, const PageTexts& texts) {
    filePath_->setText(QString::fromStdString(filePath));
    // setText leaves the cursor at the end, which would scroll a long path to its tail.
    filePath_->setCursorPosition(0);
    fields_->Show(texts);
}

int CDlgItemProperty::DoModal() {
    return platform::RunModal(*this);
}

void CDlgItemProperty::accept() {
    if (!IsValidDate(OfficialDate())) return TellInvalidDate();
    QDialog::accept();
}
