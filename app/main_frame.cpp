/*
 * Builds the program's main window and carries out its commands. The constructor proves the
 * imaging control, places the window, makes menus and bars, restores their stored layout, loads
 * the settings and finally has the document create its view. From then on work arrives as command
 * ids in OnCommand or as private messages in event(). A search closes the current folder, runs its
 * sheet and shows the folder again before the waiting requests are drained. Closing first leaves
 * the viewer, and only then is the state written to the profile.
 */
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

#include "app/core/command_ids.h"
#include "app/core/print_fit.h"
#include "app/core/profile_store.h"
#include "app/core/window_placement.h"
#include "app/core/work_folders.h"
#include "app/frame_document.h"
#include "app/lead.h"
#include "app/printable_image.h"
#include "app/scanner_front_end.h"
#include "app/search_service.h"
#include "app/toolbar_art.h"
#include "app/viewer_service.h"
#include "app/web_pages.h"
#include "platform/app_title.h"
#include "platform/disabled_window.h"
#include "platform/imaging/image.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/registered_messages.h"
#include "platform/wait_cursor.h"
#include "store/known_folders.h"

namespace {

// The frame that Instance() hands out: set by the constructor, and cleared by the destructor only
// if it still points to the frame being destroyed.
CMainFrame* mainFrame = nullptr;

// Given to both saveState and restoreState. Qt refuses a layout stored under another number, so
// changing this drops the users' stored bar positions.
constexpr int kBarStateVersion = 1;
// Used in the menu tables and the tool bar lists alike, so 0 cannot serve as a command id in
// either.
constexpr int kSeparator = 0;
// Pane ids count up from here, and a pane's index is its id less 2400: pane 2403 is
// statusPanes_[3].
constexpr int kFirstStatusPane = 2400;
// Minimum widths, read with the same index as statusPanes_, so there must be one for each pane.
constexpr std::array<int, 4> kStatusPaneWidths = {85, 115, 65, 95};
constexpr QSize kMinimumSize(480, 380);
constexpr QSize kDefaultSize(1024, 720);

constexpr int kMainToolBarId = 0xE800;
constexpr int kAppBarId = 0xE820;
constexpr int kDesktopBarId = 0xE821;
constexpr int kViewerToolBarId = 0xE822;
constexpr int kImageToolBarId = 0xE823;
constexpr int kImagingProbeId = 2000;
constexpr int kBrowserMenu = 100;
constexpr int kViewerMenu = 102;

// A command of a menu; kSeparator between groups, kArrangeSubmenu for the
// submenu of the thumbnail pane's arrangement, kRotateSubmenu for the
// rotation's.
constexpr int kArrangeSubmenu = -1;
constexpr int kRotateSubmenu = -2;

// One menu of a menu bar. The title is UTF-8, and the letter after & is its keyboard mnemonic.
struct MenuEntry {
    const char* title;
    std::vector<int> commands;
};

// Menu 100, the browser's. The launcher entries go to its fourth menu.
const std::vector<MenuEntry>& BrowserMenu() {
    static const std::vector<MenuEntry> menu = {
        {"ファイル(&F)",
         {kCmdScan, kCmdChooseScanner, kSeparator, kCmdConvertToPdf, kSeparator,
          kCmdEditDesktopsMenu, kCmdExchangeMediaMenu, kSeparator, kCmdFilePrint,
          kCmdFilePrintSetup, kSeparator, kCmdAppExit}},
        // One row a line, as the menu shows them.
        // clang-format off
        {"編集(&E)",
         {kCmdCopy,
          kCmdPaste,
          kSeparator,
          kCmdDeleteDocuments,
          kCmdSelectAll,
          kSeparator,
          kCmdExport,
          kSeparator,
          kRotateSubmenu,
          kCmdRegenerateThumbnails,
          kSeparator,
          kCmdMakeStack,
          kCmdUnstackPage,
          kCmdUnstackAll,
          kSeparator,
          kCmdNewFolderOfTree,
          kCmdRenameTitle,
          kCmdProperties,
          kSeparator,
          kCmdOpen,
          kCmdDuplicate,
          kCmdPageOrder}},
        // clang-format on
        {"表示(&V)",
         {kCmdViewToolBar, kCmdToggleDesktopBar, kCmdToggleAppBar, kCmdViewStatusBar, kSeparator,
          kCmdListMode, kCmdThumbnailMode, kSeparator, kArrangeSubmenu, kSeparator,
          kCmdRefreshFolder}},
        {"ツール(&T)", {kCmdSearch, kSeparator, kCmdSettings}},
        {"ヘルプ(&H)", {kCmdHelp, kCmdHomePage, kSeparator, kCmdAppAbout}},
    };
    return menu;
}

// Menu 102, the viewer's.
const std::vector<MenuEntry>& ViewerMenu() {
    static const std::vector<MenuEntry> menu = {
        {"ファイル(&F)",
         {kCmdViewerDocumentTitle, kCmdViewerPageTitle, kSeparator, kCmdViewerFileBack, kSeparator,
          kCmdAppExit}},
        {"編集(&E)",
         {kCmdViewerUndo, kSeparator, kCmdViewerCut, kCmdViewerCopy, kCmdViewerPaste,
          kCmdViewerDelete, kSeparator, kCmdViewerSelectAll}},
        {"表示(&V)",
         {kCmdViewerTitleBar, kCmdViewerImageBar, kCmdViewerStatusBar, kSeparator,
          kCmdViewerFrameImage, kCmdViewerFrameText, kCmdViewerFrameInfo, kCmdViewerFrameTile,
          kSeparator, kCmdViewerPreviousPage, kCmdViewerNextPage, kCmdViewerPreviousDocument,
          kCmdViewerNextDocument}},
        {"ヘルプ(&H)", {kCmdViewerHelp, kCmdHomePage, kSeparator, kCmdAppAbout}},
    };
    return menu;
}

const std::vector<int>& ArrangeCommands() {
    static const std::vector<int> commands = {kCmdArrangeEvenly,
                                              kSeparator,
                                              kCmdSortByTitle,
                                              kCmdSortByOfficialDate,
                                              kCmdSortByModifiedDate,
                                              kCmdSortByAccessedDate,
                                              kSeparator,
                                              kCmdToggleAutoSort};
    return commands;
}

// Knows separators and command ids only. The submenu markers must be dealt with before this is
// called, as CreateMenus does by passing its ids on one at a time.
void AddCommands(QMenu& menu, const std::vector<int>& commands, CommandRouter& router) {
    for (const int id : commands) {
        if (id == kSeparator) {
            menu.addSeparator();
        } else {
            menu.addAction(router.Action(id));
        }
    }
}

}  // namespace

CMainFrame::CMainFrame(CommandRouter& router, ProfileStore& profile, const ShellServices& services,
                       QWidget* parent)
    : QMainWindow(parent),
      router_(router),
      profile_(profile),
      services_(services),
      scanOutput_(services.scanner),
      scannerMessage_(platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE")) {
    mainFrame = this;
    setObjectName("MainFrame");
    setWindowTitle(QString::fromUtf8(platform::kAppTitle));
    setMinimumSize(kMinimumSize);
    setMouseTracking(true);
    router_.AddTarget(this, CommandRouter::Route::Frame);
    // Without a working control the constructor stops here, with created_ false and no menus, bars
    // or view made. The command target is already registered by then, and the destructor takes it
    // off in either case.
    created_ = ProbeImagingControl();
    if (!created_) return;
    PlaceWindow();
    CreateMenus();
    CreateMainToolBar();
    CreateAppBar();
    CreateDesktopBar();
    CreateStatusBar();
    CreateViewerToolBar();
    CreateImageToolBar();
    // Qt finds the bars by object name, so this has to follow the creation of all of them. With
    // nothing stored, the places given by the Create functions stand.
    restoreState(profile_.GetBytes("ToolBarState"), kBarStateVersion);
    LoadSettings();
    SearchHitMax = profile_.GetInt("SearchHitMax", 100);
    SetUpScanner();
    services_.viewer.CreateLaunchConfirm(*this);
    // Posted before the view exists, so that the desktop re-apply its
    // initial update posts arrives while the restore runs, and is ignored.
    platform::PostPrivateMessage(this, WM_STARTUP_RESTORE);
    // Now created_ tells whether the view was made; both this and the probe have to succeed.
    created_ = services_.document.CreateView(*this, router_);
}

CMainFrame::~CMainFrame() {
    router_.RemoveTarget(this);
    if (mainFrame == this) mainFrame = nullptr;
}

CMainFrame* CMainFrame::Instance() {
    return mainFrame;
}

bool CMainFrame::ProbeImagingControl() {
    // A local handle, so the test window is deleted again when this returns.
    CLead probe;
    return CreateImagingControl(this, probe, kImagingProbeId) == 0;
}

void CMainFrame::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : kDefaultSize;
    // A stored placement wins. Without one the window takes the default size cut to the screen: on
    // a screen of 1280 x 600 it becomes 1024 x 600. With no screen reported, the default size
    // stands in for the screen's.
    if (const auto placement = InitialFramePlacement(profile_, screenSize)) {
        setGeometry(*placement);
    } else {
        resize(kDefaultSize.boundedTo(screenSize));
    }
}

void CMainFrame::CreateMenus() {
    // Builds one complete set of menus as children of the frame. Both sets are made once and kept,
    // and SetMenuResource merely exchanges which of them the menu bar shows.
    const auto make = [this](const std::vector<MenuEntry>& entries) {
        std::vector<QMenu*> menus;
        for (const MenuEntry& entry : entries) {
            auto* menu = new QMenu(QString::fromUtf8(entry.title), this);
            for (const int id : entry.commands) {
                if (id == kRotateSubmenu) {
                    AddCommands(*menu->addMenu(QString::fromUtf8("回転")),
                                {kCmdRotateRight, kCmdRotate180, kCmdRotateLeft}, router_);
                    continue;
                }
                if (id != kArrangeSubmenu) {
                    AddCommands(*menu, {id}, router_);
                    continue;
                }
                // Only the browser's table holds this marker, so building the viewer's set leaves
                // the pointer alone.
                arrangeMenu_ = menu->addMenu(QString::fromUtf8("サムネイルの整列(&I)"));
                AddCommands(*arrangeMenu_, ArrangeCommands(), router_);
            }
            // Brings the check marks and enabled states up to date just before the menu opens.
            connect(menu, &QMenu::aboutToShow, &router_, &CommandRouter::UpdateActions);
            menus.push_back(menu);
        }
        return menus;
    };
    browserMenus_ = make(BrowserMenu());
    viewerMenus_ = make(ViewerMenu());
    SetMenuResource(kBrowserMenu);
}

void CMainFrame::SetMenuResource(int id) {
    // Takes the menus off the bar without deleting them, since the frame owns them; they can be
    // put back later. An id other than 102 brings the browser's set.
    menuBar()->clear();
    for (QMenu* menu : id == kViewerMenu ? viewerMenus_ : browserMenus_)
        menuBar()->addMenu(menu);
}

// The object name is the key under which Qt stores the bar's position, so renaming a bar loses its
// place in stored layouts. The title is the text the user sees.
QToolBar* CMainFrame::MakeToolBar(const char* objectName, const char* title, int controlId,
                                  Qt::ToolBarAreas allowed) {
    auto* bar = new QToolBar(QString::fromUtf8(title), this);
    bar->setObjectName(objectName);
    bar->setProperty("controlId", controlId);
    bar->setAllowedAreas(allowed);
    return bar;
}

// Icons are handed out in button order and separators use none up: for scan, separator, search the
// icons are 0 and 1. The glyph set must therefore supply at least one icon for each id that is not
// a separator, in the same order as the list.
void CMainFrame::AddButtons(QToolBar& bar, const std::vector<int>& ids,
                            const ToolBarGlyphs& glyphs) {
    const std::vector<QIcon> icons = ToolBarIcons(glyphs);
    bar.setIconSize(QSize(glyphs.imageSize, glyphs.imageSize));
    std::size_t image = 0;
    for (const int id : ids) {
        if (id == kSeparator) {
            bar.addSeparator();
            continue;
        }
        QAction* action = router_.Action(id);
        action->setIcon(icons[image++]);
        bar.addAction(action);
    }
}

void CMainFrame::CreateMainToolBar() {
    mainToolBar_ =
        MakeToolBar("MainToolBar", "メインツールバー", kMainToolBarId, Qt::AllToolBarAreas);
    AddButtons(*mainToolBar_,
               {kCmdScan, kSeparator, kCmdSearch, kSeparator, kCmdRotateRight, kSeparator,
                kCmdMakeStack, kCmdUnstackAll, kCmdUnstackPage, kSeparator, kCmdArrangeEqually},
               kMainBarGlyphs);
    addToolBar(Qt::TopToolBarArea, mainToolBar_);
}

void CMainFrame::CreateAppBar() {
    appBar_ = MakeToolBar("AppBar", "アプリケーションバー", kAppBarId, Qt::AllToolBarAreas);
    appBar_->setIconSize(QSize(32, 32));
    addToolBar(Qt::RightToolBarArea, appBar_);
}

void CMainFrame::CreateDesktopBar() {
    desktopBar_ = MakeToolBar("DesktopBar", "デスクトップ", kDesktopBarId,
                              Qt::TopToolBarArea | Qt::BottomToolBarArea);
    desktopBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    desktopCombo_ = new QComboBox(desktopBar_);
    desktopCombo_->setObjectName("DesktopCombo");
    desktopCombo_->setProperty("controlId", 10011);
    desktopCombo_->setMinimumContentsLength(60);
    desktopCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo is still empty here. Adding its first item makes that item current, so filling the
    // list also calls OnDesktopSelChange unless the signals are blocked meanwhile.
    connect(desktopCombo_, &QComboBox::currentIndexChanged, this, &CMainFrame::OnDesktopSelChange);
    desktopBar_->addWidget(desktopCombo_);
    desktopBar_->addAction(router_.Action(kCmdEditDesktops));
    desktopBar_->addAction(router_.Action(kCmdExchangeMedia));
    // Starts a new row, so that by default the desktop bar lies below the main bar and not beside
    // it.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, desktopBar_);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setProperty("controlId", 0xE801);
    auto* idle = new QLabel(QString::fromUtf8("ヘルプを表示するには[F1]を押してください。"));
    idle->setObjectName("StatusIdleText");
    // The stretch of 1 gives this text the room the panes leave. A temporary status message covers
    // it, whereas the permanent panes stay in view.
    bar->addWidget(idle, 1);
    for (std::size_t i = 0; i < statusPanes_.size(); ++i) {
        auto* pane = new QLabel;
        pane->setObjectName(QString("StatusPane%1").arg(kFirstStatusPane + static_cast<int>(i)));
        pane->setMinimumWidth(kStatusPaneWidths[i]);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
        statusPanes_[i] = pane;
    }
}

void CMainFrame::CreateViewerToolBar() {
    viewerToolBar_ = MakeToolBar("ViewerToolBar", "メインツールバー", kViewerToolBarId,
                                 Qt::TopToolBarArea | Qt::BottomToolBarArea);
    AddButtons(*viewerToolBar_,
               {kCmdViewerBack, kSeparator, kCmdViewerFrameImage, kCmdViewerFrameText,
                kCmdViewerFrameInfo, kCmdViewerFrameTile},
               kViewerBarGlyphs);
    services_.viewer.CreateTitleBarControls(*viewerToolBar_);
    addToolBar(Qt::TopToolBarArea, viewerToolBar_);
    // Hidden by default, as is the image bar. The constructor's restoreState comes later and can
    // apply another visibility from the stored layout.
    viewerToolBar_->hide();
}

void CMainFrame::CreateImageToolBar() {
    imageToolBar_ =
        MakeToolBar("ImageToolBar", "画像ツールバー", kImageToolBarId, Qt::AllToolBarAreas);
    AddButtons(*imageToolBar_,
               {kCmdToolDrag, kCmdToolZoom, kCmdToolRotate, kCmdToolFit, kCmdToolFitWidth,
                kCmdToolFitHeight, kSeparator, kCmdToolOcr},
               kImageBarGlyphs);
    addToolBar(Qt::LeftToolBarArea, imageToolBar_);
    imageToolBar_->hide();
}

void CMainFrame::SetUpScanner() {
    services_.scanner.ClearHotButtonState();
    services_.scanner.SetWorkFolder(WorkFolder(kScanTempWorkFolder));
    services_.scanner.SetScanTypeOption(2, 0x40, 1);
}

void CMainFrame::LoadSettings() {
    Settings.Load(profile_, ButtonFaceColor());
}

void CMainFrame::SaveSettings() {
    Settings.Save(profile_);
    profile_.Sync();
}

int CMainFrame::ButtonFaceColor() const {
    return static_cast<int>(imaging::ColorRefFromRgb(palette().color(QPalette::Button).rgb()));
}

// An id below 2400 or beyond the last pane is ignored, and the result is 1 either way.
int CMainFrame::SetStatusPaneText(int paneId, const QString& text) {
    const int index = paneId - kFirstStatusPane;
    if (index >= 0 && index < static_cast<int>(statusPanes_.size())) {
        statusPanes_[static_cast<std::size_t>(index)]->setText(text);
    }
    return 1;
}

// A count of -1 empties the pane, while 0 is shown as a count like any other number.
void CMainFrame::ShowDocumentCount(int count) {
    SetStatusPaneText(2403, count == -1 ? QString() : QString::fromUtf8("%1 個の文書").arg(count));
}

// Collects everything kept between runs and syncs the profile once, after the last write. It also
// destroys the document's imaging control, which is why it runs only when the window is about to
// close.
void CMainFrame::SaveFrameState() {
    profile_.WriteBytes("ToolBarState", saveState(kBarStateVersion));
    // The normal geometry is the window's place when neither maximised nor minimised, so a
    // maximised window does not store the full screen as its size.
    SaveFramePlacement(profile_, normalGeometry());
    SaveDesktops();
    Settings.Save(profile_);
    profile_.WriteInt("SearchHitMax", SearchHitMax);
    profile_.WriteString("CurrentFolderPath", services_.document.FolderPath());
    profile_.Sync();
    services_.document.DestroyLeadControl();
}

// The viewer has to be left first. If that is refused, the result is false, nothing has been saved
// and the window stays open.
bool CMainFrame::OnQueryEndSession() {
    if (services_.document.InViewerMode() && !services_.document.LeaveViewerMode(true)) {
        return false;
    }
    SaveFrameState();
    return true;
}

// The exit command's close() also arrives here, so leaving by the menu and by the window's close
// button run the same checks and saves.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!OnQueryEndSession()) return event->ignore();
    event->accept();
}

// Clears panes 2400 to 2402 only; the document count in 2403 stays.
void CMainFrame::ClearImageStatus() {
    for (int pane = 2400; pane <= 2402; ++pane)
        SetStatusPaneText(pane, QString());
}

// Mouse tracking, switched on in the constructor, delivers moves over the frame even with no
// button held down.
void CMainFrame::mouseMoveEvent(QMouseEvent* event) {
    ClearImageStatus();
    QMainWindow::mouseMoveEvent(event);
}

bool CMainFrame::event(QEvent* event) {
    if (const auto* message = platform::AsPrivateMessage(event)) {
        // The scanner's message number is obtained at run time from its registered name, so it
        // cannot be a case label in the switch below.
        if (message->message() == scannerMessage_) {
            OnScannerMessage(message->wParam(), message->lParam());
            return true;
        }
        switch (message->message()) {
            case WM_STARTUP_RESTORE:
                OnStartupRestore();
                return true;
            case WM_APPLY_DESKTOP:
                OnDesktopSelChange();
                return true;
            default:
                // An unknown private message is reported as not handled and goes no further; only
                // events of other kinds reach QMainWindow.
                return false;
        }
    }
    return QMainWindow::event(event);
}

// Made at the first request and then kept, so what is set on it for one print still holds for the
// next.
QPrinter& CMainFrame::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

int CMainFrame::PrintImage(QPainter& painter, const PrintableImage& image, int x, int y, int width,
                           int height) {
    // The given width and height are the box for the fit; the image is drawn at x, y in the size
    // that comes back, which need not fill the box. The result is 1 when drawn and 0 after the
    // warning.
    const QSize size = PrintedImageSize(image.PixelSize(), QSize(width, height));
    if (image.DrawInto(painter, QRect(QPoint(x, y), size))) return 1;
    platform::Warn("印刷に失敗しました。");
    return 0;
}

void CMainFrame::BringToFront() {
    // Raising and activating do not bring a minimised window back, so it is restored first.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void CMainFrame::OnSearch() {
    const SearchSheetFrame sheetFrame = SearchFrame();
    std::unique_ptr<SearchSheet> sheet = services_.search.CreateSheet(sheetFrame);
    // Leaves before anything has changed. Beyond this point the folder is closed and requests are
    // held, and the function runs through to DrainPendingRequests at its end.
    if (!sheet) return;
    Requests.RequestsBusy = true;
    services_.document.CloseCurrentFolder();
    // Declared outside the block to outlive the sheet. If the work database does not open, it
    // stays as constructed and the folder path is unchanged, yet the folder is still shown again
    // below.
    SearchHit hit;
    {
        const WaitCursor wait;
        const std::string desktopRoot =
            platform::WithoutTrailingSeparator(desktopCombo_->currentText().toStdString());
        if (sheet->OpenWorkDatabase(desktopRoot)) {
            // The first search starts at the current desktop's root, later ones at the folder the
            // sheet last searched.
            if (LastSearchFolder.empty()) LastSearchFolder = desktopRoot;
            sheet->SetSearchFolder(LastSearchFolder);
            sheet->ResetCriteria();
            {
                // Confined to the modal loop, so the frame accepts input again before it is
                // activated. It becomes active while the sheet is still visible, and only then is
                // the sheet hidden.
                const DisabledWindow disabled(*this);
                sheet->RunModalLoop(*this);
            }
            activateWindow();
            sheet->Hide();
            LastSearchFolder = sheet->GetTargetFolder();
            hit = sheet->Result();
            // Action 0 carries no folder to go to, so the path from before the search is kept.
            if (hit.action != 0) services_.document.SetFolderPath(hit.folder);
        }
    }
    // Destroyed before the result is shown, so the folder is opened again with no search sheet
    // alive.
    sheet.reset();
    ShowSearchResult(hit);
    DrainPendingRequests();
}

SearchSheetFrame CMainFrame::SearchFrame() {
    return {.hitMax = SearchHitMax,
            .settings = Settings,
            .profile = profile_,
            .launcherMenus =
                std::vector<std::string>(MenuString.begin(), MenuString.begin() + SlotCount),
            .lastExportPath = LastExportPath,
            .imagingControl = [this] { return services_.document.PrepareLeadControl(true); }};
}

// Brings back a folder after OnSearch closed the current one. An empty path gives an empty list,
// and a folder that is gone gives a warning and an empty list. Action 0 lists the old folder again
// without touching the tree; other actions select the folder in the tree, then the found entry in
// the list.
void CMainFrame::ShowSearchResult(const SearchHit& hit) {
    FrameDocument& document = services_.document;
    const std::string path = document.FolderPath();
    if (path.empty()) return document.MakeListForThumbView("", true);
    const auto notFound = [&document] {
        platform::Warn("選択された文書を発見できませんでした。", "検索");
        document.MakeListForThumbView("", true);
    };
    if (platform::KindOf(path) != platform::EntryKind::Folder) return notFound();
    document.OpenFolderIfClosed(path);
    const std::string folder = platform::WithTrailingSeparator(path);
    if (hit.action == 0) return document.MakeListForThumbView(folder, false);
    if (!document.SelectFolderInTree(path)) return notFound();
    // The list must be filled before the entry can be selected in it, and OpenSelectedDocument
    // below works on that selection.
    document.MakeListForThumbView(folder, true);
    document.SelectEntry(hit.key);
    // Action 2 opens the document whatever the settings say. Action 1 opens it only while
    // KankyoViewerGoFromSearch is 0; with 1 there, the entry is just selected.
    if (hit.action == 2 || (hit.action == 1 && Settings.KankyoViewerGoFromSearch == 0)) {
        document.OpenSelectedDocument();
    }
}

// The requests wait while the user keeps the viewer open.
void CMainFrame::OnViewerBack() {
    if (services_.document.LeaveViewerMode(true)) DrainPendingRequests();
}

void CMainFrame::OnHelp() {
    const WaitCursor wait;
    const std::string page = platform::JoinPath(ProgramFolder(), "help/index.html");
    // The warning below serves both failures: the help page is not there, or the desktop could not
    // open it.
    if (platform::KindOf(page) == platform::EntryKind::File &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)))) {
        return;
    }
    platform::Warn("ﾍﾙﾌﾟの起動に失敗しました。");
}

// Shared by OnCommand and OnUpdateCommand, so that the bar a command toggles is the one its check
// mark describes. The status bar is no QToolBar and is handled separately in both.
QToolBar* CMainFrame::BarOfToggle(int id) const {
    switch (id) {
        case kCmdToggleAppBar:
            return appBar_;
        case kCmdToggleDesktopBar:
            return desktopBar_;
        case kCmdViewToolBar:
            return mainToolBar_;
        default:
            return nullptr;
    }
}

// Names the commands OnCommand carries out, including the three bar toggles it settles through
// BarOfToggle. A command added to one has to be added to the other.
bool CMainFrame::HasCommand(int id) const {
    switch (id) {
        case kCmdToggleAppBar:
        case kCmdToggleDesktopBar:
        case kCmdViewToolBar:
        case kCmdViewStatusBar:
        case kCmdSearch:
        case kCmdHelp:
        case kCmdViewerHelp:
        case kCmdHomePage:
        case kCmdAppExit:
        case kCmdViewerBack:
        case kCmdSettings:
        case kCmdEditDesktops:
        case kCmdEditDesktopsMenu:
        case kCmdExchangeMedia:
        case kCmdExchangeMediaMenu:
        case kCmdArrangeEqually:
        case kCmdScan:
        case kCmdChooseScanner:
            return true;
        default:
            return false;
    }
}

void CMainFrame::OnCommand(int id) {
    // isHidden() looks at the bar's own setting. isVisible() would also be false while the frame
    // itself is not shown, and the toggle would then go the wrong way.
    if (QToolBar* bar = BarOfToggle(id)) return bar->setVisible(bar->isHidden());
    switch (id) {
        case kCmdViewStatusBar:
            statusBar()->setVisible(statusBar()->isHidden());
            break;
        case kCmdSearch:
            OnSearch();
            break;
        case kCmdScan:
            OnScan();
            break;
        case kCmdChooseScanner:
            OnChooseScanner();
            break;
        case kCmdHelp:
        case kCmdViewerHelp:
            OnHelp();
            break;
        case kCmdHomePage:
            OpenWebPage(kHomePageUrl);
            break;
        case kCmdAppExit:
            close();
            break;
        case kCmdViewerBack:
            OnViewerBack();
            break;
        case kCmdSettings:
            OnSettings();
            break;
        case kCmdEditDesktops:
        case kCmdEditDesktopsMenu:
            OnEditDesktops();
            break;
        case kCmdExchangeMedia:
        case kCmdExchangeMediaMenu:
            OnExchangeMedia();
            break;
        case kCmdArrangeEqually:
            // Posted on to the view, as its arrange-evenly command.
            QMetaObject::invokeMethod(
                &router_, [this] { router_.Execute(kCmdArrangeEvenly); }, Qt::QueuedConnection);
            break;
        default:
            break;
    }
}

// Sets only what the frame knows about a command. An id without a branch here, such as help or
// exit, keeps the state it came with.
void CMainFrame::OnUpdateCommand(int id, CommandState& state) {
    if (const QToolBar* bar = BarOfToggle(id)) {
        state.checked = !bar->isHidden();
    } else if (id == kCmdViewStatusBar) {
        state.checked = !statusBar()->isHidden();
    } else if (id == kCmdSearch) {
        state.enabled = services_.search.Available();
    } else if (id == kCmdViewerBack) {
        state.enabled = services_.document.InViewerMode();
    } else if (id == kCmdExchangeMedia || id == kCmdExchangeMediaMenu) {
        state.enabled = RemovableMedia;
    } else if (id == kCmdArrangeEqually) {
        // Needs both the thumbnail display and at least one document in it; in list mode or an
        // empty folder the button is disabled.
        state.enabled =
            services_.document.ShowsThumbnails() && services_.document.ShownDocumentCount() > 0;
    }
}
