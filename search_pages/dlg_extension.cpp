/*
 * Composes an extension list by copying entries from a fixed candidate table into a second list
 * box. The constructor splits the incoming text into rows of chosen_ and picks the candidate table
 * by mode; adding and removing then edit only those rows. accept turns the rows back into text, so
 * until OK list_ still holds the incoming text and cancelling drops the edits.
 */
#include "search_pages/dlg_extension.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "search/criteria_text_rules.h"

namespace {

// shown is the label in the candidate box; extensions is the text that lands in the chosen list,
// which may hold several patterns, as "*.xls, *.xlb" does.
struct Candidate {
    const char* shown;
    const char* extensions;
};

const std::vector<Candidate> kSearchCandidates = {
    {"ビットマップ (*.bmp)", "*.bmp"}, {"TIFF (*.tif)", "*.tif"}, {"JPEG (*.jpg)", "*.jpg"},
    {"テキスト (*.txt)", "*.txt"},     {"PDF (*.pdf)", "*.pdf"},
};

const std::vector<Candidate> kPrintCandidates = {
    {"テキスト (*.txt)", "*.txt"},
    {"PDF (*.pdf)", "*.pdf"},
    {"Word (*.doc)", "*.doc"},
    {"Excel (*.xls, *.xlb)", "*.xls, *.xlb"},
};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CDlgExtension::CDlgExtension(int mode, const QString& list, QWidget* parent)
    : QDialog(parent),
      candidates_(new QListWidget(this)),
      chosen_(new QListWidget(this)),
      removeButton_(new QPushButton(QString::fromUtf8("削除"), this)),
      list_(list) {
    setWindowTitle(QString::fromUtf8("拡張子の指定"));
    auto* addButton = new QPushButton(QString::fromUtf8("追加"), this);
    candidates_->setObjectName("candidates");
    chosen_->setObjectName("chosen");
    addButton->setObjectName("add");
    removeButton_->setObjectName("remove");
    removeButton_->setEnabled(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);

    auto* layout = new QGridLayout(this);
    layout->addWidget(candidates_, 1, 0, 2, 1);
    layout->addWidget(addButton, 1, 1);
    layout->addWidget(removeButton_, 2, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("検索する拡張子"), this), 0, 2);
    layout->addWidget(chosen_, 1, 2, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 3);

    for (const std::string& entry : search::ParseExtensionList(list.toStdString())) {
        chosen_->addItem(FromUtf8(entry));
    }
    // Any mode other than kPrintMode gets the search table.
    const auto& table = mode == kPrintMode ? kPrintCandidates : kSearchCandidates;
    for (const Candidate& candidate : table) {
        // Constructing the item with the list as parent appends it and hands over ownership. The
        // patterns travel in UserRole because the label is not what gets added.
        auto* item = new QListWidgetItem(QString::fromUtf8(candidate.shown), candidates_);
        item->setData(Qt::UserRole, QString::fromUtf8(candidate.extensions));
    }
    candidates_->setCurrentRow(0);

    connect(addButton, &QPushButton::clicked, this, &CDlgExtension::AddCandidate);
    // A double click makes its item current first, so AddCandidate can read currentItem for both
    // signals.
    connect(candidates_, &QListWidget::itemDoubleClicked, this, &CDlgExtension::AddCandidate);
    connect(removeButton_, &QPushButton::clicked, this, &CDlgExtension::RemoveChosen);
    connect(chosen_, &QListWidget::itemSelectionChanged, this,
            &CDlgExtension::FollowChosenSelection);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgExtension::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgExtension::reject);
}

void CDlgExtension::accept() {
    std::vector<std::string> entries;
    for (int row = 0; row < chosen_->count(); ++row) {
        entries.push_back(chosen_->item(row)->text().toStdString());
    }
    // Set before the base call, which closes the dialog and emits accepted, so a listener already
    // reads the new text from List().
    list_ = FromUtf8(search::JoinExtensionList(entries));
    QDialog::accept();
}

void CDlgExtension::AddCandidate() {
    const QListWidgetItem* candidate = candidates_->currentItem();
    if (candidate == nullptr) return;
    // No search for an equal entry is made: adding the same candidate twice gives two rows.
    chosen_->addItem(candidate->data(Qt::UserRole).toString());
    chosen_->setCurrentRow(chosen_->count() - 1);
    removeButton_->setEnabled(true);
}

void CDlgExtension::RemoveChosen() {
    const int row = chosen_->currentRow();
    // In Qt the current item and the selected item are separate, so a current row alone is not
    // enough to delete.
    if (row < 0 || chosen_->currentItem() == nullptr || !chosen_->currentItem()->isSelected()) {
        return;
    }
    // takeItem gives up the list's ownership, so the item must be deleted here.
    delete chosen_->takeItem(row);
    if (chosen_->count() == 0) {
        removeButton_->setEnabled(false);
        return;
    }
    // Selects the entry that moved up into the gap, or the new last one: removing row 4 of 5
    // leaves 4 rows and min(4, 3) selects row 3.
    chosen_->setCurrentRow(std::min(row, chosen_->count() - 1));
}

void CDlgExtension::FollowChosenSelection() {
    removeButton_->setEnabled(!chosen_->selectedItems().isEmpty());
}
