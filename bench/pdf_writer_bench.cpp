// Searchable PDF files of 12 A4 pages at 300 dpi, without the recognition:
// each page image read, encoded for the file (1-bit pages as Group 4, grey
// and colour pages as JPEG at quality 100), 34 text lines of 30 characters
// put over it, and the file written; against img2pdf making a PDF of the
// same 12 files in the same run. img2pdf copies Group 4 and JPEG data as
// they are, so the grey (LZW TIFF) and colour (JPEG) kinds show what
// re-encoding costs; the stages (read, encode, write) show where it goes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "ocr/pdf_document.h"
#include "platform/heap_tuning.h"

namespace {

constexpr int kPages = 12;
constexpr int kDpi = 300;

// As the program does at start.
const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbpdfw.XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(folder_); }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

const Scratch& Folder() {
    static const Scratch scratch;
    return scratch;
}

// A recognised page's text: 34 lines of 30 characters, one box each.
struct PageText {
    std::string text;
    std::vector<ocr::CharBox> boxes;
};

const PageText& Text() {
    static const PageText page = [] {
        PageText made;
        const std::string line = "日本語の文書を検索できるPDFに変換します。第1章 概要とReport 2026";
        for (int i = 0; i < 34; ++i) {
            made.text += line + "\r\n";
            for (int c = 0; c < 37; ++c) {
                const int left = 250 + c * 52;
                const int top = 300 + i * 90;
                made.boxes.push_back({left, top, left + 47, top + 47});
            }
        }
        return made;
    }();
    return page;
}

ocr::PdfPageSource Page(const std::string& image) {
    ocr::PdfPageSource page;
    page.SetPageSize({2481, 3507, kDpi, 0});
    page.AddImageFile(image);
    page.AddRecognisedText(Text().text, Text().boxes);
    return page;
}

void BM_PdfWriter(benchmark::State& state, const char* kind) {
    const std::string image = A4Pages::Get().Path(kind, kDpi);
    const std::string pdf = Folder().File("ours.pdf");
    for (auto _ : state) {
        ocr::PdfDocument document;
        for (int i = 0; i < kPages; ++i)
            document.AddPage(Page(image));
        if (document.Save(pdf) != ocr::PdfSaveResult::kWritten) state.SkipWithError("not written");
    }
}
BENCHMARK_CAPTURE(BM_PdfWriter, g4, "g4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PdfWriter, grey, "grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PdfWriter, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

void BM_Img2pdf(benchmark::State& state, const char* kind) {
    std::vector<std::string> arguments = {"img2pdf", "-o", Folder().File("peer.pdf")};
    for (int i = 0; i < kPages; ++i)
        arguments.push_back(A4Pages::Get().Path(kind, kDpi));
    for (auto _ : state)
        if (!RunPeerProgram(arguments)) state.SkipWithError("img2pdf failed");
}
BENCHMARK_CAPTURE(BM_Img2pdf, g4, "g4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Img2pdf, grey, "grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Img2pdf, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

// The stages of one page: the image file read into a record.
void BM_ReadPage(benchmark::State& state, const char* kind) {
    const std::string image = A4Pages::Get().Path(kind, kDpi);
    for (auto _ : state) {
        CPictInfo record;
        InitCPictInfo(&record);
        record.fileName = image.c_str();
        if (!LoadImageFileProc(&record, 0, 0)) state.SkipWithError("not read");
        ClearCPictInfo(&record);
    }
}
BENCHMARK_CAPTURE(BM_ReadPage, g4, "g4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPage, grey, "grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPage, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

// The read record encoded for the file.
void BM_EncodePage(benchmark::State& state, const char* kind) {
    const std::string image = A4Pages::Get().Path(kind, kDpi);
    CPictInfo record;
    InitCPictInfo(&record);
    record.fileName = image.c_str();
    LoadImageFileProc(&record, 0, 0);
    for (auto _ : state) {
        ocr::PdfPageSource page;
        page.SetPageSize({2481, 3507, kDpi, 0});
        if (!page.AddImage(record)) state.SkipWithError("not encoded");
    }
    ClearCPictInfo(&record);
}
BENCHMARK_CAPTURE(BM_EncodePage, g4, "g4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodePage, grey, "grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodePage, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

// The 12 pages, built beforehand, written to the file.
void BM_SaveDocument(benchmark::State& state, const char* kind) {
    const ocr::PdfPageSource page = Page(A4Pages::Get().Path(kind, kDpi));
    ocr::PdfDocument document;
    for (int i = 0; i < kPages; ++i)
        document.AddPage(page);
    const std::string pdf = Folder().File("saved.pdf");
    for (auto _ : state)
        if (document.Save(pdf) != ocr::PdfSaveResult::kWritten) state.SkipWithError("not written");
}
BENCHMARK_CAPTURE(BM_SaveDocument, g4, "g4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDocument, grey, "grey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDocument, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

}  // namespace

const bool compared =
    ComparePeer({.ours = "BM_PdfWriter/g4", .peer = "BM_Img2pdf/g4", .goal = 1.0}) &&
    ComparePeer({.ours = "BM_PdfWriter/grey", .peer = "BM_Img2pdf/grey"}) &&
    ComparePeer({.ours = "BM_PdfWriter/jpeg", .peer = "BM_Img2pdf/jpeg"});
