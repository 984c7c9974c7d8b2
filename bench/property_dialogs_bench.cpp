// The property dialogs of the main window's thumbnail pane (offscreen or on
// the X server QT_QPA_PLATFORM names) over a folder holding a document of
// 200 pages and a single item, each shown page an A4 colour JPEG at 200 dpi:
// from the command to the dialog shown and painted, its records and words
// read and its page file loaded for the image facts. The peer is a plain Qt
// dialog of as many fields with a list of 200 entries that loads the same
// picture, shown and painted; each of ours has to open within 100 ms.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QLineEdit>
#include <chrono>

#include "bench/a4_pages.h"
#include "bench/browser_window.h"
#include "bench/peer_comparison.h"
#include "panes/document_properties.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "store/item_holder.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

constexpr int kPages = 200;
constexpr int kShownPage = 100;
constexpr int kFields = 14;

const bool comparedItem = ComparePeer(
    {.ours = "BM_OpenItemProperty", .peer = "BM_OpenPlainFormDialog", .goalSeconds = 0.1});
const bool comparedStack = ComparePeer(
    {.ours = "BM_OpenStackProperty", .peer = "BM_OpenPlainFormDialog", .goalSeconds = 0.1});

std::string PageTitle(int page) {
    return "会議資料 " + std::to_string(page) + "頁";
}

// The document of `kPages` pages showing page `kShownPage`, and the single
// item "単票"; the shown page and the item have their files.
void FillPropertyFolder(const std::string& folder) {
    CopyTemplate(folder);
    {
        SqlConnection db;
        db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        transaction.Begin();
        db.Execute(
            "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo, OfficialDate) "
            "VALUES(1, ?, ?, 20240301)",
            {std::string("会議資料"), kShownPage});
        const auto addItem = [&](int itemNo, const std::string& title, SqlValue stackNo,
                                 SqlValue pageNo) {
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate, "
                "StackNo, PageNo) VALUES(?, ?, 'jpg', 1, 20240301, ?, ?)",
                {itemNo, title + ".jpg", stackNo, pageNo});
        };
        for (int page = 1; page <= kPages; ++page)
            addItem(page, PageTitle(page), 1, page);
        addItem(kPages + 1, "単票", nullptr, nullptr);
        transaction.Commit();
    }
    const QString page = QString::fromStdString(A4Pages::Get().Path("jpeg", 200));
    for (const std::string& title : {PageTitle(kShownPage), std::string("単票")}) {
        if (!QFile::copy(page, QString::fromStdString(platform::JoinPath(folder, title + ".jpg"))))
            std::abort();
    }
}

Browser& TheBrowser() {
    static auto* browser = new Browser(FillPropertyFolder);
    return *browser;
}

// Runs the properties of the document named `name` again and again; each
// iteration is the time from the call to the dialog shown and painted.
void OpenProperties(benchmark::State& state, const std::string& name, bool stack) {
    Browser& browser = TheBrowser();
    browser.Document().SelectFolder(browser.Big(), false);
    browser.Document().MakeListForThumbView(browser.Big() + "/", true);
    CThumbnailPane& pane = browser.Pane();
    ItemHolder& holder = pane.Records().Holder();
    int index = 0;
    while (index < holder.GetSize() && holder.GetAt(index).Name != name)
        ++index;
    if (index == holder.GetSize()) return state.SkipWithError("document missing");
    std::chrono::steady_clock::time_point start;
    testing_support::ScriptedModalRunner runner([&](QDialog& dialog) {
        if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
        dialog.repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        dialog.reject();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        ItemEntry& entry = holder.GetAt(index);
        const document_properties::Ending ending =
            stack ? document_properties::EditStackProperties(pane.Records(), entry, &pane, today)
                  : document_properties::EditItemProperties(pane.Records(), entry, &pane, today);
        if (ending != document_properties::Ending::Cancelled) state.SkipWithError("not shown");
    }
}

void BM_OpenItemProperty(benchmark::State& state) {
    OpenProperties(state, "単票.jpg", false);
}
BENCHMARK(BM_OpenItemProperty)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenStackProperty(benchmark::State& state) {
    OpenProperties(state, "会議資料", true);
}
BENCHMARK(BM_OpenStackProperty)->UseManualTime()->Unit(benchmark::kMillisecond);

// A form of as many line edits and a list of the pages' names, the same
// picture loaded for its size: shown and painted.
void BM_OpenPlainFormDialog(benchmark::State& state) {
    TheBrowser();
    const QString page = QString::fromStdString(A4Pages::Get().Path("jpeg", 200));
    for (auto _ : state) {
        QDialog dialog;
        auto* form = new QFormLayout(&dialog);
        auto* pages = new QComboBox(&dialog);
        for (int number = 1; number <= kPages; ++number)
            pages->addItem(QString::fromStdString(PageTitle(number)));
        form->addRow(QStringLiteral("ファイル名"), pages);
        const QImage picture(page);
        for (int field = 0; field < kFields; ++field)
            form->addRow(QString::number(field), new QLineEdit(QString::number(picture.width())));
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
        dialog.repaint();
    }
}
BENCHMARK(BM_OpenPlainFormDialog)->Unit(benchmark::kMillisecond);

}  // namespace
