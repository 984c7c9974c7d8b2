/*
 * Moves the main window between browsing and viewing, and passes commands, pointer movement and
 * the panes' requests on to the document, the panes, the viewer or the frame. The document's pane
 * mode decides which pane shows and whose selection is read, while viewerMode_ switches off the
 * splitter and the list pane's commands. A new folder or pane mode is shown by setting the mode,
 * then refilling through the document's MakeListForThumbView. EnterViewerMode saves the scroll
 * position and the bars' visibility that LeaveViewerMode puts back, so the two belong in pairs.
 * Tests on the selection read records from the folder database, which SelectFolder must make
 * current first.
 */
#include "app/fb3_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

#include "app/accelerator_tables.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "app/document/thumbnail_regeneration.h"
#include "app/document/view_layout.h"
#include "app/first_paint_report.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "app/page_format_conversion.h"
#include "app/viewer_service.h"
#include "import/image_formats.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_pane.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "platform/utf8.h"
#include "platform/wait_cursor.h"
#include "store/item_entry.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr int kTreeId = 2001;
constexpr int kThumbnailPaneId = 2002;
constexpr int kListPaneId = 2004;
constexpr int kViewerId = 59454;
// Used until the profile holds a "SeparatePos"; LayoutPanes still clamps it to the width of the
// view.
constexpr int kDefaultSplitterPosition = 230;
constexpr int kMenuBrowser = 100;
constexpr int kMenuViewer = 102;
constexpr int kTrackingHalfWidth = 3;
constexpr int kTrackingInset = 9;
constexpr int kFirstImageStatusPane = 2400;
constexpr int kImageStatusPanes = 3;
constexpr const char* kUnknown = "不明";

// The status texts of a page file: its size, format and colour depth;
// "不明" for each when the file cannot be read.
std::array<QString, 3> ImageFactsOf(imaging::ImagingControl* control, const std::string& file) {
    const QString unknown = QString::fromUtf8(kUnknown);
    // The getters below are read only after GetFileInfo has succeeded; a null control gives the
    // same three unknown texts as an unreadable file.
    if (control == nullptr || control->GetFileInfo(file, 1, 0) != imaging::kStatusOk) {
        return {unknown, unknown, unknown};
    }
    const int format = control->GetInfoFormat();
    return {QString("%1 x %2")
                .arg(static_cast<int>(control->GetInfoWidth()))
                .arg(static_cast<int>(control->GetInfoHeight())),
            QString::fromStdString(imaging::GetFileFormatName(format)),
            QString::fromStdString(GetColorDepthName(format, control->GetInfoBits()))};
}

// Returns the pointer it was given, with its own type, so that the constructor can name and number
// a child within a member initialiser.
template <typename Widget>
Widget* Child(Widget* widget, int id, const char* name) {
    widget->setObjectName(name);
    widget->setProperty("controlId", id);
    return widget;
}

// Window updates of the main window stay off while it changes its bars,
// menus and children, and come back on every way out.
class LockedWindowUpdate {
public:
    explicit LockedWindowUpdate(QWidget& window) : window_(window) {
        window_.setUpdatesEnabled(false);
    }
    // Updates are switched on whatever their state was before, so two of these on one window must
    // not be nested: the inner one would end the lock of the outer.
    ~LockedWindowUpdate() { window_.setUpdatesEnabled(true); }
    LockedWindowUpdate(const LockedWindowUpdate&) = delete;
    LockedWindowUpdate& operator=(const LockedWindowUpdate&) = delete;

private:
    QWidget& window_;
};

// Runs command `id` in `target` once the event being handled is done, as a
// posted command message would; nothing when the target has no such
// command.
template <typename Target>
void PostCommand(Target& target, int id) {
    // The target is also the context object of the queued call, so Qt drops the call if the target
    // is destroyed first and the captured reference is not used after that.
    QMetaObject::invokeMethod(
        &target,
        [&target, id] {
            // Asked on delivery, not on posting, because the pane mode or viewer mode may have
            // changed in between.
            if (target.HasCommand(id)) target.OnCommand(id);
        },
        Qt::QueuedConnection);
}

}  // namespace

// Members are built in the order the header declares them: the records before the two panes that
// read them, and the panes before the ports that wrap them. The panes, the tree and the tracking
// line are Qt children of the view.
CFB3View::CFB3View(CFB3Doc& document, CMainFrame& frame, CommandRouter& router,
                   ViewerService& viewer, ProfileStore& profile)
    : QWidget(&frame),
      document_(document),
      frame_(frame),
      router_(router),
      viewer_(viewer),
      profile_(profile),
      thumbnailRecords_(document),
      tree_(Child(new CFolderTree(document, this), kTreeId, "FolderTree")),
      thumbnailPane_(Child(
          new CThumbnailPane(CThumbnailPane::kFolderMode, thumbnailRecords_, *this, &profile, this),
          kThumbnailPaneId, "ThumbnailPane")),
      listPane_(
          Child(new CListPane(thumbnailRecords_, *this, &profile, this), kListPaneId, "ListPane")),
      thumbnailPort_(*thumbnailPane_),
      listPort_(*listPane_),
      trackingLine_(new QWidget(this)) {
    setObjectName("MainView");
    // Without tracking, move events arrive only while a button is down, and the cursor would not
    // change over the splitter.
    setMouseTracking(true);
    // Both panes stay hidden until OnInitialUpdate has read the stored mode and shows one of them.
    for (QWidget* pane :
         {static_cast<QWidget*>(thumbnailPane_), static_cast<QWidget*>(listPane_)}) {
        pane->hide();
    }
    // A plain child widget lets its parent show through; the fill makes the grey visible.
    trackingLine_->setAutoFillBackground(true);
    trackingLine_->setPalette(QPalette(QColor(128, 128, 128)));
    trackingLine_->hide();
    // May be null, which IsCreated reports; the uses here and in LayoutPanes test for it, but
    // EnterViewerMode relies on it being there.
    viewerContainer_ = viewer_.CreateViewerContainer(*this);
    if (viewerContainer_) {
        Child(viewerContainer_.data(), kViewerId, "ViewerContainer")->hide();
    }
    connect(tree_, &CFolderTree::selectionChanged, this, &CFB3View::OnTreeSelChanged);
    connect(thumbnailPane_, &CThumbnailPane::countReported, &frame_,
            &CMainFrame::ShowDocumentCount);
    connect(tree_, &CFolderTree::hovered, this, &CFB3View::UpdateImageStatus);
    connect(listPane_, &CListPane::countReported, &frame_, &CMainFrame::ShowDocumentCount);
    connect(&document_, &CFB3Doc::labelEditingChanged, this, &CFB3View::ApplyAccelerators);
    ForgetClipboardStateOnChange();
    FirstPaintReport::Watch(*thumbnailPane_->viewport(),
                            [pane = thumbnailPane_] { return pane->CellCount() > 0; });
    // Registered last, so that the router cannot reach a view that is only partly built.
    router_.AddTarget(this, CommandRouter::Route::View);
}

CFB3View::~CFB3View() {
    // Removed first, so that no command is routed to the view while its pane is being taken down.
    // The pane is then deleted by hand because C++ destroys the members, thumbnailRecords_ among
    // them, before the QWidget base deletes its children.
    router_.RemoveTarget(this);
    // The pane reads its records until it goes, and keeps its setting.
    delete thumbnailPane_;
    profile_.WriteInt("SeparatePos", splitterPosition_);
    profile_.WriteInt("RightMode", static_cast<int>(document_.PaneMode()));
    // Comes after the pane is gone and both values are written, so that the setting the pane keeps
    // as it goes is included.
    profile_.Sync();
}

void CFB3View::OnInitialUpdate() {
    splitterPosition_ = profile_.GetInt("SeparatePos", kDefaultSplitterPosition);
    const int mode = profile_.GetInt("RightMode", static_cast<int>(PaneMode::Thumbnails));
    // A stored number other than that of List, even one that names no mode, becomes Thumbnails, so
    // the document gets a valid mode.
    document_.SetPaneMode(mode == static_cast<int>(PaneMode::List) ? PaneMode::List
                                                                   : PaneMode::Thumbnails);
    ShowPaneOfMode();
    // The view gets its size once the frame is shown; laid out earlier, the
    // splitter would be clamped to a view of no width.
    QMetaObject::invokeMethod(
        this, [this] { LayoutPanes(width(), height()); }, Qt::QueuedConnection);
    ApplyAccelerators();
    platform::PostPrivateMessage(&frame_, WM_APPLY_DESKTOP);
}

// Reads the mode from the document, so callers set it there first. The arrange menu follows, since
// its commands act on thumbnail cells.
void CFB3View::ShowPaneOfMode() {
    const bool thumbnails = document_.PaneMode() == PaneMode::Thumbnails;
    thumbnailPane_->setVisible(thumbnails);
    listPane_->setVisible(!thumbnails);
    frame_.GetArrangeMenu()->setEnabled(thumbnails);
}

void CFB3View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The children paint over this, so the colour shows only where none of them lies, such as the
    // strip of the splitter.
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

void CFB3View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanes(width(), height());
}

void CFB3View::LayoutPanes(int width, int height) {
    // The clamped value replaces the old one: a splitter pushed aside by a narrow window does not
    // return when the window widens, and the destructor stores the clamped position.
    splitterPosition_ = ClampSplitterPosition(splitterPosition_, width);
    const ViewGeometry places = LayoutViewGeometry(splitterPosition_, width, height);
    tree_->setGeometry(places.tree);
    // Both panes get the same rectangle, the hidden one too, so a change of mode needs no new
    // layout.
    thumbnailPane_->setGeometry(places.pane);
    listPane_->setGeometry(places.pane);
    if (viewerContainer_) viewerContainer_->setGeometry(places.viewer);
}

void CFB3View::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !viewerMode_ &&
        InSplitterBand(splitterPosition_, point, height())) {
        setCursor(Qt::SizeHorCursor);
        dragging_ = true;
        // The drag starts at the pointer, not at the splitter. With the splitter at 230 and a
        // press at 232 inside the band, a release without movement asks for 232.
        dragPosition_ = point.x();
        MoveTrackingLine(dragPosition_);
    }
    QWidget::mousePressEvent(event);
}

void CFB3View::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        // While dragging, only the line moves; the panes keep their places until the release,
        // which spares them a new layout at each step.
        const int x = ClampSplitterDrag(point.x(), width());
        if (x != dragPosition_) {
            dragPosition_ = x;
            MoveTrackingLine(x);
        }
        return;
    }
    setCursor(!viewerMode_ && InSplitterBand(splitterPosition_, point, height()) ? Qt::SizeHorCursor
                                                                                 : Qt::ArrowCursor);
    // The pointer is over the view's own ground here, so over no document, and the image status is
    // emptied.
    UpdateImageStatus(-1);
}

void CFB3View::mouseReleaseEvent(QMouseEvent* event) {
    // While a drag is on, the release of whichever button ends it.
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    trackingLine_->hide();
    // LayoutPanes reads splitterPosition_, so the dragged position must be stored before the call;
    // it is clamped there once more.
    splitterPosition_ = dragPosition_;
    LayoutPanes(width(), height());
}

void CFB3View::MoveTrackingLine(int x) {
    // For x = 230 in a view 600 high, the line starts at 227, 9 and measures 6 by 582.
    trackingLine_->setGeometry(x - kTrackingHalfWidth, kTrackingInset, 2 * kTrackingHalfWidth,
                               height() - 2 * kTrackingInset);
    trackingLine_->show();
    // The panes are siblings of the line and would otherwise cover it.
    trackingLine_->raise();
}

void CFB3View::OnTreeSelChanged() {
    document_.MakeListForThumbView(tree_->GetCurrentPath(), true);
}

void CFB3View::OnListMode() {
    if (document_.PaneMode() != PaneMode::List) {
        // The mode changes first because ShowPaneOfMode reads it. The cells are cleared with
        // redraw off, as the thumbnail pane is still on screen at that point.
        document_.SetPaneMode(PaneMode::List);
        thumbnailPane_->SetRedraw(false);
        thumbnailPane_->ClearCells();
        thumbnailPane_->SetRedraw(true);
        ShowPaneOfMode();
        document_.MakeListForThumbView(tree_->GetCurrentPath(), true);
    }
    // Stands outside the test so that the menu is right also when the mode was List already and
    // ShowPaneOfMode did not run.
    frame_.GetArrangeMenu()->setEnabled(false);
}

void CFB3View::OnThumbnailMode() {
    if (document_.PaneMode() != PaneMode::Thumbnails) {
        document_.SetPaneMode(PaneMode::Thumbnails);
        ShowPaneOfMode();
        // Here the outgoing pane is emptied after it was hidden, so its rows need no redraw lock
        // while they go.
        listPane_->DeleteAllRows();
        document_.MakeListForThumbView(tree_->GetCurrentPath(), true);
    }
    frame_.GetArrangeMenu()->setEnabled(true);
}

// Needs an `index` that the holder has and a viewer container that was made; neither is checked
// here.
void CFB3View::EnterViewerMode(int index) {
    viewerMode_ = true;
    // The same flag that IsBusy reports to the panes; it is raised before the viewer opens.
    frame_.Requests.RequestsBusy = true;
    {
        const LockedWindowUpdate locked(frame_);
        frame_.ShowDocumentCount(-1);
        viewerContainer_->raise();
        viewerContainer_->show();
        const bool thumbnails = document_.PaneMode() == PaneMode::Thumbnails;
        // Only the pane that shows has a position worth keeping. LeaveViewerMode hands it back to
        // the same pane, which it picks by the document's mode.
        savedScroll_ = thumbnails ? thumbnailPane_->ScrollOrigin() : listPane_->ScrollPosition();
        // isHidden tells the bar's own state, whereas isVisible would also be false while the
        // frame itself is not shown. All three must be read before the loop below hides the bars.
        toolBarWasVisible_ = !frame_.GetMainToolBar()->isHidden();
        appBarWasVisible_ = !frame_.GetAppBar()->isHidden();
        desktopBarWasVisible_ = !frame_.GetDesktopBar()->isHidden();
        for (QToolBar* bar : {frame_.GetMainToolBar(), frame_.GetAppBar(), frame_.GetDesktopBar()})
            bar->hide();
        ItemHolder& holder = document_.Holder();
        // The viewer gets the document by its key and folder path, not by its index, together with
        // a code for the order in which the pane lists the documents.
        const ViewerHandOver handOver{&document_.FolderDb(), holder.GetPath(),
                                      holder.GetAt(index).Key(),
                                      ViewerOrderCode(document_.PaneMode(), listPane_->SortColumn(),
                                                      listPane_->SortDescending())};
        frame_.SetMenuResource(kMenuViewer);
        viewerContainer_->setGeometry(rect());
        viewer_.EnterViewer(handOver);
    }
    // Chooses the table by viewerMode_, so it must follow the change of that flag; LeaveViewerMode
    // does the same.
    ApplyAccelerators();
}

int CFB3View::LeaveViewerMode(bool ask) {
    // Cleared before the viewer is asked, so whatever calls back into the view meanwhile finds it
    // in browser mode; a refusal sets it again.
    viewerMode_ = false;
    {
        const LockedWindowUpdate locked(frame_);
        // On a refusal nothing else has changed yet: the menu, the bars and the container are
        // still those of the viewer, and the lock's destructor turns window updates on again.
        if (!viewer_.LeaveViewer(ask)) {
            viewerMode_ = true;
            return 1;
        }
        frame_.SetMenuResource(kMenuBrowser);
        frame_.GetMainToolBar()->setVisible(toolBarWasVisible_);
        frame_.GetAppBar()->setVisible(appBarWasVisible_);
        frame_.GetDesktopBar()->setVisible(desktopBarWasVisible_);
        viewerContainer_->hide();
    }
    ApplyAccelerators();
    const WaitCursor wait;
    if (document_.PaneMode() == PaneMode::Thumbnails) {
        // The cells were kept while the viewer was up, so only those without a place are dealt
        // with, whereas the list is filled anew. In both branches the scroll position is restored
        // after the contents, because it depends on their extent.
        PlaceNewCells();
        thumbnailPane_->ScrollOriginTo(savedScroll_);
        frame_.ShowDocumentCount(thumbnailPane_->CellCount());
        thumbnailPane_->setFocus();
    } else {
        document_.MakeListForThumbView(tree_->GetCurrentPath(), false);
        listPane_->RestoreScrollPosition(savedScroll_);
        frame_.ShowDocumentCount(listPane_->RowCount());
        listPane_->setFocus();
    }
    return 0;
}

void CFB3View::OpenSelectedDocument() {
    if (document_.PaneMode() == PaneMode::List) {
        // A negative index means that nothing is selected, and the command then does nothing. The
        // list pane opens the item itself, while a thumbnail goes straight to EnterViewerMode.
        if (const int index = listPane_->FirstSelected(); index >= 0) listPane_->OpenItem(index);
        return;
    }
    if (const int index = thumbnailPane_->FirstSelected(); index >= 0) EnterViewerMode(index);
}

void CFB3View::ApplyAccelerators() {
    ApplyAcceleratorTable(router_, frame_, document_.GetDefaultAccelerator(viewerMode_));
}

bool CFB3View::HasCommand(int id) const {
    // Must name the same commands that OnCommand handles, since PostCommand asks here before it
    // runs one.
    return id == kCmdListMode || id == kCmdThumbnailMode || id == kCmdFilePrint ||
           IsEditCommand(id) || IsFolderCommand(id) || IsArrangeCommand(id) || ListPaneCommand(id);
}

// The arrangement commands go on to the thumbnail pane, in either mode.
void CFB3View::OnCommand(int id) {
    // Asked first, so that while the list shows, a command it shares with the groups below goes to
    // the list pane.
    if (ListPaneCommand(id)) return listPane_->OnCommand(id);
    if (IsArrangeCommand(id)) return platform::PostPrivateMessage(thumbnailPane_, WM_COMMAND, id);
    if (IsEditCommand(id)) return OnEditCommand(id);
    if (IsFolderCommand(id)) return OnFolderCommand(id);
    if (id == kCmdFilePrint) return OnPrintDocuments();
    if (id == kCmdListMode) return OnListMode();
    // Whatever is left is taken for the thumbnail mode command; a new command accepted by
    // HasCommand needs its own branch above this line.
    OnThumbnailMode();
}

// Copying and pasting are the view's own: the list pane's menu hands them
// back to it.
bool CFB3View::ListPaneCommand(int id) const {
    if (id == kCmdCopy || id == kCmdPaste) return false;
    // While the viewer is up the list pane is covered, so its commands are not offered even in
    // list mode.
    return document_.PaneMode() == PaneMode::List && !viewerMode_ && listPane_->HasCommand(id);
}

void CFB3View::OnUpdateCommand(int id, CommandState& state) {
    // Paste and print have rules of their own and are tested before the groups, so that a group's
    // general answer cannot replace them.
    if (id == kCmdPaste) return OnUpdatePasteDocuments(state);
    if (id == kCmdFilePrint) return OnUpdatePrintDocuments(state);
    if (IsEditCommand(id)) {
        state.enabled = EditCommandEnabled(id);
        return;
    }
    if (IsFolderCommand(id)) {
        state.enabled = FolderCommandEnabled(id);
        return;
    }
    const bool thumbnails = document_.PaneMode() == PaneMode::Thumbnails;
    switch (id) {
        case kCmdListMode:
            state.checked = !thumbnails;
            return;
        case kCmdThumbnailMode:
            state.checked = thumbnails;
            return;
        case kCmdArrangeEvenly:
            state.enabled = thumbnails;
            return;
        case kCmdToggleAutoSort:
            state.checked = thumbnailPane_->AutoSort();
            return;
        default:
            // Reached by the sort commands, which need something to put in order: with one cell
            // they are disabled, with two enabled.
            state.enabled = thumbnails && thumbnailPane_->CellCount() > 1;
            return;
    }
}

// An id added here is accepted by HasCommand and posted to the thumbnail pane by OnCommand;
// without a case in OnUpdateCommand it also gets the rule of at least two cells.
bool CFB3View::IsArrangeCommand(int id) {
    switch (id) {
        case kCmdArrangeEvenly:
        case kCmdSortByTitle:
        case kCmdSortByOfficialDate:
        case kCmdSortByModifiedDate:
        case kCmdToggleAutoSort:
        case kCmdSortByAccessedDate:
            return true;
        default:
            return false;
    }
}

PaneSelection& CFB3View::ActiveSelection() const {
    if (document_.PaneMode() == PaneMode::List) return *listPane_;
    return *thumbnailPane_;
}

// Selected documents are taken in the pane's order and the walk stops at the
// first that passes; a stack's page enumeration is closed also then. Without
// `showFailures` a record that cannot be read is passed over silently.
bool CFB3View::AnySelectedPagePasses(const std::function<bool(const ItemInfo&)>& passes,
                                     bool showFailures) {
    // True for a record that could not be read; the two forms differ only in whether the user sees
    // the error.
    const auto failed = [showFailures](std::int32_t code) {
        return showFailures ? ShowFolderDbErrorIfAny(code) : code != 0;
    };
    const std::vector<int> selected = ActiveSelection().SelectedEntries();
    if (selected.empty()) return false;
    ItemHolder& holder = document_.Holder();
    // The records are read from the current folder, so the holder's folder is made current first;
    // if that fails, the answer is no.
    if (!document_.SelectFolder(holder.GetPath(), true)) return false;
    CFolderDB& folderDb = document_.FolderDb();
    for (const int index : selected) {
        // An index the holder does not have is passed over before GetAt is called with it.
        if (!holder.IsValidIndex(index)) continue;
        const ItemEntry& entry = holder.GetAt(index);
        if (entry.Kind != ObjectKey::kStack) {
            ItemInfo item;
            if (failed(folderDb.GetItemInfo(entry.Number, item))) continue;
            if (passes(item)) return true;
            continue;
        }
        // When this fails, no enumeration has begun, so the stack is left without the closing call
        // below.
        if (failed(folderDb.GetFirstPage(entry.Number))) continue;
        bool passed = false;
        for (;;) {
            ItemInfo page;
            std::int32_t end = 0;
            // The end flag is looked at before the page is tested, so what the last call leaves in
            // `page` is not taken for a page.
            if (failed(folderDb.GetSingleItemNextInfo(page, end)) || end != 0) {
                break;
            }
            passed = passes(page);
            if (passed) break;
        }
        // Reached on each way out of the loop: found, end or failure. In a stack whose second page
        // passes, two pages are read, the enumeration is closed and the answer is yes. A failure
        // to close does not change the answer.
        failed(folderDb.PostSingleItem());
        if (passed) return true;
    }
    return false;
}

int CFB3View::SelectionHasImageOrType(bool image, bool type) {
    return SelectionHasPrintable(image, type, true) ? 1 : 0;
}

bool CFB3View::SelectionHasPrintable(bool image, bool type, bool showFailures) {
    // With neither kind asked for, no page could pass, so the folder is not touched.
    if (!image && !type) return false;
    return AnySelectedPagePasses(
        [&](const ItemInfo& page) {
            // An image page is judged by `image` alone: with `image` off and `type` on it fails
            // even if its extension is a print target.
            if (page.ImageLevel == 1) return image;
            return type && frame_.Settings.IsPrintTarget(page.ItemExt);
        },
        showFailures);
}

int CFB3View::SelectionHasOfficeOrPdf() {
    return AnySelectedPagePasses(IsPrintedDocument) ? 1 : 0;
}

int CFB3View::LauncherSlotCount() const {
    return frame_.SlotCount;
}

std::string CFB3View::LauncherMenuString(int slot) const {
    // The cast turns a negative slot into a very large index, which at() refuses with an
    // exception.
    return frame_.MenuString.at(static_cast<std::size_t>(slot));
}

void CFB3View::PostCommandToView(int id) {
    // Posted rather than run at once, so that the pane's handler has returned before a command
    // that may empty or refill that pane begins.
    PostCommand(*this, id);
}

void CFB3View::PostCommandToFrame(int id) {
    PostCommand(frame_, id);
}

// The facts kept are shown again only for the same document: after a sort
// or a refill the same index names another one.
void CFB3View::UpdateImageStatus(int index) {
    ItemHolder& holder = document_.Holder();
    // Forgets the document as well as its texts, so the next move over the same document reads its
    // file again.
    if (index == -1) {
        statusShown_ = {};
        statusTexts_ = {};
        return ShowImageStatus();
    }
    // Unlike -1, another index without an entry leaves the status bar as it is.
    if (!holder.IsValidIndex(index)) return;
    const ShownStatus shown{index, holder.GetAt(index).Key(), holder.GetPath()};
    if (shown == statusShown_) return ShowImageStatus();
    if (!document_.SelectFolder(holder.GetPath(), true)) return;
    StackInfo stack;
    ItemInfo page;
    document_.GetObjectInfo(shown.key, stack, page);
    statusTexts_ = {};
    // Any other page keeps the three texts empty.
    if (page.ImageLevel == 1) {
        statusTexts_ = ImageFactsOf(document_.PrepareLeadControl(true),
                                    platform::JoinPath(holder.GetPath(), ItemFileName(page)));
    }
    // Recorded for documents without an image too, so that moving over them does not look up their
    // records each time.
    statusShown_ = shown;
    ShowImageStatus();
}

void CFB3View::ShowImageStatus() {
    for (int pane = 0; pane < kImageStatusPanes; ++pane) {
        // Texts 0, 1 and 2, which are size, format and depth, go to panes 2400, 2401 and 2402.
        frame_.SetStatusPaneText(kFirstImageStatusPane + pane,
                                 statusTexts_[static_cast<std::size_t>(pane)]);
    }
}

void CFB3View::RefreshEntryThumbnail(const ObjectKey& key) {
    // In list mode the call does nothing, as that mode's switch has cleared the cells.
    if (document_.PaneMode() == PaneMode::Thumbnails) thumbnailPane_->RefreshCell(key);
}

bool CFB3View::IsBusy() const {
    return frame_.Requests.RequestsBusy;
}

void CFB3View::DrainPendingRequests() {
    frame_.DrainPendingRequests();
}

void CFB3View::SetBusy() {
    // Only raises the flag; it is held by the frame and shared with EnterViewerMode.
    frame_.Requests.RequestsBusy = true;
}

void CFB3View::ReorderStackPages(int index) {
    document_.ReorderStackPages(index);
}

void CFB3View::RenameDocumentTitle(int index) {
    document_.RenameTitle(index);
}

std::string CFB3View::LastExportPath() const {
    return frame_.LastExportPath;
}

void CFB3View::SetLastExportPath(const std::string& path) {
    frame_.LastExportPath = path;
}

void CFB3View::OpenInViewer(int index) {
    // The index is passed on unchecked, so the pane must name an entry the holder has.
    EnterViewerMode(index);
}

void CFB3View::SetLabelEditing(bool editing) {
    // The document's labelEditingChanged signal is connected to ApplyAccelerators, so the key
    // table is chosen anew when editing starts or ends.
    document_.SetLabelEditing(editing);
}

void CFB3View::ConvertImageFormat(int index) {
    ConvertPageImageFormat(document_, *thumbnailPane_, index);
}

DocumentTransfer* CFB3View::Transfer() {
    // The document itself is the transfer object; the caller gets a pointer that is not null and
    // that it does not own.
    return &document_;
}

void CFB3View::DuplicatePage(int index, bool nextToSource) {
    document_.DuplicateItem(
        nullptr, index,
        nextToSource ? CopyPlacement::RightOfSource : CopyPlacement::BelowRightOfSource, true,
        true);
}
