// CFB3View: the main view, which fills the main window. It owns the folder
// tree on the left, the thumbnail pane and the list pane on the right (one
// shown at a time, by the document's pane mode), the splitter between them,
// and the viewer window that covers everything while a page is shown. It
// makes the tree's selected folder the pane's contents, switches panes,
// hands a document to the viewer and takes the browser back, and keeps its
// layout in the profile. Made by the document template inside the frame.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "app/command_target.h"
#include "app/folder_thumbnail_records.h"
#include "app/list_pane_port.h"
#include "app/thumbnail_pane_port.h"
#include "panes/pane_host.h"
#include "store/records.h"

class CFB3Doc;
class CFolderTree;
class CMainFrame;
class CommandRouter;
class PaneSelection;
class PrintList;
class PrintSheets;
class ProfileStore;
class RegenerationProgress;
class ViewerService;
namespace ocr {
struct PdfConversionInput;
}

class CFB3View final : public QWidget, public CommandTarget, public PaneHost {
    Q_OBJECT

public:
    CFB3View(CFB3Doc& document, CMainFrame& frame, CommandRouter& router, ViewerService& viewer,
             ProfileStore& profile);
    // Keeps the splitter position, the pane mode and the thumbnail pane's
    // arrangement setting in the profile.
    ~CFB3View() override;

    // False when the viewer window could not be made.
    bool IsCreated() const { return viewerContainer_ != nullptr; }
    // Reads the layout from the profile and shows the pane of the mode.
    void OnInitialUpdate();

    CFolderTree& Tree() { return *tree_; }
    CThumbnailPane& ThumbnailPane() { return *thumbnailPane_; }
    CListPane& ListPane() { return *listPane_; }
    // The two panes behind the document's interfaces.
    ThumbnailPaneApi& ThumbnailPort() { return thumbnailPort_; }
    ListPaneApi& ListPort() { return listPort_; }
    QWidget* ViewerContainer() const { return viewerContainer_; }

    int SplitterPosition() const { return splitterPosition_; }
    // Places the children in a client area of `width` x `height`.
    void LayoutPanes(int width, int height);

    // The tree's selection changed: the pane shows the selected folder.
    void OnTreeSelChanged();
    void OnListMode();
    void OnThumbnailMode();

    // Hands entry `index` of the holder to the viewer.
    void EnterViewerMode(int index);
    // Takes the browser back; nonzero while the view stays in viewer mode
    // (the user cancelled the prompt to save changes).
    int LeaveViewerMode(bool ask);
    bool InViewerMode() const { return viewerMode_; }
    // Opens the first selected document of the active pane in the viewer.
    void OpenSelectedDocument();

    // Binds the keys of the accelerator table that applies now.
    void ApplyAccelerators();

    // The selected cells become one stack, titled after the upper-left
    // stack among them, else after the upper-left single item (a title no
    // stack has yet), in their place. A merge the folder refuses changes
    // nothing: the pane shows the folder as it is.
    void MakeStackFromSelection();
    // Duplicates the selected documents one after the other, with the main
    // window disabled and the copy progress shown, until the first one that
    // is refused, fails or is cancelled.
    void OnDuplicate();
    // Turns the image pages of the selected thumbnail cells by `angle` (90,
    // 180 or 270 degrees clockwise), files and stored thumbnails, with the
    // main window disabled and the copy progress shown; the documents turned
    // get the day's dates. A cancel ends the walk and fills the pane anew.
    // Nothing in list mode.
    void RotateSelection(int angle);
    // Puts references to the selected documents of the active pane on the
    // clipboard, in the pane's order: the folder that shows, each
    // document's kind and title. A document whose records cannot be read
    // (the failure shown) gets none; the user is told of those whose folder
    // path or title is too long for the block.
    void OnCopyDocuments();
    // Pastes the documents the clipboard names into the folder that shows,
    // under a wait cursor.
    void OnPasteDocuments();
    // Pasting is enabled while the clipboard holds copied documents.
    void OnUpdatePasteDocuments(CommandState& state) const;

    // Registers the files that lie below the tree's current folder but are
    // missing from its databases, under the refresh dialog over the disabled
    // main window, and shows the folder and the tree anew.
    void OnRefreshFolder();
    // Converts the selected documents of the pane that shows into searchable
    // PDF files beside them and registers each file written as a new item
    // with its thumbnail and cell or row; refused when they would take the
    // folder past its registration limit.
    void OnConvertToPdf();
    // Remakes the thumbnails of the PDF and office pages of the selected
    // cells through the virtual printer, under the thumbnail-update progress
    // over the disabled main window. Nothing in list mode.
    void OnRegenerateThumbnails();
    // The pass of OnRegenerateThumbnails over the tree's current folder
    // `path` (ending in "/"): the folder readied and made current, then the
    // selected cells' pages walked until the user cancels, the cells whose
    // thumbnails changed redrawn, the pane tidied.
    void RegenerateThumbnails(RegenerationProgress& progress, const std::string& path);
    // Runs the PDF conversion of `input` and answers the names of the files
    // written in its folder; the conversion dialog unless a test sets its
    // own.
    using PdfConverter = std::function<std::vector<std::string>(const ocr::PdfConversionInput&)>;
    void SetPdfConverter(PdfConverter converter);
    // The print command (57607): every page of the selected documents, in
    // the pane's order, is one print page of the print dialog's range. Image
    // pages ("KankyoPrintImage") are drawn at their physical size and the
    // user's margins, one sheet each; other files of the print file types
    // ("KankyoPrintUserSelect") go to their printing program, or, when the
    // dialog prints into a file, are left out and named to the user. The
    // program is busy for requests meanwhile and drains them afterwards.
    void OnPrintDocuments();
    // Enabled when a selected document has a page that would be printed.
    void OnUpdatePrintDocuments(CommandState& state);
    // Draws the image page file `path` on the next sheet of `sheets`: false,
    // with no sheet, when it is missing or cannot be loaded (the user is
    // told), or when the printer fails.
    bool PrintImageFile(PrintSheets& sheets, const std::string& path);
    // Prints the file `path` of a print file type on the printer chosen,
    // through its program; true once it is handed over. A missing program
    // ("not associated"), a failure and a time-out are told.
    bool PrintOtherFile(const std::string& path);

    // What the panes reach through their host.
    // Whether a selected document of the active pane, or a page of a
    // selected stack, is an image (`image`) or has one of the print file
    // types (`type`): 1 yes, 0 no (also when the folder cannot be made
    // current; a document whose records cannot be read is shown as a
    // failure and counts as no).
    int SelectionHasImageOrType(bool image, bool type) override;
    // The same for an office file or a PDF of ImageLevel 2.
    int SelectionHasOfficeOrPdf() override;
    int LauncherSlotCount() const override;
    std::string LauncherMenuString(int slot) const override;
    void PostCommandToView(int id) override;
    void PostCommandToFrame(int id) override;
    // Shows the pixel size, file format and colour depth of holder entry
    // `index` (a stack's current page) in the status bar, "不明" for a page
    // file that cannot be read and nothing for a document that is no image;
    // -1 empties them. The facts of the document shown last are kept, so
    // that the pointer moving over the same document reads its file once.
    void UpdateImageStatus(int index) override;
    // The cell of the document `key` reads its captions and picture anew at
    // its next paint; nothing for a document the holder does not hold.
    void RefreshEntryThumbnail(const ObjectKey& key);
    bool IsBusy() const override;
    void DrainPendingRequests() override;
    void SetBusy() override;
    void ReorderStackPages(int index) override;
    void RenameDocumentTitle(int index) override;
    std::string LastExportPath() const override;
    void SetLastExportPath(const std::string& path) override;
    void OpenInViewer(int index) override;
    void SetLabelEditing(bool editing) override;
    void ConvertImageFormat(int index) override;
    PaneDropTarget DropTargetAt(QPoint global) override;
    void ShowDropTarget(const PaneDropTarget& target) override;
    std::optional<PaneDropFolder> DropFolder(std::uintptr_t folderItem) override;
    DocumentTransfer* Transfer() override;
    void ImportDroppedFiles(const std::vector<std::string>& paths,
                            std::optional<QPoint> contentPoint) override;
    void DuplicatePage(int index, bool nextToSource) override;
    // The view has no hits: the search sheet shows them.
    void OpenHit(int /*index*/, int /*action*/) override {}
    void HitsRemoved(int /*count*/) override {}

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, CommandState& state) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowPaneOfMode();
    // The thumbnail pane's arrangement and sorts.
    static bool IsArrangeCommand(int id);
    // The list pane's own commands (sorting, selecting all, renaming) go to
    // it while it shows.
    bool ListPaneCommand(int id) const;
    void MoveTrackingLine(int x);
    // The pane the document's pane mode shows.
    PaneSelection& ActiveSelection() const;
    // Whether a selected document, or a page of a selected stack, passes; a
    // record that cannot be read is shown unless `showFailures` is off.
    bool AnySelectedPagePasses(const std::function<bool(const ItemInfo&)>& passes,
                               bool showFailures = true);
    // SelectionHasImageOrType, showing failures only with `showFailures`.
    bool SelectionHasPrintable(bool image, bool type, bool showFailures);
    void ShowImageStatus();
    // The print list of the selected documents; empty when the folder
    // cannot be made current (the user was told).
    PrintList SelectedPrintPages();
    // The print dialog over `pages` print pages: the range to walk, first
    // and last; none when the user cancelled.
    std::optional<std::pair<int, int>> AskPrintRange(int pages);
    // Whether `path` names a file of the print file types.
    bool IsPrintTargetFile(const std::string& path) const;
    // The commands on the selected documents (the Edit menu): carried out
    // here, or passed on to the pane that shows, as a private message to the
    // thumbnail pane or the list pane's own command.
    static bool IsEditCommand(int id);
    void OnEditCommand(int id);
    void OnThumbnailEditCommand(int id);
    void OnListEditCommand(int id);
    bool EditCommandEnabled(int id);
    static bool IsImagePage(const ItemInfo& page) { return page.ImageLevel == 1; }
    // Refreshing, converting to PDF and regenerating thumbnails.
    static bool IsFolderCommand(int id);
    void OnFolderCommand(int id);
    bool FolderCommandEnabled(int id);
    bool IsStackEntry(int index) const;
    void OnNewFolder();
    // The pane places the cells that have no place yet and re-flows or
    // recomputes its extent, as its arrangement setting says.
    void PlaceNewCells();
    // Whether the clipboard holds copied documents is asked of the clipboard
    // once, and again only after it changed or the program became active
    // again, not at every idle moment: on X11 each question is a round trip
    // to the display server, and the one on the first idle moment after the
    // first paint held up the first screen.
    void ForgetClipboardStateOnChange();

    CFB3Doc& document_;
    CMainFrame& frame_;
    CommandRouter& router_;
    ViewerService& viewer_;
    ProfileStore& profile_;
    QPointer<QWidget> viewerContainer_;
    FolderThumbnailRecords thumbnailRecords_;
    CFolderTree* tree_;
    CThumbnailPane* thumbnailPane_;
    CListPane* listPane_;
    ThumbnailPanePort thumbnailPort_;
    ListPanePort listPort_;
    QWidget* trackingLine_;
    bool viewerMode_ = false;
    bool toolBarWasVisible_ = true;
    bool appBarWasVisible_ = true;
    bool desktopBarWasVisible_ = true;
    int splitterPosition_ = 0;
    bool dragging_ = false;
    int dragPosition_ = 0;
    QPoint savedScroll_;
    mutable std::optional<bool> clipboardHoldsDocuments_;
    PdfConverter pdfConverter_;
    // The document whose image status was shown last (size, format, depth).
    struct ShownStatus {
        int index = -1;
        ObjectKey key;
        std::string folder;

        friend bool operator==(const ShownStatus&, const ShownStatus&) = default;
    };
    ShownStatus statusShown_;
    std::array<QString, 3> statusTexts_;
};
