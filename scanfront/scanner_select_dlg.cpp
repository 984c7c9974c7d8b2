/*
 * Lets the user pick one direct-drive model and, for the parallel one, a port. The index of a row
 * in kModelButtons serves as button id, grid row and selection number, so the table must keep the
 * order of the selections. OnModel keeps selection_ current with each click, while port_ is filled
 * only by accept. Both are meant to be read after the dialog has ended.
 */
#include "scanfront/scanner_select_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "platform/ok_cancel_buttons.h"

namespace scanfront {
namespace {

struct ModelButton {
    int controlId;
    const char* text;
};

// In the order of the selections 0 to 6.
constexpr std::array<ModelButton, 7> kModelButtons{{
    {1030, "HP"},
    {1033, "CANON"},
    {1015, "SHARP JX-250/330"},
    {1017, "SHARP JX-270"},
    {1016, "SHARP JX-350"},
    {1029, "EPSON SCSI"},
    {1102, "EPSON ﾊﾟﾗﾚﾙ"},
}};

QString ControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

}  // namespace

CScannerSelectDlg::CScannerSelectDlg(int selection, PortKind kind, const std::string& port,
                                     QWidget* parent)
    : QDialog(parent),
      models_(new QButtonGroup(this)),
      portLabel_(new QLabel(QString::fromUtf8("ﾎﾟｰﾄ"), this)),
      ports_(new QListWidget(this)),
      selection_(IsDirectDriveSelection(selection) ? selection : kNoDirectDrive) {
    setObjectName(QStringLiteral("ScannerSelectDlg"));
    setWindowTitle(QString::fromUtf8("スキャナ選択"));
    auto* layout = new QGridLayout(this);
    for (size_t i = 0; i < kModelButtons.size(); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kModelButtons[i].text), this);
        button->setObjectName(ControlName(kModelButtons[i].controlId));
        models_->addButton(button, static_cast<int>(i));
        layout->addWidget(button, static_cast<int>(i), 0);
    }
    // Checking a button in code does not emit idClicked, so the constructor calls OnModel itself
    // at its end to enable or disable the port controls.
    if (selection_ != kNoDirectDrive) models_->button(selection_)->setChecked(true);
    connect(models_, &QButtonGroup::idClicked, this, &CScannerSelectDlg::OnModel);

    portLabel_->setObjectName(ControlName(99));
    ports_->setObjectName(ControlName(1100));
    for (const char* name : PortsOf(kind))
        ports_->addItem(QString::fromUtf8(name));
    ports_->setCurrentRow(PortIndexOf(kind, port).value_or(0));
    layout->addWidget(portLabel_, 0, 1);
    // The list takes the rows below its label: with seven models it spans rows 1 to 6, and the OK
    // and Cancel buttons follow in row 7.
    layout->addWidget(ports_, 1, 1, static_cast<int>(kModelButtons.size()) - 1, 1);

    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    ok_ = buttons->findChild<QPushButton*>(QStringLiteral("c1"));
    layout->addWidget(buttons, static_cast<int>(kModelButtons.size()), 0, 1, 2);
    OnModel(selection_);
}

void CScannerSelectDlg::OnModel(int selection) {
    selection_ = selection;
    const bool parallel = selection == kParallelSelection;
    portLabel_->setEnabled(parallel);
    ports_->setEnabled(parallel);
}

void CScannerSelectDlg::accept() {
    // The port is taken whichever model is chosen, even while the list is disabled;
    // WriteScannerSet fits it to the port kind only for the parallel model.
    const QListWidgetItem* port = ports_->currentItem();
    port_ = port != nullptr ? port->text().toStdString() : std::string();
    QDialog::accept();
}

void CScannerSelectDlg::reject() {
    // kTwainSelection is no direct-drive selection, so a model clicked before Cancel cannot be
    // taken for the result.
    selection_ = kTwainSelection;
    QDialog::reject();
}

bool CScannerSelectDlg::focusNextPrevChild(bool next) {
    // Once a model is chosen, or when moving backwards, the normal tab order applies.
    if (next && selection_ == kNoDirectDrive && focusWidget() == ok_) {
        models_->button(0)->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

}  // namespace scanfront
