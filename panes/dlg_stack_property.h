// CDlgStackProperty: the properties of a document (a stack): its title,
// official date and dates above, and below them the page part of one page
// at a time, chosen in the page chooser. A page's words are read when it is
// first shown and kept, edited, while the dialog runs; leaving a page takes
// its edits over (its state becomes 2 when something changed). A page
// switch and OK are refused while a date shown is no calendar date. Made by
// the properties engine for one run over the pane's records; the engine
// keeps the page records, into which the dialog writes the changed pages'
// official dates.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "panes/page_property_fields.h"
#include "store/item_entry.h"

class COfficialDateEdits;
class QComboBox;
class QLabel;
class QLineEdit;
class ThumbnailRecords;

class CDlgStackProperty final : public QDialog {
public:
    // The states of a page.
    static constexpr int kNotLoaded = 0;
    static constexpr int kLoaded = 1;
    static constexpr int kChanged = 2;

    // `entry` names the stack whose pages' words are read through `records`.
    CDlgStackProperty(ThumbnailRecords& records, const ItemEntry& entry, QWidget* parent = nullptr);

    // The document and its folder; `pages` (in page order) stay the
    // caller's. Every page starts not loaded, its words empty.
    void SetStack(const StackInfo& stack, const std::string& folderPath,
                  std::vector<ItemInfo>& pages);
    // Fills the chooser, shows the stack's current page and runs the
    // dialog: QDialog::Accepted or Rejected.
    int DoModal();
    // The opening without the run.
    void InitDialog();

    // The document's official date as typed.
    DateTexts OfficialDate() const;
    const std::vector<int>& PageStates() const { return states_; }
    const std::vector<PageWords>& Words() const { return words_; }
    // The 1-based number of the page shown; 0 before the opening.
    int ShownPage() const { return shownPage_; }

    QComboBox& PageChooser() const { return *chooser_; }
    CPagePropertyFields& Fields() const { return *fields_; }
    COfficialDateEdits& DocumentDate() const { return *date_; }

    // OK: the dates are checked, then the page shown is taken over.
    void accept() override;

private:
    // The chooser's selection changed.
    void OnPageChosen(int row);
    // Takes the shown page's edits over when they change anything.
    void StoreShownPage();
    void ShowPage(int pageNo);
    bool DatesValid() const;

    ThumbnailRecords& records_;
    const ItemEntry entry_;
    std::string folderPath_;
    std::vector<ItemInfo>* pages_ = nullptr;
    std::vector<PageWords> words_;
    std::vector<int> states_;
    int curPageNo_ = 0;
    int shownPage_ = 0;
    QLineEdit* title_;
    COfficialDateEdits* date_;
    QLabel* lastModified_;
    QLabel* lastAccessed_;
    QComboBox* chooser_;
    CPagePropertyFields* fields_;
};
