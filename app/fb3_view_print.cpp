// The view's print command: the print pages of the selected documents, the
// print dialog's range, the walk over it drawing image pages on the
// printer's sheets and handing other files to their printing program.
#include <QPrintDialog>
#include <QPrinter>

#include "app/core/print_list.h"
#include "app/core/print_placement.h"
#include "app/core/print_walk.h"
#include "app/document/fb3_doc.h"
#include "app/fb3_view.h"
#include "app/lead_printable_image.h"
#include "app/main_frame.h"
#include "app/print_sheets.h"
#include "import/print_file_with_program.h"
#include "platform/imaging/imaging_control.h"
#include "platform/modal_runner.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_holder.h"

namespace {

constexpr const char* kPrintCaption = "印刷";
constexpr const char* kSelectDocuments = "文書を選択してください。";
constexpr const char* kBadPath = "パスが不正です。(VPP:01)";
constexpr const char* kPrintFailed = "印刷中にエラーが発生しました。";
// A message that names a file ends in a newline because Tell appends the path to it directly.
// kPrintFailed has none, as it is also shown alone, so PrintOtherFile adds the newline itself.
constexpr const char* kNotAssociated =
    "このファイルはアプリケーションに関連付けられていないので印刷できません\n";
constexpr const char* kPageFileMissing = "このファイルが見つからないので印刷できません\n";
constexpr const char* kPageFileUnreadable =
    "このファイルは画像として読み込めないので印刷できません\n";
constexpr const char* kLeftOutOfFile = "ファイルへ出力する印刷では、次のファイルは印刷されません\n";

void Tell(const std::string& text, const std::string& path = {}) {
    platform::Warn(text + path, kPrintCaption);
}

// The image's facts and the printer's, as the placement takes them.
PrintPlacementFacts FactsOf(const imaging::ImagingControl& control, QPrinter& printer,
                            const SettingsBlock& settings) {
    // Both rectangles are in device pixels. Only their difference is used below, so the offset of
    // the printable area within the sheet does not depend on where the printer puts its origin.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    return {.imagePixels = {static_cast<int>(control.GetBitmapWidth()),
                            static_cast<int>(control.GetBitmapHeight())},
            .imageDpi = {control.GetBitmapXRes(), control.GetBitmapYRes()},
            .printerDpi = {printer.logicalDpiX(), printer.logicalDpiY()},
            .paper = paper.size(),
            .offset = page.topLeft() - paper.topLeft(),
            .marginXMm = settings.KankyoPrintSpaceX,
            .marginYMm = settings.KankyoPrintSpaceY,
            .rotate = settings.KankyoPrintRotate == 1};
}

// Whether the dialog's choice prints into a file rather than on a printer.
bool PrintsIntoFile(const QPrinter& printer) {
    // The format alone is not enough: a printer in another output format can also be given a file
    // name.
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

std::string Lines(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : "\n") + path;
    return text;
}

}  // namespace

void CFB3View::OnUpdatePrintDocuments(CommandState& state) {
    // Asked at every update of the menus: a record that cannot be read is
    // not shown from here.
    const SettingsBlock& settings = frame_.Settings;
    state.enabled =
        !viewerMode_ && SelectionHasPrintable(settings.KankyoPrintImage != 0,
                                              settings.KankyoPrintUserSelect != 0, false);
}

// The pages of all selected documents form one list, the dialog picks a range of it, and the walk
// sends each step either to the printer's sheets or to a program. Once RequestsBusy is set,
// control has to reach DrainPendingRequests at the end, so a new early return belongs above that
// line.
void CFB3View::OnPrintDocuments() {
    const SettingsBlock& settings = frame_.Settings;
    const PrintKinds kinds{settings.KankyoPrintImage != 0, settings.KankyoPrintUserSelect != 0};
    if (SelectionHasImageOrType(kinds.images, kinds.others) == 0) return Tell(kSelectDocuments);
    frame_.Requests.RequestsBusy = true;
    const PrintList pages = SelectedPrintPages();
    // An empty list skips the dialog and gives the same empty range as a cancelled one; nothing is
    // printed in either case.
    const std::optional<std::pair<int, int>> range =
        pages.Count() > 0 ? AskPrintRange(pages.Count()) : std::nullopt;
    std::vector<std::string> leftOut;
    if (range) {
        const WaitCursor wait;
        QPrinter& printer = frame_.Printer();
        // Read after the dialog has closed, since the user's choice there decides it.
        const bool intoFile = PrintsIntoFile(printer);
        // One PrintSheets serves the whole walk and is destroyed with this block, before the
        // left-out files are told.
        PrintSheets sheets(printer);
        for (const PrintStep& step : PrintWalk(pages.Pages(), range->first, range->second, kinds)) {
            const std::string& file = pages.At(step.page).file;
            if (step.action == PrintStep::Action::DrawImage) {
                // The result is ignored on purpose of the walk: a page file that is missing or
                // unreadable has been told already and the next step goes on. Only a failure of
                // the sheets ends the loop.
                PrintImageFile(sheets, file);
                if (sheets.Failed()) break;
            } else if (intoFile && IsPrintTargetFile(file)) {
                // The printing program is given a printer's name, not the output file, so such a
                // file is collected here and told once after the walk. Files that are no print
                // target fall through to PrintOtherFile, which passes over them silently.
                leftOut.push_back(file);
            } else {
                PrintOtherFile(file);
            }
        }
    }
    if (!leftOut.empty()) platform::Inform(kLeftOutOfFile + Lines(leftOut), kPrintCaption);
    frame_.DrainPendingRequests();
}

PrintList CFB3View::SelectedPrintPages() {
    PrintList pages;
    ItemHolder& holder = document_.Holder();
    // The empty list returned here also keeps the print dialog from opening.
    if (!document_.SelectFolder(holder.GetPath(), true)) {
        platform::Warn(kBadPath);
        return pages;
    }
    for (const int index : ActiveSelection().SelectedEntries()) {
        if (holder.IsValidIndex(index))
            pages.AddDocument(document_.FolderDb(), holder.GetPath(), holder.GetAt(index));
    }
    return pages;
}

// The printer keeps the user's choices of printer and paper from one print
// to the next; the range starts as every page. A range the user asked for
// last page first is walked downwards.
std::optional<std::pair<int, int>> CFB3View::AskPrintRange(int pages) {
    QPrinter& printer = frame_.Printer();
    printer.setPrintRange(QPrinter::AllPages);
    // Zero is Qt's value for a range that is not set. Without this reset the numbers of the
    // previous print would remain in the printer, which outlives the dialog.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, &frame_);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, pages);
    if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    std::pair<int, int> range{1, pages};
    // A page range whose first page is still 0 counts as none, and every page is kept. With pages
    // 2 to 4 chosen the range is {2, 4}, and last page first turns it into {4, 2}.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        range = {printer.fromPage(), printer.toPage()};
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::swap(range.first, range.second);
    return range;
}

bool CFB3View::PrintImageFile(PrintSheets& sheets, const std::string& path) {
    imaging::ImagingControl* control = nullptr;
    switch (document_.LoadPageFile(path, control)) {
        // The one load failure that gets no message here.
        case CFB3Doc::PageLoad::NoControl:
            return false;
        case CFB3Doc::PageLoad::NoFile:
            Tell(kPageFileMissing, path);
            return false;
        case CFB3Doc::PageLoad::NotLoaded:
            Tell(kPageFileUnreadable, path);
            return false;
        case CFB3Doc::PageLoad::Loaded:
            break;
    }
    // Taken before any turn, since the placement decides from the unturned bitmap's width and
    // height whether to turn it.
    const PrintPlacementFacts facts = FactsOf(*control, sheets.Printer(), frame_.Settings);
    bool printed = false;
    // The paper is tested first, so that no sheet is asked for when there is no area to place the
    // image on.
    if (facts.paper.isEmpty() || !sheets.Next()) {
        Tell(kPrintFailed);
    } else {
        const PrintPlacement placed = PlaceOnPaper(facts);
        if (placed.turned) control->FastRotate(90);
        printed =
            frame_.PrintImage(sheets.Painter(), LeadPrintableImage(*control), placed.position.x(),
                              placed.position.y(), placed.size.width(), placed.size.height()) != 0;
    }
    // Reached whether or not the page was printed: the control is not owned here, and emptying it
    // keeps the page's bitmap from staying in it. It has to follow PrintImage, which draws from
    // the control.
    control->SetBitmap({});
    return printed;
}

bool CFB3View::PrintOtherFile(const std::string& path) {
    if (!IsPrintTargetFile(path)) return false;
    const WaitCursor wait;
    // The name is that of the printer last chosen in the dialog, so these files go to the same
    // printer as the image pages.
    const FilePrintOutcome outcome = PrintFileWithProgram(
        FilePrintJob::Installed(path, frame_.Printer().printerName().toStdString()));
    switch (outcome) {
        case FilePrintOutcome::Printed:
            return true;
        case FilePrintOutcome::NoProgram:
            Tell(kNotAssociated, path);
            return false;
        case FilePrintOutcome::Failed:
        case FilePrintOutcome::TimedOut:
            Tell(std::string(kPrintFailed) + "\n", path);
            return false;
    }
    return false;
}

// A path whose last "/" does not come before its last "." has no
// extension.
bool CFB3View::IsPrintTargetFile(const std::string& path) const {
    // For "/docs/a.tar.gz" the last slash is at 5 and the last point at 11, giving "gz". For
    // "/a.b/readme" the point at 2 precedes the slash at 4, so the folder's point is not taken for
    // an extension. A bare file name without a slash is refused too.
    const std::size_t slash = path.rfind('/');
    const std::size_t point = path.rfind('.');
    if (slash == std::string::npos || point == std::string::npos || point < slash) return false;
    return frame_.Settings.IsPrintTarget(std::string_view(path).substr(point + 1));
}
