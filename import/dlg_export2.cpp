/*
 * Turns Qt's own file dialog into an export dialog by adding disabled format lists and a skip
 * button to its grid. DoModal runs it and translates the outcome into Export, Skip or Cancel. On
 * saving, accept sends the typed name through CheckExportName and closes the dialog only for an
 * accepted name, which it keeps in chosen_. The additions and the accessors find Qt's widgets by
 * object name, so they depend on the non-native dialog.
 */
#include "import/dlg_export2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "import/export_name_check.h"
#include "platform/modal_runner.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

QComboBox* MakeList(QWidget* parent, const char* id) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(id));
    // The lists start disabled and nothing here enables them.
    list->setEnabled(false);
    return list;
}

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CDlgExport2::CDlgExport2(QWidget* parent, const std::string& proposedPath, std::string extension)
    : QFileDialog(parent, QStringLiteral("名前を付けて保存")),
      extension_(std::move(extension)),
      formatList_(MakeList(this, "c10101")),
      depthList_(MakeList(this, "c10102")),
      compressionList_(MakeList(this, "c10103")),
      multiPage_(new QCheckBox(QStringLiteral("マルチページファイルにして出力する"), this)),
      skip_(new QPushButton(QStringLiteral("スキップ"), this)) {
    setObjectName(QStringLiteral("Export2"));
    // A native dialog would not have the child widgets that AddFormatRows, FileNameEdit and
    // SaveButton look up.
    setOption(QFileDialog::DontUseNativeDialog);
    // Qt asks nothing about an existing file; the name is judged by CheckExportName in accept.
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
    setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    // The file is written unchanged: one format row, no depth or
    // compression to choose, and no multi-page file.
    formatList_->addItem(QStringLiteral("(同一形式)"), 0);
    depthList_->addItem(QString(), -1);
    compressionList_->addItem(QString(), -1);
    multiPage_->setObjectName(QStringLiteral("c10104"));
    multiPage_->setEnabled(false);
    multiPage_->hide();
    skip_->setObjectName(QStringLiteral("c10108"));
    // Keeps Enter from triggering the skip button when it has the focus.
    skip_->setAutoDefault(false);
    // The flag is set before reject ends the dialog, because DoModal tells a skipped file from a
    // cancelled export by it.
    connect(skip_, &QPushButton::clicked, this, [this] {
        skipped_ = true;
        reject();
    });
    AddFormatRows();
    // The folder comes first, so that the bare file name is then selected within it.
    setDirectory(ToQt(platform::FolderOf(proposedPath)));
    selectFile(ToQt(platform::FileNameOf(proposedPath)));
}

// The lists take the place of the file-type row, which a same-format
// export has no use for; "スキップ" stands under Cancel.
void CDlgExport2::AddFormatRows() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* typeLabel = findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    auto* typeList = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // If Qt's layout lacks one of these widgets, the dialog keeps its usual rows and still works
    // as a save dialog.
    if (grid == nullptr || typeLabel == nullptr || typeList == nullptr || buttons == nullptr) {
        return;
    }
    typeLabel->hide();
    typeList->hide();
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    // The lists start in the row of the hidden type label. If that is row 3, they take rows 3, 4
    // and 5 and the check box row 6.
    grid->getItemPosition(grid->indexOf(typeLabel), &row, &column, &rowSpan, &columnSpan);
    const std::pair<const char*, QComboBox*> rows[] = {
        {"ファイル形式", formatList_}, {"色数", depthList_}, {"圧縮率", compressionList_}};
    for (const auto& [text, list] : rows) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
    }
    grid->addWidget(multiPage_, row, 0, 1, 2);
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rowSpan, &columnSpan);
    // The first row below the button box: a box at row 2 that spans two rows puts the button in
    // row 4.
    grid->addWidget(skip_, row + rowSpan, column);
}

QLineEdit& CDlgExport2::FileNameEdit() const {
    return *findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QPushButton& CDlgExport2::SaveButton() const {
    return *findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Save);
}

CDlgExport2::Answer CDlgExport2::DoModal() {
    // Cleared for each run, or an earlier skip would decide the next answer too.
    skipped_ = false;
    const int result = platform::RunModal(*this);
    if (skipped_) return Answer::Skip;
    return result == QDialog::Accepted ? Answer::Export : Answer::Cancel;
}

void CDlgExport2::accept() {
    QString typed;
    // With an empty box selectedFiles() would name the current folder, which would then be
    // entered. The empty name goes to the check instead.
    if (!FileNameEdit().text().isEmpty()) {
        typed = selectedFiles().value(0);
        if (QFileInfo(typed).isDir()) return QFileDialog::accept();
    }
    const ExportNameVerdict verdict = CheckExportName(typed.toStdString(), extension_);
    if (verdict.check != ExportNameCheck::Accepted) {
        platform::Warn(ExportNameMessage(verdict.check), "エクスポート");
        return;
    }
    chosen_ = verdict.path;
    // The checked name may have gained an extension, so the box is brought into line with chosen_.
    FileNameEdit().setText(ToQt(platform::FileNameOf(chosen_)));
    // Skips QFileDialog::accept, whose own handling of the name is replaced by the check above.
    QDialog::accept();
}
