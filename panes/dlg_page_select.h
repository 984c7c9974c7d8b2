// CDlgPageSelect: asks which page of a document its thumbnail cell shows.
// Lists the pages with their icons and titles, preselects the page shown
// and ends with OK and the chosen row, or with Cancel. Made by the cell for
// one question.
#pragma once

#include <QDialog>
#include <vector>

#include "store/records.h"

class CPageListCtrl;

class CDlgPageSelect final : public QDialog {
public:
    explicit CDlgPageSelect(QWidget* parent = nullptr);

    // The pages in page order; their extensions follow their titles when
    // `showExtensions`.
    void SetPages(std::vector<ItemInfo> pages, bool showExtensions);
    // In: the row to preselect (-1: none); after OK: the chosen row.
    void SetSelectedRow(int row) { selectedRow_ = row; }
    int SelectedRow() const { return selectedRow_; }
    // Fills the list and runs the dialog: QDialog::Accepted or Rejected.
    int DoModal();
    // Fills the list from the pages and selects the preselected row, as
    // the dialog does when it opens.
    void InitDialog();

    CPageListCtrl& PageList() const { return *list_; }

    // OK: the list's selected row is chosen; with none selected the user is
    // told so and the dialog stays open.
    void accept() override;

private:
    CPageListCtrl* list_;
    std::vector<ItemInfo> pages_;
    bool showExtensions_ = false;
    int selectedRow_ = -1;
};
