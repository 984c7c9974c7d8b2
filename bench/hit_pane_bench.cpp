// The search sheet's hit pane (860 x 360, offscreen or on the X server
// QT_QPA_PLATFORM names) over a desktop of 20 folders whose documents all
// have stored thumbnails and were all found by the last search: the stored
// hits shown again as the sheet does when it opens, to the first painted
// screen, for 100 hits (5 a folder, the default largest number) and for 1,000
// (50 a folder), with where the time goes (the enumeration alone, the cells,
// the paint); the whole sheet opened as the search command opens it, to its
// first painted screen; and a scroll step through the 1,000 hits. The peer is
// a plain Qt icon list of the same pictures, decoded from the same bytes and
// painted.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "app/hit_pane_host.h"
#include "app/hit_sheet.h"
#include "app/hit_thumbnail_records.h"
#include "app/search_dlg.h"
#include "app/stored_hits.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "panes/thumbnail_pane.h"
#include "search/search_db.h"
#include "store/item_holder.h"
#include "tests/panes/pane_fixture.h"
#include "tests/search/hit_desktop.h"
#include "tests/search/search_db_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFolders = 20;
constexpr QSize kPaneSize(860, 360);

const bool compared100 = ComparePeer(
    {.ours = "BM_ShowStoredHits/100", .peer = "BM_PlainIconList/100", .goalSeconds = 0.1});
const bool compared1000 =
    ComparePeer({.ours = "BM_ShowStoredHits/1000", .peer = "BM_PlainIconList/1000"});
const bool comparedSheet =
    ComparePeer({.ours = "BM_OpenSheet/100", .peer = "BM_PlainIconList/100", .goalSeconds = 0.1});
const bool comparedScroll = ComparePeer(
    {.ours = "BM_ScrollStep", .peer = "BM_PlainIconListScrollStep", .goalSeconds = 0.016});

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Pictures of thumbnail size in a few colours, with gradients so that they
// do not encode to almost nothing.
const std::vector<search_testing::StoredPicture>& Pictures() {
    static const std::vector<search_testing::StoredPicture> pictures = [] {
        std::vector<search_testing::StoredPicture> made;
        for (int hue = 0; hue < 360; hue += 45) {
            QImage image(120, 160, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixelColor(x, y, QColor::fromHsv(hue, 40 + x, 100 + y / 2));
            made.push_back({pane_testing::PngBytes(image), image.width(), image.height()});
        }
        return made;
    }();
    return pictures;
}

// The sheet's answers the pane does not need here.
class QuietSheet final : public HitSheet {
public:
    void OpenHit(int, int) override {}
    void HitsRemoved(int) override {}
    void OnSheetCommand(int) override {}
    int LauncherSlotCount() const override { return 0; }
    std::string LauncherMenuString(int) const override { return {}; }
    std::string LastExportPath() const override { return {}; }
    void SetLastExportPath(const std::string&) override {}
};

// A desktop with `hits` documents searched without conditions, in the
// private HOME (removed when the run ends), and the sheet's pane over its
// hits, shown.
class HitDesktop {
public:
    explicit HitDesktop(int hits)
        : root(std::string(std::getenv("HOME")) + "/デスクトップ" + std::to_string(hits)) {
        std::filesystem::create_directories(root);
        search_testing::MakeHitDesktop(root, {.folders = kFolders, .perFolder = hits / kFolders},
                                       Pictures());
        ready = db.Open(root) && db.SetStringCondition(0, {}, 0, false) &&
                db.NewSearch(root, true) && db.GetHitCount() == hits;
        pane.resize(kPaneSize);
        pane.show();
        QCoreApplication::processEvents();
    }

    const std::string root;
    search::CSearchDB db{search_testing::NoOfficeSuite()};
    ItemHolder hits;
    SettingsBlock settings;
    HitThumbnailRecords records{{.db = db, .hits = hits, .settings = settings}};
    QuietSheet sheet;
    HitPaneHost host{sheet};
    CThumbnailPane pane{CThumbnailPane::kHitMode, records, host, nullptr, nullptr};
    bool ready = false;
};

// The application and the build's folders, made ready once.
void PrepareRun() {
    Application();
    static const bool folders = (search_testing::UseBuildFolders(), true);
    (void)folders;
}

HitDesktop& TheDesktop(int hits) {
    PrepareRun();
    // Made once and never destroyed: its widgets would outlive the
    // application's state at exit.
    static std::map<int, HitDesktop*> desktops;
    HitDesktop*& desktop = desktops[hits];
    if (desktop == nullptr) desktop = new HitDesktop(hits);
    return *desktop;
}

// The enumeration alone: every stored hit read, nothing shown.
double EnumerationSeconds(search::CSearchDB& db) {
    const Clock::time_point start = Clock::now();
    if (db.GetFirstHit()) {
        for (;;) {
            search::HitRecord hit;
            std::int32_t end = 1;
            if (!db.GetNextHit(hit, end) || end != 0) break;
        }
    }
    db.PostHit();
    return Seconds(start, Clock::now());
}

// The stored hits into the pane as the sheet shows them when it opens (its
// waiting window included), then the first screen painted.
void BM_ShowStoredHits(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    HitDesktop& desktop = TheDesktop(count);
    if (!desktop.ready) return state.SkipWithError("the desktop could not be made");
    double showing = 0;
    double painting = 0;
    double enumerating = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const StoredHits shown = ShowStoredHits(
            {.db = desktop.db, .hits = desktop.hits, .pane = desktop.pane, .largest = count});
        const Clock::time_point filled = Clock::now();
        desktop.pane.viewport()->repaint();
        QCoreApplication::processEvents();
        const Clock::time_point painted = Clock::now();
        showing += Seconds(start, filled);
        painting += Seconds(filled, painted);
        state.PauseTiming();
        if (shown.shown != count) state.SkipWithError("hits missing");
        enumerating += EnumerationSeconds(desktop.db);
        state.ResumeTiming();
    }
    const double runs =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["enumeration_ms"] = enumerating * 1000 / runs;
    state.counters["cells_ms"] = (showing - enumerating) * 1000 / runs;
    state.counters["paint_ms"] = painting * 1000 / runs;
}
BENCHMARK(BM_ShowStoredHits)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A desktop of its own with `hits` documents found by a search whose
// database is closed again, so that the sheet can open it; empty when it
// could not be made.
std::string SearchedDesktop(int hits) {
    const std::string root = std::string(std::getenv("HOME")) + "/シート" + std::to_string(hits);
    std::filesystem::create_directories(root);
    search_testing::MakeHitDesktop(root, {.folders = kFolders, .perFolder = hits / kFolders},
                                   Pictures());
    search::CSearchDB db{search_testing::NoOfficeSuite()};
    const bool searched = db.Open(root) && db.SetStringCondition(0, {}, 0, false) &&
                          db.NewSearch(root, true) && db.GetHitCount() == hits;
    return searched ? root : std::string();
}

// The sheet made, its search database opened, its conditions reset and its
// loop run over a frame window, as the search command does; the loop shows
// the stored hits and ends once the first screen is painted.
void BM_OpenSheet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PrepareRun();
    const std::string root = SearchedDesktop(count);
    if (root.empty()) return state.SkipWithError("the desktop could not be made");
    ProfileStore profile{root + ".conf"};
    SettingsBlock settings;
    int hitMax = count;
    std::string exportPath;
    const SearchSheetFrame frame{.hitMax = hitMax,
                                 .settings = settings,
                                 .profile = profile,
                                 .launcherMenus = {},
                                 .lastExportPath = exportPath,
                                 .imagingControl = [] { return nullptr; }};
    QWidget frameWindow;
    frameWindow.resize(1000, 700);
    frameWindow.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        CSearchDlg sheet(frame);
        if (!sheet.OpenWorkDatabase(root)) return state.SkipWithError("not opened");
        sheet.SetSearchFolder(root);
        sheet.ResetCriteria();
        QTimer::singleShot(0, &sheet, [&sheet] {
            sheet.repaint();
            sheet.EndSheet(0);
        });
        sheet.RunModalLoop(frameWindow);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSheet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One wheel notch (120 pixels) down through the 1,000 hits, from the scroll
// to the repaint done; back to the top at the end.
void BM_ScrollStep(benchmark::State& state) {
    HitDesktop& desktop = TheDesktop(1000);
    if (!desktop.ready) return state.SkipWithError("the desktop could not be made");
    ShowStoredHits({.db = desktop.db, .hits = desktop.hits, .pane = desktop.pane, .largest = 1000});
    QScrollBar& bar = *desktop.pane.verticalScrollBar();
    double slowest = 0;
    for (auto _ : state) {
        if (bar.value() >= bar.maximum()) bar.setValue(0);
        const Clock::time_point start = Clock::now();
        bar.setValue(bar.value() + 120);
        desktop.pane.viewport()->repaint();
        const double took = Seconds(start, Clock::now());
        state.SetIterationTime(took);
        slowest = std::max(slowest, took);
        QCoreApplication::processEvents();
    }
    state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peer: a plain Qt icon list of as many pictures decoded from the same
// stored bytes, shown and painted.
std::unique_ptr<QListWidget> PlainIconList(int count) {
    auto list = std::make_unique<QListWidget>();
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(120, 160));
    list->resize(kPaneSize);
    const std::vector<search_testing::StoredPicture>& pictures = Pictures();
    for (int i = 0; i < count; ++i) {
        const search_testing::StoredPicture& picture =
            pictures[static_cast<std::size_t>(i) % pictures.size()];
        QImage image;
        image.loadFromData(picture.bytes.data(), static_cast<int>(picture.bytes.size()), "PNG");
        list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i)));
    }
    list->show();
    return list;
}

void BM_PlainIconList(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        const std::unique_ptr<QListWidget> list = PlainIconList(static_cast<int>(state.range(0)));
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainIconList)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlainIconListScrollStep(benchmark::State& state) {
    Application();
    const std::unique_ptr<QListWidget> list = PlainIconList(1000);
    QCoreApplication::processEvents();
    QScrollBar& bar = *list->verticalScrollBar();
    for (auto _ : state) {
        if (bar.value() >= bar.maximum()) bar.setValue(0);
        const Clock::time_point start = Clock::now();
        bar.setValue(bar.value() + 120);
        list->viewport()->repaint();
        state.SetIterationTime(Seconds(start, Clock::now()));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainIconListScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
