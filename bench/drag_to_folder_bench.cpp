// Dragging documents onto a folder of the tree in the main window (1200 x
// 800): moving the 100 three-page documents (300 JPEG pages of A4 at 200
// dpi) of the folder of 500 into another folder of the same file system,
// from the release to the pane flowed again, against `cp` of the same 300
// files into a folder and `rm` of the sources; and one step of that drag
// over the tree (100 outlines moved, the folder under the pointer found and
// highlighted), against Qt's rubber band moved over a plain window. The
// documents move back and forth between the two folders, one way per
// iteration, and so do the peer's files.
#include <benchmark/benchmark.h>

#include <QCursor>
#include <QProcess>
#include <chrono>
#include <filesystem>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/frame_step.h"
#include "bench/peer_comparison.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"

namespace {

constexpr double kFrameSeconds = 0.016;

const bool compared =
    ComparePeer({.ours = "BM_Move100DocumentsByDrag", .peer = "BM_CopyThenRemove300Files"}) &&
    ComparePeer({.ours = "BM_DragStepOverTheTree",
                 .peer = "BM_PlainRubberBandStep",
                 .goalSeconds = kFrameSeconds});

// The page files of the documents' stacks, as the folder's rows name them.
std::vector<std::string> StackPageFiles() {
    std::vector<std::string> names;
    for (int stack = 1; stack <= kStacks; ++stack) {
        for (int page = 1; page <= kPagesPerStack; ++page)
            names.push_back(TitleOf(stack) + "-" + std::to_string(page) + ".jpg");
    }
    return names;
}

void FillWithPages(const std::string& folder) {
    FillFolder(folder);
    const std::string page = A4Pages::Get().Path("jpeg", 200);
    for (const std::string& name : StackPageFiles())
        std::filesystem::copy_file(page, platform::JoinPath(folder, name));
}

// Which of "big" and "small" holds the 100 documents now.
int documentsIn = 0;

QTreeWidgetItem* FolderItem(Browser& browser, int which) {
    return browser.Item(which == 0 ? "big" : "small");
}

Browser& TheBrowser() {
    static auto* browser = new Browser(FillWithPages);
    return *browser;
}

// Selects the cells of the shown folder's stacks; their number.
int SelectStacks(Browser& browser) {
    CThumbnailPane& pane = browser.Pane();
    pane.SelectOnly(-1);
    int selected = 0;
    for (int i = 0; i < pane.CellCount(); ++i) {
        if (browser.Document().Holder().GetAt(i).Kind != ObjectKey::kStack) continue;
        pane.Cell(i)->SetSelected(true);
        ++selected;
    }
    return selected;
}

// The centre of a tree folder on the screen.
QPoint Over(Browser& browser, QTreeWidgetItem* item) {
    CFolderTree& tree = browser.Tree();
    return tree.viewport()->mapToGlobal(tree.visualItemRect(item).center());
}

// Drags the selected cells over `target` and lets them go there: the
// release is the time taken.
double DropOn(Browser& browser, QTreeWidgetItem* target) {
    CThumbnailPane& pane = browser.Pane();
    QWidget& client = *pane.viewport();
    const QPoint from(client.width() / 2, client.height() / 2);
    QCursor::setPos(client.mapToGlobal(from));
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    const QPoint over = Over(browser, target);
    QCursor::setPos(over);
    pane.TrackCellDrag(false, over - client.mapToGlobal(from));
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    pane.EndCellDrag(false, client.mapFromGlobal(over));
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Move100DocumentsByDrag(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        browser.SelectAndWaitForPaint(FolderItem(browser, documentsIn));
        if (SelectStacks(browser) != kStacks) state.SkipWithError("stacks missing");
        const int before = browser.Cells();
        state.SetIterationTime(DropOn(browser, FolderItem(browser, 1 - documentsIn)));
        if (browser.Cells() != before - kStacks) state.SkipWithError("not moved");
        documentsIn = 1 - documentsIn;
    }
}
BENCHMARK(BM_Move100DocumentsByDrag)->UseManualTime()->Unit(benchmark::kMillisecond);

// `cp` of the 300 page files into the other folder, then `rm` of the
// sources, each program started once with every name.
void BM_CopyThenRemove300Files(benchmark::State& state) {
    const std::string root(platform::FolderOf(TheBrowser().Big()));
    const std::string folders[] = {platform::JoinPath(root, "peer-a"),
                                   platform::JoinPath(root, "peer-b")};
    for (const std::string& folder : folders) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    const std::string page = A4Pages::Get().Path("jpeg", 200);
    for (const std::string& name : StackPageFiles())
        std::filesystem::copy_file(page, platform::JoinPath(folders[0], name));
    int from = 0;
    for (auto _ : state) {
        QStringList copy;
        QStringList remove;
        for (const std::string& name : StackPageFiles()) {
            copy << QString::fromStdString(platform::JoinPath(folders[from], name));
            remove << copy.back();
        }
        copy << QString::fromStdString(folders[1 - from]);
        const auto start = std::chrono::steady_clock::now();
        const bool done =
            QProcess::execute("cp", copy) == 0 && QProcess::execute("rm", remove) == 0;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) state.SkipWithError("cp or rm failed");
        from = 1 - from;
    }
}
BENCHMARK(BM_CopyThenRemove300Files)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outlines of 100 selected cells following the pointer from one tree
// folder to another, the drop highlight following.
void BM_DragStepOverTheTree(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.SelectAndWaitForPaint(FolderItem(browser, documentsIn));
    CThumbnailPane& pane = browser.Pane();
    if (SelectStacks(browser) != kStacks) state.SkipWithError("stacks missing");
    QWidget& client = *pane.viewport();
    QPoint at = client.mapToGlobal(QPoint(client.width() / 2, client.height() / 2));
    QCursor::setPos(at);
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    const QPoint targets[] = {Over(browser, FolderItem(browser, 1 - documentsIn)),
                              Over(browser, browser.Tree().RootItem())};
    int step = 0;
    for (auto _ : state) {
        const QPoint to = targets[step++ % 2];
        const QPoint delta = to - at;
        at = to;
        QCursor::setPos(at);
        TimeStep(state, [&] { pane.TrackCellDrag(false, delta); });
    }
    // Let go over the folder shown, where nothing is done.
    const QPoint shown = Over(browser, FolderItem(browser, documentsIn));
    QCursor::setPos(shown);
    pane.TrackCellDrag(false, shown - at);
    pane.EndCellDrag(false, client.mapFromGlobal(shown));
}
BENCHMARK(BM_DragStepOverTheTree)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRubberBandStep(benchmark::State& state) {
    PlainRubberBandStep(state);
}
BENCHMARK(BM_PlainRubberBandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
