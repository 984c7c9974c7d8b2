/*
 * Lets the user edit a list of folders and hands it over on OK. Folders from SetFolders, the
 * browser and drops all go through AddFolder, which normalises the path and refuses duplicates.
 * The list widget holds the working state, and accept copies it to folders_, so edits ending in
 * Cancel do not reach GetFolders. UpdateButtons keeps the delete and OK buttons in step with the
 * list.
 */
#include "app/dlg_migrate_folder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/drop_file_list_box.h"
#include "platform/paths.h"

CDlgMigrateFolder::CDlgMigrateFolder(QWidget* parent) : QDialog(parent) {
    setObjectName("d10540");
    setWindowTitle(QString::fromUtf8("データ移行するフォルダ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QString::fromUtf8("下記のフォルダから移行するデータを探します。\n"
                                     "サブフォルダも検索する場合、個別に指定してください。"),
                   this));
    list_ = new CDropFileListBox(this);
    list_->setObjectName("c10541");
    // With sorting on, a new item goes to its sorted place, so rows do not follow the order of
    // adding.
    list_->setSortingEnabled(true);
    layout->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QString::fromUtf8("追加(&A)"), this);
    add->setObjectName("c10542");
    delete_ = new QPushButton(QString::fromUtf8("削除(&D)"), this);
    delete_->setObjectName("c10543");
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("c1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("c2");
    buttons->addWidget(add);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CDlgMigrateFolder::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &CDlgMigrateFolder::OnDelete);
    connect(ok_, &QPushButton::clicked, this, &CDlgMigrateFolder::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgMigrateFolder::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &CDlgMigrateFolder::UpdateButtons);
    connect(list_, &CDropFileListBox::filesDropped, this, &CDlgMigrateFolder::AddDroppedPaths);
    // The list is still empty here, so this disables both delete and OK.
    UpdateButtons();
    adjustSize();
    // The size that fits the contents becomes the smallest one the user can drag the dialog to.
    setMinimumSize(size());
}

void CDlgMigrateFolder::SetFolders(const std::vector<std::string>& folders) {
    list_->clear();
    for (const std::string& folder : folders)
        AddFolder(QString::fromStdString(folder));
    // AddFolder returns early for paths it refuses, so an empty input would otherwise leave the
    // buttons as they were before the clear.
    UpdateButtons();
}

void CDlgMigrateFolder::AddFolder(const QString& path) {
    std::string folder = path.toStdString();
    // "/data/" becomes "/data", while the root "/" is kept because its length is 1.
    if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    if (folder.empty()) return;
    for (int row = 0; row < list_->count(); ++row) {
        if (platform::SamePath(list_->item(row)->text().toStdString(), folder)) return;
    }
    list_->addItem(QString::fromStdString(folder));
    UpdateButtons();
}

void CDlgMigrateFolder::AddDroppedPaths(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) continue;
        // For "/data/a.txt" this adds "/data". Several files dropped from one folder add it once,
        // as AddFolder skips the repeats.
        AddFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
}

void CDlgMigrateFolder::accept() {
    // Cleared first, so accepting the dialog a second time does not append to the earlier result.
    folders_.clear();
    for (int row = 0; row < list_->count(); ++row)
        folders_.push_back(list_->item(row)->text().toStdString());
    QDialog::accept();
}

void CDlgMigrateFolder::OnAdd() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QString::fromUtf8("Ferrobin2のデータのあるフォルダを選択してください。"));
    // The browser returns an empty string when the user cancels.
    if (!folder.isEmpty()) AddFolder(folder);
}

void CDlgMigrateFolder::OnDelete() {
    const int row = list_->currentRow();
    if (row < 0) return;
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    delete list_->takeItem(row);
    // The selection stays on the same row, or moves to the new last one: deleting row 2 of three
    // leaves two items and selects row 1.
    if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
    UpdateButtons();
}

void CDlgMigrateFolder::UpdateButtons() {
    delete_->setEnabled(list_->currentRow() >= 0);
    ok_->setEnabled(list_->count() > 0);
}
