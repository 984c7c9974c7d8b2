// A stack of 12 A4 pages of Japanese lines at 300 dpi (1-bit Group 4 TIFF)
// converted into a searchable PDF by the PDF conversion dialog, recognition
// included, against img2pdf writing the same 12 files into a PDF plus the
// engine alone recognising them (goal: at most 1.0x). Grey and colour JPEG
// pages are converted without recognition against img2pdf alone, which
// copies the JPEG data where the conversion decodes and encodes again; the
// stages of one such page (decode, the work image, the JPEG encode, the
// file write) are timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/ocr_pages.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "bench/private_home.h"
#include "bench/scratch_folder.h"
#include "ocr/ocr_engine.h"
#include "ocr/pdf_conversion.h"
#include "ocr/pdf_document.h"
#include "ocr/pdf_ocr_dlg.h"
#include "ocr/pdf_page_source.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/folder_db.h"

namespace {

using Clock = std::chrono::steady_clock;

const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);  // as the program does at start

constexpr int kPages = 12;
constexpr int kDpi = 300;

// The painted page as a file of `kind`: "g4" (1-bit Group 4 TIFF), "grey"
// (8-bit JPEG) or "colour" (24-bit JPEG), written on first use.
std::string PageFile(const std::string& kind) {
    Application();  // the page is painted with the program's fonts
    if (kind == "g4") return OcrPages::Get().Path("g4");
    const std::string path = OcrPages::Get().Path(kind + ".jpg");
    if (std::filesystem::exists(path)) return path;
    imaging::ImagingControl control;
    control.Load(OcrPages::Get().Path("png"), 0, 1, 1);
    if (kind == "colour") control.ColorRes(24, 0, 0, 0);
    control.Save(path, imaging::kFormatJpeg, 0, 60, 0);
    return path;
}

// A folder holding one stack of kPages copies of a page file.
class StackFolder {
public:
    explicit StackFolder(const std::string& kind) {
        CopyTemplate(scratch_.path());
        std::filesystem::create_directory(work());
        ok_ = db_.OpenFolder(scratch_.path(), 0) == 0;
        const std::string source = PageFile(kind);
        const std::string ext = kind == "g4" ? "tif" : "jpg";
        std::vector<ObjectKey> keys;
        for (int page = 1; page <= kPages; ++page) {
            ItemInfo item{.Title = "頁" + std::to_string(page), .ItemExt = ext, .ImageLevel = 1};
            const std::string file = platform::JoinPath(scratch_.path(), item.Title + "." + ext);
            std::filesystem::copy_file(source, file);
            ok_ = ok_ && db_.RegisterItem(item) == 0;
            keys.push_back({ObjectKey::kItem, item.ItemNo});
            files_.push_back(file);
        }
        StackInfo stack{.StackTitle = "文書"};
        ok_ = ok_ && db_.MergeN(stack, keys) == 0;
        input_ = {
            .stacks = {stack.StackNo}, .folder = scratch_.path(), .db = &db_, .workFolder = work()};
    }

    // False when the folder could not be made as it should.
    bool ok() const { return ok_; }
    const ocr::PdfConversionInput& input() const { return input_; }
    const std::vector<std::string>& files() const { return files_; }
    std::string Pdf() const { return platform::JoinPath(scratch_.path(), "文書.pdf"); }
    std::string work() const { return platform::JoinPath(scratch_.path(), "work"); }

private:
    ScratchFolder scratch_;
    CFolderDB db_;
    ocr::PdfConversionInput input_;
    std::vector<std::string> files_;
    bool ok_ = false;
};

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The dialog over the stack of G4 pages, from DoModal to its end.
void BM_PdfDialog(benchmark::State& state) {
    Application();
    const StackFolder folder("g4");
    if (!folder.ok()) state.SkipWithError("the folder could not be made");
    for (auto _ : state) {
        CPdfOcrDlg dialog(folder.input(), {});
        const Clock::time_point start = Clock::now();
        dialog.DoModal();
        state.SetIterationTime(Seconds(Clock::now() - start));
        if (dialog.Files().size() != 1) state.SkipWithError("no PDF file was written");
        std::filesystem::remove(folder.Pdf());
    }
}
BENCHMARK(BM_PdfDialog)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

bool Img2Pdf(const std::vector<std::string>& files, const std::string& out) {
    std::vector<std::string> arguments{"img2pdf", "-o", out};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return RunPeerProgram(arguments);
}

// img2pdf on the same files, then the engine recognising each page as the
// dialog has it do.
void BM_Img2PdfAndEngine(benchmark::State& state) {
    const StackFolder folder("g4");
    for (auto _ : state) {
        if (!Img2Pdf(folder.files(), folder.Pdf())) state.SkipWithError("img2pdf failed");
        ocr::OcrEngine engine;
        engine.SetEngineFolder({});
        engine.SetAreaMode(0);
        for (const std::string& file : folder.files()) {
            engine.SetImageFile(file);
            if (engine.Recognize() != ocr::kOcrOk) state.SkipWithError("recognition failed");
        }
    }
}
BENCHMARK(BM_Img2PdfAndEngine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const std::vector<std::string> kKinds = {"g4", "grey", "colour"};

// The conversion of the stack without recognition.
void BM_ConversionWithoutOcr(benchmark::State& state) {
    const StackFolder folder(kKinds[state.range(0)]);
    state.SetLabel(kKinds[state.range(0)]);
    if (!folder.ok()) state.SkipWithError("the folder could not be made");
    for (auto _ : state) {
        ocr::PdfConversion conversion(folder.input(), {.recognize = [](const std::string&) {
                                          return ocr::PdfPageReading{.status = ocr::kOcrNoImage};
                                      }});
        if (conversion.Run().size() != 1) state.SkipWithError("no PDF file was written");
        state.PauseTiming();
        std::filesystem::remove(folder.Pdf());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConversionWithoutOcr)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Img2Pdf(benchmark::State& state) {
    const StackFolder folder(kKinds[state.range(0)]);
    state.SetLabel(kKinds[state.range(0)]);
    for (auto _ : state) {
        if (!Img2Pdf(folder.files(), folder.Pdf())) state.SkipWithError("img2pdf failed");
    }
}
BENCHMARK(BM_Img2Pdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where one page's time goes: 0 the decode of its file, 1 the work image
// encoded (BMP, in memory), 2 the page model made from it (read and
// encoded), 3 the document with kPages such pages written to its file.
void BM_PageStages(benchmark::State& state) {
    const std::string kind = kKinds[state.range(0)];
    const int stage = static_cast<int>(state.range(1));
    const char* names[] = {"decode", "work image", "encode", "write 12 pages"};
    state.SetLabel(kind + " " + names[stage]);
    const ScratchFolder scratch;
    const std::string bmp = platform::JoinPath(scratch.path(), "TMP.BMP");
    imaging::ImagingControl control;
    control.Load(PageFile(kind), 0, 1, 1);
    control.Save(bmp, imaging::kFormatBmp, 0, 0, 0);
    ocr::PdfPageSource page;
    page.SetPageSize({.width = 2480, .height = 3508, .dpi = kDpi});
    page.AddImageFile(bmp);
    for (auto _ : state) {
        if (stage == 0) {
            control.Load(PageFile(kind), 0, 1, 1);
        } else if (stage == 1) {
            std::vector<std::uint8_t> bytes;
            control.SaveMemory(bytes, imaging::kFormatBmp, 0, 0);
        } else if (stage == 2) {
            ocr::PdfPageSource made;
            made.SetPageSize({.width = 2480, .height = 3508, .dpi = kDpi});
            if (!made.AddImageFile(bmp)) state.SkipWithError("the image was not added");
        } else {
            ocr::PdfDocument document;
            for (int i = 0; i < kPages; ++i)
                document.AddPage(page);
            if (document.Save(platform::JoinPath(scratch.path(), "out.pdf")) !=
                ocr::PdfSaveResult::kWritten)
                state.SkipWithError("the file was not written");
        }
    }
}
BENCHMARK(BM_PageStages)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const bool compared =
    ComparePeer({.ours = "BM_PdfDialog", .peer = "BM_Img2PdfAndEngine", .goal = 1.0}) &&
    ComparePeer({.ours = "BM_ConversionWithoutOcr/0", .peer = "BM_Img2Pdf/0"}) &&
    ComparePeer({.ours = "BM_ConversionWithoutOcr/1", .peer = "BM_Img2Pdf/1"}) &&
    ComparePeer({.ours = "BM_ConversionWithoutOcr/2", .peer = "BM_Img2Pdf/2"});

}  // namespace
