// The view's commands that bring the current folder up to date with what lies
// on disk: the refresh from disk, the conversion of the selection into PDF
// files registered beside it, and the regeneration of the thumbnails of its
// PDF and office files through the virtual printer. Each holds the queued
// requests back until it ends.
#include <QProgressBar>
#include <climits>

#include "app/core/command_ids.h"
#include "app/core/settings_block.h"
#include "app/dlg_message.h"
#include "app/document/fb3_doc.h"
#include "app/document/registration_limit.h"
#include "app/document/thumbnail_regeneration.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "app/progress_dlg.h"
#include "app/refresh_dlg.h"
#include "import/capture_dialog_run.h"
#include "import/files/prepare_folder_database.h"
#include "ocr/pdf_ocr_dlg.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_pane.h"
#include "platform/disabled_window.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"
#include "store/item_holder.h"
#include "store/known_folders.h"

namespace {

constexpr const char* kFolderNotFound = "フォルダを発見できませんでした。\n処理を中断します。";
constexpr std::string_view kDatabaseName = "info.mdb";

// The tree's folder (ending in "/") names an existing folder.
bool FolderExists(const std::string& path) {
    return !path.empty() && platform::KindOf(platform::WithoutTrailingSeparator(path)) ==
                                platform::EntryKind::Folder;
}

// The conversion dialog, run over `parent`; the names of the files written.
std::vector<std::string> RunPdfOcrDlg(const ocr::PdfConversionInput& input, QWidget* parent) {
    CPdfOcrDlg dialog(input, platform::JoinPath(ProgramFolder(), "ocrocx"), parent);
    dialog.DoModal();
    return dialog.Files();
}

// Holds the queued requests back for the command's run and runs them once
// it has ended, whichever way.
class BusyCommand {
public:
    explicit BusyCommand(CMainFrame& frame) : frame_(frame) { frame_.Requests.RequestsBusy = true; }
    ~BusyCommand() { frame_.DrainPendingRequests(); }
    BusyCommand(const BusyCommand&) = delete;
    BusyCommand& operator=(const BusyCommand&) = delete;

private:
    CMainFrame& frame_;
};

}  // namespace

bool CFB3View::IsFolderCommand(int id) {
    return id == kCmdRefreshFolder || id == kCmdConvertToPdf || id == kCmdRegenerateThumbnails;
}

void CFB3View::OnFolderCommand(int id) {
    switch (id) {
        case kCmdRefreshFolder:
            return OnRefreshFolder();
        case kCmdConvertToPdf:
            return OnConvertToPdf();
        default:
            return OnRegenerateThumbnails();
    }
}

// Asked at every update of the menus: a record that cannot be read is not
// shown from here.
bool CFB3View::FolderCommandEnabled(int id) {
    switch (id) {
        case kCmdConvertToPdf:
            return AnySelectedPagePasses(IsImagePage, false);
        case kCmdRegenerateThumbnails:
            return document_.PaneMode() == PaneMode::Thumbnails &&
                   AnySelectedPagePasses(IsPrintedDocument, false);
        default:
            return true;
    }
}

void CFB3View::SetPdfConverter(PdfConverter converter) {
    pdfConverter_ = std::move(converter);
}

void CFB3View::OnRefreshFolder() {
    const BusyCommand busy(frame_);
    const std::string path = tree_->GetCurrentPath();
    if (!FolderExists(path)) return platform::Warn(kFolderNotFound);
    if (CheckDiskFreeSpace(path)) return;
    if (document_.PaneMode() == PaneMode::Thumbnails) {
        thumbnailPane_->SetRedraw(false);
        thumbnailPane_->ClearCells();
        thumbnailPane_->SetRedraw(true);
        thumbnailPane_->RepaintNow();
    } else {
        listPane_->DeleteAllRows();
    }
    frame_.activateWindow();
    {
        const DisabledWindow disabled(frame_);
        CRefreshDlg dialog(&frame_);
        dialog.setEnabled(true);
        dialog.show();
        // A cancel only shortens the walk: the folder is shown as it is then.
        static_cast<void>(document_.RefreshFolderFromDisk(
            dialog, path, frame_.Settings.KankyoShowMakePrintThumb != 0));
        dialog.SetStatusText("再表示処理中");
        document_.MakeListForThumbView(path, true);
        tree_->RefreshTree();
    }
    frame_.activateWindow();
}

// Every selected document of the pane that shows is handed over, in the
// pane's order, also several rows of the list pane. Each file written is
// registered on its own; one that fails is told and left out.
void CFB3View::OnConvertToPdf() {
    const BusyCommand busy(frame_);
    ItemHolder& holder = document_.Holder();
    if (!document_.SelectFolder(holder.GetPath(), true)) return;
    ocr::PdfConversionInput input{.folder = platform::WithTrailingSeparator(holder.GetPath()),
                                  .db = &document_.FolderDb(),
                                  .bmpResolution = frame_.Settings.KankyoBmpRes};
    for (const int index : ActiveSelection().SelectedEntries()) {
        if (!holder.IsValidIndex(index)) continue;
        const ItemEntry& entry = holder.GetAt(index);
        (entry.Kind == ObjectKey::kStack ? input.stacks : input.items).push_back(entry.Number);
    }
    const auto handedOver = static_cast<std::int32_t>(input.stacks.size() + input.items.size());
    if (RegistrationLimitReached(document_.FolderDb(), handedOver,
                                 frame_.Settings.RegistrationLimit, "PDFファイルを作成"))
        return;
    const std::vector<std::string> files =
        pdfConverter_ ? pdfConverter_(input) : RunPdfOcrDlg(input, &frame_);
    CDlgMessage message(&frame_);
    message.Create(&frame_);
    message.setWindowTitle(QStringLiteral("PDF"));
    message.SetText(0, QStringLiteral("サムネイルの作成中..."));
    const PrinterCapture capture = NewCaptureDialogRun().capture;
    for (const std::string& name : files) {
        message.SetText(1, QString::fromStdString(name.substr(0, name.rfind('.'))));
        document_.RegisterMadePdf(name, capture);
    }
    message.DestroyWindow();
}

void CFB3View::OnRegenerateThumbnails() {
    if (document_.PaneMode() != PaneMode::Thumbnails) return;
    const BusyCommand busy(frame_);
    const std::string path = tree_->GetCurrentPath();
    if (!FolderExists(path)) return platform::Warn(kFolderNotFound);
    frame_.activateWindow();
    {
        const DisabledWindow disabled(frame_);
        CProgressDlg dialog;
        dialog.Create();
        dialog.progressBar()->setRange(0, 100);
        dialog.setWindowTitle(QStringLiteral("サムネイルの更新"));
        dialog.show();
        dialog.repaint();
        RegenerateThumbnails(dialog, path);
        dialog.DestroyWindow();
    }
    frame_.activateWindow();
}

// The pane is tidied after the walk, also after a cancel; a document whose
// records cannot be read ends the pass as it is.
void CFB3View::RegenerateThumbnails(RegenerationProgress& progress, const std::string& path) {
    if (path.size() + kDatabaseName.size() > PATH_MAX) return;
    if (document_.PrepareLeadControl(true) == nullptr || progress.CheckCancel()) return;
    const std::string folder = platform::WithoutTrailingSeparator(path);
    if (!PrepareFolderDatabase(document_, folder)) return;
    if (!document_.SelectFolder(folder, true)) return platform::Warn("パスが不正です。(UTP:01)");
    ItemHolder& holder = document_.Holder();
    std::vector<ObjectKey> documents;
    for (const int index : ActiveSelection().SelectedEntries())
        if (holder.IsValidIndex(index)) documents.push_back(holder.GetAt(index).Key());
    ThumbnailRegeneration regeneration(document_, folder, progress, NewCaptureDialogRun().capture);
    const bool tidy = regeneration.Run(documents, [this](const ObjectKey& key) {
        RefreshEntryThumbnail(key);
        thumbnailPane_->RepaintNow();
    });
    if (!tidy) return;
    if (document_.PaneMode() == PaneMode::Thumbnails) return PlaceNewCells();
    listPane_->SortRows(-1, true);
}
