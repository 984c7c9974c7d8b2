// The full-text search of one item by the driver, for a plain text file, a
// web page, a web archive of two pages and a PDF with compressed page
// streams, each holding about 200 KB of Japanese text with the word at its
// end; the plain text is compared with `grep -F -q` on the same file as a
// process. One office document's text through the office suite is compared
// with the bare suite run with the same arguments: its start-up is the cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "bench/scratch_folder.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "search/full_text_search.h"
#include "tests/search/pdf_sample.h"

namespace {

// Times the search for one word in four generated files, and the extraction of an office
// document's text, beside outside programs doing similar work. Items writes the four files once,
// and the benchmark's argument picks one of them through kKinds. Office converts a text file into
// its document at first use; without a suite it leaves the document's path empty, which both
// office benchmarks check before their loops. Function-local statics hold both sets of files, so
// making them stays out of the timed loops.
constexpr std::size_t kTextBytes = 200 << 10;
constexpr const char* kWord = "請求書";
constexpr int kPdfPages = 20;

// Lines of Japanese and ASCII words, none of them the word.
std::string JapaneseLines(std::size_t bytes) {
    static const std::vector<std::string> words = {"今月の", "報告",   "会議", "資料", "file",
                                                   "データ", "見積書", "東京", "2026", "予算"};
    std::string text;
    for (std::size_t n = 0; text.size() < bytes; ++n) {
        // 7 and 10 share no factor, so every ten values of n use all ten words, and n / 10 shifts
        // the order by one for the next ten: n = 0, 1, 2 give words 0, 7, 4, and n = 10 gives word
        // 1. Only whole words are added, so no UTF-8 character is cut and the text may run
        // slightly past the requested size.
        text += words[(n * 7 + n / 10) % words.size()];
        if (n % 12 == 11) text += "\r\n";
    }
    return text;
}

// A PDF of pages whose compressed streams show the lines of the text as
// CP932 strings, the word on the last page.
std::string Pdf() {
    std::vector<std::vector<std::string>> pages(kPdfPages);
    for (int page = 0; page < kPdfPages; ++page) {
        // 204,800 / 20 asks for at least 10,240 bytes a page, counted in UTF-8 before the
        // conversion to CP932.
        std::string text = JapaneseLines(kTextBytes / kPdfPages);
        if (page == kPdfPages - 1) text += kWord;
        std::size_t start = 0;
        // The step moves start two bytes past the line break before the next find uses it. A last
        // line without a break leaves end at npos: substr then takes the rest, and start becomes
        // the text's size, which ends the loop.
        for (std::size_t end = text.find("\r\n"); start < text.size();
             start = end == std::string::npos ? text.size() : end + 2,
                         end = text.find("\r\n", start))
            pages[page].push_back(*platform::Utf8ToCp932(text.substr(start, end - start)));
    }
    return search_testing::LiteralTextPdf(pages, true);
}

std::string Page(const std::string& text) {
    return "<html><head><meta charset=\"utf-8\"></head><body><p>" + text + "</p></body></html>\r\n";
}

std::string Archive(const std::string& first, const std::string& second) {
    std::string mime =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"=_b\"\r\n\r\n";
    // A MIME delimiter has to begin a line; the line break that ends each Page provides this for
    // the delimiter after it. The empty line closes the part's headers.
    for (const std::string* part : {&first, &second})
        mime += "--=_b\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n" + Page(*part);
    return mime + "--=_b--\r\n";
}

struct Items {
    Items() {
        const std::string text = JapaneseLines(kTextBytes) + kWord;
        const std::string half = JapaneseLines(kTextBytes / 2);
        Write("text.txt", text);
        Write("page.html", Page(text));
        // Only the second page holds the word, so a hit proves that the search got beyond the
        // first one.
        Write("archive.mht", Archive(half, half + kWord));
        Write("doc.pdf", Pdf());
        std::filesystem::create_directories(work());
    }
    void Write(const char* name, const std::string& bytes) const {
        if (!platform::WriteFileAtomically(platform::JoinPath(folder.path(), name), bytes))
            std::abort();
    }
    std::string work() const { return platform::JoinPath(folder.path(), "work"); }

    ScratchFolder folder;
};

const Items& TheItems() {
    static const Items items;
    return items;
}

struct ItemKind {
    const char* title;
    const char* ext;
    int level;
};

// Title and extension together name the files Items writes. The order matters: DenseRange(0, 3)
// indexes these four entries, and the comparison at the end takes entry 0 to be the plain text.
constexpr ItemKind kKinds[] = {
    {"text", "txt", 3}, {"page", "html", 1}, {"archive", "mht", 1}, {"doc", "pdf", 1}};

void DirectSearchFirst(benchmark::State& state) {
    const ItemKind& kind = kKinds[state.range(0)];
    const Items& items = TheItems();
    search::CFullTextSearch driver(search::TextExtractorSetup{});
    const std::vector<std::string> terms = {kWord};
    // The calls run in this order and stop at the first that returns false; the driver is set up
    // once, so the loop times the search alone.
    if (!driver.InitFulltextSearch(items.work()) || !driver.SetSearchParameter(0, 1, 1, 100) ||
        !driver.RegisterSearchString(1, terms, search::kMatchAnywhere))
        std::abort();
    ItemInfo item;
    item.Title = kind.title;
    item.ItemExt = kind.ext;
    item.FullTextLevel = kind.level;
    state.SetLabel(kind.ext);
    for (auto _ : state) {
        // Cleared before each search, so a hit from the previous iteration cannot hide a miss.
        int hit = 0;
        driver.DirectSearchFirst(items.folder.path(), item, hit);
        if (hit != 1) state.SkipWithError("no hit");
    }
}
BENCHMARK(DirectSearchFirst)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void GrepText(benchmark::State& state) {
    const std::string file = platform::JoinPath(TheItems().folder.path(), "text.txt");
    // With -q grep stops at its first match; the word stands at the end, so grep too has to go
    // through the whole text.
    for (auto _ : state)
        if (!RunPeerProgram({"grep", "-F", "-q", kWord, file})) state.SkipWithError("grep failed");
}
BENCHMARK(GrepText)->Unit(benchmark::kMillisecond);

// The office suite with a profile of its own, made by a first run.
struct Office {
    Office() {
        setup.tools.officeConverter = platform::FindProgram("soffice");
        setup.tools.officeProfile = platform::JoinPath(folder.path(), "profile");
        setup.tools.tempDir = platform::JoinPath(folder.path(), "tmp");
        std::filesystem::create_directories(setup.tools.tempDir);
        if (setup.tools.officeConverter.empty()) return;
        document = platform::JoinPath(folder.path(), "report.docx");
        const std::string source = platform::JoinPath(folder.path(), "report.txt");
        platform::WriteFileAtomically(source, JapaneseLines(4096) + kWord);
        platform::OutsideCommand make =
            OfficeConversion(setup.tools, "docx", folder.path(), source);
        // The source is UTF-8 without a byte order mark, so the import filter names the encoding
        // rather than leaving the suite to detect it.
        make.arguments.insert(make.arguments.begin(), "--infilter=Text (encoded):UTF8");
        platform::OutsideProcess maker;
        if (!maker.Start(make) || maker.Wait() != platform::OutsideState::Exited) std::abort();
    }

    ScratchFolder folder;
    search::TextExtractorSetup setup;
    std::string document;
};

const Office& TheOffice() {
    static const Office office;
    return office;
}

void OfficeExtraction(benchmark::State& state) {
    const Office& office = TheOffice();
    if (office.document.empty()) return state.SkipWithError("soffice is not installed");
    const search::TextExtractor extractor(office.setup);
    const std::string text = platform::JoinPath(office.folder.path(), "text.txt");
    for (auto _ : state)
        if (extractor.Extract(office.document, "docx", text) != search::ExtractResult::Written)
            state.SkipWithError("no text");
}
// A fixed count of three keeps the library from choosing its own number of these slow runs.
BENCHMARK(OfficeExtraction)->Iterations(3)->Unit(benchmark::kMillisecond);

void BareOfficeConversion(benchmark::State& state) {
    const Office& office = TheOffice();
    if (office.document.empty()) return state.SkipWithError("soffice is not installed");
    const std::string out = platform::JoinPath(office.folder.path(), "bare");
    // The command is built once and started in a new process for each iteration. It uses the same
    // tools as the extraction, and so the same profile, already made by the first run.
    const platform::OutsideCommand command =
        OfficeConversion(office.setup.tools, "txt:Text (encoded):UTF8", out, office.document);
    for (auto _ : state) {
        platform::OutsideProcess process;
        // The comma drops the state Wait returns and asks Succeeded only after the wait; a failed
        // Start skips both.
        if (!process.Start(command) || !(process.Wait(), process.Succeeded()))
            state.SkipWithError("soffice failed");
    }
}
BENCHMARK(BareOfficeConversion)->Iterations(3)->Unit(benchmark::kMillisecond);

// Initialised before main, so the comparisons are asked for before a benchmark runs. The names
// must match the registered ones, with /0 for the argument, and the second call is made only if
// the first returns true.
const bool compared =
    ComparePeer({.ours = "DirectSearchFirst/0", .peer = "GrepText", .goal = 1.0}) &&
    ComparePeer({.ours = "OfficeExtraction", .peer = "BareOfficeConversion", .goal = 1.1});

}  // namespace
