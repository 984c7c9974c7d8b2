// The program's main window and the home of the shell's application-wide
// state: the bars and status bar, the settings block and its sheet, the
// search limit and last search folder, the desktops of the desktop bar, and
// the queues of requests that other instances and the command line hand in,
// with the drain that runs them. Made once at start-up by the application
// object, which owns it; every part of the program reaches it through
// Instance(). Its sources are split by concern: main_frame.cpp (window,
// bars, search, closing), main_frame_desktops.cpp (desktops and the start-up
// restore), main_frame_requests.cpp (queues and drain),
// main_frame_settings.cpp (the settings sheet), main_frame_scan.cpp (the
// scan commands and the page message).
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/command_router.h"
#include "app/core/hand_over.h"
#include "app/core/request_queues.h"
#include "app/core/settings_block.h"
#include "app/scan_output.h"
#include "app/search_service.h"
#include "app/search_sheet.h"
#include "app/shell_services.h"
#include "app/toolbar_glyphs.h"

class PrintableImage;
class ProfileStore;
class QPainter;
class QPrinter;

class CMainFrame final : public QMainWindow, public CommandTarget, private RequestRunner {
    Q_OBJECT

public:
    // Builds the window as it opens: first a throw-away imaging control
    // proves that images can be handled (without it the window is not built
    // and `IsCreated` answers false, the user having been told); then
    // placement, bars, settings, scanner set-up; posts itself the start-up
    // restore message.
    CMainFrame(CommandRouter& router, ProfileStore& profile, const ShellServices& services,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    bool IsCreated() const { return created_; }
    // The router of the window's commands, for the targets bound later.
    CommandRouter& Router() const { return router_; }

    // The main window, or null when there is none.
    static CMainFrame* Instance();

    // Application-wide state, read directly by every part of the program.
    SettingsBlock Settings;
    int SearchHitMax = 100;
    std::string LastSearchFolder;
    // The path the user last exported a file to in this run; never saved.
    std::string LastExportPath;
    RequestQueues Requests;
    // Set while the current desktop lies on a removable drive.
    bool RemovableMedia = false;
    // Set while the start-up restore runs.
    bool RestoringStartup = false;
    // The launcher slots: each one's menu text, program path and launch
    // code; the first SlotCount are set.
    static constexpr int kLauncherSlots = 14;
    std::array<std::string, kLauncherSlots> MenuString;
    std::array<std::string, kLauncherSlots> AppName;
    std::array<int, kLauncherSlots> DropImage{};
    int SlotCount = 0;

    void LoadSettings();
    void SaveSettings();
    void ApplyPrintTargets() { Settings.ApplyPrintTargets(); }

    // Sets the text of status pane 2400 to 2403; 1.
    int SetStatusPaneText(int paneId, const QString& text);
    // Pane 2403 shows "%d 個の文書"; -1 empties it.
    void ShowDocumentCount(int count);
    // Empties the three panes that describe the image under the mouse.
    void ClearImageStatus();

    // Shows the browser's menus (100) or the viewer's (102).
    void SetMenuResource(int id);
    // The browser's submenu of the thumbnail pane's arrangement.
    QMenu* GetArrangeMenu() const { return arrangeMenu_; }

    QToolBar* GetMainToolBar() const { return mainToolBar_; }
    QToolBar* GetAppBar() const { return appBar_; }
    QToolBar* GetDesktopBar() const { return desktopBar_; }
    QToolBar* GetViewerToolBar() const { return viewerToolBar_; }
    QToolBar* GetImageToolBar() const { return imageToolBar_; }
    QComboBox* GetDesktopCombo() const { return desktopCombo_; }

    // Stores bar state, placement, settings, the search limit and the
    // current folder, and lets the document destroy its imaging control.
    void SaveFrameState();
    // The session ends: the same steps as closing; false when the user
    // keeps the viewer open.
    bool OnQueryEndSession();

    // The printer that printing starts from, as the printer set-up left it;
    // made on first use, since reaching the print system takes time that
    // start-up should not spend.
    QPrinter& Printer();
    // Prints the image into the rectangle of the painter's device: at its
    // own pixel size when that is within 5 % of the rectangle. 1 on success;
    // on failure the user is told, 0.
    int PrintImage(QPainter& painter, const PrintableImage& image, int x, int y, int width,
                   int height);

    // The search command.
    void OnSearch();

    // The scan command (32836): the current folder's checks, the scan with
    // the scanner's dialog, the pages registered as one new document.
    void OnScan();
    // The scanner-choice command (32835).
    void OnChooseScanner();
    // The scan itself, under a host window over the active pane: at most
    // `pageLimit` pages into the scan output folder; whether it ran.
    bool ScanPages(int pageLimit);
    // The scanner's page message ("SENDTWAINPORTDRVMESSAGE"); 1.
    int OnScannerMessage(std::intptr_t code, std::intptr_t block);

    // Queues a request handed in by another instance or the command line.
    // Unless the program is busy, the queues are drained as soon as the
    // event loop runs again (the sender is answered first).
    void QueueRequest(const HandOverRequest& request);
    // Runs the queued requests (DrainRequests); every modal command of the
    // frame, and every command that sets `Requests.RequestsBusy` for its
    // modal work, calls it at its end.
    void DrainPendingRequests();

    // The start-up restore: the desktops, the desktop and the folder shown
    // last, the waiting messages, the splash over that first screen, then
    // the queued requests.
    void OnStartupRestore();
    // Fills the desktop bar from the profile; a new user gets the samples
    // desktop.
    void LoadDesktops();
    void SaveDesktops();
    // The desktop bar's choice becomes the tree's desktop.
    void OnDesktopSelChange();
    // The desktop dialog (10012).
    void OnEditDesktops();
    // The exchange of a removable medium (10013).
    void OnExchangeMedia();
    // Keeps the desktop lines right when a folder was renamed or moved
    // (paths without a trailing "/").
    void OnFolderRenamedOrMoved(const QString& oldPath, const QString& newPath);
    // The settings sheet (32841).
    void OnSettings();
    // Shows the window restored and in front.
    void BringToFront();

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, CommandState& state) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool ProbeImagingControl();
    void PlaceWindow();
    void CreateMenus();
    void CreateMainToolBar();
    void CreateAppBar();
    void CreateDesktopBar();
    void CreateStatusBar();
    void CreateViewerToolBar();
    void CreateImageToolBar();
    QToolBar* MakeToolBar(const char* objectName, const char* title, int controlId,
                          Qt::ToolBarAreas allowed);
    void AddButtons(QToolBar& bar, const std::vector<int>& ids, const ToolBarGlyphs& glyphs);
    void SetUpScanner();
    // A scan into the scan output folder under the disabled window: with
    // the scanner's dialog over `host`, or one page without it.
    bool RunScan(QWidget* host, int pageLimit);
    // The pages of the scan registered as one new document, shown.
    void RegisterScan();
    QToolBar* BarOfToggle(int id) const;
    // What the search sheet uses of the frame and the document.
    SearchSheetFrame SearchFrame();
    void ShowSearchResult(const SearchHit& hit);
    void OnHelp();
    // Back from the viewer to the browser, then the queued requests.
    void OnViewerBack();

    // The runs of the queued requests: the hot scan through the scanning
    // pipeline (waiting while the viewer is open or the window disabled),
    // the others through the import.
    void HotScan() override;
    bool CanHotScan() const override;
    void RunFb2Migration(const std::string& request) override;
    void RunQlpImport(const std::string& request) override;
    void RunCommandLineImport(const std::string& request) override;
    // Drains unless a modal command has made the program busy meanwhile.
    void DrainIfIdle();

    std::vector<std::string> DesktopLines() const;
    // Fills the desktop bar without taking it for the user's choice.
    void SetDesktopLines(const std::vector<std::string>& lines, int selected);
    // The bar's desktop when it can be shown; otherwise, after telling the
    // user, the samples desktop, chosen in the bar.
    std::string UsableDesktop();
    // Makes the desktop the tree's and sets the removable-media flag.
    void ShowDesktop(const std::string& desktop);
    // The system's button-face colour (COLORREF).
    int ButtonFaceColor() const;
    // The panes' colours change at once, while the settings sheet is open.
    void SetPaneColors(int backColor, int itemColor);

    CommandRouter& router_;
    ProfileStore& profile_;
    ShellServices services_;
    QToolBar* mainToolBar_ = nullptr;
    QToolBar* appBar_ = nullptr;
    QToolBar* desktopBar_ = nullptr;
    QToolBar* viewerToolBar_ = nullptr;
    QToolBar* imageToolBar_ = nullptr;
    QComboBox* desktopCombo_ = nullptr;
    std::vector<QMenu*> browserMenus_;
    std::vector<QMenu*> viewerMenus_;
    QMenu* arrangeMenu_ = nullptr;
    std::array<QLabel*, 4> statusPanes_{};
    bool created_ = false;
    ScanOutput scanOutput_;
    const int scannerMessage_;
    std::unique_ptr<QPrinter> printer_;
};
