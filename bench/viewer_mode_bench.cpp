// The viewer mode over a folder of 500 documents in the main window
// (offscreen, or on the X server QT_QPA_PLATFORM names), the document's page
// an A4 page at 300 dpi as a 24-bit JPEG: entering the viewer from the
// thumbnail pane (position order) and from the list pane (title order) until
// the first page is painted; stepping to the next document (the save step,
// the page loaded and painted); the pieces the time goes to (the document
// list alone in each order); and as the peer, the imaging control's bare
// decode of the same page in the same run.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFile>
#include <memory>

#include "app/core/command_ids.h"
#include "bench/a4_pages.h"
#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "platform/imaging/imaging_control.h"
#include "viewer/viewer_mode.h"
#include "viewer/viewer_title_bar.h"

namespace {

// The first page's decode is most of entering: entering may take a fifth
// more than the decode alone; the document list of 500 documents, the part
// that grows with the folder, has 50 ms.
const bool compared[] = {
    ComparePeer({.ours = "BM_EnterViewer/13", .peer = "BM_DecodePage", .goal = 1.2}),
    ComparePeer({.ours = "BM_EnterViewer/1", .peer = "BM_DecodePage", .goal = 1.2}),
    ComparePeer({.ours = "BM_FillDocumentList/13", .peer = "BM_DecodePage", .goalSeconds = 0.05}),
    ComparePeer({.ours = "BM_FillDocumentList/1", .peer = "BM_DecodePage", .goalSeconds = 0.05}),
    ComparePeer({.ours = "BM_NextDocument", .peer = "BM_DecodePage", .goalSeconds = 0.2}),
};

Browser& TheBrowser() {
    static auto* browser = [] {
        auto* made = new Browser(FillFolder, [](ProfileStore& profile) {
            return std::make_unique<CViewerMode>(profile);
        });
        made->SelectAndWaitForPaint(made->Item("big"));
        // The shown pages of the first two stacks (their second pages).
        for (int stack : {1, 2}) {
            const std::string page = made->Big() + "/" + TitleOf(stack) + "-2.jpg";
            QFile::copy(QString::fromStdString(A4Pages::Get().Path("jpeg", 300)),
                        QString::fromStdString(page));
        }
        return made;
    }();
    return *browser;
}

CViewerMode& Mode(Browser& browser) {
    return static_cast<CViewerMode&>(browser.Viewer());
}

int IndexOfFirstStack(Browser& browser) {
    ItemHolder& holder = browser.Document().Holder();
    for (int i = 0; i < holder.GetSize(); ++i)
        if (holder.GetAt(i).Key() == ObjectKey{ObjectKey::kStack, 1}) return i;
    std::abort();
}

// The order code 13 enters from the thumbnail pane, 1 from the list pane
// with no column sorted.
void EnterFromPane(Browser& browser, int order) {
    browser.Router().Execute(order == 1 ? kCmdListMode : kCmdThumbnailMode);
    QCoreApplication::processEvents();
}

void BM_EnterViewer(benchmark::State& state) {
    Browser& browser = TheBrowser();
    EnterFromPane(browser, static_cast<int>(state.range(0)));
    const int index = IndexOfFirstStack(browser);
    for (auto _ : state) {
        browser.View().EnterViewerMode(index);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (Mode(browser).TitleBar()->DocumentCombo()->count() != kDocuments)
            state.SkipWithError("document list incomplete");
        browser.View().LeaveViewerMode(true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    EnterFromPane(browser, 13);
}
BENCHMARK(BM_EnterViewer)->Arg(13)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillDocumentList(benchmark::State& state) {
    Browser& browser = TheBrowser();
    EnterFromPane(browser, static_cast<int>(state.range(0)));
    browser.View().EnterViewerMode(IndexOfFirstStack(browser));
    for (auto _ : state)
        Mode(browser).FillDocumentCombo();
    browser.View().LeaveViewerMode(true);
    EnterFromPane(browser, 13);
}
BENCHMARK(BM_FillDocumentList)->Arg(13)->Arg(1)->Unit(benchmark::kMillisecond);

// From the first stack to the second and back, one step per iteration.
void BM_NextDocument(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.View().EnterViewerMode(IndexOfFirstStack(browser));
    QCoreApplication::processEvents();
    bool forward = true;
    for (auto _ : state) {
        browser.Router().Execute(forward ? kCmdViewerNextDocument : kCmdViewerPreviousDocument);
        QCoreApplication::processEvents();
        forward = !forward;
    }
    if (Mode(browser).DocumentIndex() > 1) state.SkipWithError("stepped too far");
    browser.View().LeaveViewerMode(true);
}
BENCHMARK(BM_NextDocument)->Unit(benchmark::kMillisecond);

void BM_DecodePage(benchmark::State& state) {
    const std::string path = A4Pages::Get().Path("jpeg", 300);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(control.image().pixels.constBits());
    }
}
BENCHMARK(BM_DecodePage)->Unit(benchmark::kMillisecond);

}  // namespace
