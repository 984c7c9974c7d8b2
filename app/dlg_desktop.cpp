/*
 * Edits a list of desktop folders held in the list widget, which is the only copy of the data
 * while the dialog is open. A path is typed or browsed into the edit line, checked against the
 * current list and then appended. Nothing outside the dialog changes: the caller reads Desktops()
 * after the dialog was accepted.
 */
#include "app/dlg_desktop.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/control_id.h"
#include "app/core/desktop_list.h"
#include "platform/prompter.h"

namespace {

constexpr const char* kCaption = "デスクトップの追加／削除";

QPushButton* Button(QWidget* parent, const char* text, int id) {
    auto* button = WithControlId(new QPushButton(QString::fromUtf8(text), parent), id);
    // An auto-default button could be pressed by Enter while the user is typing a path.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CDlgDesktop::CDlgDesktop(const std::vector<std::string>& desktops, QWidget* parent)
    : QDialog(parent),
      list_(WithControlId(new QListWidget(this), 10021)),
      edit_(WithControlId(new QLineEdit(this), 10022)),
      add_(Button(this, "追加", 10023)),
      delete_(Button(this, "削除", 10024)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* browse = Button(this, "参照", 10025);
    auto* buttons = new QDialogButtonBox(this);
    WithControlId(buttons->addButton(QDialogButtonBox::Ok), 1);
    WithControlId(buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole),
                  2);
    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 4, 1);
    layout->addWidget(add_, 0, 1);
    layout->addWidget(delete_, 1, 1);
    layout->addWidget(edit_, 4, 0);
    layout->addWidget(browse, 4, 1);
    layout->addWidget(buttons, 5, 0, 1, 2);
    for (const std::string& desktop : desktops)
        list_->addItem(QString::fromStdString(desktop));
    // Set by hand because the connections below report only later changes; at this point the edit
    // line is empty and no row is selected.
    add_->setEnabled(false);
    delete_->setEnabled(false);
    connect(edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { add_->setEnabled(!text.isEmpty()); });
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { delete_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(add_, &QPushButton::clicked, this, &CDlgDesktop::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &CDlgDesktop::OnDelete);
    connect(browse, &QPushButton::clicked, this, &CDlgDesktop::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgDesktop::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgDesktop::reject);
    edit_->setFocus();
}

std::vector<std::string> CDlgDesktop::Desktops() const {
    std::vector<std::string> desktops;
    // Rows beyond kMaxDesktops are left out of the answer, though they stay visible in the list.
    for (int i = 0; i < list_->count() && i < kMaxDesktops; ++i)
        desktops.push_back(list_->item(i)->text().toStdString());
    return desktops;
}

void CDlgDesktop::accept() {
    // Returning without QDialog::accept() keeps the dialog open, so OK cannot yield an empty list.
    if (list_->count() == 0) return platform::Warn("デスクトップが登録されていません。", kCaption);
    QDialog::accept();
}

void CDlgDesktop::OnAdd() {
    // The check gets the list as it stands now, including rows added since the dialog opened. The
    // row added below is the path the check answers, not the raw text of the edit line.
    const NewDesktop desktop = CheckNewDesktop(edit_->text().toStdString(), Desktops());
    if (!desktop.error.empty()) {
        platform::Warn(desktop.error, kCaption);
        // The rejected text stays in the line, ready to be corrected.
        edit_->setFocus();
        return;
    }
    list_->addItem(QString::fromStdString(desktop.path));
}

void CDlgDesktop::OnDelete() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return platform::Warn("削除出来ません。", kCaption);
    // Deleting a QListWidgetItem also takes it out of its list widget, so no separate removal is
    // needed.
    delete selected.front();
    // Qt may select a neighbouring row after a removal. Clearing that makes the user choose again
    // before the next deletion.
    list_->clearSelection();
    delete_->setEnabled(false);
}

void CDlgDesktop::OnBrowse() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QString::fromUtf8("新しいデスクトップフォルダを選択してください。"));
    // An empty answer means the folder dialog was cancelled, and the typed text is kept. Otherwise
    // setText fires textChanged, which enables the add button; the folder joins the list only when
    // that is pressed.
    if (!folder.isEmpty()) edit_->setText(folder);
}
