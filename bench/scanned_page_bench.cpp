// Writing a scanned A4 page as the scan output folder's BMP file: the page
// writer (header and colour table checked, rows copied one by one into a
// file that takes its name when complete) against a plain atomic write of
// the same file's bytes in the same run, at 600 dpi 1-bit and 300 dpi
// 24-bit.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "app/save_scanned_page.h"
#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "platform/atomic_file.h"
#include "platform/global_block.h"
#include "tests/app/packed_dib.h"

namespace {

// The A4 page at the argument's resolution: 1-bit at 600 dpi, 24-bit at 300.
testing_support::DibShape A4(int dpi) {
    const int bits = dpi == 600 ? 1 : 24;
    return {.width = 210 * dpi * 10 / 254, .height = 297 * dpi * 10 / 254, .bits = bits};
}

struct Page {
    platform::UniqueGlobalBlock block;
    std::string fileBytes;  // the BMP file the writer makes of it
};

const Page& PageOf(int dpi) {
    static std::map<int, Page> pages;
    auto found = pages.find(dpi);
    if (found != pages.end()) return found->second;
    const ScratchFolder folder;
    Page page{testing_support::DibBlock(A4(dpi)), {}};
    const std::string path = platform::JoinPath(folder.path(), "1.bmp");
    SaveScannedPage(path, page.block.get(), SourceRows::FromHeader);
    page.fileBytes = platform::ReadFileBytes(path).value_or("");
    return pages.emplace(dpi, std::move(page)).first->second;
}

void BM_SaveScannedPage(benchmark::State& state) {
    const Page& page = PageOf(static_cast<int>(state.range(0)));
    const ScratchFolder folder;
    const std::string path = platform::JoinPath(folder.path(), "1.bmp");
    for (auto _ : state) {
        if (SaveScannedPage(path, page.block.get(), SourceRows::FromHeader).status !=
            PageSave::Written)
            state.SkipWithError("the page was not written");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.fileBytes.size()));
}
BENCHMARK(BM_SaveScannedPage)->Arg(600)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    const Page& page = PageOf(static_cast<int>(state.range(0)));
    const ScratchFolder folder;
    const std::string path = platform::JoinPath(folder.path(), "1.bmp");
    for (auto _ : state) {
        if (!platform::WriteFileAtomically(path, page.fileBytes))
            state.SkipWithError("the file was not written");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.fileBytes.size()));
}
BENCHMARK(BM_PlainWrite)->Arg(600)->Arg(300)->Unit(benchmark::kMillisecond);

const bool compared600 =
    ComparePeer({.ours = "BM_SaveScannedPage/600", .peer = "BM_PlainWrite/600", .goal = 1.2});
const bool compared300 =
    ComparePeer({.ours = "BM_SaveScannedPage/300", .peer = "BM_PlainWrite/300", .goal = 1.2});

}  // namespace
