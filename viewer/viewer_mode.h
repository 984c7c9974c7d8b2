// The main frame's viewer mode, the viewer the program binds: it takes a
// document handed over by the main view, lists the folder's documents in the
// browser's order and the document's pages on the title bar, loads the
// current page into the three frames (or, for a page that is no image, shows
// the launch panel in their place), asks before storing a changed page,
// steps through pages and documents, switches the frame modes, renames the
// document or page shown and goes back. It owns the viewer state the frames
// read, and is one more target of the frame's command router. Made by the
// program before the main frame; lives longer than it.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "app/command_target.h"
#include "app/viewer_service.h"
#include "viewer/viewer_state.h"

class CDlgLaunchConfirm;
class CFB3View;
class CMainFrame;
class CViewerContainer;
class CViewerTitleBar;
class CommandRouter;
class ProfileStore;
class QComboBox;

class CViewerMode final : public QObject, public ViewerService, public CommandTarget {
public:
    explicit CViewerMode(ProfileStore& profile);
    ~CViewerMode() override;

    void CreateTitleBarControls(QToolBar& titleBar) override;
    void CreateLaunchConfirm(QWidget& frame) override;
    QWidget* CreateViewerContainer(QWidget& view) override;
    void EnterViewer(const ViewerHandOver& handOver) override;
    bool LeaveViewer(bool ask) override;

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, CommandState& state) override;

    // The save question (when the settings ask for it and the page was
    // changed) and the storing of the page's changes; false only when the
    // user cancelled (with `cancelAllowed`).
    bool SaveViewerPage(bool cancelAllowed);
    // Loads the current page of the shown document into the frames.
    void LoadViewerPage();
    // The folder's documents into the document chooser, in the order the
    // browser handed over; the shown document's line selected.
    void FillDocumentCombo();
    // The shown document's pages into the page chooser (a stack), or its
    // record read (a single item).
    void FillPageCombo();
    // The size, format and depth of the shown image in the status bar.
    void UpdateViewerImageStatus();
    // Frame mode 1 image, 2 text, 3 registration data, 4 tile.
    void SetViewerFrameMode(int mode);
    // The title bar's "変更" buttons (129, 130) and the File menu's title
    // commands and back (3132 to 3134).
    void OnViewerFileCommand(int id);
    // The title dialogs; true when a new title was stored.
    bool RenamePageTitle(const std::string& caption);
    bool RenameDocumentTitle(const std::string& caption);

    bool InViewer() const { return inViewer_; }
    const ViewerState& State() const { return state_; }
    const std::vector<ObjectKey>& DocumentKeys() const { return docKeys_; }
    int DocumentIndex() const { return docIndex_; }
    int Page() const { return page_; }
    const StackInfo& Stack() const { return stack_; }
    CViewerContainer* Container() const;
    CViewerTitleBar* TitleBar() const { return titleBar_; }
    CDlgLaunchConfirm* LaunchConfirm() const;

private:
    bool ShowsImage() const { return state_.item.ImageLevel == 1; }
    bool IsStack() const { return stack_.StackNo != 0; }
    bool Modified() const;
    int PageCount() const;
    // The document list, read from the folder store.
    struct DocumentLine;
    bool ReadSortedDocuments(std::int32_t mask, std::vector<DocumentLine>& lines);
    bool ReadPlacedDocuments(std::vector<DocumentLine>& lines);
    bool ReadPage();
    void ShowImagePage();
    void ShowLaunchPanel();
    void StorePage();
    void ReadProfile();
    void WriteProfile();
    void SetImageMenusEnabled(bool enabled);
    void ShowImageBar(bool shown);
    void RememberImageBar();
    void SetPageButtons();
    void SetPromptText(const char* text);
    // Navigation; each step first stores the page.
    void StepPage(int page);
    void StepDocument(int index);
    void OnPageComboChange();
    void OnDocumentComboChange();
    void OnFrameModeCommand(int id);
    void OnEditCommand(int id);
    void UpdateEditCommand(int id, CommandState& state);
    void ToggleBar(int id);
    // The renames' steps.
    std::optional<bool> TakePageTitle(const std::string& caption, const std::string& title);
    void ReplaceShownLine(QComboBox& combo, int line, const std::string& text);

    ProfileStore& profile_;
    CommandRouter* router_ = nullptr;
    QPointer<CMainFrame> frame_;
    QPointer<CFB3View> view_;
    QPointer<CViewerContainer> container_;
    CViewerTitleBar* titleBar_ = nullptr;
    QPointer<CDlgLaunchConfirm> launchConfirm_;
    ViewerState state_;
    ObjectKey key_;
    int order_ = 13;
    std::vector<ObjectKey> docKeys_;
    StackInfo stack_;
    int docIndex_ = -1;
    int page_ = 0;
    bool titleBarShown_ = true;
    bool imageBarShown_ = true;
    bool inViewer_ = false;
};
