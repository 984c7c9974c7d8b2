// CDlgTitleChange: renames a document and all its pages at once: the
// document's title in an edit, each page's title in a list whose rows are
// edited in place, and a batch that names every page after one base title.
// Nothing is stored before OK; OK stores the titles, renaming each page's
// files before its record. Works over the pane's records, so it serves the
// document (folder mode) and the search (hit mode). Made by the caller for
// one document; the caller shows the stored titles afterwards.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panes/title_change_plan.h"
#include "store/records.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ThumbnailRecords;
class TitleChangeFolder;
struct ItemEntry;

class CDlgTitleChange final : public QDialog {
public:
    // `entry` is the stack whose titles change; it must outlive the dialog.
    CDlgTitleChange(ThumbnailRecords& records, const ItemEntry& entry, QWidget* parent = nullptr);
    ~CDlgTitleChange() override;

    // Reads the document and its pages and runs the dialog: Accepted when
    // the titles were stored, Rejected on Cancel or when the records cannot
    // be read (the user was told).
    int DoModal();
    // Reads the records and fills the controls, as the dialog does when it
    // opens; false when the records cannot be read.
    bool InitDialog();

    QTreeWidget& PageList() const { return *list_; }
    QLineEdit& TitleEdit() const { return *titleEdit_; }
    QPushButton& BatchButton() const { return *batchButton_; }

    // Takes the document title as typed (refusing OK when it breaks a rule)
    // and the rows as edited, and stores them.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on a row other than the one last edited opens its editor.
    void OnRowClicked(QTreeWidgetItem* item);
    // An edited row is checked once the editor has closed.
    void OnRowChanged(QTreeWidgetItem* item);
    // Takes row `row`'s text as edited, or puts its accepted text back with
    // the reason.
    void EndLabelEdit(int row);
    std::optional<std::string> PageTitleRefusal(int row, const std::string& title) const;
    // Takes `title` as the document's, or puts the accepted one back into
    // the edit with the reason; false then.
    bool TakeDocumentTitle(const std::string& title);
    std::optional<std::string> DocumentTitleRefusal(const std::string& title);
    void OnBatch();
    // The base, or the base followed by "その%d", that no other document of
    // the folder carries.
    std::string FreeDocumentTitle(const std::string& base);
    void SetRowText(int row, const std::string& text);
    void Store();

    ThumbnailRecords& records_;
    const ItemEntry& entry_;
    StackInfo stack_;
    std::vector<ItemInfo> pages_;
    std::vector<title_change::PageName> names_;
    // The texts the rows accepted last.
    std::vector<std::string> rows_;
    std::unique_ptr<TitleChangeFolder> folder_;
    int editedRow_ = -1;
    QTreeWidget* list_;
    QLineEdit* titleEdit_;
    QPushButton* batchButton_;
};
