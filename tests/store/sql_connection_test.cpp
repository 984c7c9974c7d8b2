/*
 * Runs the connection, its transactions and its attachments against real encrypted files in a
 * temporary folder. The fixture opens a main database with a table t; tests write through Execute,
 * read through Query into a SqlRows snapshot, and take the reason for a failure from LastError. An
 * open or attached file is refused to other openers, so the order of Close, Detach and scope ends
 * matters in many tests. The read-only attachment tests add databases whose single row names their
 * own folder, so that a read shows which file was reached.
 */
#include "store/sql_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/ole_date.h"
#include "store/database_use.h"
#include "store/engine_error.h"
#include "store/sql_fault.h"
#include "store/sql_transaction.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

constexpr int kEngineBusy = 5;           // the engine's "database is locked"
constexpr int kEngineNotADatabase = 26;  // a wrong key or a file of another kind
constexpr int kEngineCheckFailed = 275;  // a value the schema refuses
constexpr int kEngineReadOnly = 8;       // "attempt to write a readonly database"
constexpr int kEngineCantOpen = 14;

class SqlConnectionTest : public ::testing::Test {
protected:
    // The same password is given in clear to the sqlcipher shell in a later test, so the two must
    // stay equal.
    SqlConnectionTest() : key(DatabaseKey::Derive("engine-test")) {}

    void SetUp() override {
        // The connection stays open for the whole test and holds the file, so a test that opens it
        // elsewhere has to close db first.
        ASSERT_TRUE(db.Open(file, key, SqlOpenMode::Create)) << db.LastError().Description;
        // The column v has no declared type, so SQLite stores each value with the type it was
        // bound with instead of converting it.
        ASSERT_TRUE(db.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, v)"));
    }

    std::int64_t Count(const std::string& table = "t") {
        SqlRows rows;
        // The table name becomes part of the statement, as SQL cannot bind names, so pass only
        // fixed names. A count gives one row even for an empty table.
        EXPECT_TRUE(db.Query("SELECT count(*) FROM " + table, {}, rows));
        rows.MoveFirst();
        return rows.Cell(0).toInt64();
    }

    // Members are destroyed in reverse order, so db closes its file before the folder goes. The
    // file path is built from dir and must follow it.
    TempDir dir;
    const std::string file = dir / "e.db";
    const DatabaseKey key;
    SqlConnection db;
};

// A test's main database and, beside it, folder databases to attach
// read-only: each file holds one row naming it.
class ReadOnlyAttachTest : public SqlConnectionTest {
protected:
    std::string MakeNamedDatabase(const std::string& folder) {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/info.mdb";
        // Closes the file when the function returns; while it stayed open, the caller's attachment
        // would be refused as busy.
        SqlConnection maker;
        // The chain stops at the first step that fails, so the error shown belongs to that step.
        // The folder name is bound, so apostrophes in it do no harm.
        EXPECT_TRUE(maker.Open(path, key, SqlOpenMode::Create) &&
                    maker.Execute("CREATE TABLE w(x)") &&
                    maker.Execute("INSERT INTO w VALUES(?)", {folder}))
            << maker.LastError().Description;
        return path;
    }

    // The row of the attached database "fdb", or the engine's error.
    std::string AttachedName() {
        SqlRows rows;
        if (!db.Query("SELECT x FROM fdb.w", {}, rows)) return db.LastError().Description;
        return rows.MoveFirst() ? rows.GetText("x") : "";
    }

    std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names.push_back(entry.path().string());
        // Directory iteration has no fixed order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SqlConnectionTest, ValuesTravelBoundAndComeBackAsTheyWere) {
    SqlBlob big(5000);
    // The pattern repeats every 251 bytes, out of step with blocks of 2048: byte 0 holds 0 but
    // byte 2048 holds 40, so a block lost, repeated or swapped would show.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i % 251);
    const platform::OleDate date = platform::OleDate::FromParts({2024, 2, 29, 13, 45, 7});
    struct Case {
        const char* name;
        SqlValue value;
    };
    const Case cases[] = {
        {"text with apostrophes and a bar", std::string("Bob's 'x' | ; DROP TABLE t; --")},
        {"Japanese text", std::string("書類の「題名」")},
        {"empty text", std::string()},
        {"null", SqlValue()},
        {"64-bit integer", std::int64_t{1} << 40},
        {"bytes with zeros", SqlBlob{0, 1, 0, 2}},
        {"bytes beyond 2048", big},
        {"a date", date},
    };
    for (const Case& c : cases) {
        // Frees id 1 for the next value and leaves a single row at the end.
        ASSERT_TRUE(db.Execute("DELETE FROM t"));
        ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(1, ?)", {c.value})) << c.name;
        SqlRows rows;
        ASSERT_TRUE(db.Query("SELECT v FROM t WHERE id = ?", {1}, rows)) << c.name;
        ASSERT_TRUE(rows.MoveFirst()) << c.name;
        // The column was selected as v, so this also checks that names are found regardless of
        // letter case.
        EXPECT_EQ(rows.Cell("V"), c.value) << c.name;
    }
    EXPECT_EQ(Count(), 1) << "the table survived the text that looked like SQL";
}

TEST_F(SqlConnectionTest, NullCellsReadAsZeroEmptyOrNullDate) {
    ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(1, NULL)"));
    ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(2, 0)"));
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT v FROM t ORDER BY id", {}, rows));
    ASSERT_TRUE(rows.MoveFirst());
    EXPECT_TRUE(rows.IsNull("v"));
    EXPECT_EQ(rows.GetLong("v"), 0);
    EXPECT_EQ(rows.GetText("v"), "");
    EXPECT_TRUE(rows.GetDate("v").isNull());
    EXPECT_TRUE(rows.GetBinary("v").empty());
    // On to id 2. Its 0 and the null before it both give 0 from GetLong, so only IsNull and
    // GetDate tell them apart.
    rows.MoveNext();
    EXPECT_FALSE(rows.IsNull("v")) << "0 is a value, not null";
    EXPECT_FALSE(rows.GetDate("v").isNull()) << "0 is the date 1899-12-30";
    rows.MoveNext();
    EXPECT_TRUE(rows.IsEOF());
}

TEST_F(SqlConnectionTest, ASnapshotNeverSeesLaterChanges) {
    ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(1, 'one'), (2, 'two')"));
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT id, v FROM t ORDER BY id", {}, rows));
    // One change of each kind after the query: a snapshot still reading from the table would show
    // 'changed', lose the second row or gain a third.
    ASSERT_TRUE(db.Execute("UPDATE t SET v = 'changed'"));
    ASSERT_TRUE(db.Execute("DELETE FROM t WHERE id = 2"));
    ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(3, 'three')"));
    std::vector<std::string> seen;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        seen.push_back(rows.GetText("v"));
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST_F(SqlConnectionTest, AnEmptySnapshotHasNoCurrentRecord) {
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT v FROM t", {}, rows));
    // The result of MoveFirst doubles as the test for whether there are rows, which is how other
    // tests here use it.
    EXPECT_FALSE(rows.MoveFirst());
    EXPECT_TRUE(rows.IsEOF());
    EXPECT_EQ(NoCurrentRecordError().Code, kEngineNoCurrentRecord);
}

TEST_F(SqlConnectionTest, NestedTransactionsKeepOrDropTheirOwnWork) {
    struct Case {
        const char* name;
        bool commitInner;
        bool commitOuter;
        std::int64_t rowsLeft;
    };
    // The outer level inserts id 1 and the inner one id 2. Dropping the inner level leaves 1 row,
    // while dropping the outer one leaves 0 even though the inner level had committed.
    const Case cases[] = {
        {"both committed", true, true, 2},
        {"inner rolled back", false, true, 1},
        {"outer rolled back", true, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.Execute("DELETE FROM t"));
        {
            SqlTransaction outer(db);
            ASSERT_TRUE(outer.Begin());
            ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(1)"));
            {
                // The braces around each transaction matter: leaving the scope without a Commit is
                // what rolls its work back.
                SqlTransaction inner(db);
                ASSERT_TRUE(inner.Begin());
                EXPECT_EQ(db.TransactionDepth(), 2);
                ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(2)"));
                if (c.commitInner) {
                    ASSERT_TRUE(inner.Commit());
                }
            }
            // The inner level has ended either way, by commit or by rollback, so one level
            // remains.
            EXPECT_EQ(db.TransactionDepth(), 1) << c.name;
            if (c.commitOuter) {
                ASSERT_TRUE(outer.Commit());
            }
        }
        EXPECT_EQ(db.TransactionDepth(), 0) << c.name;
        EXPECT_EQ(Count(), c.rowsLeft) << c.name;
    }
}

// An error on which the engine rolls back the whole transaction (here a
// trigger's ROLLBACK) voids the outer levels too: what follows inside them
// neither runs on its own nor commits, and the connection works again once
// they have rolled back.
TEST_F(SqlConnectionTest, WorkAfterTheEngineRolledBackAnOuterTransactionIsNeverCommitted) {
    ASSERT_TRUE(
        db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.id = 2 "
                   "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"));
    {
        SqlTransaction outer(db);
        ASSERT_TRUE(outer.Begin());
        ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(1)"));
        {
            SqlTransaction inner(db);
            ASSERT_TRUE(inner.Begin());
            // Inserting id 2 fires the trigger, which takes the outer level's id 1 with it.
            EXPECT_FALSE(db.Execute("INSERT INTO t(id) VALUES(2)"));
        }
        SqlTransaction next(db);
        // The engine has no transaction any more, but the outer object still exists, so a new
        // level must not start as if it were independent.
        EXPECT_FALSE(next.Begin());
        // Sent to the engine now, this insert would run outside any transaction and stay in the
        // table; the final count of 0 shows that it did not.
        EXPECT_FALSE(db.Execute("INSERT INTO t(id) VALUES(3)"));
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_EQ(Count(), 0);
    // Begins at depth 0 again, which shows that the refusal ended with the outer scope.
    SqlTransaction again(db);
    ASSERT_TRUE(again.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(4)"));
    EXPECT_TRUE(again.Commit());
    EXPECT_EQ(Count(), 1);
}

TEST_F(SqlConnectionTest, EngineErrorsCarryTheNumbersCallersTest) {
    // The length check counts bytes through the cast to BLOB, not characters: 'abcd' has 4 and is
    // refused, and one Japanese character of 3 bytes in UTF-8 would already fill the field.
    ASSERT_TRUE(
        db.Execute("CREATE TABLE u(k INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, "
                   "short TEXT CHECK (length(CAST(short AS BLOB)) <= 3))"));
    ASSERT_TRUE(db.Execute("CREATE UNIQUE INDEX u_name ON u(name)"));
    ASSERT_TRUE(db.Execute("INSERT INTO u VALUES(1, 'abc', 'x')"));
    struct Case {
        const char* name;
        const char* sql;
        int code;
    };
    // Each row breaks one rule only: key 1 is taken but 'other' is free, key 2 is free but 'ABC'
    // equals 'abc' under NOCASE. Both must give the same duplicate code, so callers need a single
    // test.
    const Case cases[] = {
        {"primary key taken", "INSERT INTO u VALUES(1, 'other', 'x')", kEngineDuplicateKey},
        {"unique name in another case", "INSERT INTO u VALUES(2, 'ABC', 'x')", kEngineDuplicateKey},
        {"text longer than its field", "INSERT INTO u VALUES(3, 'new', 'abcd')",
         kEngineCheckFailed},
        {"not a statement", "INSERT INTO nowhere VALUES(1)", 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(db.Execute(c.sql)) << c.name;
        EXPECT_EQ(db.LastError().Code, c.code) << c.name;
        EXPECT_EQ(db.LastError().Source, "SQLCipher") << c.name;
        EXPECT_FALSE(db.LastError().Description.empty()) << c.name;
    }
}

TEST_F(SqlConnectionTest, AnInjectedFaultFailsOnlyTheChosenStatement) {
    // Counts statements from here on: the insert is the first and the transaction's Begin the
    // second.
    ScopedStatementFault fault(2);
    EXPECT_TRUE(db.Execute("INSERT INTO t(id) VALUES(1)"));
    EXPECT_FALSE(fault.Fired());
    {
        SqlTransaction transaction(db);
        EXPECT_FALSE(transaction.Begin()) << "the second statement fails";
    }
    EXPECT_TRUE(fault.Fired());
    EXPECT_EQ(db.LastError().Description, "injected fault");
    // Also shows that the failed Begin left no open level behind, since this row and the first are
    // both counted.
    EXPECT_TRUE(db.Execute("INSERT INTO t(id) VALUES(2)")) << "later statements run";
    EXPECT_EQ(Count(), 2);
}

TEST_F(SqlConnectionTest, AnInjectedFaultInsideATransactionLeavesNothingBehind) {
    ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(1, 'kept')"));
    // Fails the first statement, then the second, and so on, until n is greater than the number of
    // statements in the transaction. The loop thus covers every step, Commit included, without a
    // count that would need updating.
    for (int n = 1;; ++n) {
        ScopedStatementFault fault(n);
        {
            SqlTransaction transaction(db);
            const bool done = transaction.Begin() && db.Execute("UPDATE t SET v = 'changed'") &&
                              db.Execute("INSERT INTO t(id) VALUES(2)") && transaction.Commit();
            // The fault was never reached, so this round ran to its end and committed. It has to
            // leave before the checks below, which expect the old contents.
            if (!fault.Fired()) {
                ASSERT_TRUE(done);
                break;
            }
            EXPECT_FALSE(done) << "statement " << n;
        }
        // The transaction's scope has closed, so its rollback is done. The fault has fired and
        // lets this query through.
        SqlRows rows;
        ASSERT_TRUE(db.Query("SELECT v FROM t", {}, rows));
        EXPECT_EQ(rows.size(), 1u) << "statement " << n;
        rows.MoveFirst();
        EXPECT_EQ(rows.GetText("v"), "kept") << "statement " << n;
    }
}

TEST_F(SqlConnectionTest, ASecondOpenerIsRefusedAtOnce) {
    SqlConnection second;
    // A reader is refused just like a writer, as the first connection holds the file for itself
    // alone.
    for (SqlOpenMode mode : {SqlOpenMode::ReadWrite, SqlOpenMode::ReadOnly}) {
        EXPECT_FALSE(second.Open(file, key, mode));
        EXPECT_EQ(second.LastError().Code, kEngineBusy);
    }
    EXPECT_TRUE(IsDatabaseInUse(file));
    // Needed before the other process can take the file in the block below.
    db.Close();
    EXPECT_FALSE(IsDatabaseInUse(file));
    {
        store_testing::HeldByAnotherProcess held(file, key);
        ASSERT_TRUE(held.holding());
        EXPECT_TRUE(IsDatabaseInUse(file)) << "found by the lock probe";
        // The same refusals are expected although the holder is now outside this process, where no
        // record kept in memory could tell of it.
        for (SqlOpenMode mode : {SqlOpenMode::ReadWrite, SqlOpenMode::ReadOnly}) {
            EXPECT_FALSE(second.Open(file, key, mode));
            EXPECT_EQ(second.LastError().Code, kEngineBusy);
        }
    }
    EXPECT_FALSE(IsDatabaseInUse(file));
    EXPECT_TRUE(second.Open(file, key, SqlOpenMode::ReadOnly));
    EXPECT_TRUE(second.IsReadOnly());
}

TEST_F(SqlConnectionTest, AFileOpenedThroughALinkIsReleasedAfterTheLinkChanged) {
    std::filesystem::create_directories(dir / "A");
    std::filesystem::create_directories(dir / "B");
    std::filesystem::create_directory_symlink(dir / "A", dir / "link");
    SqlConnection linked;
    ASSERT_TRUE(linked.Open(dir / "link/info.db", key, SqlOpenMode::Create));
    // The file was opened as link/info.db but is found under its real path.
    EXPECT_TRUE(IsDatabaseOpenInProcess(dir / "A/info.db"));
    std::filesystem::remove(dir / "link");
    // The link now leads to B. If Close worked the path out afresh, it would arrive at B/info.db
    // and leave A/info.db marked as open.
    std::filesystem::create_directory_symlink(dir / "B", dir / "link");
    linked.Close();
    EXPECT_FALSE(IsDatabaseOpenInProcess(dir / "A/info.db")) << "the entry made at opening goes";
}

TEST_F(SqlConnectionTest, OnlyTheKeyTheFileWasMadeWithOpensIt) {
    // Without this the wrong key would not be tried at all: the answer would be busy, not a file
    // that is no database.
    db.Close();
    SqlConnection other;
    EXPECT_FALSE(other.Open(file, DatabaseKey::Derive("another"), SqlOpenMode::ReadWrite));
    EXPECT_EQ(other.LastError().Code, kEngineNotADatabase);
    EXPECT_FALSE(IsDatabaseInUse(file)) << "a refused open holds nothing";
    // The same object opens the file after its failed attempt, so a refusal must leave it ready
    // for use.
    EXPECT_TRUE(other.Open(file, key, SqlOpenMode::ReadWrite));
}

TEST_F(SqlConnectionTest, AnAttachedFileIsKeyedAndHeldWhileAttached) {
    const std::string attached = dir / "Bob's folder.db";
    // The file does not exist yet, so Attach makes it, unlike AttachReadOnly. The apostrophe in
    // its name must not end the path early.
    ASSERT_TRUE(db.Attach(attached, "other", key));
    ASSERT_TRUE(db.Execute("CREATE TABLE other.w(x)"));
    ASSERT_TRUE(db.Execute("INSERT INTO other.w VALUES('linked')"));
    EXPECT_TRUE(IsDatabaseOpenInProcess(attached));
    // Releases the file, which the reader below could not open otherwise.
    ASSERT_TRUE(db.Detach("other"));
    EXPECT_FALSE(IsDatabaseOpenInProcess(attached));
    EXPECT_FALSE(db.Attach(attached, "bad name", key)) << "names are not taken from text";

    SqlConnection reader;
    // The refusal shows that the new file was really encrypted with the key given to Attach,
    // rather than left plain.
    EXPECT_FALSE(reader.Open(attached, DatabaseKey::Derive("another"), SqlOpenMode::ReadOnly));
    ASSERT_TRUE(reader.Open(attached, key, SqlOpenMode::ReadOnly));
    SqlRows rows;
    ASSERT_TRUE(reader.Query("SELECT x FROM w", {}, rows));
    ASSERT_TRUE(rows.MoveFirst());
    EXPECT_EQ(rows.GetText("x"), "linked");
}

TEST_F(ReadOnlyAttachTest, NoWriteReachesTheFileThroughAReadOnlyAttachment) {
    const std::string attached = MakeNamedDatabase(dir / "folder");
    const auto before = platform::ReadFileBytes(attached);
    ASSERT_TRUE(db.AttachReadOnly(attached, "fdb", key)) << db.LastError().Description;
    EXPECT_EQ(AttachedName(), dir / "folder");
    for (const char* write : {
             "INSERT INTO fdb.w VALUES('written')",
             "UPDATE fdb.w SET x = 'changed'",
             "DELETE FROM fdb.w",
             "CREATE TABLE fdb.v(y)",
         }) {
        EXPECT_FALSE(db.Execute(write)) << write;
        EXPECT_EQ(db.LastError().Code, kEngineReadOnly) << write;
        EXPECT_EQ(db.LastError().Description, "attempt to write a readonly database") << write;
    }
    // Reads from the attachment and writes to t in one statement, so the refusals above belong to
    // the attached file and not to the connection.
    EXPECT_TRUE(db.Execute("INSERT INTO t(v) SELECT x FROM fdb.w"))
        << "the main file stays writable";
    // Detached before the comparison, so that anything written on letting go of the file would be
    // noticed as well.
    ASSERT_TRUE(db.Detach("fdb"));
    EXPECT_EQ(platform::ReadFileBytes(attached), before) << "byte for byte";
}

TEST_F(ReadOnlyAttachTest, AFolderNamedWithAnyCharactersAttachesItsOwnFile) {
    // A folder literally named "%41" must not be read as "A", nor one named
    // "a?b" as "a" with a query.
    MakeNamedDatabase(dir / "A");
    // These two are decoys. A misread "%41" or "a?b" would then open an existing file without an
    // error, and the wrong folder name in its row gives it away.
    MakeNamedDatabase(dir / "a");
    // In a file URI, ? starts a query, # a fragment and % an escape, so an unescaped "a?mode=rw"
    // could even ask for a writable attachment.
    for (const char* name : {"Bob's", "a;b", "100%", "%41", "a_b", "a?b", "a?mode=rw", "#1",
                             "with  blanks ", "見積書 2024", "file:x", "a;b'%_?#[*]"}) {
        const std::string folder = dir / name;
        const std::string attached = MakeNamedDatabase(folder);
        // Taken after the folder's own database is made and before it is attached, so a difference
        // later can only come from the attachment.
        const auto listing = Listing(dir.path());
        ASSERT_TRUE(db.AttachReadOnly(attached, "fdb", key))
            << name << ": " << db.LastError().Description;
        EXPECT_EQ(AttachedName(), folder) << name;
        EXPECT_FALSE(db.Execute("DELETE FROM fdb.w")) << name << ": attached read-only";
        ASSERT_TRUE(db.Detach("fdb")) << name;
        EXPECT_EQ(Listing(dir.path()), listing) << name << ": no file made anywhere";
    }
}

TEST_F(ReadOnlyAttachTest, AMissingFileIsNeverMade) {
    // The first path lacks only its file, the second its folder too. SQLite creates a missing file
    // by default, so the attachment has to rule that out.
    for (const std::string& missing : {dir / "none.mdb", dir / "no folder/info.mdb"}) {
        EXPECT_FALSE(db.AttachReadOnly(missing, "fdb", key)) << missing;
        EXPECT_EQ(db.LastError().Code, kEngineCantOpen) << missing;
        EXPECT_FALSE(std::filesystem::exists(missing)) << missing;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

TEST_F(ReadOnlyAttachTest, AnAttachedFileIsHeldUntilDetachedAndAHeldFileIsRefused) {
    const std::string attached = MakeNamedDatabase(dir / "folder");
    EXPECT_FALSE(db.AttachReadOnly(attached, "bad name", key)) << "names are not taken from text";
    EXPECT_FALSE(db.AttachReadOnly(attached, "fdb", DatabaseKey::Derive("another")));
    EXPECT_EQ(db.LastError().Code, kEngineNotADatabase);
    EXPECT_FALSE(IsDatabaseOpenInProcess(attached)) << "a refused attachment holds nothing";

    // Takes the name "fdb" again, so the attempt with the wrong key must not have left that name
    // in use.
    ASSERT_TRUE(db.AttachReadOnly(attached, "fdb", key));
    EXPECT_TRUE(IsDatabaseOpenInProcess(attached));
    SqlConnection other;
    EXPECT_FALSE(other.Open(attached, key, SqlOpenMode::ReadWrite)) << "nothing replaces it";
    ASSERT_TRUE(db.Detach("fdb"));
    EXPECT_FALSE(IsDatabaseOpenInProcess(attached));

    // Now the roles are reversed: the other connection holds the file and the attachment is the
    // one refused, until other closes.
    ASSERT_TRUE(other.Open(attached, key, SqlOpenMode::ReadWrite));
    EXPECT_FALSE(db.AttachReadOnly(attached, "fdb", key)) << "held by a connection of ours";
    EXPECT_TRUE(IsBusyError(db.LastError()));
    other.Close();
    EXPECT_TRUE(db.AttachReadOnly(attached, "fdb", key));
}

TEST_F(ReadOnlyAttachTest, AFileTheShellHoldsAnswersBusyAtItsFirstRead) {
    const std::string attached = MakeNamedDatabase(dir / "folder");
    {
        store_testing::LockedByShell shell(attached, "engine-test");
        ASSERT_TRUE(shell.locked()) << "the sqlcipher shell takes the lock";
        // The engine reads the file's schema while attaching: the busy
        // answer comes there, or at the latest at the first query.
        const bool attachedFile = db.AttachReadOnly(attached, "fdb", key);
        SqlRows rows;
        // The query runs only if the attachment succeeded, so the error read next belongs to
        // whichever step was refused.
        EXPECT_FALSE(attachedFile && db.Query("SELECT x FROM fdb.w", {}, rows));
        EXPECT_TRUE(IsBusyError(db.LastError())) << db.LastError().Description;
        // An attachment that succeeded keeps the name "fdb" in use, and the attach after this
        // block needs it free.
        if (attachedFile) {
            ASSERT_TRUE(db.Detach("fdb"));
        }
    }
    ASSERT_TRUE(db.AttachReadOnly(attached, "fdb", key)) << "free again once the shell ends";
    EXPECT_EQ(AttachedName(), dir / "folder");
}

TEST_F(SqlConnectionTest, TitlesSortInJapaneseOrderIgnoringLetterCase) {
    const char* titles[] = {"漢字", "b", "カナ", "A", "かな", "a"};
    int id = 0;
    for (const char* title : titles) {
        // The ids follow the order of insertion, so rows returned unsorted would begin with 漢字.
        ASSERT_TRUE(db.Execute("INSERT INTO t(id, v) VALUES(?, ?)", {++id, title}));
    }
    SqlRows rows;
    ASSERT_TRUE(db.Query("SELECT v FROM t ORDER BY v COLLATE JA", {}, rows));
    std::vector<std::string> order;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        order.push_back(rows.GetText("v"));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "a", "b", "かな", "カナ", "漢字"}));
}

TEST_F(SqlConnectionTest, TheEngineIsTheEncryptingOne) {
    SqlRows rows;
    ASSERT_TRUE(db.Query("PRAGMA cipher_version", {}, rows));
    ASSERT_TRUE(rows.MoveFirst()) << "the plain engine knows no cipher";
    EXPECT_FALSE(rows.GetText(0).empty());
}

}  // namespace
