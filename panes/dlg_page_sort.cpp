/*
 * Lets the user reorder rows in a list and reads the result back as former positions. Each row is
 * given the position of its page when the list is filled, and accept collects these numbers in the
 * list's new order. AskOrder wraps the whole sequence of setting the pages, running the dialog and
 * fetching the order.
 */
#include "panes/dlg_page_sort.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "panes/drag_sort_list_ctrl.h"
#include "panes/page_row_icons.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"

CDlgPageSort::CDlgPageSort(QWidget* parent) : QDialog(parent), list_(new CDragSortListCtrl(this)) {
    setObjectName(QStringLiteral("PageSort"));
    setWindowTitle(QStringLiteral("頁並べ替え"));
    auto* label = new QLabel(QStringLiteral("タイトルをドラッグして並べ替えて下さい"), this);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(340, 360);
}

void CDlgPageSort::SetPages(std::vector<ItemInfo> pages, bool showExtensions) {
    pages_ = std::move(pages);
    showExtensions_ = showExtensions;
}

int CDlgPageSort::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void CDlgPageSort::InitDialog() {
    // Emptied at each opening, so that the order of an earlier OK is not taken for the answer of a
    // run that was cancelled.
    order_.clear();
    list_->clear();
    for (std::size_t position = 0; position < pages_.size(); ++position) {
        const ItemInfo& page = pages_[position];
        // The position is the row's identity: with pages 0, 1, 2 and the last one dragged to the
        // top, the order read on OK is 2, 0, 1.
        list_->AddRow(page_row_icons::RowText(page, showExtensions_),
                      page_row_icons::Icon(page_row_icons::IconId(page)),
                      static_cast<int>(position));
    }
    list_->setFocus();
}

void CDlgPageSort::accept() {
    order_ = list_->Order();
    QDialog::accept();
}

std::optional<std::vector<int>> CDlgPageSort::AskOrder(QWidget* parent, std::vector<ItemInfo> pages,
                                                       bool showExtensions) {
    CDlgPageSort dialog(parent);
    dialog.SetPages(std::move(pages), showExtensions);
    // Cancel gives no value at all, while OK with nothing moved still gives a full order such as
    // 0, 1, 2.
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.Order();
}
