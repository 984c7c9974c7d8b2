// Printing a stack of 50 A4 300 dpi pages (1-bit Group 4 TIFF, colour JPEG)
// from the main view's print command into a PDF file, the print dialog
// answered at once: each page loaded through the imaging control, placed at
// its physical size and drawn on its sheet in bands. Its peer is img2pdf
// making a PDF of the same 50 files in the same run; the stages show where
// the time goes: the pages loaded alone, and the loaded page drawn 50 times
// into a PDF file.
#include <benchmark/benchmark.h>

#include <QPrintDialog>
#include <QPrinter>
#include <filesystem>

#include "app/core/command_ids.h"
#include "app/fb3_view.h"
#include "app/lead_printable_image.h"
#include "bench/a4_pages.h"
#include "bench/browser_window.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "panes/thumbnail_cell.h"
#include "platform/imaging/imaging_control.h"
#include "platform/modal_runner.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kPages = 50;
constexpr int kDpi = 300;
constexpr const char* kKinds[] = {"g4", "jpeg"};

// The goal for 1-bit pages: at least 5 pages a second.
const bool compared =
    ComparePeer({.ours = "BM_PrintStack/g4", .peer = "BM_Img2pdf/g4", .goalSeconds = 10.0}) &&
    ComparePeer({.ours = "BM_PrintStack/jpeg", .peer = "BM_Img2pdf/jpeg"});

std::string Extension(const std::string& kind) {
    return kind == "g4" ? "tif" : "jpg";
}

std::string PageName(const std::string& kind, int page) {
    return kind + " " + std::to_string(page) + "." + Extension(kind);
}

// A stack of 50 pages of each kind, titled by the kind.
void FillStacks(const std::string& folder) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    int itemNo = 0;
    for (int stack = 1; stack <= 2; ++stack) {
        const std::string kind = kKinds[stack - 1];
        db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(" +
                       std::to_string(stack) + ", '" + kind + "', 1)",
                   {});
        for (int page = 1; page <= kPages; ++page) {
            const std::string name = PageName(kind, page);
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, "
                "PageNo) VALUES(" +
                    std::to_string(++itemNo) + ", '" + name + "', '" + Extension(kind) + "', 1, " +
                    std::to_string(stack) + ", " + std::to_string(page) + ")",
                {});
            std::filesystem::copy_file(A4Pages::Get().Path(kind, kDpi),
                                       platform::JoinPath(folder, name));
        }
    }
    transaction.Commit();
}

Browser& TheBrowser() {
    static auto* browser = new Browser(FillStacks);
    return *browser;
}

std::string Output(const char* name) {
    return platform::JoinPath(TheBrowser().Big(), std::string(name) + ".pdf");
}

// The print dialog answered at once: every page into `pdf`.
class PrintIntoFile final : public platform::ModalRunner {
public:
    explicit PrintIntoFile(std::string pdf) : pdf_(std::move(pdf)) {}
    int Run(QDialog& dialog) override {
        QPrinter& printer = *static_cast<QPrintDialog&>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf_));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return QDialog::Accepted;
    }

private:
    std::string pdf_;
};

void BM_PrintStack(benchmark::State& state, const char* kind) {
    Browser& browser = TheBrowser();
    browser.Document().MakeListForThumbView(browser.Big() + "/", true);
    QCoreApplication::processEvents();
    ItemHolder& holder = browser.Document().Holder();
    int index = -1;
    for (int i = 0; i < holder.GetSize(); ++i)
        if (holder.GetAt(i).Name == kind) index = i;
    browser.Pane().SelectOnly(-1);
    browser.Pane().Cell(index)->SetSelected(true);
    PrintIntoFile answer(Output("printed"));
    const platform::ScopedModalRunner installed(answer);
    for (auto _ : state)
        browser.View().OnCommand(kCmdFilePrint);
    state.counters["pages/s"] =
        benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_PrintStack, g4, "g4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PrintStack, jpeg, "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Img2pdf(benchmark::State& state, const char* kind) {
    std::vector<std::string> arguments = {"img2pdf", "-o", Output("peer")};
    for (int page = 1; page <= kPages; ++page)
        arguments.push_back(platform::JoinPath(TheBrowser().Big(), PageName(kind, page)));
    for (auto _ : state)
        if (!RunPeerProgram(arguments)) state.SkipWithError("img2pdf failed");
}
BENCHMARK_CAPTURE(BM_Img2pdf, g4, "g4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Img2pdf, jpeg, "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();

// The stage of loading: the 50 page files read by the imaging control.
void BM_LoadPages(benchmark::State& state, const char* kind) {
    imaging::ImagingControl control;
    const std::string page = A4Pages::Get().Path(kind, kDpi);
    for (auto _ : state) {
        for (int i = 0; i < kPages; ++i)
            if (control.Load(page, 0, 1, 1) != imaging::kStatusOk) state.SkipWithError("not read");
    }
}
BENCHMARK_CAPTURE(BM_LoadPages, g4, "g4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadPages, jpeg, "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();

// The stage of drawing: one loaded page drawn on 50 sheets of a PDF file at
// its physical size, as the print command draws it.
void BM_DrawPages(benchmark::State& state, const char* kind) {
    imaging::ImagingControl control;
    if (control.Load(A4Pages::Get().Path(kind, kDpi), 0, 1, 1) != imaging::kStatusOk)
        return state.SkipWithError("not read");
    const LeadPrintableImage image(control);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Output("drawn")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&printer);
        const QRect target(0, 0, image.PixelSize().width() * printer.resolution() / kDpi,
                           image.PixelSize().height() * printer.resolution() / kDpi);
        for (int i = 0; i < kPages; ++i) {
            if (i > 0) printer.newPage();
            image.DrawInto(painter, target);
        }
    }
}
BENCHMARK_CAPTURE(BM_DrawPages, g4, "g4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawPages, jpeg, "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
