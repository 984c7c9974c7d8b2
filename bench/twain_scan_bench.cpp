// Ten feeder pages at 300 dpi grey over 200 x 200 mm (the largest area of
// SANE's test backend) read by the TWAIN library from the SANE manager
// (libtwaindsm.so, loaded as the library loads it), by strips and as native
// images, against SANE's own `scanimage --batch` with the same options in
// the same run.
//
// Where the time goes: both sides wait on the backend's reader thread, which
// draws each page and writes it through a pipe. Then, by strips, the manager
// copies the page's lines from its reads into its rows and from there into
// the library's buffer, and the library copies each strip into the
// bottom-up DIB, inverting the grey (most of the library's own time: the
// stores into a page of 5.5 MB that no cache holds); the first page of a run
// also touches the DIB's fresh memory. Native images are read whole (into
// the room of the page before), then copied into a new packed DIB, whose
// fresh memory every page touches. Each run also loads and unloads the
// manager and SANE, as scanimage does at its start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "platform/atomic_file.h"
#include "platform/global_block.h"
#include "platform/paths.h"
#include "twainport/capability_setters.h"
#include "twainport/image_layout.h"
#include "twainport/read_result.h"
#include "twainport/transfer_progress.h"
#include "twainport/twain_read.h"
#include "twainport/twain_session.h"
#include "twainport/twain_test_state.h"

namespace {

constexpr int kPages = 10;
const char kSource[] = "Noname frontend-tester";

// The program's application object over a private HOME (the library runs
// inside the program, whose Qt libraries are loaded before the manager; the
// manager registers its sources in the settings folder), and SANE's test
// backend alone, set before SANE first reads its settings. The folder the
// run may write in.
const std::string& Home() {
    static const std::string home = [] {
        Application();
        const std::string folder = std::getenv("HOME");
        const std::string sane = folder + "/sane";
        std::filesystem::create_directory(sane);
        ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
        ::setenv("MORTENAB_TWAIN_DSM", MB_TWAINDSM_LIBRARY, 1);
        platform::WriteFileAtomically(platform::JoinPath(sane, "dll.conf"), "test\n");
        platform::WriteFileAtomically(platform::JoinPath(sane, "test.conf"), "");
        return folder;
    }();
    return home;
}

// Opens the source, sets 300 dpi grey over the whole bed from the feeder,
// and reads until the last page; the pages read.
int ReadTenPages(unsigned flags) {
    twainport::TwainConnection connection;
    int parent = 0;
    if (twainport::OpenTwain(connection, &parent, kSource) != 1) return 0;
    twainport::CurrentTestState() = {};
    twainport::SetSourceName(twainport::CurrentTestState(), kSource);
    int pages = 0;
    if (twainport::SetTwainColorType(connection, 2) == 1 &&
        twainport::SetTwainDPI(connection, 300) == 1 &&
        twainport::SetTwainLayout(connection, {0, 0, 2000, 2000}) == 1 &&
        twainport::SetTwainADF(connection, 1, 0) == 1) {
        void* dib = nullptr;
        twainport::NoTransferProgress progress;
        twainport::ReadResult result = twainport::ReadResult::MorePages;
        while (result == twainport::ReadResult::MorePages) {
            result = twainport::ReadTwain(connection, nullptr, &dib, flags, progress);
            if (result == twainport::ReadResult::MorePages ||
                result == twainport::ReadResult::LastPage) {
                ++pages;
            }
        }
        GlobalBlockFree(dib);
    }
    twainport::CloseTwain(connection);
    return pages;
}

void TenPages(benchmark::State& state, unsigned flags) {
    Home();
    for (auto _ : state) {
        if (ReadTenPages(flags) != kPages) {
            state.SkipWithError("the library did not read ten pages");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

void BM_TenPagesByStrips(benchmark::State& state) {
    TenPages(state, twainport::kReadRowExactPreview);
}
BENCHMARK(BM_TenPagesByStrips)->Unit(benchmark::kMillisecond);

void BM_TenPagesNative(benchmark::State& state) {
    TenPages(state, twainport::kReadRowExactPreview | twainport::kReadNative);
}
BENCHMARK(BM_TenPagesNative)->Unit(benchmark::kMillisecond);

// scanimage of the same pages from the same backend into PNM files.
void BM_ScanimageBatch(benchmark::State& state) {
    const std::string folder = Home() + "/scanimage";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::vector<std::string> arguments{"scanimage",
                                           "--device-name=test:0",
                                           "--source=Automatic Document Feeder",
                                           "--mode=Gray",
                                           "--depth=8",
                                           "--resolution=300",
                                           "-l",
                                           "0",
                                           "-t",
                                           "0",
                                           "-x",
                                           "200",
                                           "-y",
                                           "200",
                                           "--format=pnm",
                                           "--batch=" + folder + "/page%d.pnm"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        state.ResumeTiming();
        pid_t child = 0;
        int status = 0;
        if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child) {
            state.SkipWithError("scanimage did not run");
            break;
        }
        state.PauseTiming();
        const auto files = std::distance(std::filesystem::directory_iterator(folder),
                                         std::filesystem::directory_iterator());
        state.ResumeTiming();
        if (files != kPages) {
            state.SkipWithError("scanimage did not write ten pages");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_ScanimageBatch)->Unit(benchmark::kMillisecond);

const bool kComparedStrips =
    ComparePeer({.ours = "BM_TenPagesByStrips", .peer = "BM_ScanimageBatch", .goal = 1.2});
const bool kComparedNative =
    ComparePeer({.ours = "BM_TenPagesNative", .peer = "BM_ScanimageBatch", .goal = 1.2});

}  // namespace
