/*
 * Exercises the opening of the search database under a desktop's root, against real files in
 * temporary folders. The tests put a file in a certain state, call OpenSearchDatabase and then
 * look at three things: the reported outcome, the files left in the folder and the notices
 * recorded by the prompter. An unusable file must be moved aside and replaced by a copy of the
 * template, while one that is merely locked or forbidden must stay as it is. The first test checks
 * the template itself, on which the copies rest.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "search/search_database_file.h"
#include "search/search_schema.h"
#include "store/database_key.h"
#include "store/engine_error.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// The error code expected when a file is opened with the wrong key: the engine then cannot
// recognise it as a database.
constexpr int kEngineNotADatabase = 26;

// The length is passed because the text starts with a zero byte and would otherwise end there. The
// parts add up to 4 + 15 + 2029 = 2048 bytes.
const std::string kJetFile =
    std::string("\x00\x01\x00\x00", 4) + "Standard Jet DB" + std::string(2029, '\x5a');

std::string SearchTemplate() {
    return platform::JoinPath(ProgramFolder(), "db/infos.mdb");
}

// The marker tells a file that cannot be read from an empty one, so comparing the bytes before and
// after also notices a file that has vanished.
std::string Bytes(const std::string& path) {
    return platform::ReadFileBytes(path).value_or("<missing>");
}

// The names of a table's columns, in order.
std::vector<std::string> Columns(SqlConnection& connection, const std::string& table) {
    SqlRows rows;
    EXPECT_TRUE(connection.Query("PRAGMA table_info(" + table + ")", {}, rows));
    std::vector<std::string> names;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        names.push_back(rows.GetText("name"));
    return names;
}

// The names in the folder that start with the reserved prefix.
std::vector<std::string> AsideNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("~mb.")) names.push_back(name);
    }
    return names;
}

// `root` and `file` are built from `dir`, so `dir` has to stay declared before them. The prompter
// scope lasts for the whole test, which lets a test assert that nothing was shown.
class SearchDatabaseTest : public ::testing::Test {
protected:
    // The program folder is set again for every test because one of them points it to a place
    // without templates.
    void SetUp() override { store_testing::UseBuildProgramFolder(); }

    TempDir dir;
    const std::string root = dir.path();
    const std::string file = dir / "infos.mdb";
    testing_support::RecordingPrompterScope prompts;
};

TEST_F(SearchDatabaseTest, TheTemplateOpensOnlyWithTheConfiguredKeyAndHoldsTheFourTables) {
    // A copy, since a connection holds its file.
    ASSERT_TRUE(platform::CopyFileAtomically(SearchTemplate(), file));
    SqlConnection other;
    // The wrong key is tried on a connection of its own, so the failed opening leaves nothing
    // behind in `db`.
    EXPECT_FALSE(other.Open(file, DatabaseKey::Derive("another"), SqlOpenMode::ReadOnly));
    EXPECT_EQ(other.LastError().Code, kEngineNotADatabase);

    SqlConnection db;
    ASSERT_TRUE(db.Open(file, FolderDbKey(), SqlOpenMode::ReadWrite)) << db.LastError().Description;
    const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
        {"FolderMST", {"FolderNo", "FolderPath", "Check"}},
        {"ItemWork", {"ItemNo", "HitFlag"}},
        {"HitItem", {"FolderNo", "ItemNo"}},
        {"HitStack", {"FolderNo", "StackNo"}},
    };
    for (const auto& [table, columns] : tables) {
        EXPECT_EQ(Columns(db, table), columns) << table;
        SqlRows rows;
        ASSERT_TRUE(db.Query("SELECT count(*) FROM " + table, {}, rows));
        rows.MoveFirst();
        EXPECT_EQ(rows.GetLong(0), 0) << table << " is empty";
    }
    SqlRows rows;
    // The loop above proves that the four tables are there; this count proves that there are no
    // others.
    ASSERT_TRUE(db.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table'", {}, rows));
    rows.MoveFirst();
    EXPECT_EQ(rows.GetLong(0), 4) << "no other table";

    // A new row is not yet checked; a scratch row is not yet a hit.
    ASSERT_TRUE(db.Execute("INSERT INTO FolderMST(FolderNo, FolderPath) VALUES(1, '/d')"));
    ASSERT_TRUE(db.Execute("INSERT INTO ItemWork(ItemNo) VALUES(7)"));
    // "Check" is quoted because CHECK is a keyword of SQL. The join has no condition, but with one
    // row in each table it gives exactly one row, holding both defaults.
    ASSERT_TRUE(db.Query("SELECT \"Check\", HitFlag FROM FolderMST, ItemWork", {}, rows));
    rows.MoveFirst();
    EXPECT_EQ(rows.GetLong(0), 0);
    EXPECT_EQ(rows.GetLong(1), 0);
    // The plan's detail names an index only when the engine uses one. Without it, each lookup by
    // folder number would read the whole table.
    for (const char* indexed : {"HitItem", "HitStack"}) {
        ASSERT_TRUE(db.Query(
            "EXPLAIN QUERY PLAN SELECT * FROM " + std::string(indexed) + " WHERE FolderNo = 1", {},
            rows));
        rows.MoveFirst();
        EXPECT_NE(rows.GetText("detail").find("INDEX"), std::string::npos) << indexed;
    }
}

TEST_F(SearchDatabaseTest, ADesktopWithoutOneGetsACopyOfTheTemplate) {
    SqlConnection db;
    const SearchDatabaseOpening opening = OpenSearchDatabase(root, db);
    EXPECT_EQ(opening.outcome, SearchDatabaseOutcome::Created) << opening.reason;
    ASSERT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsReadOnly());
    EXPECT_TRUE(HasSearchSchema(db));
    EXPECT_TRUE(prompts.prompter.texts().empty()) << "nothing to tell";
    SqlRows rows;
    // Counts cannot be negative, so a sum of zero means that each of the three tables is empty.
    ASSERT_TRUE(
        db.Query("SELECT (SELECT count(*) FROM FolderMST) + (SELECT count(*) FROM "
                 "HitItem) + (SELECT count(*) FROM HitStack)",
                 {}, rows));
    rows.MoveFirst();
    EXPECT_EQ(rows.GetLong(0), 0);
}

TEST_F(SearchDatabaseTest, ALogLeftByAnotherFileIsNeverPlayedIntoTheNewCopy) {
    SqlConnection db;
    ASSERT_EQ(OpenSearchDatabase(root, db).outcome, SearchDatabaseOutcome::Created);
    ASSERT_TRUE(db.Execute("INSERT INTO HitItem VALUES(1, 5)"));
    // The log of a run that ended without closing the file.
    const std::string log = Bytes(file + "-wal");
    ASSERT_NE(log, "<missing>") << "the search database keeps a log";
    db.Close();
    // With the database gone and the log put back, the folder looks as if the log belonged to
    // whatever file is created next. The engine would then try to replay it into the fresh copy.
    std::filesystem::remove(file);
    WriteFile(file + "-wal", log);

    const SearchDatabaseOpening opening = OpenSearchDatabase(root, db);
    EXPECT_EQ(opening.outcome, SearchDatabaseOutcome::Created) << opening.reason;
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT * FROM HitItem", {}, rows));
    EXPECT_EQ(rows.size(), 0u) << "the old log's rows are not in the new file";
    const std::vector<std::string> aside = AsideNames(root);
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the binary log out of the failure message.
    EXPECT_TRUE(Bytes(root + "/" + aside[0]) == log) << "the log is kept aside";
}

TEST_F(SearchDatabaseTest, TheRowsOfTheLastSearchSurviveTheNextOpening) {
    {
        // The inner block closes the first connection, so the second opening meets a file at rest,
        // and its outcome is Opened rather than Created.
        SqlConnection db;
        ASSERT_EQ(OpenSearchDatabase(root, db).outcome, SearchDatabaseOutcome::Created);
        ASSERT_TRUE(db.Execute("INSERT INTO HitItem VALUES(1, 5)"));
    }
    SqlConnection db;
    EXPECT_EQ(OpenSearchDatabase(root, db).outcome, SearchDatabaseOutcome::Opened);
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT FolderNo, ItemNo FROM HitItem", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(AsideNames(root).empty());
}

// Each case puts something unusable where the search database belongs. The opening must keep it
// under a reserved name, put a working database in its place and tell the user once.
TEST_F(SearchDatabaseTest, AFileThatIsNoReadableSearchDatabaseIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Builds a maker for a real database with the given key and a single statement. The key is
    // captured by value because the maker runs later, in the loop below. Its ASSERT leaves only
    // the inner lambda, not the test.
    const auto databaseWith = [](const DatabaseKey& key, const char* statement) {
        return [key, statement](const std::string& path) {
            SqlConnection maker;
            ASSERT_TRUE(maker.Open(path, key, SqlOpenMode::Create) && maker.Execute(statement));
        };
    };
    const std::vector<Case> cases = {
        {"a database of the Windows program", [](const std::string& p) { WriteFile(p, kJetFile); }},
        {"garbage", [](const std::string& p) { WriteFile(p, std::string(4096, '\x07')); }},
        {"an empty file", [](const std::string& p) { WriteFile(p, ""); }},
        {"a damaged search database",
         [](const std::string& p) {
             auto bytes = platform::ReadFileBytes(SearchTemplate()).value();
             // The first 16 bytes stay as they were and the next 584 are overwritten, so the
             // damage lies behind the start of the file.
             std::fill(bytes.begin() + 16, bytes.begin() + 600, '\xff');
             WriteFile(p, bytes);
         }},
        {"another key", databaseWith(DatabaseKey::Derive("another"), "CREATE TABLE HitItem(x)")},
        {"a database lacking the tables",
         databaseWith(FolderDbKey(), "CREATE TABLE FolderMST(FolderNo, FolderPath)")},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps the names moved aside by one case out of the count of the
        // next.
        TempDir caseDir;
        const std::string caseFile = caseDir / "infos.mdb";
        c.make(caseFile);
        const bool wasFolder = std::filesystem::is_directory(caseFile);
        // A folder has no bytes to compare, so the checks on content and on the ".mdb" ending are
        // left out for it.
        const std::string before = wasFolder ? "" : Bytes(caseFile);
        // A recorder for each case makes "exactly one notice" hold per case instead of adding up
        // over the loop.
        testing_support::RecordingPrompterScope caseprompts;

        SqlConnection db;
        const SearchDatabaseOpening opening = OpenSearchDatabase(caseDir.path(), db);
        ASSERT_EQ(opening.outcome, SearchDatabaseOutcome::Replaced) << c.name << opening.reason;
        EXPECT_TRUE(HasSearchSchema(db)) << c.name;
        const std::vector<std::string> aside = AsideNames(caseDir.path());
        // Comparing whole lists checks two things at once: only one name was moved aside, and it
        // is the one the opening reported.
        ASSERT_EQ(aside, std::vector<std::string>{opening.asideName}) << c.name;
        EXPECT_TRUE(opening.asideName.starts_with("~mb.infos-")) << opening.asideName;
        if (!wasFolder) {
            EXPECT_TRUE(opening.asideName.ends_with(".mdb")) << opening.asideName;
            EXPECT_EQ(Bytes(caseDir / opening.asideName), before) << c.name << ": kept as it was";
        }
        ASSERT_EQ(caseprompts.prompter.texts().size(), 1u) << c.name;
        EXPECT_NE(caseprompts.prompter.texts()[0].find(opening.asideName), std::string::npos)
            << "the notice names the file moved aside";
    }
}

// Here the file is good but out of reach for the moment. Moving it aside would lose the user's
// last search, so the opening has to fail and leave both the file and the folder alone.
TEST_F(SearchDatabaseTest, AFileThatCannotBeUsedNowIsNeverTouched) {
    struct Case {
        const char* name;
        std::function<void()> hold;
    };
    {
        SqlConnection db;
        ASSERT_EQ(OpenSearchDatabase(root, db).outcome, SearchDatabaseOutcome::Created);
    }
    const std::string before = Bytes(file);
    // The holders live outside the lambdas because the lock must last beyond `hold` and through
    // the opening under test.
    SqlConnection holder;
    auto shell = std::unique_ptr<store_testing::LockedByShell>();
    testing_support::FilePermissionsApply permissions;
    const std::vector<Case> cases = {
        {"held by a connection of this process",
         [&] { ASSERT_TRUE(holder.Open(file, FolderDbKey(), SqlOpenMode::ReadWrite)); }},
        {"locked by the engine's shell",
         [&] {
             shell = std::make_unique<store_testing::LockedByShell>(file, FolderDbPassword());
             ASSERT_TRUE(shell->locked());
         }},
        {"not readable by this user", [&] { ::chmod(file.c_str(), 0); }},
        {"not writable by this user", [&] { ::chmod(file.c_str(), 0444); }},
    };
    for (const Case& c : cases) {
        c.hold();
        SqlConnection db;
        const SearchDatabaseOpening opening = OpenSearchDatabase(root, db);
        EXPECT_EQ(opening.outcome, SearchDatabaseOutcome::Failed) << c.name;
        EXPECT_FALSE(db.IsOpen()) << c.name;
        // The reason must name the file, so the user can tell which one is in the way.
        EXPECT_NE(opening.reason.find(file), std::string::npos) << c.name << ": " << opening.reason;
        EXPECT_TRUE(AsideNames(root).empty()) << c.name;
        // Everything is released before the bytes are compared, since a file with mode 0 could not
        // be read back. This also gives the next case an unlocked file with normal permissions.
        holder.Close();
        shell.reset();
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(Bytes(file), before) << c.name;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Covers three obstacles to creating the file: a missing root, a root that allows no writing, and
// a missing template.
TEST_F(SearchDatabaseTest, ARootWhereNoFileCanBeMadeFailsWithItsReason) {
    testing_support::FilePermissionsApply permissions;
    const std::string readOnlyRoot = dir / "read-only";
    std::filesystem::create_directory(readOnlyRoot);
    ::chmod(readOnlyRoot.c_str(), 0555);
    struct Case {
        std::string root;
        std::string cause;
    };
    for (const Case& c : {Case{dir / "missing", "フォルダがありません。"},
                          Case{readOnlyRoot, "ファイルを書き込む権限がありません。"}}) {
        SqlConnection db;
        const SearchDatabaseOpening opening = OpenSearchDatabase(c.root, db);
        EXPECT_EQ(opening.outcome, SearchDatabaseOutcome::Failed) << c.root;
        // The whole message is compared: what failed, the path of the file and the cause, each on
        // its own line.
        EXPECT_EQ(opening.reason,
                  "検索データベースを作成できません。\n" + c.root + "/infos.mdb\n" + c.cause);
        EXPECT_FALSE(db.IsOpen());
    }
    ::chmod(readOnlyRoot.c_str(), 0755);

    SetProgramFolder(dir / "program without templates");
    SqlConnection db;
    const SearchDatabaseOpening opening = OpenSearchDatabase(root, db);
    EXPECT_EQ(opening.outcome, SearchDatabaseOutcome::Failed);
    // The reason names the template that is missing, not the file that was to be made, and no
    // partial file stays at the target.
    EXPECT_NE(opening.reason.find("db/infos.mdb"), std::string::npos) << opening.reason;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
