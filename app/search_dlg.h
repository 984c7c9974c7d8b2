// CSearchDlg: the search sheet: the three condition pages, the search, end
// and clear buttons, the pane of hits, the largest number of hits shown and
// the hit count, over the desktop's search database, which keeps the hits of
// the last search for narrowing and for showing them again. The search
// service makes it for the main frame's search command, which runs it over
// the disabled frame and reads back the hit the user chose. Its sources:
// search_dlg.cpp (window, placement, histories, ending) and
// search_dlg_run.cpp (searching, clearing, the chosen hit).
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hit_sheet.h"
#include "app/search_service.h"
#include "app/search_sheet.h"
#include "search/search_db.h"
#include "search_pages/search_criteria.h"
#include "store/item_holder.h"

class CDlgSearchDate;
class CDlgSearchFile;
class CDlgSearchProgress;
class CDlgSearchString;
class CThumbnailPane;
class HitPaneHost;
class HitThumbnailRecords;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class CSearchDlg final : public QDialog, public SearchSheet, public HitSheet {
    Q_OBJECT

public:
    // The number of entries each history keeps.
    static constexpr int kHistorySize = 10;
    // The largest number of hits the field takes.
    static constexpr int kMaxShownHits = 1000;

    explicit CSearchDlg(const SearchSheetFrame& frame);
    ~CSearchDlg() override;

    // The search sheet as the main frame runs it.
    bool OpenWorkDatabase(const std::string& desktopRoot) override;
    void SetSearchFolder(const std::string& folder) override;
    void ResetCriteria() override;
    void RunModalLoop(QWidget& frame) override;
    void Hide() override;
    std::string GetTargetFolder() const override;
    SearchHit Result() const override;

    // What the pane of hits asks of the sheet.
    void OpenHit(int index, int action) override;
    void HitsRemoved(int count) override;
    void OnSheetCommand(int id) override;
    int LauncherSlotCount() const override;
    std::string LauncherMenuString(int slot) const override;
    std::string LastExportPath() const override;
    void SetLastExportPath(const std::string& path) override;

    // The search button: a new search over the pages' conditions, or the
    // narrowing of the hits shown.
    void RunSearch();
    // The clear button: no hits, the next search a new one.
    void ClearHits();
    // Ends the sheet's loop with `mode` (0 closed, or the action of a chosen
    // hit), keeping the histories, placement and hit count.
    void EndSheet(int mode);
    void SaveHistory();

    // The hit count shown; -1 when none is known.
    int HitCount() const { return hitCount_; }
    // The source of today's date for the date page and the date check.
    void SetClock(std::function<search::CalendarDate()> clock);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildLayout();
    void LoadHistories();
    void LoadPages();
    // The pages' values into `criteria_`; false, the prompt shown and the
    // page made current, when a page refuses its own values.
    bool StorePages();
    // The stored conditions checked, completed dates shown on the date page;
    // a refusal names the page.
    std::optional<CriteriaRefusal> ValidateCriteria();
    void PushHistories();
    QRect Placement(const QWidget& frame) const;
    void FollowLargestField(const QString& text);
    void ShowHitCount(int count);
    // The search button's text and state after hits were shown: narrowing
    // when `narrowing`.
    void ShowSearchMode(bool narrowing, bool enabled);
    void Refuse(const CriteriaRefusal& refusal);
    // Sets the database's conditions for the search; false, the user told,
    // when the engine refuses them.
    bool SetConditions();
    // Shows the hits of the run that just ended, up to the largest number,
    // behind `progress`; the number shown.
    int ShowRunHits(CDlgSearchProgress& progress, int total);
    // Tells the user what the run could not do.
    void ReportRun(bool ran, const std::string& error);

    const SearchSheetFrame frame_;
    search::CSearchDB db_;
    ItemHolder hits_;
    std::unique_ptr<HitThumbnailRecords> records_;
    std::unique_ptr<HitPaneHost> host_;

    QTabWidget* tabs_;
    CDlgSearchString* wordPage_;
    CDlgSearchFile* filePage_;
    CDlgSearchDate* datePage_;
    QPushButton* searchButton_;
    QPushButton* endButton_;
    QPushButton* clearButton_;
    CThumbnailPane* pane_;
    QLineEdit* largest_;
    QLabel* count_;

    std::string desktop_;
    SearchCriteria criteria_;
    std::function<search::CalendarDate()> today_;
    bool newSearch_ = true;
    int hitCount_ = 0;
    QString acceptedLargest_;
    std::unique_ptr<QEventLoop> loop_;

    int resultMode_ = 0;
    std::string resultFolder_;
    ObjectKey resultKey_;
};
