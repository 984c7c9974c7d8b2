// The search sheet's hit pane over a real search database, offscreen: the
// stored hits shown again up to the largest number with the count the sheet
// shows, the cells' pictures before and after an enumeration, the actions
// that end the sheet with the chosen hit, and deletions lowering the count.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/core/settings_block.h"
#include "app/hit_pane_host.h"
#include "app/hit_sheet.h"
#include "app/hit_thumbnail_records.h"
#include "app/stored_hits.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/private_messages.h"
#include "search/hit_choice.h"
#include "search/search_db.h"
#include "store/item_holder.h"
#include "tests/panes/own_trash.h"
#include "tests/panes/pane_fixture.h"
#include "tests/search/hit_desktop.h"
#include "tests/search/search_db_test_support.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

std::vector<search_testing::StoredPicture> Pictures() {
    std::vector<search_testing::StoredPicture> pictures;
    for (const QColor& colour : kColours)
        pictures.push_back({pane_testing::PngBytes(pane_testing::Solid(colour, 100, 80)), 100, 80});
    return pictures;
}

// The sheet as its hit pane reaches it: a chosen hit is read as the sheet
// reads it when it ends.
class FakeHitSheet final : public HitSheet {
public:
    FakeHitSheet(search::CSearchDB& db, ItemHolder& hits) : db_(db), hits_(hits) {}

    void OpenHit(int index, int action) override {
        chosen.push_back(search::ReadHitChoice(db_, hits_.GetAt(index), action));
    }
    void HitsRemoved(int count) override { hitCount = LowerHitCount(hitCount, count); }
    void OnSheetCommand(int id) override { commands.push_back(id); }
    int LauncherSlotCount() const override { return 0; }
    std::string LauncherMenuString(int) const override { return {}; }
    std::string LastExportPath() const override { return {}; }
    void SetLastExportPath(const std::string&) override {}

    std::vector<search::HitChoice> chosen;
    std::vector<int> commands;
    int hitCount = 0;

private:
    search::CSearchDB& db_;
    ItemHolder& hits_;
};

// A desktop searched without conditions, and the sheet's pane over its hits.
class HitPaneFixture {
public:
    explicit HitPaneFixture(const std::string& home, search_testing::HitDesktopShape shape)
        : root(home + "/デスクトップ") {
        testing_support::EnsureApplication();
        search_testing::UseBuildFolders();
        std::filesystem::create_directories(root);
        folders = search_testing::MakeHitDesktop(root, shape, Pictures());
        EXPECT_TRUE(db.Open(root)) << db.LastError();
        EXPECT_TRUE(db.SetStringCondition(0, {}, 0, false));
        EXPECT_TRUE(db.NewSearch(root, true)) << db.LastError();
        pane = std::make_unique<CThumbnailPane>(CThumbnailPane::kHitMode, records, host, nullptr,
                                                nullptr);
        pane->resize(640, 480);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    StoredHits Show(int largest, int storedCount) {
        return ShowStoredHits({.db = db,
                               .hits = hits,
                               .pane = *pane,
                               .largest = largest,
                               .storedCount = storedCount});
    }

    // The colour in the middle of cell `index`'s picture as painted now.
    QColor PictureColour(int index) {
        const CThumbnailCell* cell = pane->Cell(index);
        if (cell == nullptr) return {};
        const QPoint centre = QRect(cell->mapTo(pane.get(), QPoint(0, 0)), cell->size()).center();
        return pane->grab().toImage().pixelColor(centre);
    }
    // The colour the hit at `index` was stored with.
    QColor StoredColour(int index) {
        return kColours[(hits.GetAt(index).Number - 1) % std::size(kColours)];
    }

    const std::string root;
    std::vector<std::string> folders;
    search::CSearchDB db{search_testing::NoOfficeSuite()};
    ItemHolder hits;
    SettingsBlock settings;
    HitThumbnailRecords records{{.db = db, .hits = hits, .settings = settings}};
    FakeHitSheet sheet{db, hits};
    HitPaneHost host{sheet};
    std::unique_ptr<CThumbnailPane> pane;
};

// 250 stored hits in five folders, made once for the tests that only read.
class StoredHitsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new testing_support::TempDir;
        fixture = new HitPaneFixture(home->path(), {.folders = 5, .perFolder = 50});
    }
    static void TearDownTestSuite() {
        delete fixture;
        delete home;
    }

    static inline testing_support::TempDir* home = nullptr;
    static inline HitPaneFixture* fixture = nullptr;
};

TEST_F(StoredHitsTest, TheLastSearchsHitsAreShownUpToTheLargestNumber) {
    ASSERT_EQ(fixture->db.GetHitCount(), 250);
    const struct {
        int largest;
        int storedCount;
        StoredHits expected;
    } cases[] = {
        // More hits than shown: the count kept when the sheet last ended.
        {100, 250, {.shown = 100, .hitCount = 250, .narrowing = true}},
        // A kept count below the number shown is not believed.
        {100, 40, {.shown = 100, .hitCount = -1, .narrowing = true}},
        {100, -1, {.shown = 100, .hitCount = -1, .narrowing = true}},
        // All shown: the number shown, whatever was kept.
        {250, 7, {.shown = 250, .hitCount = 250, .narrowing = true}},
        {1000, -1, {.shown = 250, .hitCount = 250, .narrowing = true}},
        {10, 250, {.shown = 10, .hitCount = 250, .narrowing = true}},
    };
    for (const auto& c : cases) {
        const StoredHits shown = fixture->Show(c.largest, c.storedCount);
        EXPECT_EQ(shown.shown, c.expected.shown) << c.largest << " " << c.storedCount;
        EXPECT_EQ(shown.hitCount, c.expected.hitCount) << c.largest << " " << c.storedCount;
        EXPECT_EQ(shown.narrowing, c.expected.narrowing) << c.largest << " " << c.storedCount;
        EXPECT_EQ(fixture->pane->CellCount(), c.expected.shown);
        EXPECT_EQ(fixture->hits.GetSize(), c.expected.shown);
        EXPECT_FALSE(fixture->db.Enumerating());
    }
}

// Every hit was handed out with its thumbnail, so the cells in view show
// their stored pictures at the first paint.
TEST_F(StoredHitsTest, ShownCellsPaintTheirStoredPictures) {
    fixture->Show(100, 250);
    QCoreApplication::processEvents();
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(fixture->PictureColour(index), fixture->StoredColour(index)) << index;
}

// A cell that must read its records while the hits are enumerated waits,
// and reads them once the enumeration ended.
TEST_F(StoredHitsTest, CellsReadTheirRecordsOnceTheEnumerationEnded) {
    fixture->Show(100, 250);
    const QColor stored = fixture->StoredColour(1);
    ASSERT_TRUE(fixture->db.GetFirstHit());
    EXPECT_FALSE(fixture->records.CanReadNow());
    fixture->pane->RefreshCell(fixture->hits.GetAt(1).Key());
    EXPECT_NE(fixture->PictureColour(1), stored);
    ASSERT_TRUE(fixture->db.PostHit());
    EXPECT_TRUE(fixture->records.CanReadNow());
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture->PictureColour(1), stored);
}

TEST_F(StoredHitsTest, NoStoredHitsShowNothingAndTheNextSearchIsNew) {
    search::CSearchDB empty{search_testing::NoOfficeSuite()};
    const testing_support::TempDir other;
    ASSERT_TRUE(empty.Open(other.path())) << empty.LastError();
    ItemHolder hits;
    const StoredHits shown = ShowStoredHits(
        {.db = empty, .hits = hits, .pane = *fixture->pane, .largest = 100, .storedCount = 250});
    EXPECT_EQ(shown.shown, 0);
    EXPECT_EQ(shown.hitCount, 0);
    EXPECT_FALSE(shown.narrowing);
    EXPECT_EQ(fixture->pane->CellCount(), 0);
}

TEST(HitCountTest, DeletionsLowerTheCountButNeverBelowZero) {
    const struct {
        int count;
        int removed;
        int expected;
    } cases[] = {{250, 2, 248}, {1, 3, 0}, {0, 0, 0}, {-1, 2, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LowerHitCount(c.count, c.removed), c.expected) << c.count << " " << c.removed;
}

// A small desktop per test: the tests change it.
class HitPaneTest : public testing::Test {
protected:
    testing_support::TempDir home;
    pane_testing::OwnTrash trash{home / "data"};
    testing_support::RecordingPrompterScope prompts;
    HitPaneFixture fixture{home.path(), {.folders = 2, .perFolder = 3}};
};

// A double click opens the hit; the cell menu's commands show it in the
// viewer or show its folder: each hands the sheet the hit's folder and
// document.
TEST_F(HitPaneTest, TheCellsActionsChooseTheHit) {
    ASSERT_EQ(fixture.Show(100, -1).shown, 6);
    CThumbnailPane& pane = *fixture.pane;
    QCoreApplication::processEvents();
    QTest::mouseDClick(pane.Cell(4), Qt::LeftButton, {}, pane.Cell(4)->rect().center());
    QCoreApplication::processEvents();
    platform::SendPrivateMessage(&pane, WM_THUMB_SHOW_IN_VIEWER, 1);
    platform::SendPrivateMessage(&pane, WM_THUMB_SHOW_FOLDER, 3);
    const std::vector<std::pair<int, int>> expected = {{4, 1}, {1, 2}, {3, 3}};
    ASSERT_EQ(fixture.sheet.chosen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto [index, action] = expected[i];
        const search::HitChoice& choice = fixture.sheet.chosen[i];
        const ItemEntry& entry = fixture.hits.GetAt(index);
        EXPECT_EQ(choice.action, action);
        EXPECT_EQ(choice.folder, fixture.folders.at(static_cast<std::size_t>(entry.FolderNo - 1)));
        EXPECT_EQ(choice.kind, ObjectKey::kItem);
        EXPECT_EQ(choice.number, entry.Number);
    }
}

// Deleted hits leave their folders' records, the pane and the holder, and
// the count the sheet shows goes down by as many.
TEST_F(HitPaneTest, DeletingHitsLowersTheCount) {
    const StoredHits shown = fixture.Show(100, -1);
    fixture.sheet.hitCount = shown.hitCount;
    CThumbnailPane& pane = *fixture.pane;
    const ItemEntry first = fixture.hits.GetAt(1);
    const ItemEntry second = fixture.hits.GetAt(4);
    pane.SelectOnly(1);
    ASSERT_TRUE(pane.Cell(4)->SetSelected(true));
    platform::SendPrivateMessage(&pane, WM_THUMB_DELETE);
    EXPECT_EQ(fixture.sheet.hitCount, 4);
    EXPECT_EQ(pane.CellCount(), 4);
    EXPECT_EQ(fixture.hits.GetSize(), 4);
    for (const ItemEntry& gone : {first, second}) {
        ItemInfo item;
        EXPECT_FALSE(fixture.db.GetItemInfoInFolder(gone.FolderNo, gone.Number, item));
    }
    EXPECT_EQ(trash.Files().size(), 2u);
    EXPECT_EQ(fixture.Show(100, -1).shown, 4);
}

}  // namespace
