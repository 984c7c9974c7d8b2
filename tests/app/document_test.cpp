// The document without windows: making a folder current (verified, repaired
// on the user's answer, compacted, opened), closing it (an emptied folder
// loses its database files), filling the holder and the pane in the right
// order with the right thumbnail sizes, and keeping its paths right when a
// folder moves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QGuiApplication>
#include <QSignalSpy>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "import/files/prepare_folder_database.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "store/database_use.h"
#include "store/disk_checks.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"
#include "store/sql_fault.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/app_object.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using platform::PromptAnswer;
using testing_support::ItemRow;
using testing_support::ReadFile;
using testing_support::ThumbRow;
using testing_support::UseOwnProgramFolder;
using testing_support::WriteFile;
using testing_support::WritePng;

// A 24-bit BMP of 4 x 2 pixels whose header states `pixelsPerMetre`.
void WriteBmp(const std::string& path, int pixelsPerMetre) {
    // The 54 bytes of headers are followed by two rows of 4 pixels x 3 bytes. 12 is already a
    // multiple of four, so the rows need no padding; the pixels stay zero.
    std::string bytes(54 + 2 * 12, '\0');
    // Writes `value` low byte first, as BMP fields are stored: put(10, 54, 4) leaves 54, 0, 0, 0
    // at offsets 10 to 13.
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 4, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // The same resolution goes in for both axes. Zero is what a file that states no resolution
    // carries.
    put(38, static_cast<std::uint32_t>(pixelsPerMetre), 4);
    put(42, static_cast<std::uint32_t>(pixelsPerMetre), 4);
    WriteFile(path, bytes);
}

// The names, without the folder, of the files a repair has moved aside. A folder that cannot be
// listed gives an empty list, and the order is whatever the listing gives, so a test expecting
// several names must search them all.
std::vector<std::string> AsideFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
        if (entry.name.starts_with("~mb.info-")) names.push_back(entry.name);
    return names;
}

// Drives a real CFB3Doc against recording fakes: calls to the panes end up in `windows.log`,
// thumbnails made in `import.made`, and messages and questions in `prompts.prompter`, which also
// hands out the answers a test has queued. Each test gets a new folder, profile and document.
class DocumentTest : public ::testing::Test {
protected:
    // The members, the document included, are already constructed when this body runs, so the
    // document's constructor cannot count on the three set-up calls below.
    DocumentTest() {
        testing_support::EnsureAppObject<QGuiApplication>();
        UseOwnProgramFolder();
        document.SetWindows(&windows);
        // Tests of the list pane switch the mode themselves before they fill it.
        document.SetPaneMode(PaneMode::Thumbnails);
    }

    // A document folder holding the template with the statements run on it.
    std::string Folder(const std::string& name, const std::vector<std::string>& statements = {}) {
        // The path comes back without a trailing slash; callers add one where they imitate a path
        // that ends in it. Several tests also make a second folder here merely to take the bytes
        // of its database.
        const std::string folder = dir / name;
        testing_support::MakeDocumentFolder(folder, statements);
        return folder;
    }

    static std::string Database(const std::string& folder) {
        return platform::JoinPath(folder, "info.mdb");
    }
    static std::string Backup(const std::string& folder) {
        return platform::JoinPath(folder, "info.bk");
    }
    // Anything at the path counts, a directory too, so this does not prove that a database file is
    // there.
    static bool Exists(const std::string& path) {
        return platform::KindOf(path) != platform::EntryKind::Missing;
    }

    // Writes each holder entry as "kind:number name WIDTHxHEIGHT", in holder order. Stack 1 named
    // S1 with a 100 x 140 thumbnail becomes "1:1 S1 100x140"; kind 0 is a single item, as in "0:5
    // a.jpg 80x90".
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        ItemHolder& holder = document.Holder();
        for (int i = 0; i < holder.GetSize(); ++i) {
            const ItemEntry& entry = holder.GetAt(i);
            entries.push_back(std::to_string(entry.Kind) + ":" + std::to_string(entry.Number) +
                              " " + entry.Name + " " + std::to_string(entry.ThumbSizeX) + "x" +
                              std::to_string(entry.ThumbSizeY));
        }
        return entries;
    }

    // Declared first and so destroyed last: the document, which may still have a database open in
    // this folder, goes before it.
    testing_support::TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeWindows windows;
    testing_support::FakeImport import;
    // Built from `profile` and `import`, so it must stay below both; it is then also destroyed
    // before them.
    CFB3Doc document{profile, import};
};

// Stack 1 takes the larger value of each side over its pages, 60 x 50 and 100 x 140, hence
// 100x140; stack 2 has no thumbnails and gets 77x77. b.txt is 77x77 here as well, although
// GetItemThumbSize answers 32 x 32 for such a file in ThumbSizeTest.
TEST_F(DocumentTest, SelectingAFolderCompactsOpensAndFillsStacksThenSingleItems) {
    const std::string folder = Folder(
        "docs",
        store_testing::Join({store_testing::StackStatements(1, "S1", 2, {1, 2}),
                             store_testing::StackStatements(2, "S2", 1, {3, 4}),
                             {ThumbRow(1, 60, 50), ThumbRow(2, 100, 140), ItemRow(5, "a", "jpg", 2),
                              ThumbRow(5, 80, 90), ItemRow(6, "b", "txt", 0)}}));

    document.MakeListForThumbView(folder + "/", true);

    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:1 S1 100x140", "1:2 S2 77x77",
                                                   "0:5 a.jpg 80x90", "0:6 b.txt 77x77"}));
    // The order matters as much as the calls: redrawing is off before the cells are cleared and
    // comes on again after the positions and the extent are set, with one repaint at the end. The
    // item of a stack's cell is its shown page: page 2 of stack 1 is item 2, page 1 of stack 2 is
    // item 3.
    EXPECT_EQ(windows.log, (std::vector<std::string>{
                               "redraw off", "clear cells", "cell 0 stack 1 item 2",
                               "cell 1 stack 2 item 3", "cell 2 item 5", "cell 3 item 6",
                               "position new", "extent reset report", "redraw on", "repaint"}));
    // The path went in with a trailing slash; the holder, the document and the database all keep
    // it without one.
    EXPECT_EQ(document.Holder().GetPath(), folder);
    EXPECT_EQ(document.CurrentFolderPath(), folder);
    EXPECT_EQ(document.FolderDb().GetFolderPath(), folder);
    EXPECT_TRUE(Exists(Backup(folder))) << "compacted before it was opened";
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// The check, the compaction and the pane share one connection; only a
// compaction that rewrites the files opens the new database once more.
// A scan may add as many documents as the folder's registration limit
// leaves; a full folder, or a drive with too little space, refuses it.
TEST_F(DocumentTest, TheScanCapacityIsWhatTheRegistrationLimitLeaves) {
    // One statement that inserts items 1 to `count`, named f1, f2 and so on. The recursion starts
    // with row 1 before it tests the limit, so `count` must be at least 1.
    const auto items = [](int count) {
        return std::vector<std::string>{
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate) "
            "SELECT i, 'f' || i, 'png', 1, 20240301 FROM n"};
    };
    // The limit is 500 documents: 499 leave room for 1, 500 leave none, and a folder without
    // documents or without a database has all 500. The full drive has a single document, so its
    // refusal can come from nothing but the free space, which is one byte short of 16 MiB.
    const struct {
        const char* name;
        std::optional<std::vector<std::string>> database;  // nothing: the folder has none
        std::uint64_t freeBytes;
        std::optional<std::int32_t> capacity;
        std::vector<std::string> told;
    } cases[] = {
        {"499 items", items(499), 1u << 30, 1, {}},
        {"500 items",
         items(500),
         1u << 30,
         std::nullopt,
         {"このフォルダは登録上限に達しています。\n追加登録できません。"}},
        {"an empty database", std::vector<std::string>{}, 1u << 30, 500, {}},
        {"no database", std::nullopt, 1u << 30, 500, {}},
        {"a full drive", items(1), 0xFFFFFF, std::nullopt, {"空き容量が不足しています。"}},
    };
    // The cases share one document, so each selection also closes the folder of the case before
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir / c.name;
        if (c.database) {
            Folder(c.name, *c.database);
        } else {
            // The folder exists but has no info.mdb; the capacity must then come without an open
            // database.
            std::filesystem::create_directories(folder);
        }
        document.MakeListForThumbView(folder + "/", true);
        // ScanCapacity takes no folder and answers for the current one, so the answer means
        // nothing unless the selection took effect.
        ASSERT_EQ(document.Holder().GetPath(), folder);
        // Drops whatever the selection said, so that `told` is compared with the messages of
        // ScanCapacity alone.
        prompts.prompter.shown.clear();
        // Replaces the source for the whole process, and only after the selection, which thus
        // still sees the drive's real free space.
        SetFreeSpaceSource([&c](const std::string&) { return c.freeBytes; });
        EXPECT_EQ(document.ScanCapacity(), c.capacity);
        // Must be undone before the next case selects its folder, and before later tests run. The
        // check above is an EXPECT, so a failure there does not skip this line.
        SetFreeSpaceSource({});
        EXPECT_EQ(prompts.prompter.texts(), c.told);
    }
}

// Both databases hold two documents and differ in the numbering: 1 and 2 are dense, 1 and 3 leave
// a gap. The gap alone makes the compaction rewrite the file, which costs the second opening.
TEST_F(DocumentTest, SelectingAFolderOpensItsDatabaseOnceUnlessCompactionRewritesIt) {
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        bool rewritten;
        std::size_t opens;
    };
    const Case cases[] = {
        {"dense", {ItemRow(1, "a", "txt", 0), ItemRow(2, "b", "txt", 0)}, false, 1},
        {"a deleted document", {ItemRow(1, "a", "txt", 0), ItemRow(3, "c", "txt", 0)}, true, 2},
    };
    for (const Case& c : cases) {
        const std::string folder = Folder(c.name, c.statements);
        // With no free pages in either database, free space cannot be the reason for a rewrite.
        // The query opens the file itself, so it has to run before the opening counter is read.
        ASSERT_EQ(store_testing::Rows(Database(folder), "PRAGMA freelist_count"),
                  std::vector<std::string>{"0"})
            << c.name;
        // The inode tells a replaced file from one left in place: a new file moved over the old
        // name has another number, whatever its contents.
        struct stat before {};
        ASSERT_EQ(::stat(Database(folder).c_str(), &before), 0);
        // The counter runs on for the life of the process, so the test compares the difference
        // over the selection.
        const std::size_t opened = TimesDatabaseOpened(Database(folder));

        document.MakeListForThumbView(folder + "/", true);

        EXPECT_EQ(TimesDatabaseOpened(Database(folder)) - opened, c.opens) << c.name;
        struct stat after {};
        ASSERT_EQ(::stat(Database(folder).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten) << c.name;
        EXPECT_EQ(Entries().size(), 2u) << c.name;
        EXPECT_EQ(document.FolderDb().GetFolderPath(), folder) << c.name;
        // The backup is written in both cases, also when the database itself stays as it was.
        EXPECT_TRUE(Exists(Backup(folder))) << c.name;
    }
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// The damage is found before the compaction could make the damaged file the
// backup that the repair takes.
TEST_F(DocumentTest, SelectingADamagedFolderRepairsItFromItsBackupBeforeCompacting) {
    // Holds just the template at first; its info.mdb is then overwritten with the bytes of a
    // database that lacks its SysEnv rows, and its info.bk with a good one.
    const std::string folder = Folder("docs");
    const std::string damaged =
        ReadFile(Database(Folder("damaged", {ItemRow(1, "lost", "txt", 0), "DELETE FROM SysEnv"})));
    WriteFile(Database(folder), damaged);
    const std::string kept = ReadFile(Database(Folder("backup", {ItemRow(1, "kept", "txt", 0)})));
    WriteFile(Backup(folder), kept);
    prompts.prompter.answers = {PromptAnswer::Yes};

    document.MakeListForThumbView(folder + "/", true);

    // The document named "lost" was in the damaged file and "kept" in the backup, so the title
    // shows which of the two was opened.
    EXPECT_EQ(Entries(), std::vector<std::string>{"0:1 kept.txt 77x77"});
    EXPECT_EQ(prompts.prompter.texts().size(), 3u) << "the error, the question, the restore";
    EXPECT_TRUE(document.FolderDb().IsOpen());
    // The selection compacts after the repair and writes info.bk again. It must still hold the
    // good data, which it would not if the compaction had come first.
    EXPECT_EQ(store_testing::Rows(Backup(folder), "SELECT ItemTitle FROM ItemMST"),
              std::vector<std::string>{"kept.txt"});
    ASSERT_EQ(AsideFiles(folder).size(), 1u);
    // The damaged file is kept byte for byte under its new name, so nothing in it is lost by
    // answering Yes.
    EXPECT_EQ(ReadFile(platform::JoinPath(folder, AsideFiles(folder).front())), damaged);
}

// A stack is one row with its shown page, here item 1, and comes before the single item. A sort
// after each row would add lines between the rows; the log has one sort, behind the last row.
TEST_F(DocumentTest, TheListPaneGetsRowsSortedOnceAtTheEnd) {
    const std::string folder =
        Folder("docs", store_testing::Join({store_testing::StackStatements(1, "S1", 1, {1, 2}),
                                            {ItemRow(3, "a", "txt", 0)}}));
    document.SetPaneMode(PaneMode::List);
    // Set on the thumbnail pane while the list pane is filled: the log must still have no
    // "arrange" line.
    windows.thumbnails.autoSort = true;

    document.MakeListForThumbView(folder + "/", false);

    EXPECT_EQ(windows.log, (std::vector<std::string>{"delete rows", "row 0 stack 1 item 1",
                                                     "row 1 item 3", "sort -1 report"}));
}

TEST_F(DocumentTest, AutomaticArrangementArrangesInThePresentOrder) {
    const std::string folder = Folder("docs", {ItemRow(1, "a", "txt", 0)});
    windows.thumbnails.autoSort = true;

    document.MakeListForThumbView(folder + "/", false);

    // Third from the end, because switching the redraw on and the repaint close a fill of the
    // thumbnail pane. With fewer than three lines the subtraction wraps round and at() throws,
    // which fails the test instead of reading outside the log.
    EXPECT_EQ(windows.log.at(windows.log.size() - 3), "arrange 13 report");
}

// A path for which there is nothing to list, with the log and the messages expected. The path is a
// function because the test's folder is not known until the test runs; it may also create what the
// path names.
struct EmptyPaneCase {
    const char* name;
    std::function<std::string(const std::string& root)> path;  // root: the test's folder
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Failure reports then give the case's name rather than the contents of the struct.
void PrintTo(const EmptyPaneCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptyPaneTest : public DocumentTest, public ::testing::WithParamInterface<EmptyPaneCase> {};

// All three cases must leave the holder empty and the database closed, whatever the reason that
// nothing can be listed.
TEST_P(EmptyPaneTest, ShowsAnEmptyPaneAndCreatesNothing) {
    const std::string path = GetParam().path(dir.path());
    document.MakeListForThumbView(path, true);
    EXPECT_EQ(windows.log, GetParam().log);
    EXPECT_EQ(prompts.prompter.texts(), GetParam().messages);
    EXPECT_TRUE(document.Holder().GetSize() == 0);
    EXPECT_FALSE(document.FolderDb().IsOpen());
    // Matters for the case that makes "plain": looking at a folder without a database must not
    // give it one.
    EXPECT_FALSE(Exists(dir / "plain/info.mdb"));
}

// Every empty-pane case starts its log this way: the old cells go even when there is nothing to
// put in their place.
const std::vector<std::string> kEmptied = {"redraw off", "clear cells"};

// Puts the common start in front of a case's own lines: Then({"repaint"}) gives "redraw off",
// "clear cells", "repaint".
std::vector<std::string> Then(std::vector<std::string> lines) {
    lines.insert(lines.begin(), kEmptied.begin(), kEmptied.end());
    return lines;
}

// The three reasons are told apart by what the user notices: an empty path also clears the tree's
// selection, a folder without a database is simply empty, and a folder that is gone brings a
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyPaneTest,
    ::testing::Values(EmptyPaneCase{"no path",
                                    [](const std::string&) { return std::string(); },
                                    Then({"extent reset report", "redraw on", "repaint",
                                          "tree selection cleared"}),
                                    {}},
                      EmptyPaneCase{"a folder without a database",
                                    [](const std::string& root) {
                                        ::mkdir((root + "/plain").c_str(), 0700);
                                        return root + "/plain/";
                                    },
                                    Then({"extent reset report", "redraw on", "repaint"}),
                                    {}},
                      EmptyPaneCase{"a folder that does not exist",
                                    [](const std::string& root) { return root + "/gone/"; },
                                    Then({"extent reset report", "redraw on", "repaint"}),
                                    {"指定されたフォルダにアクセスできませんでした。"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "no path" is
        // registered as "no_path".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Two conditions have to meet before the notice appears: more than 100 documents, and enough time
// gone since the selection began. The cases with 101 and 100 documents at the same step separate
// the first, and the steps of 0 and 10 ms the second.
struct FillNoticeCase {
    const char* name;
    int documents;
    // How far the selection's clock moves each time it is read.
    std::chrono::milliseconds step;
    // The document at which the notice appears; 0 when it never does.
    int shownAt;
};

void PrintTo(const FillNoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class FillNoticeTest : public DocumentTest, public ::testing::WithParamInterface<FillNoticeCase> {};

TEST_P(FillNoticeTest, ANoticeCountsTheDocumentsOnlyWhenALargeFolderFillsSlowly) {
    const FillNoticeCase& c = GetParam();
    std::vector<std::string> rows;
    for (int i = 1; i <= c.documents; ++i)
        rows.push_back(ItemRow(i, "d" + std::to_string(i), "txt", 0));
    const std::string folder = Folder("many", rows);
    std::chrono::steady_clock::time_point now;
    // Time moves only when the document asks for it, so the elapsed time is the number of reads
    // times the step and does not depend on the speed of the machine. An extra read in the fill
    // would shift the document at which the notice shows.
    document.SetClock([&] { return now += c.step; });

    document.MakeListForThumbView(folder + "/", true);

    std::vector<std::string> notices;
    // Keeps the notice lines in their order and leaves out the calls to the pane between them.
    for (const std::string& line : windows.log)
        if (line.starts_with("notice")) notices.push_back(line);
    if (c.shownAt == 0) {
        EXPECT_TRUE(notices.empty());
        return;
    }
    const std::string total = std::to_string(c.documents) + " 件中 ";
    // One line for each document from `shownAt` to the last, both included, and one for closing:
    // 101 - 30 + 2 = 73 lines when it appears at the 30th, 102 when it appears at the first.
    ASSERT_EQ(notices.size(), static_cast<std::size_t>(c.documents - c.shownAt + 2));
    // The first line differs from the later ones because it makes the notice appear; it already
    // carries the count of the document at which that happens.
    EXPECT_EQ(notices.front(),
              "notice 表示 アイテムの表示中... " + total + std::to_string(c.shownAt) + " 件目");
    EXPECT_EQ(notices[1], "notice 1 " + total + std::to_string(c.shownAt + 1) + " 件目");
    // The last line before the closing has counted up to the total, "101 件中 101 件目", so the count
    // does not stop short of the end.
    EXPECT_EQ(notices[notices.size() - 2],
              "notice 1 " + total + std::to_string(c.documents) + " 件目");
    EXPECT_EQ(notices.back(), "notice closed");
    // Three lines are sure to be there, since the count of notice lines was asserted above.
    EXPECT_EQ(std::vector<std::string>(windows.log.end() - 3, windows.log.end()),
              (std::vector<std::string>{"redraw on", "repaint", "notice closed"}))
        << "the pane is drawn while the notice still shows";
}

// The clock is read once when the selection starts and once per document
// until the notice shows: at 10 ms a read, the 30th document is 300 ms in.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillNoticeTest,
    ::testing::Values(FillNoticeCase{"many_documents_filled_quickly", 101, 0ms, 0},
                      FillNoticeCase{"many_documents_filled_slowly", 101, 10ms, 30},
                      FillNoticeCase{"a_hundred_documents_filled_slowly", 100, 10ms, 0},
                      FillNoticeCase{"a_slow_selection_shows_it_at_the_first", 101, 400ms, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// `rows` fill the database and `files` writes the page files beside it, so a case can have a
// document whose page is good, unreadable or absent.
struct ThumbSizeCase {
    const char* name;
    std::vector<std::string> rows;  // item 1 is asked about
    std::function<void(const std::string& folder)> files;
    int width;
    int height;
    bool made;  // a thumbnail was made from the page
};

void PrintTo(const ThumbSizeCase& c, std::ostream* os) {
    *os << c.name;
}

class ThumbSizeTest : public DocumentTest, public ::testing::WithParamInterface<ThumbSizeCase> {};

// Asks GetItemThumbSize directly, without filling a pane. It returns true in all the cases, the 0
// x 0 ones included, so a caller cannot tell from the result that there is no thumbnail.
TEST_P(ThumbSizeTest, GivesTheStoredSizeOrMakesTheThumbnail) {
    const std::string folder = Folder("docs", GetParam().rows);
    GetParam().files(folder);
    // The database must be open before an item can be read from it; the size is asked for with the
    // record read here.
    ASSERT_TRUE(document.SelectFolder(folder, false));
    ItemInfo item;
    ASSERT_EQ(document.FolderDb().GetItemInfo(1, item), 0);

    // Starting from -1 makes an answer of 0 x 0 proof that the call set both values.
    std::int32_t width = -1;
    std::int32_t height = -1;
    EXPECT_TRUE(document.GetItemThumbSize(folder + "/", item, width, height));

    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(import.made.size(), GetParam().made ? 1u : 0u);
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// For cases that leave the folder without the document's file, so the answer rests on the database
// rows alone.
const auto kNoFiles = [](const std::string&) {};

// A stored size is taken as it is, except that 0 x -3 becomes 0 x 0 and is not made anew. For an
// image without a stored thumbnail the page decides: one that loads gets a thumbnail made, one
// that does not load gives 77 x 77 and a missing one 0 x 0. The last argument of ItemRow selects
// the treatment: 1 and 2 lead to thumbnails, 0 and 3 give 32 x 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbSizeTest,
    ::testing::Values(
        ThumbSizeCase{"image with a stored thumbnail",
                      {ItemRow(1, "p", "png", 1), ThumbRow(1, 60, 50)},
                      kNoFiles,
                      60,
                      50,
                      false},
        ThumbSizeCase{"image whose stored size is not positive",
                      {ItemRow(1, "p", "png", 1), ThumbRow(1, 0, -3)},
                      kNoFiles,
                      0,
                      0,
                      false},
        ThumbSizeCase{"image without one whose page loads",
                      {ItemRow(1, "p", "png", 1)},
                      [](const std::string& folder) { WritePng(folder + "/p.png", 200, 100); },
                      90,
                      120,
                      true},
        ThumbSizeCase{"image without one whose page does not load",
                      {ItemRow(1, "p", "png", 1)},
                      [](const std::string& folder) { WriteFile(folder + "/p.png", "garbage"); },
                      77,
                      77,
                      false},
        ThumbSizeCase{"image without one whose page is missing",
                      {ItemRow(1, "p", "png", 1)},
                      kNoFiles,
                      0,
                      0,
                      false},
        ThumbSizeCase{"other file with a stored thumbnail",
                      {ItemRow(1, "d", "pdf", 2), ThumbRow(1, 80, 90)},
                      kNoFiles,
                      80,
                      90,
                      false},
        ThumbSizeCase{
            "other file without one", {ItemRow(1, "d", "pdf", 2)}, kNoFiles, 77, 77, false},
        ThumbSizeCase{"no picture kind", {ItemRow(1, "t", "txt", 0)}, kNoFiles, 32, 32, false},
        ThumbSizeCase{
            "another picture kind", {ItemRow(1, "t", "doc", 3)}, kNoFiles, 32, 32, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The folder is selected anew for each case and the size asked for once, which makes the
// thumbnail; the resolution that reached the import is then read from its record.
TEST_F(DocumentTest, ABmpThatStatesNoResolutionIsThumbnailedAtTheConfiguredOne) {
    struct Case {
        int stated;  // what the file's header says, in dots per inch
        int expected;
    };
    // A header of 0 has to fall back to 400, while a stated 150 must pass unchanged.
    for (const Case& c : {Case{0, 400}, Case{150, 150}}) {
        SCOPED_TRACE(c.stated);
        const std::string folder =
            Folder("bmp" + std::to_string(c.stated), {ItemRow(1, "s", "bmp", 1)});
        // BMP counts pixels per metre: 150 dots per inch / 0.0254 = 5905.5, rounded up to 5906.
        WriteBmp(folder + "/s.bmp", c.stated == 0 ? 0 : 5906);
        import.made.clear();
        import.bmpDpi = c.stated;
        ASSERT_TRUE(document.SelectFolder(folder, false));
        ItemInfo item;
        ASSERT_EQ(document.FolderDb().GetItemInfo(1, item), 0);
        std::int32_t width = 0;
        std::int32_t height = 0;
        document.GetItemThumbSize(folder + "/", item, width, height);
        // Guards the index below; the record was cleared for this case, so entry 0 belongs to this
        // file.
        ASSERT_EQ(import.made.size(), 1u);
        EXPECT_EQ(import.made[0].xRes, c.expected);
    }
}

// The result can mix pages: page 1 has a stored 60 x 130, page 2 has none and is made at 90 x 120,
// page 3 counts as 77 x 77. The widest is 90 and the highest 130, a size that no single page has.
TEST_F(DocumentTest, AStackTakesTheLargestSizeOverItsPages) {
    const std::string folder = Folder(
        "docs", {"INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(1, 'S', 1)",
                 ItemRow(1, "p1", "png", 1), ThumbRow(1, 60, 130), ItemRow(2, "p2", "png", 1),
                 ItemRow(3, "p3", "pdf", 2), "UPDATE ItemMST SET StackNo = 1, PageNo = ItemNo"});
    WritePng(folder + "/p2.png", 300, 200);
    ASSERT_TRUE(document.SelectFolder(folder, false));
    StackInfo stack;
    ASSERT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);

    std::int32_t width = 0;
    std::int32_t height = 0;
    // The folder is passed without a trailing slash here and with one to GetItemThumbSize; either
    // form must lead to the page files.
    EXPECT_TRUE(document.GetStackThumbSize(folder, stack, width, height));

    EXPECT_EQ(width, 90) << "the page made now";
    EXPECT_EQ(height, 130) << "the stored page";
}

// One run of the repair: what lies in info.bk, what the user answers and what must be left in the
// folder. `backup` and `brokenBackup` write the same file, so a case sets at most one of them;
// with neither there is no info.bk.
struct RepairCase {
    const char* name;
    bool backup;        // a usable backup lies beside the database
    bool brokenBackup;  // the backup is damaged too
    std::vector<PromptAnswer> answers;
    int result;  // 0, or anything else as 1
    std::int32_t found;
    const char* database;  // what info.mdb holds afterwards
    std::size_t aside;     // files moved aside
};

void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

class RepairTest : public DocumentTest, public ::testing::WithParamInterface<RepairCase> {};

// Calls the verification directly, without opening or compacting, so the files can be compared as
// the repair left them.
TEST_P(RepairTest, ADamagedDatabaseIsReplacedOnlyOnTheUsersAnswerAndKeptAside) {
    const RepairCase& c = GetParam();
    const std::string folder = Folder("docs");
    // A database of this system that opens but fails its check: the store
    // itself would copy over it.
    const std::string damaged =
        ReadFile(Database(Folder("damaged", {ItemRow(1, "lost", "txt", 0), "DELETE FROM SysEnv"})));
    WriteFile(Database(folder), damaged);
    if (c.backup) {
        const std::string backupFolder = Folder("backup", {ItemRow(1, "kept", "txt", 0)});
        WriteFile(Backup(folder), ReadFile(Database(backupFolder)));
    }
    if (c.brokenBackup) WriteFile(Backup(folder), "no backup either");
    // The answers are used in the order of the questions: the first for taking the backup, the
    // second for starting with an empty database.
    prompts.prompter.answers.assign(c.answers.begin(), c.answers.end());

    // Neither 0 nor 1, so the comparison below shows that the call set it.
    std::int32_t found = -1;
    const std::int32_t result = document.VerifyFolderDatabase(folder, found);

    // Any failure counts as 1, because the cases do not depend on which code the check returned.
    EXPECT_EQ(result == 0 ? 0 : 1, c.result);
    EXPECT_EQ(found, c.found);
    const std::vector<std::string> texts = prompts.prompter.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_TRUE(texts[0].starts_with("DAO エラー コード  ")) << texts[0];
    EXPECT_EQ(texts[1], "データベースが壊れています。\nバックアップを使用しますか？");
    // A second answer is given just in the cases where the backup cannot be used. Yes to the
    // backup does not cover the loss of all records, so that step needs its own question.
    if (c.answers.size() > 1) {
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[2], "バックアップが使用できません\n初期化します。");
        EXPECT_TRUE(prompts.prompter.shown[2].asked) << "the user decides";
    }
    // A std::string, so that the comparisons below compare text and not pointers.
    const std::string database = c.database;
    if (database == "damaged") {
        EXPECT_EQ(ReadFile(Database(folder)), damaged);
    } else {
        // After a repair the titles tell the source: "kept.txt" comes from the backup, and no rows
        // at all mean the empty template.
        const auto titles = store_testing::Rows(Database(folder), "SELECT ItemTitle FROM ItemMST");
        EXPECT_EQ(titles, database == "backup" ? std::vector<std::string>{"kept.txt"}
                                               : std::vector<std::string>{});
    }
    const std::vector<std::string> aside = AsideFiles(folder);
    ASSERT_EQ(aside.size(), c.aside);
    if (!aside.empty()) {
        // With several files aside the listing does not say which is the damaged database, so one
        // match among them is enough.
        bool keepsDamaged = false;
        for (const std::string& name : aside)
            keepsDamaged = keepsDamaged || ReadFile(platform::JoinPath(folder, name)) == damaged;
        EXPECT_TRUE(keepsDamaged) << "the damaged file is kept";
    }
}

// A refusal at either question gives a failure, leaves `found` at 0 and the damaged file in its
// place with nothing aside. The other cases end with 0 and `found` at 1, and what was replaced is
// still in the folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairTest,
    ::testing::Values(RepairCase{"declined", true, false, {PromptAnswer::No}, 1, 0, "damaged", 0},
                      RepairCase{
                          "backup used", true, false, {PromptAnswer::Yes}, 0, 1, "backup", 1},
                      RepairCase{"no backup and no new database",
                                 false,
                                 false,
                                 {PromptAnswer::Yes, PromptAnswer::Cancel},
                                 1,
                                 0,
                                 "damaged",
                                 0},
                      RepairCase{"no backup and a new database",
                                 false,
                                 false,
                                 {PromptAnswer::Yes, PromptAnswer::Ok},
                                 0,
                                 1,
                                 "template",
                                 1},
                      RepairCase{"a damaged backup and a new database",
                                 false,
                                 true,
                                 {PromptAnswer::Yes, PromptAnswer::Ok},
                                 0,
                                 1,
                                 "template",
                                 3}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The damaged file is moved aside before the template is copied; when the
// copy fails, the repair says so instead of passing the folder as usable.
TEST_F(DocumentTest, ARepairWhoseTemplateCannotBeCopiedReportsTheFailure) {
    const std::string folder = Folder("docs");
    const std::string damaged =
        ReadFile(Database(Folder("damaged", {ItemRow(1, "lost", "txt", 0), "DELETE FROM SysEnv"})));
    WriteFile(Database(folder), damaged);
    // Points to a folder that does not exist, so there is no template to copy. This comes after
    // both folders are made; the fixture's constructor sets the program folder again for the next
    // test.
    SetProgramFolder(dir / "no-program-folder");
    prompts.prompter.answers = {PromptAnswer::Yes, PromptAnswer::Ok};

    std::int32_t found = -1;
    EXPECT_NE(document.VerifyFolderDatabase(folder, found), fdb::kOk);

    EXPECT_EQ(found, 0);
    // The error, the offer of the backup, the offer of an empty database and then the failed copy.
    EXPECT_EQ(prompts.prompter.texts().size(), 4u) << "the template's failure is told";
    const std::vector<std::string> aside = AsideFiles(folder);
    // Although the repair failed, the damaged database is still there under its other name and can
    // be recovered by hand.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(platform::JoinPath(folder, aside.front())), damaged);
}

// The engine's own words for it were English ("database is locked").
TEST_F(DocumentTest, ADatabaseHeldByAnotherProcessIsToldSoInJapaneseAndNeverOfferedForRepair) {
    const std::string folder = Folder("docs", {ItemRow(1, "a", "txt", 0)});
    // Read before the other process takes hold of the file, for the comparison at the end.
    const std::string before = ReadFile(Database(folder));
    const store_testing::HeldByAnotherProcess holder(Database(folder), FolderDbKey());
    ASSERT_TRUE(holder.holding());
    // These answers would accept a repair. If a question were asked after all, it would be acted
    // on, and the checks of the files below would show it.
    prompts.prompter.answers = {PromptAnswer::Yes, PromptAnswer::Ok};

    std::int32_t found = 0;
    EXPECT_NE(document.VerifyFolderDatabase(folder, found), 0);

    // A single message, and not a question: a lock says nothing about the state of the data, so
    // there is nothing to repair.
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_FALSE(prompts.prompter.shown[0].asked);
    EXPECT_EQ(prompts.prompter.texts()[0],
              "このフォルダのデータベースは、ほかのプログラムが使用しています。\n"
              "そのプログラムを終了してから、もう一度選択してください。\n" +
                  folder);
    EXPECT_EQ(ReadFile(Database(folder)), before);
    EXPECT_TRUE(AsideFiles(folder).empty());
}

// The repair question took a file this user may not read for a damaged one,
// and Yes put an older backup in place of the healthy database.
TEST_F(DocumentTest, AnUnreadableDatabaseIsToldAsSuchAndNothingIsMoved) {
    const std::string folder =
        Folder("docs", {ItemRow(1, "a", "txt", 0), ItemRow(2, "b", "txt", 0)});
    // The backup has one document fewer than the database. Putting it in place would lose "b", and
    // the comparison of the bytes below would show that.
    WriteFile(Backup(folder), ReadFile(Database(Folder("older", {ItemRow(1, "a", "txt", 0)}))));
    const std::string before = ReadFile(Database(folder));
    // Write permission alone: the file can still be seen and replaced but not read, which must not
    // pass for damage.
    ASSERT_EQ(::chmod(Database(folder).c_str(), 0200), 0);
    prompts.prompter.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    {
        // Held for the selection alone. Root would read the file in spite of its mode, and the
        // case would not arise.
        const testing_support::FilePermissionsApply asAUser;
        document.MakeListForThumbView(folder + "/", true);
    }

    // The test has to be able to read the file again to compare it.
    ASSERT_EQ(::chmod(Database(folder).c_str(), 0600), 0);
    const std::vector<std::string> texts = prompts.prompter.texts();
    // Later messages may follow the first, since the folder does not open, but the loop below
    // allows no question among them.
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "データベースファイルを読み込む権限がありません。\n"
              "ファイルのアクセス権を確認してください。\n"
              "データベースは変更していません。\n" +
                  Database(folder));
    for (const auto& shown : prompts.prompter.shown)
        EXPECT_FALSE(shown.asked) << shown.message.text;
    EXPECT_EQ(ReadFile(Database(folder)), before);
    EXPECT_TRUE(AsideFiles(folder).empty());
    EXPECT_TRUE(Entries().empty());
}

// A folder whose "info.mdb" is gone and whose "info.bk" is good showed no
// documents without a word, and the next import made a fresh database whose
// compaction wrote an empty backup over the good one.
struct GoneCase {
    const char* name;
    std::function<void(const std::string&)> make;  // what takes the database's place
    const char* problem;                           // the question's first line
    bool kept;                                     // the file in its place is moved aside
};

void PrintTo(const GoneCase& gone, std::ostream* out) {
    *out << gone.name;
}

// Runs each state of the missing database with both answers, so that accepting and declining are
// tested from the same start.
class GoneDatabaseTest : public DocumentTest,
                         public ::testing::WithParamInterface<std::tuple<GoneCase, PromptAnswer>> {
};

TEST_P(GoneDatabaseTest, TheBackupIsOfferedAndNeverLost) {
    const auto& [c, answer] = GetParam();
    const std::string folder = Folder("docs", {ItemRow(1, "kept", "txt", 0)});
    // From here the folder has a good info.bk and no info.mdb; `make` then puts something in its
    // place or leaves the gap.
    ASSERT_EQ(std::rename(Database(folder).c_str(), Backup(folder).c_str()), 0);
    const std::string backup = ReadFile(Backup(folder));
    // The backup knows kept.txt but not "added later.txt", hence the count of 1 in the message
    // after the restore. The database, the backup and anything moved aside are not counted as
    // unregistered files.
    WriteFile(platform::JoinPath(folder, "kept.txt"), "listed");
    WriteFile(platform::JoinPath(folder, "added later.txt"), "not listed");
    c.make(Database(folder));
    // Kept to show, after a No, that the directory, the empty file or the gap is still what it
    // was.
    const platform::EntryKind kind = platform::KindOf(Database(folder));
    prompts.prompter.answers = {answer};

    document.MakeListForThumbView(folder + "/", true);

    const std::vector<std::string> texts = prompts.prompter.texts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string(c.problem) + "\nバックアップを使用しますか？");
    EXPECT_TRUE(prompts.prompter.shown[0].asked);
    if (answer == PromptAnswer::Yes) {
        EXPECT_EQ(Entries(), std::vector<std::string>{"0:1 kept.txt 77x77"});
        ASSERT_EQ(texts.size(), 2u);
        const std::vector<std::string> aside = AsideFiles(folder);
        // A directory or an empty file is moved out of the way and named in the message; with
        // nothing in its place there is nothing to move, and the message ends before that
        // sentence.
        ASSERT_EQ(aside.size(), c.kept ? 1u : 0u);
        std::string told =
            "バックアップからデータベースを復元しました。\n"
            "フォルダ内のファイルのうち、復元したデータベースに登録されていないものが 1 "
            "個あります。";
        if (c.kept)
            told += "\n元のデータベースファイルは \"" + aside[0] + "\" という名前で残しています。";
        EXPECT_EQ(texts[1], told);
        // The selection went on to compact the restored database, so info.bk has been written
        // again and must hold the same document.
        EXPECT_EQ(store_testing::Rows(Backup(folder), "SELECT ItemTitle FROM ItemMST"),
                  std::vector<std::string>{"kept.txt"});
        return;
    }
    EXPECT_EQ(texts.size(), 1u) << "No changes nothing and reports nothing more";
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(ReadFile(Backup(folder)), backup);
    EXPECT_EQ(platform::KindOf(Database(folder)), kind);
    EXPECT_TRUE(AsideFiles(folder).empty());

    // The next import into the folder, declining the backup once more.
    prompts.prompter.answers = {PromptAnswer::No};
    // Declining leads to a new, empty database. The selection after it compacts that database and
    // writes info.bk, which is where the good backup would be overwritten.
    ASSERT_TRUE(PrepareFolderDatabase(document, folder));
    ASSERT_TRUE(document.SelectFolder(folder, true));
    // Looks for the old backup by its bytes, since other files may have been moved aside too and
    // their names do not tell them apart.
    bool backupKept = false;
    for (const std::string& name : AsideFiles(folder))
        backupKept = backupKept || ReadFile(platform::JoinPath(folder, name)) == backup;
    EXPECT_TRUE(backupKept) << "the old backup was moved aside before the new one was written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoneDatabaseTest,
    ::testing::Combine(
        ::testing::Values(
            GoneCase{"missing", [](const std::string&) {},
                     "データベースファイル (info.mdb) が見つかりません。", false},
            GoneCase{"directory", [](const std::string& f) { ::mkdir(f.c_str(), 0700); },
                     "データベースファイル (info.mdb) の代わりに同じ名前のフォルダがあります。",
                     true},
            GoneCase{"zero_bytes", [](const std::string& f) { WriteFile(f, ""); },
                     "データベースファイル (info.mdb) が空です。", true}),
        ::testing::Values(PromptAnswer::Yes, PromptAnswer::No)),
    [](const auto& info) {
        // The answer is part of the name because each state occurs twice, and GoogleTest requires
        // the names in a suite to differ: "missing_Yes" and "missing_No".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == PromptAnswer::Yes ? "_Yes" : "_No");
    });

// A compaction that failed was not shown, so "info.bk" stopped following the
// database without anyone knowing.
TEST_F(DocumentTest, AFailingCompactionIsToldOncePerFolderWithItsCauseAndKeepsTheBackup) {
    // The dropped table leaves pages in the file that no document uses, so the compaction has
    // something to rewrite.
    const std::string folder = Folder(
        "docs", {ItemRow(1, "a", "txt", 0), ItemRow(2, "b", "txt", 0), "CREATE TABLE junk(x)",
                 "INSERT INTO junk VALUES(zeroblob(50000))", "DROP TABLE junk"});
    const std::string other = Folder("other", {ItemRow(1, "c", "txt", 0)});
    // It need not be a database: the test compares the bytes, and any attempt to write the backup
    // would change them.
    WriteFile(Backup(folder), "the last good backup");
    // Selecting the open folder again would not compact. Going to `other` in between closes it, so
    // the second round fails the same way, and yet the message must not come twice.
    for (int selection = 0; selection < 2; ++selection) {
        {
            // Ends with the block, so the selection of `other` can write its files and adds no
            // message of its own.
            const store_testing::FileSizeLimit exportCannotBeWritten;
            document.MakeListForThumbView(folder + "/", true);
        }
        EXPECT_EQ(Entries().size(), 2u) << "the folder still opens";
        document.MakeListForThumbView(other + "/", true);
    }

    ASSERT_EQ(prompts.prompter.texts().size(), 1u);
    // Just the start is compared; the text may go on with details after the cause.
    EXPECT_TRUE(prompts.prompter.texts()[0].starts_with(
        "データベースの最適化に失敗しました。\n"
        "バックアップ (info.bk) は更新せず、前回のまま残しています。\n"
        "原因: ファイルの読み書きに失敗しました。\n"))
        << prompts.prompter.texts()[0];
    EXPECT_EQ(ReadFile(Backup(folder)), "the last good backup");
}

TEST_F(DocumentTest, ADatabaseOfAnotherVersionIsRefused) {
    const std::string folder = Folder("docs", {"UPDATE SysEnv SET DatabaseVersion = 9999"});
    // Starts at 1, so the 0 below must have been set by the call.
    std::int32_t found = 1;
    EXPECT_EQ(document.VerifyFolderDatabase(folder, found), -30);
    EXPECT_EQ(found, 0);
    // One message and no question: a backup would not be offered for a database that is intact but
    // of another version.
    ASSERT_EQ(prompts.prompter.shown.size(), 1u);
    EXPECT_EQ(prompts.prompter.shown[0].message.text,
              "データベースのバージョンが違います。\n処理を中断します。");
    EXPECT_TRUE(prompts.prompter.shown[0].message.raiseMainWindow);
}

TEST_F(DocumentTest, VerifyingTheOpenFolderTouchesNothing) {
    const std::string folder = Folder("docs", {ItemRow(1, "a", "txt", 0)});
    ASSERT_TRUE(document.SelectFolder(folder, true));
    std::int32_t found = 0;
    // The trailing slash must not make it a different folder; otherwise the check would run
    // against a database the document itself holds open.
    EXPECT_EQ(document.VerifyFolderDatabase(folder + "/", found), 0) << "the same folder";
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(document.FolderDb().IsOpen());
}

TEST_F(DocumentTest, AFolderLeftWithoutDocumentsLosesItsDatabaseFiles) {
    const std::string empty = Folder("empty");
    const std::string full = Folder("full", {ItemRow(1, "a", "txt", 0)});
    // The order sets up the deletion: `empty` has to be the open folder when `full` is selected
    // for the second time, because the files go when a folder is closed.
    ASSERT_TRUE(document.SelectFolder(full, true));
    ASSERT_TRUE(document.SelectFolder(empty, true));
    // Without this the missing backup below would prove nothing, as it might never have been
    // written.
    ASSERT_TRUE(Exists(Backup(empty)));

    ASSERT_TRUE(document.SelectFolder(full, true));

    EXPECT_FALSE(Exists(Database(empty)));
    EXPECT_FALSE(Exists(Backup(empty)));
    // Closing takes the same path for a folder with one document and must leave both files alone.
    document.CloseCurrentFolder();
    EXPECT_TRUE(Exists(Database(full)));
    EXPECT_TRUE(Exists(Backup(full)));
}

TEST_F(DocumentTest, AFolderCountsAsEmptyOnlyWhenItsCountsWereRead) {
    const std::string empty = Folder("empty");
    ASSERT_TRUE(document.SelectFolder(empty, false));
    {
        // Set after the selection, so that the first statement to fail is one that closing the
        // folder runs.
        const ScopedStatementFault countFails(1);
        document.CloseCurrentFolder();
        // Had no statement failed, the files would have been deleted for good reason and the test
        // would say nothing about a failed count.
        ASSERT_TRUE(countFails.Fired());
    }
    // The folder is closed in spite of the error, but its files stay: a count that could not be
    // read is not taken for zero.
    EXPECT_FALSE(document.FolderDb().IsOpen());
    EXPECT_TRUE(Exists(Database(empty)));
    EXPECT_EQ(prompts.prompter.shown.size(), 1u) << "the failed count is shown";
}

TEST_F(DocumentTest, SelectingTheOpenFolderAgainNeitherCompactsNorReopens) {
    const std::string folder = Folder("docs", {ItemRow(1, "a", "txt", 0)});
    ASSERT_TRUE(document.SelectFolder(folder, true));
    // A compaction would write this file again, so its absence at the end shows that none ran.
    ASSERT_EQ(::unlink(Backup(folder).c_str()), 0);

    EXPECT_TRUE(document.SelectFolder(folder, true));

    EXPECT_FALSE(Exists(Backup(folder)));
    EXPECT_TRUE(document.FolderDb().IsOpen());
}

TEST_F(DocumentTest, ABackupLeftWithoutItsDatabaseBecomesTheDatabase) {
    const std::string folder = Folder("docs", {ItemRow(1, "a", "txt", 0)});
    ASSERT_EQ(std::rename(Database(folder).c_str(), Backup(folder).c_str()), 0);

    // SelectFolder takes the backup without asking. The question tested in GoneDatabaseTest comes
    // with MakeListForThumbView, which has to ask before this point is reached.
    EXPECT_TRUE(document.SelectFolder(folder, true));

    EXPECT_TRUE(document.FolderDb().IsOpen());
    EXPECT_TRUE(prompts.prompter.shown.empty()) << "the engine's failure is not shown";
}

// Both pages would load, so each image would get a thumbnail if the control could be made. One
// attempt in the log means that the second image did not try again; both then show 77x77, and the
// folder is still listed in full.
TEST_F(DocumentTest, AnImagingControlThatCannotBeMadeEndsOnlyTheThumbnailsOfThatFill) {
    const std::string folder =
        Folder("docs", {ItemRow(1, "a", "png", 1), ItemRow(2, "b", "png", 1)});
    WritePng(folder + "/a.png", 40, 40);
    WritePng(folder + "/b.png", 40, 40);
    windows.controlFails = true;

    document.MakeListForThumbView(folder + "/", true);

    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "prepare control anew"), 1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0:1 a.png 77x77", "0:2 b.png 77x77"}));
    EXPECT_TRUE(document.FolderDb().IsOpen());
}

// The stack shows page 2, but its second item is moved to page 3, so there is no item for the
// shown page.
TEST_F(DocumentTest, AStackWhoseShownPageCannotBeReadIsReportedAsAFailure) {
    const std::string folder =
        Folder("docs", store_testing::Join({store_testing::StackStatements(1, "S", 2, {1, 2}),
                                            {"UPDATE ItemMST SET PageNo = 3 WHERE ItemNo = 2",
                                             ItemRow(3, "a", "txt", 0)}}));
    ASSERT_TRUE(document.SelectFolder(folder, false));
    StackInfo stack;
    ItemInfo item;

    EXPECT_TRUE(document.GetObjectInfo({ObjectKey::kItem, 3}, stack, item));
    EXPECT_EQ(item.Title, "a");
    EXPECT_FALSE(document.GetObjectInfo({ObjectKey::kItem, 9}, stack, item));
    EXPECT_FALSE(document.GetObjectInfo({ObjectKey::kStack, 1}, stack, item));
    // `item` still held document 3 before the failing calls. They must clear it, so that a caller
    // who misses the result does not go on with the wrong document.
    EXPECT_EQ(item, ItemInfo{});
    // One message for each of the two failures; the successful call adds none.
    EXPECT_EQ(prompts.prompter.shown.size(), 2u);
}

TEST_F(DocumentTest, SelectingAnEntryScrollsItIntoViewAndSelectsItAlone) {
    const std::string folder =
        Folder("docs", {ItemRow(1, "a", "txt", 0), ItemRow(2, "b", "txt", 0)});
    document.MakeListForThumbView(folder + "/", true);
    // The places of the two entries by holder index: the first lies in view, the second at y = 400
    // needs scrolling.
    windows.thumbnails.anchors = {{0, QPoint(200, 50)}, {1, QPoint(200, 400)}};
    // Removes the lines of the fill, so that the log has just the selections.
    windows.log.clear();

    document.SelectEntryByKey({ObjectKey::kItem, 1});
    document.SelectEntryByKey({ObjectKey::kItem, 2});
    document.SelectEntryByKey({ObjectKey::kStack, 1});
    document.SetPaneMode(PaneMode::List);
    document.SelectEntryByKey({ObjectKey::kItem, 2});

    // Item 1 is entry 0 and needs no scrolling, item 2 scrolls before it is selected, and the
    // stack, which is not in the folder, leaves no line. In the list pane the same item is
    // selected as row 1.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"select 0", "scroll 0,230", "select 1", "select row 1"}));
}

// The path is kept in three places: the document, the holder and the profile. All of them must
// follow, or the next start would look for the folder under its old name.
TEST_F(DocumentTest, AMovedFolderTakesThePathsInItAlong) {
    document.SetCurrentFolderPath("/desk/a/b");
    document.Holder().SetPath("/desk/a/b");
    profile.WriteString("CurrentFolderPath", "/desk/a/b");
    QSignalSpy moved(&document, &CFB3Doc::folderRenamedOrMoved);

    document.FolderRenamedOrMoved("/desk/ab", "/desk/x");
    EXPECT_EQ(document.CurrentFolderPath(), "/desk/a/b") << "a name that only starts alike";
    document.FolderRenamedOrMoved("/desk/a", "/desk/c");

    // Only the moved part changes: "/desk/a" becomes "/desk/c" and the rest, "/b", is kept.
    EXPECT_EQ(document.CurrentFolderPath(), "/desk/c/b");
    EXPECT_EQ(document.Holder().GetPath(), "/desk/c/b");
    // A second store reads the file anew, so this passes only if the new path was written out and
    // not just held in memory.
    EXPECT_EQ(ProfileStore(dir / "MortenaB.conf").GetString("CurrentFolderPath", ""), "/desk/c/b");
    // The signal comes for both moves, also for the first, which left the current path alone;
    // listeners may have other paths to adjust.
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1).at(0).toString(), "/desk/a");
    EXPECT_EQ(moved.at(1).at(1).toString(), "/desk/c");
}

TEST_F(DocumentTest, TheAcceleratorTableFollowsTheViewerAndTheLabelEdit) {
    QSignalSpy changed(&document, &CFB3Doc::labelEditingChanged);
    EXPECT_EQ(document.GetDefaultAccelerator(false), 100);
    document.SetLabelEditing(true);
    EXPECT_EQ(document.GetDefaultAccelerator(false), 101);
    // With true passed the answer is 102 even while a label is being edited, so this case comes
    // before the label edit.
    EXPECT_EQ(document.GetDefaultAccelerator(true), 102);
    document.SetLabelEditing(true);
    document.SetLabelEditing(false);
    EXPECT_EQ(document.GetDefaultAccelerator(false), 100);
    // Three calls but two changes: setting the state it already has emits nothing.
    EXPECT_EQ(changed.count(), 2);
}

}  // namespace
