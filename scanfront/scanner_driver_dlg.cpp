/*
 * Shows the driver choice as a list, a check box and buttons, and passes the user's actions on to
 * the ScannerDriverChoice it holds. The constructor builds the widgets, fills them from Open and
 * only then connects the signals. A change of the list selection goes through OnEntry, which
 * resets the check and the OK button. OK and the direct-drive button both end in CloseWhenWritten,
 * so they close the dialog only after the settings were written.
 */
#include "scanfront/scanner_driver_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/prompter.h"
#include "scanfront/scan_texts.h"
#include "scanfront/scanner_select_dlg.h"
#include "twainport/scanner_settings_folder.h"

namespace scanfront {
namespace {

QPushButton* FindButton(const QWidget* parent, const char* name) {
    return parent->findChild<QPushButton*>(QString::fromUtf8(name));
}

}  // namespace

CScannerDriverDlg::CScannerDriverDlg(ScannerDriverChoice choice, QWidget* parent)
    : QDialog(parent),
      choice_(std::move(choice)),
      list_(new QListWidget(this)),
      check_(new QCheckBox(QString::fromUtf8("ｽｷｬﾅﾒｰｶｰの\nTwainｲﾝﾀｰﾌｪｰｽを使用しない"), this)),
      version_(new QLabel(this)),
      date_(new QLabel(this)),
      directDrive_(new QPushButton(QString::fromUtf8("Ｖｅｒ．４．０互換ドライバ"), this)) {
    setObjectName(QStringLiteral("ScannerDriverDlg"));
    setWindowTitle(QString::fromUtf8("ｽｷｬﾅﾄﾞﾗｲﾊﾞの選択"));
    list_->setObjectName(QStringLiteral("c1021"));
    check_->setObjectName(QStringLiteral("c1001"));
    version_->setObjectName(QStringLiteral("c1051"));
    date_->setObjectName(QStringLiteral("c1052"));
    date_->hide();
    directDrive_->setObjectName(QStringLiteral("c1032"));
    // LayOut comes first because ShowOpening uses ok_ and cancel_. The signals are connected last:
    // selecting the opening entry would otherwise run OnEntry, which clears the check that was
    // read from the settings.
    LayOut();
    ShowOpening(choice_.Open(this));
    connect(list_, &QListWidget::itemSelectionChanged, this, &CScannerDriverDlg::OnEntry);
    connect(directDrive_, &QPushButton::clicked, this, &CScannerDriverDlg::OnDirectDrive);
}

void CScannerDriverDlg::LayOut() {
    QDialogButtonBox* okCancel = platform::MakeOkCancelButtons(*this);
    okCancel->setOrientation(Qt::Vertical);
    // The buttons are found by object name, c1 for OK and c2 for Cancel. Later code uses both
    // pointers without a null check, so both names must exist in the button box.
    ok_ = FindButton(okCancel, "c1");
    cancel_ = FindButton(okCancel, "c2");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okCancel);
    buttons->addStretch();
    buttons->addWidget(directDrive_);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(check_);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(version_);
    foot->addWidget(date_);
    layout->addLayout(foot);
}

void CScannerDriverDlg::ShowOpening(const DriverDialogView& view) {
    for (const std::string& source : view.sources)
        list_->addItem(QString::fromStdString(source));
    // Kept even when the list does not hold the entry: Entry() then still gives OK the source the
    // dialog opened with.
    openedEntry_ = view.entry;
    const QList<QListWidgetItem*> found =
        list_->findItems(QString::fromStdString(view.entry), Qt::MatchExactly);
    if (!view.entry.empty() && !found.isEmpty()) list_->setCurrentItem(found.front());
    check_->setChecked(view.checked);
    check_->setEnabled(view.checkEnabled);
    ok_->setEnabled(view.okEnabled);
    version_->setText(QString::fromStdString(view.versionText));
    // OK is disabled in this case, so Cancel takes over both the default role and the focus.
    if (view.focusOnCancel) {
        ok_->setDefault(false);
        cancel_->setDefault(true);
        cancel_->setFocus();
    }
}

std::string CScannerDriverDlg::Entry() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? openedEntry_ : selected.front()->text().toStdString();
}

void CScannerDriverDlg::OnEntry() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Entry() would fall back to the opening entry once the selection is cleared; the empty string
    // makes Select disable the check and OK instead.
    const std::string entry = selected.isEmpty() ? std::string() : Entry();
    const EntryControls controls = choice_.Select(entry);
    check_->setChecked(false);
    check_->setEnabled(controls.checkEnabled);
    ok_->setEnabled(controls.okEnabled);
}

void CScannerDriverDlg::accept() {
    // The test also covers calls of accept() that do not come from a click on OK, so nothing is
    // written while OK is disabled.
    if (ok_->isEnabled()) CloseWhenWritten(choice_.Accept(Entry(), check_->isChecked()));
}

void CScannerDriverDlg::CloseWhenWritten(bool written) {
    if (!written) {
        platform::Alert(kScannerSetNotWrittenText, kScanCaption);
        return;
    }
    QDialog::accept();
}

void CScannerDriverDlg::OnDirectDrive() {
    CScannerSelectDlg select(choice_.directSelection(), choice_.portKind(), choice_.port(), this);
    // Cancel, or OK without a model, returns to this dialog with nothing written. A chosen model
    // is written at once and closes this dialog too, whatever the state of its own OK button.
    if (platform::RunModal(select) != QDialog::Accepted ||
        !IsDirectDriveSelection(select.selection()))
        return;
    CloseWhenWritten(choice_.AcceptDirect(select.selection(), select.port(), check_->isChecked()));
}

void RunScannerDriverDialog() {
    const std::string twainLibraryFile =
        twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value_or("");
    CScannerDriverDlg dialog(ScannerDriverChoice(ScannerSettings::InSettingsFolder(),
                                                 twainLibraryFile, ScanFrontFolder()),
                             QApplication::activeWindow());
    platform::RunModal(dialog);
}

}  // namespace scanfront
