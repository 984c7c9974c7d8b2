// The text of a generated 200-page PDF file (45 lines a page of ASCII and
// Japanese text in literal CP932 strings, about 1 MB of page content),
// its page contents stored plain and compressed: ExtractPdfText against
// `pdftotext -raw -enc UTF-8` on the same file in the same run, page cache
// warm.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "platform/cp932.h"
#include "search/pdf_text.h"
#include "tests/search/pdf_sample.h"

namespace {

constexpr int kPages = 200;
constexpr int kLinesPerPage = 45;

// Both PDFs are built from one set of pages, so a difference between the two runs comes from the
// compression, not the text. The benchmarks write their output into the same folder, and the
// destructor removes it all.
class PdfFiles {
public:
    PdfFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbpdf.XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const auto pages = Pages();
        for (const bool compressed : {false, true})
            std::ofstream(File(compressed), std::ios::binary)
                << search_testing::LiteralTextPdf(pages, compressed);
    }
    ~PdfFiles() { std::filesystem::remove_all(folder_); }

    std::string File(bool compressed) const {
        return folder_ + (compressed ? "/compressed.pdf" : "/plain.pdf");
    }
    std::string Output(const char* name) const { return folder_ + "/" + name; }

private:
    static std::vector<std::vector<std::string>> Pages() {
        static const std::vector<std::string> words = {
            "日本語", "文書", "検索",   "会社", "書類", "年月", "大学",     "事業",
            "report", "scan", "folder", "2026", "page", "text", "ファイル", "データ"};
        std::vector<std::string> cp932;
        // Converted up front, because the line length below is counted in CP932 bytes, two to a
        // Japanese character here, not in the three of UTF-8.
        for (const std::string& word : words)
            cp932.push_back(platform::Utf8ToCp932(word).value());
        std::mt19937 random(20261218);
        std::vector<std::vector<std::string>> pages(kPages);
        for (auto& page : pages)
            for (int line = 0; line < kLinesPerPage; ++line) {
                std::string text;
                // Stops at the first word that brings the line to 90 bytes or more: from 89,
                // "folder" and a space end it at 96.
                while (text.size() < 90)
                    text += cp932[random() % cp932.size()] + (random() % 3 == 0 ? " " : "");
                page.push_back(text);
            }
        return pages;
    }

    std::string folder_;
};

// The files are generated on the first call, which both benchmarks make before their timed loops,
// and are removed when the process exits normally.
const PdfFiles& Files() {
    static const PdfFiles files;
    return files;
}

void BM_ExtractPdfText(benchmark::State& state) {
    const std::string pdf = Files().File(state.range(0) != 0);
    const std::string text = Files().Output("ours.txt");
    for (auto _ : state)
        if (!search::ExtractPdfText(pdf, text)) state.SkipWithError("no text");
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(pdf));
}
BENCHMARK(BM_ExtractPdfText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each iteration starts a new process and waits for it, so the peer's time includes its start-up.
void BM_Pdftotext(benchmark::State& state) {
    const std::string pdf = Files().File(state.range(0) != 0);
    const std::string text = Files().Output("peer.txt");
    for (auto _ : state)
        if (!RunPeerProgram({"pdftotext", "-raw", "-enc", "UTF-8", pdf, text}))
            state.SkipWithError("pdftotext failed");
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(pdf));
}
BENCHMARK(BM_Pdftotext)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Initialised before main runs. The suffixes are the Arg values, 0 for the plain file and 1 for
// the compressed; ComparePeer returns true, so && goes on to the second registration.
const bool compared =
    ComparePeer({.ours = "BM_ExtractPdfText/0", .peer = "BM_Pdftotext/0", .goal = 1.0}) &&
    ComparePeer({.ours = "BM_ExtractPdfText/1", .peer = "BM_Pdftotext/1", .goal = 1.0});
