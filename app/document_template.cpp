/*
 * Joins the document, the main view and the frame: requests from the frame are passed on to the
 * view or the document, and the document's requests for panes, dialogs and the imaging control are
 * answered here. The frame's questions test for a view first and get a neutral answer while there
 * is none. The document's requests for panes, the tree or the settings use the view or the frame
 * untested, so CreateView must have succeeded before they come.
 */
#include "app/document_template.h"

#include "app/core/profile_store.h"
#include "app/dlg_message.h"
#include "app/fb3_view.h"
#include "app/folder_thumbnail_records.h"
#include "app/folder_tree.h"
#include "app/import_progress_window.h"
#include "app/lead.h"
#include "app/main_frame.h"
#include "panes/dlg_page_sort.h"
#include "panes/dlg_title_change.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_pane.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr int kHiddenControlId = 2000;

// The message window stays up as long as this object lives; releasing the pointer that ShowNotice
// returns closes it.
class MessageNotice final : public DocumentNotice {
public:
    MessageNotice(QWidget* owner, const std::string& caption, const std::string& mainText,
                  const std::string& subText) {
        dialog_.setWindowTitle(QString::fromUtf8(caption));
        dialog_.Create(owner);
        dialog_.SetText(0, QString::fromUtf8(mainText));
        dialog_.SetText(1, QString::fromUtf8(subText));
    }
    ~MessageNotice() override { dialog_.DestroyWindow(); }

    void SetText(int line, const std::string& text) override {
        dialog_.SetText(line, QString::fromUtf8(text));
    }

private:
    CDlgMessage dialog_;
};

}  // namespace

DocumentTemplate::DocumentTemplate(ProfileStore& profile, ViewerService& viewer,
                                   ImportService& import)
    : profile_(profile), viewer_(viewer), document_(profile, import) {
    document_.SetWindows(this);
}

DocumentTemplate::~DocumentTemplate() {
    // Members are destroyed after this body, so the document is detached before its own
    // destruction and cannot call back into a half-destroyed object.
    document_.SetWindows(nullptr);
}

CFB3View* DocumentTemplate::View() const {
    return view_.data();
}

bool DocumentTemplate::CreateView(CMainFrame& frame, CommandRouter& router) {
    frame_ = &frame;
    auto* view = new CFB3View(document_, frame, router, viewer_, profile_);
    if (!view->IsCreated()) {
        delete view;
        return false;
    }
    // The frame takes ownership of the view on the next line and deletes it; the QPointer then
    // turns null by itself, which the tests of view_ rely on. It is set before the initial update
    // so that pane requests made during that update find the view.
    view_ = view;
    frame.setCentralWidget(view);
    view->OnInitialUpdate();
    QObject::connect(&document_, &CFB3Doc::folderRenamedOrMoved, &frame,
                     &CMainFrame::OnFolderRenamedOrMoved);
    return true;
}

void DocumentTemplate::OpenFolderIfClosed(const std::string& path) {
    CFolderDB& folderDb = document_.FolderDb();
    if (folderDb.IsOpen()) return;
    std::int32_t found = 0;
    // A folder that fails the check, or in which no database is found, stays closed without a
    // message from here.
    if (document_.VerifyFolderDatabase(path, found) != 0 || found == 0) return;
    // A failure to open is shown but not returned, so a caller that needs the folder has to ask
    // IsOpen.
    ShowFolderDbErrorIfAny(folderDb.OpenFolder(path, 0));
}

void DocumentTemplate::SetDesktop(const std::string& path) {
    if (view_) view_->Tree().SetDesktop(path);
}

bool DocumentTemplate::SelectFolderInTree(const std::string& path) {
    return view_ && view_->Tree().SelectPath(path) == 1;
}

void DocumentTemplate::OpenSelectedDocument() {
    if (view_) view_->OpenSelectedDocument();
}

bool DocumentTemplate::ShowsThumbnails() const {
    return document_.PaneMode() == PaneMode::Thumbnails;
}

int DocumentTemplate::ShownDocumentCount() const {
    // Counts the thumbnail pane's cells whichever pane is showing.
    return view_ ? view_->ThumbnailPane().CellCount() : 0;
}

void DocumentTemplate::SetThumbnailCaptionFontSize(int tenths) {
    if (view_) view_->ThumbnailPane().SetCaptionFontSize(tenths);
}

QWidget* DocumentTemplate::ActivePane() const {
    if (!view_) return nullptr;
    if (ShowsThumbnails()) return &view_->ThumbnailPane();
    return &view_->ListPane();
}

bool DocumentTemplate::InViewerMode() const {
    return view_ && view_->InViewerMode();
}

bool DocumentTemplate::LeaveViewerMode(bool ask) {
    // Having no view counts as having left; with a view, a result other than 0 means the viewer
    // mode was not left.
    return !view_ || view_->LeaveViewerMode(ask) == 0;
}

void DocumentTemplate::DestroyLeadControl() {
    // Pointers handed out by PrepareLeadControl must not be used after this.
    lead_.reset();
}

ThumbnailPaneApi& DocumentTemplate::ThumbnailPane() {
    return view_->ThumbnailPort();
}

ListPaneApi& DocumentTemplate::ListPane() {
    return view_->ListPort();
}

void DocumentTemplate::ClearTreeSelection() {
    view_->Tree().ClearSelection();
}

// A control that cannot be made ends the work that needed it, with a
// message; the program goes on.
imaging::ImagingControl* DocumentTemplate::PrepareLeadControl(bool recreate) {
    // A working control is reused. Otherwise the assignment below destroys the old one, so callers
    // should ask again for each piece of work and not keep the pointer.
    if (lead_ && *lead_ && !recreate) return lead_->operator->();
    lead_ = std::make_unique<CLead>();
    if (!lead_->Create(false, QRect(), frame_, kHiddenControlId)) {
        // Dropped so that the next call starts from nothing and tries again.
        lead_.reset();
        platform::Warn("初期化に失敗しました。\n処理を中断します。");
        return nullptr;
    }
    InitImagingControl(*lead_);
    return lead_->operator->();
}

std::unique_ptr<DocumentNotice> DocumentTemplate::ShowNotice(const std::string& caption,
                                                             const std::string& mainText,
                                                             const std::string& subText) {
    return std::make_unique<MessageNotice>(frame_, caption, mainText, subText);
}

std::unique_ptr<ImportProgress> DocumentTemplate::ShowImportProgress() {
    frame_->BringToFront();
    return std::make_unique<ImportProgressWindow>(frame_);
}

std::optional<std::vector<int>> DocumentTemplate::AskPageOrder(const std::vector<ItemInfo>& pages) {
    return CDlgPageSort::AskOrder(frame_, pages, Settings().KankyoShowExtMode != 0);
}

bool DocumentTemplate::ChangeTitles(int index) {
    // Declared before the dialog that works through it, so it is destroyed after the dialog.
    FolderThumbnailRecords records(document_);
    CDlgTitleChange dialog(records, document_.Holder().GetAt(index), frame_);
    return dialog.DoModal() == QDialog::Accepted;
}

const SettingsBlock& DocumentTemplate::Settings() const {
    // Refers to the frame's own settings, not a copy, so later changes show through it.
    return frame_->Settings;
}
