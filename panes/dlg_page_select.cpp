/*
 * Builds a list with one row per page and turns the selected row into the answer. The pages and
 * the row to preselect are set first, then DoModal fills the list and runs the dialog. Rows are
 * added in the order of the pages, so a row number is also the index of its page. The same field
 * holds the preselected row and the result, and Cancel leaves it as it was set.
 */
#include "panes/dlg_page_select.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "panes/page_list_ctrl.h"
#include "panes/page_row_icons.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/prompter.h"

namespace {

constexpr char kCaption[] = "表示頁の選択";

}  // namespace

CDlgPageSelect::CDlgPageSelect(QWidget* parent) : QDialog(parent), list_(new CPageListCtrl(this)) {
    setObjectName(QStringLiteral("PageSelect"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* label = new QLabel(QStringLiteral("表示する頁を選択して下さい"), this);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    // Taken once the double-click is handled, as a posted OK.
    connect(list_, &CPageListCtrl::rowChosen, this, &CDlgPageSelect::accept, Qt::QueuedConnection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(320, 300);
}

void CDlgPageSelect::SetPages(std::vector<ItemInfo> pages, bool showExtensions) {
    pages_ = std::move(pages);
    showExtensions_ = showExtensions;
}

int CDlgPageSelect::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void CDlgPageSelect::InitDialog() {
    // Cleared first, so that a second opening does not double the rows.
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(pages_.size()));
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const ItemInfo& page = pages_[index];
        auto* row = new QTreeWidgetItem({page_row_icons::RowText(page, showExtensions_)});
        row->setIcon(0, page_row_icons::Icon(page_row_icons::IconId(page)));
        rows.append(row);
    }
    // The list owns the rows from here on.
    list_->addTopLevelItems(rows);
    // Selecting has to wait until the rows are in the list.
    if (selectedRow_ != -1) list_->SelectRow(selectedRow_);
    list_->setFocus();
}

void CDlgPageSelect::accept() {
    const int row = list_->FirstSelectedRow();
    // Returning before the assignment keeps the earlier selectedRow_.
    if (row == -1) return platform::Inform("ページが選択されていません。", kCaption);
    selectedRow_ = row;
    QDialog::accept();
}
