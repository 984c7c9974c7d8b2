// One HTML page's picture as the import takes it (headless Chromium with a
// private profile, no scripts, no network, the picture put into an 800 x 800
// image of the imaging control), against the bare
// "chromium --headless --screenshot" run on the same page. Each run starts
// the browser: its start-up is most of the time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/peer_comparison.h"
#include "import/html_page_capture.h"
#include "platform/imaging/imaging_control.h"
#include "platform/outside_process.h"
#include "platform/paths.h"

namespace {

// A folder of the benchmark's own with the page in it, removed at the end.
class PageFolder {
public:
    PageFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mbhtmlbench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        std::filesystem::create_directory(root_ + "/work");
        std::filesystem::create_directory(root_ + "/home");
        FILE* page = std::fopen(Page().c_str(), "w");
        std::fputs(
            "<html><body style='margin:0;background:#e0f0ff'><h1>見積書</h1>"
            "<table border=1><tr><td>品名</td><td>数量</td></tr><tr><td>用紙</td><td>10</td>"
            "</tr></table><div style='width:300px;height:300px;background:#c03030'></div>"
            "</body></html>",
            page);
        std::fclose(page);
    }
    ~PageFolder() { std::filesystem::remove_all(root_); }
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;

    std::string Page() const { return root_ + "/page.html"; }
    std::string Path(const char* name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

const PageFolder& Folder() {
    static const PageFolder folder;
    return folder;
}

void HtmlCapture(benchmark::State& state) {
    const HtmlRenderer renderer{.program = platform::FindProgram("chromium"),
                                .workArea = Folder().Path("work")};
    if (renderer.program.empty()) return state.SkipWithError("chromium is not installed");
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (RunHtmlCapture(control, Folder().Page(), renderer) != 1)
            state.SkipWithError("no picture");
    }
}

void BareScreenshot(benchmark::State& state) {
    const std::string program = platform::FindProgram("chromium");
    if (program.empty()) return state.SkipWithError("chromium is not installed");
    std::vector<std::string> arguments{"--headless", "--screenshot=" + Folder().Path("bare.png"),
                                       platform::FileUrl(Folder().Page())};
    if (::geteuid() == 0) arguments.insert(arguments.begin(), "--no-sandbox");
    for (auto _ : state) {
        platform::OutsideProcess chromium;
        const bool started = chromium.Start({.program = program,
                                             .arguments = arguments,
                                             .home = Folder().Path("home"),
                                             .timeout = std::chrono::seconds(60)});
        if (!started || (chromium.Wait(), !chromium.Succeeded())) state.SkipWithError("failed");
    }
}

BENCHMARK(HtmlCapture)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BareScreenshot)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

const bool compared = ComparePeer({.ours = "HtmlCapture", .peer = "BareScreenshot", .goal = 1.2});

}  // namespace
