// CDlgPageSort: lets the user put the pages of one document in a new order,
// by dragging their titles in a list or sorting them by title. It changes
// no data: after OK it answers, for each new position, the position the
// page had in the pages it was given. Made by the caller for one question.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "store/records.h"

class CDragSortListCtrl;

class CDlgPageSort final : public QDialog {
public:
    explicit CDlgPageSort(QWidget* parent = nullptr);

    // The pages in their present order; their extensions follow their titles
    // when `showExtensions`.
    void SetPages(std::vector<ItemInfo> pages, bool showExtensions);
    // Fills the list and runs the dialog: QDialog::Accepted or Rejected.
    int DoModal();
    // Fills the list from the pages, as the dialog does when it opens.
    void InitDialog();
    // After OK: the pages' former positions in their new order; empty
    // otherwise.
    const std::vector<int>& Order() const { return order_; }

    CDragSortListCtrl& List() const { return *list_; }

    // OK: the order is read from the list, top to bottom.
    void accept() override;

    // Asks for the new order of `pages` in a dialog over `parent`: the
    // former positions in their new order, or nothing when cancelled.
    static std::optional<std::vector<int>> AskOrder(QWidget* parent, std::vector<ItemInfo> pages,
                                                    bool showExtensions);

private:
    CDragSortListCtrl* list_;
    std::vector<ItemInfo> pages_;
    bool showExtensions_ = false;
    std::vector<int> order_;
};
