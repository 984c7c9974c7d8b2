// CSearchDlg: the search, the clearing of the hits and the chosen hit.
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <algorithm>

#include "app/dlg_search_progress.h"
#include "app/search_dlg.h"
#include "app/stored_hits.h"
#include "panes/thumbnail_pane.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "search/criteria_text_rules.h"
#include "search/date_criteria.h"
#include "search/hit_choice.h"
#include "search/search_folder_text.h"
#include "search_pages/dlg_search_date.h"
#include "search_pages/dlg_search_file.h"
#include "search_pages/dlg_search_string.h"

namespace {

// Serves as the caption of most warnings here and as the window title ClearHits puts back.
const std::string kCaption = "検索";

// `text` at the top of `history`: an entry equal to it but for letter case
// goes first, and the history keeps its newest entries.
void PushHistory(std::vector<std::string>& history, const std::string& text) {
    // The text must not be a reference into the history itself, because the erase below could
    // remove it before it is inserted. With "ABC" and a history of "x", "abc" the result is "ABC",
    // "x": the newest spelling wins, and an overflow drops the oldest entry at the end.
    if (text.empty()) return;
    const QString wanted = QString::fromStdString(text);
    std::erase_if(history, [&wanted](const std::string& entry) {
        return QString::fromStdString(entry).compare(wanted, Qt::CaseInsensitive) == 0;
    });
    history.insert(history.begin(), text);
    if (history.size() > static_cast<std::size_t>(CSearchDlg::kHistorySize)) {
        history.resize(CSearchDlg::kHistorySize);
    }
}

// The targets of the word: none without a word.
int WordTargets(const SearchStringValues& word) {
    if (word.word.empty()) return 0;
    // The flags combine into one bit mask. It is 0 as well when a word is given but no field is
    // ticked, and SetConditions then sets no string condition.
    return (word.fullText ? search::target::kText : 0) | (word.title ? search::target::kTitle : 0) |
           (word.creator ? search::target::kCreator : 0) |
           (word.keyword ? search::target::kKeyword : 0) |
           (word.comment ? search::target::kComment : 0);
}

// One side of the date condition as yyyymmdd, `none` when it has no day.
std::int32_t DateBound(const search::DateFields& fields, int side, std::int32_t none) {
    const search::CalendarDate date = search::FieldsDate(fields, side);
    if (date.day == 0) return none;
    // 5 March 2024 becomes 2024 * 10000 + 3 * 100 + 5 = 20240305, so comparing the numbers
    // compares the dates.
    return date.year * 10000 + date.month * 100 + date.day;
}

// Indexed by the criteria's dateKind; SetConditions checks for 0 to 3 first, so the length here
// and that check must change together.
constexpr int kDateKinds[] = {search::kDateNone, search::kDateOfficial, search::kDateModified,
                              search::kDateAccessed};

}  // namespace

void CSearchDlg::Refuse(const CriteriaRefusal& refusal) {
    platform::Warn(refusal.message, kCaption);
    // The refusal's page number is used directly as a tab index, so the tabs must stand in the
    // order of the page constants in SearchCriteria.
    tabs_->setCurrentIndex(refusal.page);
}

// Stops at the first page that refuses; what the pages before it stored stays in criteria_.
bool CSearchDlg::StorePages() {
    if (auto prompt = wordPage_->Store(criteria_.word)) {
        Refuse({SearchCriteria::kWordPage, *prompt});
        return false;
    }
    filePage_->Store(criteria_.file);
    if (auto prompt = datePage_->Store(criteria_.date)) {
        Refuse({SearchCriteria::kDatePage, *prompt});
        return false;
    }
    return true;
}

void CSearchDlg::PushHistories() {
    PushHistory(criteria_.word.history, criteria_.word.word);
    PushHistory(criteria_.file.folderHistory, criteria_.file.folder);
    PushHistory(criteria_.file.extensionHistory, criteria_.file.extensions);
    // The pages are loaded again so that their lists show the new entries; StorePages must have
    // run before, or this would overwrite what the user typed.
    LoadPages();
}

std::optional<CriteriaRefusal> CSearchDlg::ValidateCriteria() {
    // The leading :: is needed, since the member of the same name hides the free function.
    std::optional<CriteriaRefusal> refusal = ::ValidateCriteria(criteria_, desktop_, today_());
    // Reloaded whether or not there is a refusal, so that the date page shows the date criteria as
    // the check left them.
    datePage_->Load(criteria_.date);
    return refusal;
}

// Hands the criteria to the database one condition at a time and stops at the first it cannot use.
// Conditions set before that stay in the database, but RunSearch then starts no search.
bool CSearchDlg::SetConditions() {
    const SearchStringValues& word = criteria_.word;
    const int targets = WordTargets(word);
    const std::vector<std::string> terms =
        targets != 0 ? search::SearchTerms(word.word) : std::vector<std::string>();
    const search::DateFields& fields = criteria_.date.fields;
    const int dateKind = criteria_.date.dateKind;
    // A side without a day gets an outer bound, 1000101 (1 January of the year 100) or 99991231,
    // so the range is open there. An index outside the table counts as no date condition.
    db_.SetDateCondition(dateKind >= 0 && dateKind < 4 ? kDateKinds[dateKind] : search::kDateNone,
                         DateBound(fields, 0, 1000101), DateBound(fields, 1, 99991231));
    db_.SetSearchParameter(word.matchWidth ? 0 : 1, word.matchCase ? 0 : 1, word.similarity);
    // A word that yields no terms is refused here; without targets the empty list is expected and
    // goes through with kind 0.
    if ((targets != 0 && terms.empty()) ||
        !db_.SetStringCondition(targets, terms, targets != 0 ? word.matchKind * 10 : 0,
                                targets != 0 && word.exclude)) {
        platform::Warn("検索文字が不正です。\n処理を中断します。", "Code 001");
        return false;
    }
    const SearchFileValues& file = criteria_.file;
    const std::vector<std::string> extensions =
        file.fileKind == 3 ? search::SearchExtensions(file.extensions) : std::vector<std::string>();
    // File kind 3 is the one with a list of extensions, which may not be empty. A negative kind
    // counts as 0, and the database gets the kind times ten: 3 becomes 30.
    if ((file.fileKind == 3 && extensions.empty()) ||
        !db_.SetFileKindCondition(std::max(file.fileKind, 0) * 10, extensions)) {
        platform::Warn("対象拡張子が不正です。\n処理を中断します。", "Code 002");
        return false;
    }
    db_.SetColourFilter(file.colorFilter ? file.colorIndex : -1);
    return true;
}

// Reads the pages into criteria_, checks them, sets the database's conditions, and only then
// clears the old hits, so a refused search leaves the pane as it was. The search itself marks hits
// in the database; ShowRunHits afterwards turns them into cells.
void CSearchDlg::RunSearch() {
    if (largest_->text().isEmpty()) {
        platform::Warn("最大表示数が未入力です。", kCaption);
        return;
    }
    frame_.hitMax = largest_->text().toInt();
    if (!StorePages()) return;
    // Comes before the check, so a text whose search is then refused is still in the history.
    PushHistories();
    if (const std::optional<CriteriaRefusal> refusal = ValidateCriteria()) {
        return Refuse(*refusal);
    }
    if (!SetConditions()) return;
    const std::string folder = search::NormalizeSearchFolder(criteria_.file.folder, desktop_);

    const WaitCursor wait;
    CDlgSearchProgress progress;
    progress.Create(this);
    progress.SetHitCount(0);
    pane_->SetRedraw(false);
    pane_->ClearCells();
    // Cells refer to entries of hits_ by index, so both are emptied together.
    hits_.RemoveAll();
    db_.SetProgress(&progress);
    const bool ran = newSearch_ ? db_.NewSearch(folder, criteria_.file.subFolders)
                                : db_.NarrowSearch(folder, criteria_.file.subFolders);
    progress.SetStatusText("表示中...");
    const int total = db_.GetHitCount();
    progress.SetProgressCount(0, total);
    const int shown = ShowRunHits(progress, total);
    // The progress window is a local of this method, so the database must let go of it before it
    // ends.
    db_.SetProgress(nullptr);
    progress.DestroyWindow();

    // The total may exceed the cells: 500 hits with a largest number of 100 show 100 cells and the
    // count 500. After a failed run, or with a total below the cells shown, the count is unknown,
    // -1.
    ShowHitCount(!ran || total < shown ? -1 : total);
    activateWindow();
    ShowSearchMode(true, hitCount_ != 0);
    pane_->SetRedraw(true);
    // Sort code 0 with a scroll reset; it runs after redrawing is on again, as in ShowStoredHits.
    pane_->ArrangeThumbnails(0, true, false);
    ReportRun(ran, db_.LastError());
}

int CSearchDlg::ShowRunHits(CDlgSearchProgress& progress, int total) {
    int shown = 0;
    if (!db_.GetFirstHit()) return shown;
    while (!progress.CheckCancel()) {
        search::HitRecord hit;
        // Starts as 1, so a read that does not set it ends the loop.
        std::int32_t end = 1;
        // The limit is tested after the read: with a limit of 100 the 101st hit is read and
        // dropped. Cancelling keeps the cells added so far.
        if (!db_.GetNextHit(hit, end) || end != 0 || shown >= frame_.hitMax) break;
        AddHitCell(*pane_, hits_, hit);
        progress.SetProgressCount(++shown, total);
    }
    // Reached from the loop's end, the limit and a cancel alike, to close the enumeration.
    db_.PostHit();
    return shown;
}

// A run the database gave up on keeps the hits it marked until then: the
// user learns that they are not all; folders another program held were
// left out and are named.
void CSearchDlg::ReportRun(bool ran, const std::string& error) {
    if (!ran) {
        platform::Warn(
            "検索中にエラーが発生したため、検索を中断しました。\n"
            "表示している検索結果は途中までのものです。\n" +
                error,
            kCaption);
    }
    // Looked at after a failed run too, so the user may get both warnings.
    const std::vector<std::string>& skipped = db_.GetSkippedFolders();
    if (skipped.empty()) return;
    std::string message = "次のフォルダは使用中のため検索できませんでした。";
    for (const std::string& folder : skipped)
        message += "\n" + folder;
    platform::Warn(message, kCaption);
}

void CSearchDlg::ClearHits() {
    pane_->SetRedraw(false);
    pane_->ClearCells();
    pane_->SetRedraw(true);
    pane_->RecalcScrollExtent(true, false);
    // The entries go only after the cells that index them.
    hits_.RemoveAll();
    db_.ClearWorkTables();
    ShowSearchMode(false, true);
    ShowHitCount(0);
    setWindowTitle(QString::fromStdString(kCaption));
}

void CSearchDlg::OpenHit(int index, int action) {
    // An index without an entry leaves the sheet open and the result unchanged.
    if (!hits_.IsValidIndex(index)) return;
    const search::HitChoice choice = search::ReadHitChoice(db_, hits_.GetAt(index), action);
    // Folder and key are stored before EndSheet, so the result is complete when the sheet ends.
    resultFolder_ = choice.folder;
    resultKey_ = {choice.kind, choice.number};
    EndSheet(action);
}
