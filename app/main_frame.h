// The program's main window and the home of the shell's application-wide
// state: the bars and status bar, the settings block, the search limit and
// last search folder, and the queues of requests that other instances and
// the command line hand in. Made once at start-up by the application object,
// which owns it; every part of the program reaches it through Instance().
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <string>
#include <vector>

#include "app/command_router.h"
#include "app/hand_over.h"
#include "app/request_queues.h"
#include "app/search_sheet.h"
#include "app/settings_block.h"
#include "app/shell_services.h"

class PrintableImage;
class ProfileStore;
class QPainter;

class CMainFrame final : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    // Builds the window as it opens: first a throw-away imaging control
    // proves that images can be handled (without it the window is not built
    // and `IsCreated` answers false, the user having been told); then
    // placement, bars, splash, settings, scanner set-up; posts itself the
    // start-up restore message.
    CMainFrame(CommandRouter& router, ProfileStore& profile, const ShellServices& services,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    bool IsCreated() const { return created_; }

    // The main window, or null when there is none.
    static CMainFrame* Instance();

    // Application-wide state, read directly by every part of the program.
    SettingsBlock Settings;
    int SearchHitMax = 100;
    std::string LastSearchFolder;
    RequestQueues Requests;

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

    // Prints the image into the rectangle of the painter's device: at its
    // own pixel size when that is within 5 % of the rectangle. 1 on success;
    // on failure the user is told, 0.
    int PrintImage(QPainter& painter, const PrintableImage& image, int x, int y, int width,
                   int height);

    // The search command.
    void OnSearch();

    // Queues a request handed in by another instance or the command line;
    // asks for the queues to be drained unless the program is busy.
    void QueueRequest(const HandOverRequest& request);
    // Shows the window restored and in front.
    void BringToFront();

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, CommandState& state) override;

signals:
    // The start-up restore message arrived (posted to itself when made).
    void startupRestore();
    // The desktop re-apply message arrived.
    void applyDesktop();
    // Queued requests may run now: a request came in while the program was
    // not busy, or a modal command of the frame ended.
    void drainRequested();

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
    void AddButtons(QToolBar& bar, const std::vector<int>& ids, const std::vector<QString>& glyphs,
                    int imageSize);
    void SetUpScanner();
    QToolBar* BarOfToggle(int id) const;
    void ShowSearchResult(const SearchHit& hit);
    void OnHelp();
    // Back from the viewer to the browser, then the queued requests.
    void OnViewerBack();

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
};
