// CSearchDlg: the window, its placement, the histories and the ending.
#include "app/search_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "app/core/window_placement.h"
#include "app/hit_pane_host.h"
#include "app/hit_thumbnail_records.h"
#include "app/stored_hits.h"
#include "panes/thumbnail_pane.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "search/search_folder_text.h"
#include "search_pages/dlg_search_date.h"
#include "search_pages/dlg_search_file.h"
#include "search_pages/dlg_search_string.h"

namespace {

const QString kNewSearch = QStringLiteral("新規検索(&S)");
const QString kNarrowSearch = QStringLiteral("絞り込み検索(&S)");
// The sheet's size when it first opens: the pane 360 pixels high below the
// pages, and room for a few cells in a row; the sheet may be made smaller
// down to the pages with the buttons and the field.
constexpr int kDefaultPaneHeight = 360;
constexpr int kDefaultWidth = 600;

search::CalendarDate LocalToday() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

// Auto-default is switched off because Enter in a field of the dialog could otherwise press one of
// these buttons.
QPushButton* SheetButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setFixedSize(120, 25);
    return button;
}

std::string HistoryKey(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// Blank entries are skipped, so gaps close up: a, blank, b is read as a, b.
std::vector<std::string> ReadHistory(const ProfileStore& profile, const char* prefix) {
    std::vector<std::string> history;
    for (int i = 0; i < CSearchDlg::kHistorySize; ++i) {
        std::string entry = profile.GetString(HistoryKey(prefix, i), "");
        if (!entry.empty()) history.push_back(std::move(entry));
    }
    return history;
}

// Writes all the keys, blank beyond the end of the list, so that entries of an earlier, longer
// history do not come back. Entries past kHistorySize are not stored.
void WriteHistory(ProfileStore& profile, const char* prefix,
                  const std::vector<std::string>& history) {
    for (int i = 0; i < CSearchDlg::kHistorySize; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        profile.WriteString(HistoryKey(prefix, i), at < history.size() ? history[at] : "");
    }
}

constexpr const char* kWordHistory = "SearchWordHistory";
constexpr const char* kFolderHistory = "SearchFolderHistory";
constexpr const char* kExtensionHistory = "SearchExtentHistory";

}  // namespace

// Members are built in the order the header declares them: records_ takes db_ and hits_, and pane_
// takes records_ and host_, so those must stay declared first. The pages are made without a
// parent; adding them as tabs gives them one.
CSearchDlg::CSearchDlg(const SearchSheetFrame& frame)
    : frame_(frame),
      records_(std::make_unique<HitThumbnailRecords>(
          HitRecordSources{db_, hits_, frame.settings, frame.imagingControl})),
      host_(std::make_unique<HitPaneHost>(*this)),
      tabs_(new QTabWidget(this)),
      wordPage_(new CDlgSearchString),
      filePage_(new CDlgSearchFile),
      datePage_(new CDlgSearchDate),
      searchButton_(SheetButton(kNewSearch, "c2300", this)),
      endButton_(SheetButton(QStringLiteral("検索終了(&E)"), "c2301", this)),
      clearButton_(SheetButton(QStringLiteral("新規クリア(&C)"), "c2302", this)),
      pane_(new CThumbnailPane(CThumbnailPane::kHitMode, *records_, *host_, nullptr, this)),
      largest_(new QLineEdit(this)),
      count_(new QLabel(this)),
      today_(LocalToday) {
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    tabs_->addTab(wordPage_, QStringLiteral("文字列"));
    tabs_->addTab(filePage_, QStringLiteral("ファイル"));
    tabs_->addTab(datePage_, QStringLiteral("日付"));
    pane_->setObjectName(QStringLiteral("c2303"));
    pane_->SetCaptionFontSize(frame.settings.KankyoShowFontSize);
    largest_->setObjectName(QStringLiteral("c2304"));
    largest_->setMaxLength(4);
    largest_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), largest_));
    count_->setObjectName(QStringLiteral("hitCount"));
    BuildLayout();
    LoadHistories();

    connect(searchButton_, &QPushButton::clicked, this, &CSearchDlg::RunSearch);
    connect(endButton_, &QPushButton::clicked, this, [this] { EndSheet(0); });
    connect(clearButton_, &QPushButton::clicked, this, &CSearchDlg::ClearHits);
    // Posted rather than called, so the search starts from event() after the page's own handler
    // has returned.
    connect(wordPage_, &CDlgSearchString::runSearchRequested, this,
            [this] { platform::PostPrivateMessage(this, WM_SEARCH_RUN); });
    connect(largest_, &QLineEdit::textChanged, this, &CSearchDlg::FollowLargestField);
    // Set before the field's text: setText already triggers FollowLargestField, which falls back
    // on this value.
    acceptedLargest_ = QString::number(frame.hitMax);
    largest_->setText(acceptedLargest_);
}

CSearchDlg::~CSearchDlg() {
    db_.Close();
}

void CSearchDlg::BuildLayout() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(searchButton_);
    buttons->addWidget(clearButton_);
    buttons->addWidget(endButton_);
    buttons->addStretch();

    auto* field = new QHBoxLayout;
    field->addWidget(new QLabel(QStringLiteral("最大表示数"), this));
    largest_->setFixedWidth(60);
    field->addWidget(largest_);
    field->addSpacing(80);
    field->addWidget(new QLabel(QStringLiteral("ヒット件数"), this));
    count_->setMinimumWidth(80);
    count_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->addWidget(count_);
    field->addStretch();

    pane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane_->setMinimumSize(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 3);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    layout->addWidget(pane_, 1);
    layout->addLayout(field);
    // Activated so that the minimum size read next reflects the widgets just added; Placement uses
    // it as the lower bound.
    layout->activate();
    setMinimumSize(layout->minimumSize());
}

void CSearchDlg::LoadHistories() {
    criteria_.word.history = ReadHistory(frame_.profile, kWordHistory);
    criteria_.file.folderHistory = ReadHistory(frame_.profile, kFolderHistory);
    criteria_.file.extensionHistory = ReadHistory(frame_.profile, kExtensionHistory);
}

void CSearchDlg::SetClock(std::function<search::CalendarDate()> clock) {
    // The copy comes first because the next line moves the clock away.
    today_ = clock;
    datePage_->SetClock(std::move(clock));
}

// The desktop is kept even when opening fails. ResetCriteria and GetTargetFolder resolve folders
// against it, so this call comes before them.
bool CSearchDlg::OpenWorkDatabase(const std::string& desktopRoot) {
    desktop_ = desktopRoot;
    filePage_->SetDesktopRoot(desktopRoot);
    if (db_.Open(desktopRoot)) return true;
    platform::Warn("検索データベースを開けませんでした。\n" + db_.LastError(), "検索");
    return false;
}

// The folder serves twice: ResetCriteria offers it as the folder to search, and Result returns it.
// Set it before ResetCriteria, which reads it at once.
void CSearchDlg::SetSearchFolder(const std::string& folder) {
    resultFolder_ = folder;
}

// Sets the fields one by one where a history sits beside them, so the lists from LoadHistories
// survive; the date values are replaced whole. LoadPages then brings the pages into line.
void CSearchDlg::ResetCriteria() {
    SearchStringValues& word = criteria_.word;
    word.word.clear();
    word.matchKind = 3;
    word.exclude = false;
    word.fullText = word.title = word.creator = word.keyword = word.comment = true;
    word.matchCase = word.matchWidth = false;
    word.similarity = CDlgSearchString::kMaxSimilarity;
    SearchFileValues& file = criteria_.file;
    file.folder = search::ChosenFolderText(resultFolder_, desktop_);
    file.subFolders = true;
    file.fileKind = 0;
    file.extensions.clear();
    criteria_.date = SearchDateValues{.dateKind = 0, .period = 0, .within = 0, .fields = {}};
    LoadPages();
}

void CSearchDlg::LoadPages() {
    wordPage_->Load(criteria_.word);
    filePage_->Load(criteria_.file);
    datePage_->Load(criteria_.date);
}

QRect CSearchDlg::Placement(const QWidget& frame) const {
    const QSize minimum = minimumSize();
    const ProfileStore& profile = frame_.profile;
    // A missing key and a stored 0 both give the fallback, because 0 is also the default read.
    const auto stored = [&profile](const char* key, int fallback) {
        const int value = profile.GetInt(key, 0);
        return value == 0 ? fallback : value;
    };
    // With a minimum of 500 by 200 and nothing stored, the sheet asks for 600 by 560 at the
    // frame's corner. A stored size below the minimum is raised to it.
    const QRect rect(stored("SearchDlgLeft", frame.x()), stored("SearchDlgTop", frame.y()),
                     std::max(stored("SearchDlgWidth", kDefaultWidth), minimum.width()),
                     std::max(stored("SearchDlgHeight", minimum.height() + kDefaultPaneHeight),
                              minimum.height()));
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    return screen ? ClampToScreen(rect, screen->availableGeometry()) : rect;
}

// Shows the sheet with the hits kept from the last search, then blocks in a local event loop until
// EndSheet leaves it. Ending the loop does not hide the window; Hide does that.
void CSearchDlg::RunModalLoop(QWidget& frame) {
    {
        // The inner block ends the wait cursor before the loop starts taking input.
        const WaitCursor wait;
        setGeometry(Placement(frame));
        show();
        const StoredHits shown =
            ShowStoredHits({.db = db_,
                            .hits = hits_,
                            .pane = *pane_,
                            .owner = &frame,
                            .largest = frame_.hitMax,
                            .storedCount = frame_.profile.GetInt("SearchDlgCount", -1)});
        ShowHitCount(shown.hitCount);
        ShowSearchMode(shown.narrowing, true);
        searchButton_->setFocus();
    }
    // loop_ exists only while the loop runs, which is how EndSheet knows whether there is one to
    // leave.
    loop_ = std::make_unique<QEventLoop>();
    loop_->exec();
    loop_.reset();
}

void CSearchDlg::Hide() {
    hide();
}

std::string CSearchDlg::GetTargetFolder() const {
    // A copy takes the page's present folder, so asking leaves criteria_ as it was.
    SearchFileValues file = criteria_.file;
    filePage_->Store(file);
    return search::NormalizeSearchFolder(file.folder, desktop_);
}

SearchHit CSearchDlg::Result() const {
    return {resultMode_, resultFolder_, resultKey_};
}

// A negative count shows blank while 0 shows as 0; the number itself is kept for EndSheet to
// store.
void CSearchDlg::ShowHitCount(int count) {
    hitCount_ = count;
    count_->setText(count < 0 ? QString() : QString::number(count));
}

void CSearchDlg::ShowSearchMode(bool narrowing, bool enabled) {
    newSearch_ = !narrowing;
    searchButton_->setText(narrowing ? kNarrowSearch : kNewSearch);
    searchButton_->setEnabled(enabled);
}

// Empty text and numbers up to the limit are taken; a larger number puts
// the last text taken back, the caret one before where the typing was.
void CSearchDlg::FollowLargestField(const QString& text) {
    // Empty text is accepted so the user can clear the field before typing; SaveHistory then
    // leaves the old maximum.
    if (text.isEmpty() || text.toInt() <= kMaxShownHits) {
        acceptedLargest_ = text;
        return;
    }
    // Read before setText moves it. Typing 5 after 100 gives 1005 with the caret at 4; the field
    // returns to 100 with the caret at 3.
    const int caret = largest_->cursorPosition();
    // Keeps the restored text from calling this method again.
    const QSignalBlocker blocker(largest_);
    largest_->setText(acceptedLargest_);
    largest_->setCursorPosition(std::max(0, caret - 1));
    QApplication::beep();
}

void CSearchDlg::SaveHistory() {
    WriteHistory(frame_.profile, kWordHistory, criteria_.word.history);
    WriteHistory(frame_.profile, kFolderHistory, criteria_.file.folderHistory);
    WriteHistory(frame_.profile, kExtensionHistory, criteria_.file.extensionHistory);
    // frame_ is const, yet this can be assigned because hitMax refers to a value kept outside the
    // sheet.
    if (!largest_->text().isEmpty()) frame_.hitMax = largest_->text().toInt();
}

void CSearchDlg::EndSheet(int mode) {
    resultMode_ = mode;
    db_.Close();
    // The cells go before the hits, since the pane's records work on hits_.
    pane_->ClearCells();
    hits_.RemoveAll();
    SaveHistory();
    // geometry() leaves out the window frame, as setGeometry in RunModalLoop does, so position and
    // size do not drift from one opening to the next.
    const QRect rect = geometry();
    ProfileStore& profile = frame_.profile;
    profile.WriteInt("SearchDlgLeft", rect.x());
    profile.WriteInt("SearchDlgTop", rect.y());
    profile.WriteInt("SearchDlgWidth", rect.width());
    profile.WriteInt("SearchDlgHeight", rect.height());
    // The last count shown, stored although the hits are gone from memory; the next RunModalLoop
    // hands it to ShowStoredHits.
    profile.WriteInt("SearchDlgCount", hitCount_);
    profile.Sync();
    if (loop_) loop_->exit();
}

bool CSearchDlg::event(QEvent* event) {
    if (event->type() == platform::PrivateMessageEvent::EventType() &&
        static_cast<platform::PrivateMessageEvent*>(event)->message() == WM_SEARCH_RUN) {
        RunSearch();
        return true;
    }
    return QDialog::event(event);
}

// Ignoring the event keeps Qt from hiding the window; the sheet ends through the same path as the
// end button.
void CSearchDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    EndSheet(0);
}

// Escape arrives here. The base version would hide the dialog without leaving loop_ or saving
// anything.
void CSearchDlg::reject() {
    EndSheet(0);
}

void CSearchDlg::HitsRemoved(int count) {
    ShowHitCount(LowerHitCount(hitCount_, count));
}

// The launcher slots' commands come with the launching of registered
// programs, which the pane does not have yet.
void CSearchDlg::OnSheetCommand(int) {}

int CSearchDlg::LauncherSlotCount() const {
    return static_cast<int>(frame_.launcherMenus.size());
}

// A negative slot becomes a huge index in the conversion and so gives the empty string, like a
// slot past the end.
std::string CSearchDlg::LauncherMenuString(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return at < frame_.launcherMenus.size() ? frame_.launcherMenus[at] : std::string();
}

std::string CSearchDlg::LastExportPath() const {
    return frame_.lastExportPath;
}

// Like hitMax, this writes through frame_ to a value outside the sheet.
void CSearchDlg::SetLastExportPath(const std::string& path) {
    frame_.lastExportPath = path;
}
