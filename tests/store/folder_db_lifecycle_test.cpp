/*
 * Drives CFolderDB through the life of a folder's database: checking, opening, closing, creating
 * from the template, restoring the backup and compacting. The tests prepare info.mdb in temporary
 * folders and look at it afterwards with the helpers Execute, Rows and ReadFile, so an operation
 * is judged by what is on disk as well as by its code. Those helpers are used only while no
 * CFolderDB has the folder open, because an open folder is held exclusively. Operations that are
 * refused are expected to leave the old file byte for byte and no file with a reserved name.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <cerrno>
#include <functional>

#include "platform/paths.h"
#include "store/folder_database_file.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/result_codes.h"
#include "store/sql_connection.h"
#include "store/sql_fault.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using store_testing::CopyTemplateInto;
using store_testing::Execute;
using store_testing::FileSizeLimit;
using store_testing::Rows;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// These two are SQLite's own result codes, SQLITE_BUSY and SQLITE_NOTADB. They are compared with
// EngineErrorCode, not with the fdb codes that the methods return.
constexpr int kEngineBusy = 5;
constexpr int kEngineNotADatabase = 26;

// The start of a database file of the Windows program's engine.
const std::string kJetFile =
    std::string("\x00\x01\x00\x00", 4) + "Standard Jet DB" + std::string(2029, '\x5a');

std::string DatabaseOf(const std::string& folder) {
    // The Windows program's database and the one made from the template go by this same name, so a
    // file's kind can be told only from its content.
    return platform::JoinPath(folder, "info.mdb");
}

// The names in a folder that start with the reserved prefix.
std::vector<std::string> ReservedNames(const std::string& folder) {
    std::vector<std::string> names;
    const auto entries = platform::ListFolder(folder);
    // A folder that cannot be listed gives the same empty answer as a folder without such names.
    if (!entries) return names;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.name.starts_with(platform::kReservedNamePrefix)) names.push_back(entry.name);
    }
    return names;
}

// Makes a folder database with another key.
void MakeDatabaseWithAnotherKey(const std::string& file) {
    SqlConnection connection;
    // The table is needed as well as the open: SQLite writes nothing to a new file until the first
    // change, and an empty file would not show which key it was made with.
    ASSERT_TRUE(connection.Open(file, DatabaseKey::Derive("another"), SqlOpenMode::Create));
    ASSERT_TRUE(connection.Execute("CREATE TABLE SysEnv(DatabaseVersion)"));
}

// Leaves a hot rollback journal beside `file`: a child process changes many
// rows and ends without committing.
void CrashMidTransaction(const std::string& file) {
    // The transaction has to be cut off in a process of its own. Ending the child with _exit runs
    // no destructors, so the connection gets no chance to roll back and delete its journal, and
    // the child never returns into the test runner.
    const pid_t child = ::fork();
    if (child == 0) {
        SqlConnection connection;
        const SqlBlob picture(4000, 7);
        // With a cache of two pages the engine must write changed pages to the database file
        // before any commit. The 200 rows of 4000 bytes, some 800,000 bytes, are far more than the
        // cache holds, so the journal is really needed to undo them.
        bool ok = connection.Open(file, FolderDbKey(), SqlOpenMode::ReadWrite) &&
                  connection.Execute("PRAGMA cache_size = 2") && connection.Begin();
        for (int item = 1; ok && item <= 200; ++item) {
            ok = connection.Execute("INSERT INTO ThumbMST(ItemNo, ThumbData) VALUES(?, ?)",
                                    {item, picture});
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Zero means that the child ended normally with exit code 0, so every insert succeeded before
    // the process went away.
    ASSERT_EQ(status, 0);
    // Without a journal on disk the tests that rely on one would pass while proving nothing.
    ASSERT_EQ(platform::KindOf(file + "-journal"), platform::EntryKind::File);
}

class FolderDbLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { store_testing::UseBuildProgramFolder(); }

    // Must stay the first member: members are initialised in the order of their declaration, and
    // both paths below are taken from it.
    TempDir dir;
    const std::string folder = dir.path();
    const std::string file = DatabaseOf(dir.path());
};

TEST_F(FolderDbLifecycleTest, DoesFolderExistAnswersForEveryKindOfFolder) {
    struct Case {
        const char* name;
        // Prepares the folder and gives the path to ask for.
        std::function<std::string(const std::string& folder)> prepare;
        std::int32_t code;
        // A missing database is an answer and not a failure: the code is then 0 and found is 0.
        std::int32_t found;
        std::int32_t version;  // -7: left as the caller set it
        std::string message;
        // Rows of the table that leave this out expect that the engine reported no error.
        std::int32_t engineCode = 0;
    };
    // Code 10 is a refusal by the check itself, of the path or of the content, and code 120 passes
    // on an error of the engine. The messages end with the name of the method that failed.
    const Case cases[] = {
        {"no database", [](const std::string& f) { return f; }, 0, 0, -7, ""},
        {"a folder named like the database",
         [](const std::string& f) {
             ::mkdir(DatabaseOf(f).c_str(), 0755);
             return f;
         },
         0, 0, -7, ""},
        // The engine would have written its header into it.
        {"an empty file named like the database, left empty",
         [](const std::string& f) {
             WriteFile(DatabaseOf(f), "");
             return f;
         },
         0, 0, -7, ""},
        {"a database made from the template",
         [](const std::string& f) {
             CopyTemplateInto(f);
             return f;
         },
         0, 1, 10000, ""},
        {"the path ending in a separator",
         [](const std::string& f) {
             CopyTemplateInto(f);
             return f + "/";
         },
         0, 1, 10000, ""},
        {"an empty path", [](const std::string&) { return std::string(); }, 10, 0, -7,
         "文字列が、空文字列です。:DoesFolderExist"},
        {"a file instead of a folder",
         [](const std::string& f) {
             WriteFile(f + "/plain.txt", "x");
             return f + "/plain.txt";
         },
         10, 0, -7, "指定されたディレクトリが在りません。:DoesFolderExist"},
        {"no SysEnv row",
         [](const std::string& f) {
             CopyTemplateInto(f);
             // The tables stay and only the row with the version goes, so the engine opens the
             // file without complaint and the refusal has to come from the check, with code 10
             // instead of 120.
             Execute(DatabaseOf(f), {"DELETE FROM SysEnv"});
             return f;
         },
         10, 0, -7, "FBDBのデータベースではありません。:DoesFolderExist"},
        {"a file that is no database",
         [](const std::string& f) {
             // The engine cannot tell such bytes from a database encrypted with a different key,
             // which is why this case and the next expect the same engine code.
             WriteFile(DatabaseOf(f), std::string(4096, 'q'));
             return f;
         },
         120, 0, -7, "DAOのエラーです。:DoesFolderExist", kEngineNotADatabase},
        {"a database made with another key",
         [](const std::string& f) {
             MakeDatabaseWithAnotherKey(DatabaseOf(f));
             return f;
         },
         120, 0, -7, "DAOのエラーです。:DoesFolderExist", kEngineNotADatabase},
        {"a database of the Windows program",
         [](const std::string& f) {
             // The file counts as found, but with version 0 where a database from the template
             // gives 10000. No engine error is expected, although the engine could not read the
             // file.
             WriteFile(DatabaseOf(f), kJetFile);
             return f;
         },
         0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        TempDir caseDir;
        const std::string path = c.prepare(caseDir.path());
        CFolderDB db;
        // No case expects 5, so each one proves that the call sets found, to 0 even when it fails.
        // The version is written only in the cases where a database is found.
        std::int32_t found = 5;
        std::int32_t version = -7;
        // Has to be asked before the call, since a header written by the call would make the file
        // look as if it had never been empty. The empty path is left out because there is no
        // folder to look in.
        const bool wasEmpty = !path.empty() && IsEmptyFile(DatabaseOf(path));
        EXPECT_EQ(db.DoesFolderExist(path, found, version), c.code) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(version, c.version) << c.name;
        EXPECT_FALSE(db.IsOpen()) << c.name;
        if (wasEmpty) {
            EXPECT_EQ(ReadFile(DatabaseOf(path)), "") << c.name << ": nothing written";
        }
        // A success does not touch the stored failure, so there is a message to compare only for
        // the failing cases.
        if (c.code != 0) {
            EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
            EXPECT_EQ(db.GetLastError().EngineErrorCode, c.engineCode) << c.name;
        }
    }
}

TEST_F(FolderDbLifecycleTest, ACheckLeavesTheObjectClosedForTheNextStep) {
    CopyTemplateInto(folder);
    Execute(file, {"DELETE FROM SysEnv"});
    CFolderDB db;
    std::int32_t found = 0;
    std::int32_t version = 0;
    ASSERT_EQ(db.DoesFolderExist(folder, found, version), fdb::kBadArgument);
    // The check has to open the database to look at SysEnv; had it returned its refusal without
    // closing again, this call would give kAlreadyOpen. OpenFolder itself does not insist on the
    // SysEnv row, so the same database opens.
    EXPECT_EQ(db.OpenFolder(folder, 0), fdb::kOk);
    // While the object has a folder open, the check is refused even for that very folder.
    EXPECT_EQ(db.DoesFolderExist(folder, found, version), fdb::kAlreadyOpen);
    EXPECT_EQ(db.GetLastError().Message,
              "すでにデータベースがオープンされています。:DoesFolderExist");
}

TEST_F(FolderDbLifecycleTest, TheFirstFormatIsUpgradedOnce) {
    CopyTemplateInto(folder);
    // The application version '1.0' marks the first format. The items cover the choice the upgrade
    // makes by extension: html, eml and mht in either case get level 1, even where the level was 3
    // as for item 5, while jpg keeps 0 and txt keeps 3.
    Execute(file, {"UPDATE SysEnv SET ApplicationVersion = '1.0'",
                   "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, FullTextLevel) VALUES"
                   "(1, 'a.html', 'html', 0), (2, 'b.eml', 'eml', 0), (3, 'C.HTML', 'HTML', 0),"
                   "(4, 'd.jpg', 'jpg', 0), (5, 'e.mht', 'mht', 3), (6, 'f.txt', 'txt', 3)"});
    CFolderDB db;
    std::int32_t found = 0;
    std::int32_t version = 0;
    ASSERT_EQ(db.DoesFolderExist(folder, found, version), fdb::kOk);
    EXPECT_EQ(found, 1);
    // The upgrade changes ApplicationVersion and the item levels, while the database version
    // reported to the caller stays 10000.
    EXPECT_EQ(version, 10000);
    EXPECT_EQ(Rows(file, "SELECT ItemNo, FullTextLevel FROM ItemMST ORDER BY ItemNo"),
              (std::vector<std::string>{"1|1", "2|1", "3|1", "4|0", "5|1", "6|3"}));
    EXPECT_EQ(Rows(file, "SELECT ApplicationVersion FROM SysEnv"),
              (std::vector<std::string>{"3.0"}));

    // An upgrade running a second time would set this level back to 1, so the 2 makes such a run
    // visible in the bytes compared below.
    Execute(file, {"UPDATE ItemMST SET FullTextLevel = 2 WHERE ItemNo = 1"});
    const std::string before = ReadFile(file);
    ASSERT_EQ(db.DoesFolderExist(folder, found, version), fdb::kOk);
    EXPECT_EQ(ReadFile(file), before) << "an upgraded database is not written again";
}

TEST_F(FolderDbLifecycleTest, OpenFolderKeepsThePathWithoutItsSeparator) {
    CopyTemplateInto(folder);
    // Both spellings name the same folder and must be kept as the same text, the one without the
    // separator.
    for (const std::string& path : {folder, folder + "/"}) {
        CFolderDB db;
        ASSERT_EQ(db.OpenFolder(path, 0), fdb::kOk) << path;
        EXPECT_EQ(db.GetFolderPath(), folder) << path;
        EXPECT_TRUE(db.CanUpdate());
        EXPECT_EQ(db.CloseFolder(), fdb::kOk);
        // The path belongs to the open folder and is empty again once it is closed.
        EXPECT_EQ(db.GetFolderPath(), "");
    }
}

TEST_F(FolderDbLifecycleTest, OpenFolderRefusals) {
    TempDir missing;
    TempDir otherKey;
    MakeDatabaseWithAnotherKey(DatabaseOf(otherKey.path()));
    CopyTemplateInto(folder);
    // Serves two cases: asked to open again it refuses because of its own state, with code 30 and
    // no engine error, and by holding the folder it makes the engine report busy to the other
    // object.
    CFolderDB open;
    ASSERT_EQ(open.OpenFolder(folder, 0), fdb::kOk);
    struct Case {
        const char* name;
        CFolderDB* db;
        std::string path;
        std::int32_t code;
        std::string message;
        std::int32_t engineCode;
    };
    CFolderDB fresh;
    // For the folder without a database the engine reports 14, SQLite's SQLITE_CANTOPEN: opening
    // does not create a missing file.
    const Case cases[] = {
        {"empty path", &fresh, "", 10, "空文字列が指定されました :OpenFolder", 0},
        {"this object is open", &open, folder, 30, "すでにDBがオープンされています。:OpenFolder",
         0},
        {"no database", &fresh, missing.path(), 120, "DAOのエラーです。:OpenFolder", 14},
        {"another key", &fresh, otherKey.path(), 120, "DAOのエラーです。:OpenFolder",
         kEngineNotADatabase},
        {"held by another object", &fresh, folder, 120, "DAOのエラーです。:OpenFolder",
         kEngineBusy},
    };
    for (const Case& c : cases) {
        // The refused cases share one object on purpose: each must leave it closed, or the next
        // would get "already open" in place of its own error.
        EXPECT_EQ(c.db->OpenFolder(c.path, 0), c.code) << c.name;
        EXPECT_EQ(c.db->GetLastError().Message, c.message) << c.name;
        EXPECT_EQ(c.db->GetLastError().EngineErrorCode, c.engineCode) << c.name;
    }
    EXPECT_FALSE(fresh.IsOpen());
}

TEST_F(FolderDbLifecycleTest, AFolderIsHeldExclusivelyAlsoWhenReadOnly) {
    CopyTemplateInto(folder);
    CFolderDB first;
    CFolderDB second;
    // The second argument 1 opens for reading only, as CanUpdate shows, yet the folder is still
    // held against readers as well as writers.
    ASSERT_EQ(first.OpenFolder(folder, 1), fdb::kOk);
    EXPECT_FALSE(first.CanUpdate());
    EXPECT_EQ(second.OpenFolder(folder, 0), fdb::kEngineError);
    EXPECT_EQ(second.OpenFolder(folder, 1), fdb::kEngineError);
    ASSERT_EQ(first.CloseFolder(), fdb::kOk);
    // Succeeds only if closing gave up the hold, and shows that two refusals did not spoil the
    // second object.
    EXPECT_EQ(second.OpenFolder(folder, 0), fdb::kOk);
    EXPECT_TRUE(second.CanUpdate());
}

TEST_F(FolderDbLifecycleTest, AFolderHeldByAnotherProcessIsRefusedAndLeftAsItWas) {
    CopyTemplateInto(folder);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(4, 'kept.pdf')"});
    TempDir backupSource;
    CopyTemplateInto(backupSource.path());
    // The backup is a usable database without items. If the restore went ahead in spite of the
    // holder, the row 'kept.pdf' would be gone at the end.
    WriteFile(platform::JoinPath(folder, "info.bk"), ReadFile(DatabaseOf(backupSource.path())));
    const std::string before = ReadFile(file);
    {
        store_testing::HeldByAnotherProcess held(file, FolderDbKey());
        // The refusals below mean something only if the other process really has the database at
        // this point.
        ASSERT_TRUE(held.holding());
        CFolderDB db;
        std::int32_t found = 0;
        std::int32_t version = 0;
        EXPECT_EQ(db.OpenFolder(folder, 0), fdb::kEngineError);
        EXPECT_EQ(db.GetLastError().EngineErrorCode, kEngineBusy);
        EXPECT_EQ(db.OpenFolder(folder, 1), fdb::kEngineError);
        EXPECT_EQ(db.DoesFolderExist(folder, found, version), fdb::kEngineError);
        // Restoring and creating replace the file instead of opening it for use, so nothing would
        // stop them by itself: on POSIX systems a file can be replaced while another process has
        // it open. They have to find out that it is held before they touch it.
        EXPECT_EQ(db.RestoreFolderBackup(folder), fdb::kEngineError);
        EXPECT_EQ(db.GetLastError().Message, "DAOのエラーです。:RestoreFolderBackup");
        EXPECT_EQ(db.InitFolder(store_testing::TemplateFolder(), folder), fdb::kEngineError);
        EXPECT_EQ(db.CompactFolder(folder), fdb::kEngineError);
        // CompactFolder opens the folder through OpenFolder, and each method appends its name on
        // the way out, so the innermost name comes first.
        EXPECT_EQ(db.GetLastError().Message, "DAOのエラーです。:OpenFolder:CompactFolder");
    }
    // Compared after the block, when the other process no longer holds the file.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{});
    EXPECT_EQ(Rows(file, "SELECT ItemTitle FROM ItemMST"), std::vector<std::string>{"kept.pdf"});
}

TEST_F(FolderDbLifecycleTest, AFolderHeldByAnotherObjectIsLeftAlone) {
    CopyTemplateInto(folder);
    // These bytes are no database. Had the restore copied them over the held file, the check after
    // the holder closes would fail with an engine error.
    WriteFile(platform::JoinPath(folder, "info.bk"), std::string(3000, 'b'));
    CFolderDB holder;
    ASSERT_EQ(holder.OpenFolder(folder, 0), fdb::kOk);
    // Both objects live in one process here. This is a case apart from the one with another
    // process, because POSIX record locks do not keep users within the same process away from each
    // other.
    CFolderDB other;
    std::int32_t found = 0;
    std::int32_t version = 0;
    EXPECT_EQ(other.DoesFolderExist(folder, found, version), fdb::kEngineError);
    EXPECT_EQ(other.InitFolder(store_testing::TemplateFolder(), folder), fdb::kEngineError);
    EXPECT_EQ(other.GetLastError().Message, "DAOのエラーです。:InitFolder");
    EXPECT_EQ(other.RestoreFolderBackup(folder), fdb::kEngineError);
    EXPECT_EQ(other.CompactFolder(folder), fdb::kEngineError);
    ASSERT_EQ(holder.CloseFolder(), fdb::kOk);
    EXPECT_EQ(other.DoesFolderExist(folder, found, version), fdb::kOk)
        << "the holder's database is intact";
    EXPECT_EQ(version, 10000);
}

TEST_F(FolderDbLifecycleTest, CloseFolderAndTheDestructor) {
    CopyTemplateInto(folder);
    CFolderDB db;
    // Closing an object that was never opened is reported as a failure, and that failure is what
    // the check after the next successful close finds still stored.
    EXPECT_EQ(db.CloseFolder(), fdb::kNotOpen);
    EXPECT_EQ(db.GetLastError().Message, "すでにDBがクローズされています: CloseFolder");
    ASSERT_EQ(db.OpenFolder(folder, 0), fdb::kOk);
    ASSERT_EQ(db.CloseFolder(), fdb::kOk);
    EXPECT_EQ(db.GetLastError().Code, fdb::kNotOpen) << "a success leaves the last failure";
    {
        // Goes out of scope without CloseFolder. If its destructor did not close the database, the
        // open after the block would be refused as busy.
        CFolderDB scoped;
        ASSERT_EQ(scoped.OpenFolder(folder, 0), fdb::kOk);
    }
    EXPECT_EQ(db.OpenFolder(folder, 0), fdb::kOk) << "the destructor closed the database";
}

TEST_F(FolderDbLifecycleTest, InitFolderArguments) {
    TempDir noDatabase;
    const std::string templateFolder = store_testing::TemplateFolder();
    const std::string missing = folder + "/missing";
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::int32_t code;
        std::string message;
    };
    // The messages show which check answers. Empty and equal paths share one text. The template is
    // checked through DoesFolderExist, so a template folder that does not exist carries both
    // method names, while a folder that exists without a database gets the text about the copy
    // source.
    const Case cases[] = {
        {"empty template path", "", folder, 10,
         "指定されたFolderが空文字列か、または一致しています:InitFolder"},
        {"empty new path", templateFolder, "", 10,
         "指定されたFolderが空文字列か、または一致しています:InitFolder"},
        {"the same folder twice", folder, folder, 10,
         "指定されたFolderが空文字列か、または一致しています:InitFolder"},
        {"template folder without a database", noDatabase.path(), folder, 10,
         "コピー元 (" + noDatabase.path() + ") が在りません:InitFolder"},
        {"template check failing", folder + "/none", folder, 10,
         "指定されたディレクトリが在りません。:DoesFolderExist:InitFolder"},
        {"new folder missing", templateFolder, missing, 10,
         "コピー先 (" + missing + ") が在りません: InitFolder"},
    };
    for (const Case& c : cases) {
        CFolderDB db;
        EXPECT_EQ(db.InitFolder(c.from, c.to), c.code) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
    }
    // None of the refused calls may have begun to copy into the folder.
    EXPECT_EQ(platform::KindOf(file), platform::EntryKind::Missing);
}

TEST_F(FolderDbLifecycleTest, InitFolderPutsAFreshCopyInPlace) {
    CopyTemplateInto(folder);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(1, 'old.pdf')"});
    CFolderDB db;
    // The separator at the end of the template path must make no difference.
    ASSERT_EQ(db.InitFolder(store_testing::TemplateFolder() + "/", folder), fdb::kOk);
    // The count 0 shows that the old row went with the old file and that nothing of it was merged
    // into the copy.
    EXPECT_EQ(Rows(file, "SELECT count(*) FROM ItemMST"), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows(file, "SELECT DatabaseVersion FROM SysEnv"), std::vector<std::string>{"10000"});
    EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{})
        << "a folder database is replaced, not kept aside";
}

// The folder's database went and its backup stayed: a database made anew
// from the template would have its first compaction write over that backup.
TEST_F(FolderDbLifecycleTest, ANewDatabaseFromTheTemplateIsNeverCompactedOverTheOldBackup) {
    CopyTemplateInto(folder);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(1, 'kept.pdf')"});
    const std::string backup = platform::JoinPath(folder, "info.bk");
    // Renaming keeps the only copy of 'kept.pdf' under the backup's name and leaves the folder
    // without a database.
    ASSERT_EQ(::rename(file.c_str(), backup.c_str()), 0);
    const std::string kept = ReadFile(backup);
    CFolderDB db;

    // This step moves the old backup aside under a reserved name. The compaction that follows then
    // finds the backup's name free and can write its own.
    ASSERT_EQ(db.InitFolder(store_testing::TemplateFolder(), folder), fdb::kOk);
    ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << db.GetLastError().Message;

    const auto aside = ReservedNames(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside.front().starts_with("~mb.info-") && aside.front().ends_with(".bk"))
        << aside.front();
    EXPECT_EQ(ReadFile(platform::JoinPath(folder, aside.front())), kept);
    // The backup now comes from the new, empty database, so the item survives only in the file
    // that was moved aside.
    EXPECT_EQ(Rows(backup, "SELECT count(*) FROM ItemMST"), std::vector<std::string>{"0"});
}

TEST_F(FolderDbLifecycleTest, AStaleJournalIsRemovedBeforeACopy) {
    using Operation = std::function<std::int32_t(CFolderDB&)>;
    const std::pair<const char*, Operation> operations[] = {
        {"InitFolder",
         [&](CFolderDB& db) { return db.InitFolder(store_testing::TemplateFolder(), folder); }},
        {"RestoreFolderBackup", [&](CFolderDB& db) { return db.RestoreFolderBackup(folder); }},
    };
    for (const auto& [name, operation] : operations) {
        CopyTemplateInto(folder);
        // Runs before the database is deleted, because the child needs an existing database to
        // leave a journal beside.
        ASSERT_NO_FATAL_FAILURE(CrashMidTransaction(file));
        ::unlink(file.c_str());  // the database went, its journal stayed
        // The restore copies this file. InitFolder takes its copy from the template folder, but
        // the same preparation serves both operations.
        WriteFile(platform::JoinPath(folder, "info.bk"),
                  ReadFile(DatabaseOf(store_testing::TemplateFolder())));
        CFolderDB db;
        ASSERT_EQ(operation(db), fdb::kOk) << name;
        // SQLite finds a journal by the database's name alone. Left in place, it would be taken
        // for the journal of the new file, and old pages would be written into the copy at the
        // first open.
        EXPECT_EQ(platform::KindOf(file + "-journal"), platform::EntryKind::Missing) << name;
        EXPECT_EQ(Rows(file, "SELECT count(*) FROM ThumbMST"), std::vector<std::string>{"0"})
            << name << ": nothing of the journal was played into the copy";
        std::int32_t found = 0;
        std::int32_t version = 0;
        EXPECT_EQ(db.DoesFolderExist(folder, found, version), fdb::kOk) << name;
        EXPECT_EQ(version, 10000) << name;
    }
}

TEST_F(FolderDbLifecycleTest, AFailedCopyIsReportedAndChangesNothing) {
    CopyTemplateInto(folder);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(1, 'kept.pdf')"});
    const std::string backup = platform::JoinPath(folder, "info.bk");
    // A usable backup is needed so that the restore gets as far as copying, and fails there and
    // not for want of a source.
    WriteFile(backup, ReadFile(DatabaseOf(store_testing::TemplateFolder())));
    const std::string before = ReadFile(file);
    CFolderDB db;
    {
        // Within this block a write that grows a file too far fails, and the system's reason,
        // EFBIG, must arrive in SystemError. The same cause gives different codes:
        // kTemplateCopyFailed when creating and kDamaged when restoring.
        FileSizeLimit limit;
        EXPECT_EQ(db.InitFolder(store_testing::TemplateFolder(), folder), fdb::kTemplateCopyFailed);
        EXPECT_EQ(db.GetLastError().Message, "コピーに失敗");
        EXPECT_EQ(db.GetLastError().SystemError, static_cast<std::uint32_t>(EFBIG));
        EXPECT_EQ(db.RestoreFolderBackup(folder), fdb::kDamaged);
        EXPECT_EQ(db.GetLastError().Message,
                  "データベースファイルのコピーまたは削除に失敗しました。 : RestoreFolderBackup");
    }
    // The copy failed part of the way, so the old database can be unchanged only if the copy was
    // not written directly over it.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReadFile(backup), ReadFile(DatabaseOf(store_testing::TemplateFolder())))
        << "the backup moved aside for the copy is back";
    EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{}) << "no temporary file is left";
}

TEST_F(FolderDbLifecycleTest, RestoreFolderBackup) {
    CFolderDB db;
    // An empty path is refused, while a folder without a backup is a success that changes nothing.
    EXPECT_EQ(db.RestoreFolderBackup(""), fdb::kBadArgument);
    CopyTemplateInto(folder);
    const std::string before = ReadFile(file);
    EXPECT_EQ(db.RestoreFolderBackup(folder), fdb::kOk) << "no backup: nothing to do";
    EXPECT_EQ(ReadFile(file), before);

    const std::string backup = platform::JoinPath(folder, "info.bk");
    ::rename(file.c_str(), backup.c_str());
    // The row exists only in the backup, so finding it in info.mdb afterwards proves where the
    // restored content came from.
    Execute(backup, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(1, 'from-backup.pdf')"});
    // The restore has to work when the present database is unreadable. It cannot be sure what such
    // a file is, so it keeps the bytes under a reserved name instead of dropping them.
    WriteFile(file, std::string(4096, 'q'));
    ASSERT_EQ(db.RestoreFolderBackup(folder + "/"), fdb::kOk);
    EXPECT_EQ(Rows(file, "SELECT ItemTitle FROM ItemMST"),
              std::vector<std::string>{"from-backup.pdf"});
    const auto aside = ReservedNames(folder);
    ASSERT_EQ(aside.size(), 1u) << "the file that was no database was moved aside";
    EXPECT_EQ(ReadFile(platform::JoinPath(folder, aside.front())), std::string(4096, 'q'));
}

TEST_F(FolderDbLifecycleTest, ADatabaseOfTheWindowsProgramIsNeverOverwritten) {
    using Operation = std::function<std::int32_t(CFolderDB&, const std::string&)>;
    struct Case {
        const char* name;
        Operation operation;
        std::int32_t code;
        bool replaced;  // a folder database took its place, the old file moved aside
    };
    // The first three operations must leave the file as it is: the check succeeds, and opening and
    // compacting fail in the engine. The last two succeed and put a folder database in its place,
    // but only after moving the old file aside.
    const Case cases[] = {
        {"DoesFolderExist",
         [](CFolderDB& db, const std::string& f) {
             std::int32_t found = 0;
             std::int32_t version = 0;
             return db.DoesFolderExist(f, found, version);
         },
         0, false},
        {"OpenFolder", [](CFolderDB& db, const std::string& f) { return db.OpenFolder(f, 0); }, 120,
         false},
        {"CompactFolder", [](CFolderDB& db, const std::string& f) { return db.CompactFolder(f); },
         120, false},
        {"InitFolder",
         [](CFolderDB& db, const std::string& f) {
             return db.InitFolder(store_testing::TemplateFolder(), f);
         },
         0, true},
        {"RestoreFolderBackup",
         [](CFolderDB& db, const std::string& f) { return db.RestoreFolderBackup(f); }, 0, true},
    };
    for (const Case& c : cases) {
        TempDir caseDir;
        const std::string caseFile = DatabaseOf(caseDir.path());
        WriteFile(caseFile, kJetFile);
        // Gives the restore something to copy. For InitFolder it is an old backup, which is moved
        // aside as well and therefore filtered out below.
        WriteFile(caseDir / "info.bk", ReadFile(DatabaseOf(store_testing::TemplateFolder())));
        CFolderDB db;
        EXPECT_EQ(c.operation(db, caseDir.path()), c.code) << c.name;
        // The result is dropped because kNotOpen is the usual answer here. Closing matters before
        // Rows opens the same file.
        static_cast<void>(db.CloseFolder());  // the case may have left it closed
        // Apart from the backup, which a new database from the template moves
        // aside too.
        std::vector<std::string> aside;
        for (const std::string& name : ReservedNames(caseDir.path()))
            if (!name.ends_with(".bk")) aside.push_back(name);
        if (c.replaced) {
            ASSERT_EQ(aside.size(), 1u) << c.name;
            // The name put aside keeps the start "info" and its own extension, so it still shows
            // which file it was.
            EXPECT_TRUE(aside.front().starts_with("~mb.info-")) << c.name;
            EXPECT_TRUE(aside.front().ends_with(".mdb")) << c.name;
            EXPECT_EQ(ReadFile(caseDir / aside.front()), kJetFile) << c.name;
            EXPECT_EQ(Rows(caseFile, "SELECT DatabaseVersion FROM SysEnv"),
                      std::vector<std::string>{"10000"})
                << c.name;
        } else {
            // Trying to open a foreign file must not write to it, so the bytes are compared and a
            // journal beside it is ruled out too.
            EXPECT_EQ(aside, std::vector<std::string>{}) << c.name;
            EXPECT_EQ(ReadFile(caseFile), kJetFile) << c.name;
            EXPECT_EQ(platform::KindOf(caseFile + "-journal"), platform::EntryKind::Missing)
                << c.name;
        }
    }
}

TEST_F(FolderDbLifecycleTest, CompactionRenumbersRowsAndDropsOrphans) {
    CopyTemplateInto(folder);
    // Items 3, 7, 8 become 1, 2, 3 and stacks 2, 5 become 1, 2, so 'a.jpg' in stack 5 ends as item
    // 1 in stack 2. Each child row has to follow its item: the creator of item 7 must end at 2.
    // The orphan creator already sits at 2 and would pass for the creator of 'b.jpg' if it were
    // kept.
    Execute(
        file,
        {"INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(2, 'S2', 1), (5, 'S5', 2)",
         "INSERT INTO ItemMST(ItemNo, ItemTitle, StackNo, PageNo) VALUES"
         "(3, 'a.jpg', 5, 1), (7, 'b.jpg', 5, 2), (8, 'c.jpg', 2, 1)",
         "INSERT INTO CommentMST VALUES(3, 'comment of a')",
         "INSERT INTO CreatorMST VALUES(7, 'creator of b')",
         "INSERT INTO KeywordMST VALUES(8, 'keyword of c')",
         "INSERT INTO ThumbMST(ItemNo, ThumbData) VALUES(3, X'0A'), (8, X'0C')",
         "INSERT INTO AnnBoxMST(ItemNo, BoxString) VALUES(7, 'b one'), (7, 'b two')",
         // Rows of items that no longer exist, at numbers the renumbering
         // hands out.
         "INSERT INTO CreatorMST VALUES(2, 'orphan')",
         "INSERT INTO ThumbMST(ItemNo, ThumbData) VALUES(1, X'FF')",
         "INSERT INTO AnnBoxMST(ItemNo, BoxString) VALUES(4, 'orphan'), (9, 'orphan')",
         "INSERT INTO KeywordMST VALUES(1, 'orphan')",
         "INSERT INTO CommentMST VALUES(6, 'orphan')"});
    CFolderDB db;
    ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << db.GetLastError().Message;
    EXPECT_FALSE(db.IsOpen());
    // The backup is checked with the same queries, because after a full compaction it holds the
    // renumbered rows and not the old numbers.
    for (const std::string& database : {file, platform::JoinPath(folder, "info.bk")}) {
        EXPECT_EQ(Rows(database,
                       "SELECT ItemNo, ItemTitle, StackNo, PageNo FROM ItemMST "
                       "ORDER BY ItemNo"),
                  (std::vector<std::string>{"1|a.jpg|2|1", "2|b.jpg|2|2", "3|c.jpg|1|1"}))
            << database;
        EXPECT_EQ(Rows(database,
                       "SELECT StackNo, StackTitle, CurPageNo FROM StackMST "
                       "ORDER BY StackNo"),
                  (std::vector<std::string>{"1|S2|1", "2|S5|2"}))
            << database;
        EXPECT_EQ(Rows(database,
                       "SELECT 'comment', ItemNo, Comment FROM CommentMST UNION ALL "
                       "SELECT 'creator', ItemNo, Creator FROM CreatorMST UNION ALL "
                       "SELECT 'keyword', ItemNo, Keyword FROM KeywordMST "
                       "ORDER BY 1, 2"),
                  (std::vector<std::string>{"comment|1|comment of a", "creator|2|creator of b",
                                            "keyword|3|keyword of c"}))
            << database;
        EXPECT_EQ(Rows(database, "SELECT ItemNo, hex(ThumbData) FROM ThumbMST ORDER BY ItemNo"),
                  (std::vector<std::string>{"1|0A", "3|0C"}))
            << database;
        // Two boxes belong to one item, so only the order by ID shows that they keep their
        // sequence through the copy.
        EXPECT_EQ(Rows(database, "SELECT ItemNo, BoxString FROM AnnBoxMST ORDER BY ID"),
                  (std::vector<std::string>{"2|b one", "2|b two"}))
            << database;
    }
    EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{});
    std::int32_t found = 0;
    std::int32_t version = 0;
    EXPECT_EQ(db.DoesFolderExist(folder, found, version), fdb::kOk);
    EXPECT_EQ(version, 10000);
}

// Stack 1's row was deleted behind the program's back; renumbering stack 2
// to 1 would give its pages the key (1, n) the orphans still hold.
TEST_F(FolderDbLifecycleTest, CompactionMakesPagesOfAMissingStackSingleItems) {
    CopyTemplateInto(folder);
    // Items 1 and 2 are pages of the lost stack, items 3 to 5 of the kept one. With stack 1's row
    // gone, the kept stack 2 is renumbered to 1, the number that items 1 and 2 still carry.
    Execute(file, store_testing::Join({store_testing::StackStatements(1, "lost", 1, {1, 2}),
                                       store_testing::StackStatements(2, "kept", 2, {3, 4, 5}),
                                       {store_testing::SingleItemStatement(6, "single"),
                                        "DELETE FROM StackMST WHERE StackNo = 1"}}));
    CFolderDB db;
    ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << db.GetLastError().Message;
    // The freed pages lose both stack number and page number, seen here as empty columns, while
    // the kept pages become (1, 1) to (1, 3).
    EXPECT_EQ(Rows(file, "SELECT ItemNo, StackNo, PageNo FROM ItemMST ORDER BY ItemNo"),
              (std::vector<std::string>{"1||", "2||", "3|1|1", "4|1|2", "5|1|3", "6||"}));
    ASSERT_EQ(db.OpenFolder(folder, 0), fdb::kOk) << db.GetLastError().Message;
    // The three single items are the two freed pages and item 6.
    EXPECT_EQ(store_testing::DocumentCounts(db), (std::vector<std::int32_t>{3, 1, 6}))
        << "single items, stacks, all items";
    StackInfo kept;
    ASSERT_EQ(db.GetStackInfo(1, kept), fdb::kOk) << db.GetLastError().Message;
    EXPECT_EQ(kept.StackTitle, "kept");
    EXPECT_EQ(kept.PageCount, 3);
    // The current page is a position within the stack, so renumbering the stack does not change
    // it.
    EXPECT_EQ(kept.CurPageNo, 2);
    ItemInfo freed;
    ASSERT_EQ(db.GetItemInfo(2, freed), fdb::kOk);
    // An item outside any stack is reported with zeros, though its columns in the database are
    // empty.
    EXPECT_EQ(std::vector<std::int32_t>({freed.InStack, freed.StackNo, freed.PageNo}),
              std::vector<std::int32_t>({0, 0, 0}));
}

TEST_F(FolderDbLifecycleTest, CompactionReplacesAReadOnlyOldBackup) {
    CopyTemplateInto(folder);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(4, 'only.pdf')"});
    const std::string backup = platform::JoinPath(folder, "info.bk");
    // The content is no database and the mode set next forbids writing into the file. The
    // compaction therefore has to replace the file; for that, POSIX asks for write permission on
    // the folder and not on the file.
    WriteFile(backup, "an old backup");
    ::chmod(backup.c_str(), 0444);
    CFolderDB db;
    ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << db.GetLastError().Message;
    EXPECT_EQ(Rows(backup, "SELECT ItemNo, ItemTitle FROM ItemMST"),
              std::vector<std::string>{"1|only.pdf"});
}

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    // Zero stands for a file that is not there. The tests compare these numbers before and after a
    // compaction: a different number means that another file took over the name.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A folder of two stacks and a single item, numbered densely, every item with
// its words and a thumbnail large enough to take pages of its own.
std::vector<std::string> DenseFolderStatements() {
    std::vector<std::string> statements =
        store_testing::Join({store_testing::StackStatements(1, "first", 1, {1, 2}),
                             store_testing::StackStatements(2, "second", 2, {3, 4}),
                             {store_testing::SingleItemStatement(5, "single")}});
    for (int itemNo = 1; itemNo <= 5; ++itemNo) {
        const std::string number = std::to_string(itemNo);
        statements.push_back("INSERT INTO CommentMST VALUES(" + number + ", 'comment " + number +
                             "')");
        // At 20000 bytes a thumbnail needs several pages of 4096 bytes, so deleting one leaves
        // whole pages free in the file.
        statements.push_back("INSERT INTO ThumbMST(ItemNo, ThumbData) VALUES(" + number +
                             ", randomblob(20000))");
    }
    return statements;
}

TEST_F(FolderDbLifecycleTest, ADenseFolderKeepsItsDatabaseAndGetsACopyAsItsBackup) {
    const std::string backup = platform::JoinPath(folder, "info.bk");
    // SecondName is a hard link: both names lead to one file, so a later change to the database
    // would change its backup too.
    enum class Old { None, Text, SameBytes, SecondName };
    struct Case {
        const char* name;
        Old oldBackup;
        mode_t mode;
    };
    const Case cases[] = {
        {"no backup yet", Old::None, 0},
        {"an old backup", Old::Text, 0644},
        {"a read-only old backup", Old::Text, 0444},
        {"a backup with the same bytes (left as it is)", Old::SameBytes, 0644},
        {"a second name of the database", Old::SecondName, 0644},
    };
    for (const Case& c : cases) {
        CopyTemplateInto(folder);
        Execute(file, DenseFolderStatements());
        ::unlink(backup.c_str());
        if (c.oldBackup == Old::Text) WriteFile(backup, "an old backup");
        if (c.oldBackup == Old::SameBytes) WriteFile(backup, ReadFile(file));
        if (c.oldBackup == Old::SecondName) {
            ASSERT_EQ(::link(file.c_str(), backup.c_str()), 0);
        }
        // With no backup there is nothing to set a mode on. For the second name the mode reaches
        // the database as well, since both are one file.
        if (c.oldBackup != Old::None) ::chmod(backup.c_str(), c.mode);
        // Free pages alone are reason enough for a full compaction, so the file must have none for
        // this test to take the short way.
        ASSERT_EQ(Rows(file, "PRAGMA freelist_count"), std::vector<std::string>{"0"}) << c.name;
        const std::string before = ReadFile(file);
        const ino_t inode = InodeOf(file);
        // Without an old backup this is 0, which differs from the number of the backup made later,
        // as the comparison below expects.
        const ino_t oldBackup = InodeOf(backup);
        CFolderDB db;
        ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << c.name << db.GetLastError().Message;
        EXPECT_FALSE(db.IsOpen()) << c.name;
        // Equal bytes alone would not prove this, because a rewritten file could hold the same
        // content. The same inode shows that the file itself stayed.
        EXPECT_EQ(InodeOf(file), inode) << c.name << ": the database was not rewritten";
        EXPECT_TRUE(ReadFile(file) == before) << c.name;
        EXPECT_TRUE(ReadFile(backup) == before) << c.name << ": the backup is the folder as it was";
        EXPECT_NE(InodeOf(backup), inode) << c.name << ": the backup is a copy, not a second name";
        EXPECT_EQ(InodeOf(backup) == oldBackup, c.oldBackup == Old::SameBytes)
            << c.name << ": only a backup with the same bytes is kept";
        EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{}) << c.name;
        ASSERT_EQ(db.OpenFolder(folder, 0), fdb::kOk) << c.name;
        // One single item, two stacks and five items in all: the folder still opens with its
        // documents after the short way.
        EXPECT_EQ(store_testing::DocumentCounts(db), (std::vector<std::int32_t>{1, 2, 5}))
            << c.name;
        ASSERT_EQ(db.CloseFolder(), fdb::kOk);
    }
}

TEST_F(FolderDbLifecycleTest, AFolderWithADeletedDocumentIsStillCompactedInFull) {
    const std::string backup = platform::JoinPath(folder, "info.bk");
    // The left joins keep items without a word or a thumbnail in the list, with empty columns, so
    // a word that ended up at the wrong item is seen at once.
    const std::string documents =
        "SELECT ItemNo, ItemTitle, StackNo, PageNo, Comment, length(ThumbData) FROM ItemMST "
        "LEFT JOIN CommentMST USING(ItemNo) LEFT JOIN ThumbMST USING(ItemNo) ORDER BY ItemNo";
    const std::vector<std::string> fourLeft{
        "1|first-1.jpg|1|1|comment 1|20000", "2|first-2.jpg|1|2|comment 2|20000",
        "3|second-3.jpg|2|1|comment 3|20000", "4|second-4.jpg|2|2|comment 4|20000"};
    // Takes the item with its word and its thumbnail, so that what remains is a gap or free pages
    // and not an orphan.
    const std::vector<std::string> deleteTheSingleItem{"DELETE FROM ItemMST WHERE ItemNo = 5",
                                                       "DELETE FROM CommentMST WHERE ItemNo = 5",
                                                       "DELETE FROM ThumbMST WHERE ItemNo = 5"};
    struct Case {
        const char* name;
        std::vector<std::string> deletion;
        bool freePages;  // the deletion leaves the file with free pages
        std::vector<std::string> renumbered;
    };
    // Each case leaves one reason for the full compaction. VACUUM gives back the free pages where
    // a gap or an orphan is meant to be the reason. In the first, numbers 1 to 4 and 6 become 1 to
    // 5. In the second, items are already dense at 1 to 3 and only stack 2 has to become 1. In the
    // last, comment 5 has no item.
    const Case cases[] = {
        {"a gap in the item numbers",
         store_testing::Join(
             {deleteTheSingleItem, {store_testing::SingleItemStatement(6, "late"), "VACUUM"}}),
         false, store_testing::Join({fourLeft, {"5|late.jpg||||"}})},
        {"a gap in the stack numbers",
         {"DELETE FROM ItemMST WHERE StackNo = 1", "DELETE FROM CommentMST WHERE ItemNo <= 2",
          "DELETE FROM ThumbMST WHERE ItemNo <= 2", "DELETE FROM StackMST WHERE StackNo = 1",
          "UPDATE ItemMST SET ItemNo = ItemNo - 2", "UPDATE CommentMST SET ItemNo = ItemNo - 2",
          "UPDATE ThumbMST SET ItemNo = ItemNo - 2", "VACUUM"},
         false,
         {"1|second-3.jpg|1|1|comment 3|20000", "2|second-4.jpg|1|2|comment 4|20000",
          "3|single.jpg|||comment 5|20000"}},
        {"the last document deleted, its pages left free", deleteTheSingleItem, true, fourLeft},
        {"a word of a deleted document left behind",
         {"DELETE FROM ItemMST WHERE ItemNo = 5", "DELETE FROM ThumbMST WHERE ItemNo = 5",
          "VACUUM"},
         false,
         fourLeft},
    };
    for (const Case& c : cases) {
        CopyTemplateInto(folder);
        Execute(file, DenseFolderStatements());
        Execute(file, c.deletion);
        // Confirms that the deletion left the state the case is about, since an unexpected free
        // page would trigger the compaction for a different reason.
        EXPECT_EQ(Rows(file, "PRAGMA freelist_count") != std::vector<std::string>{"0"}, c.freePages)
            << c.name;
        const ino_t inode = InodeOf(file);
        CFolderDB db;
        ASSERT_EQ(db.CompactFolder(folder), fdb::kOk) << c.name << db.GetLastError().Message;
        // The opposite of the dense folder: here a new file must have taken the database's place.
        EXPECT_NE(InodeOf(file), inode) << c.name << ": the database was rewritten";
        EXPECT_EQ(Rows(file, documents), c.renumbered) << c.name;
        EXPECT_EQ(Rows(backup, documents), c.renumbered) << c.name;
        // The listing above starts from ItemMST and cannot show a word without an item, so orphans
        // are counted separately.
        EXPECT_EQ(Rows(file,
                       "SELECT count(*) FROM CommentMST "
                       "WHERE ItemNo NOT IN (SELECT ItemNo FROM ItemMST)"),
                  std::vector<std::string>{"0"})
            << c.name << ": no word of a deleted document is left";
        EXPECT_EQ(Rows(file, "PRAGMA freelist_count"), std::vector<std::string>{"0"}) << c.name;
        EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(FolderDbLifecycleTest, AFailingCompactionLeavesAnOpenableDatabase) {
    CopyTemplateInto(folder);
    // The gaps make the first compaction renumber 4 and 9 to 1 and 2, which tells the state before
    // from the state after. The thumbnail shows that child rows moved together with their item.
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(4, 'd.pdf'), (9, 'i.pdf')",
                   "INSERT INTO ThumbMST(ItemNo, ThumbData) VALUES(9, X'09')"});
    const std::vector<std::string> original{"4|d.pdf|", "9|i.pdf|09"};
    const std::vector<std::string> renumbered{"1|d.pdf|", "2|i.pdf|09"};
    const std::string query =
        "SELECT ItemMST.ItemNo, ItemTitle, hex(ThumbData) FROM ItemMST LEFT JOIN ThumbMST "
        "ON ItemMST.ItemNo = ThumbMST.ItemNo ORDER BY ItemMST.ItemNo";
    int failures = 0;
    // Each round lets a later statement fail, the first in round one, and so on. The loop ends
    // with the round in which the compaction finishes before its statement n comes, so that the
    // fault never fires. All rounds use the same folder, and what one leaves is the input of the
    // next.
    for (int n = 1;; ++n) {
        CFolderDB db;
        std::int32_t result = 0;
        {
            // Lives only for the compaction, so that the fault is gone before Rows reads the
            // database.
            ScopedStatementFault fault(n);
            result = db.CompactFolder(folder);
            if (!fault.Fired()) {
                EXPECT_EQ(result, fdb::kOk);
                break;
            }
        }
        ++failures;
        EXPECT_NE(result, fdb::kOk) << "statement " << n;
        EXPECT_FALSE(db.IsOpen()) << "statement " << n;
        const auto rows = Rows(file, query);
        // Either complete state is accepted, since the failure may come before or after the new
        // database takes its place. A mixture of old and new numbers is not, nor is a thumbnail at
        // the wrong item.
        EXPECT_TRUE(rows == original || rows == renumbered) << "statement " << n;
        EXPECT_EQ(ReservedNames(folder), std::vector<std::string>{}) << "statement " << n;
        EXPECT_EQ(platform::KindOf(file + "-journal"), platform::EntryKind::Missing);
    }
    // Guards against a loop that ends at once because the fault is never reached. The number is a
    // lower bound, so the compaction may gain statements without breaking the test.
    EXPECT_GE(failures, 10) << "every statement of the compaction was failed once";
    EXPECT_EQ(Rows(file, query), renumbered);
}

TEST_F(FolderDbLifecycleTest, AFolderDatabaseOpensInTheShellWithThePassword) {
    CFolderDB db;
    ASSERT_EQ(db.InitFolder(store_testing::TemplateFolder(), folder), fdb::kOk);
    Execute(file, {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(3, 'shell.pdf')"});
    // Needed for the second file of the loop, because it is the compaction that writes info.bk. It
    // also renumbers item 3 to 1, as the expected output shows.
    ASSERT_EQ(db.CompactFolder(folder), fdb::kOk);
    for (const std::string& database : {file, platform::JoinPath(folder, "info.bk")}) {
        QProcess shell;
        shell.start("sqlcipher", {QString::fromStdString(database)});
        ASSERT_TRUE(shell.waitForStarted()) << "the sqlcipher shell is installed";
        // The key has to be given before the first access to the data, and the page size has to
        // match the file, or the shell could not decrypt the first page. SysEnv and ItemMST have
        // one row each, so the unrestricted join gives a single line.
        shell.write(("PRAGMA key = '" + FolderDbPassword() +
                     "';\nPRAGMA cipher_page_size = 4096;\n"
                     "SELECT DatabaseVersion, ItemNo, ItemTitle FROM SysEnv, ItemMST;\n")
                        .c_str());
        // The end of its input makes the shell quit; without it the wait below would run into its
        // time limit.
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(shell.readAllStandardOutput().trimmed().toStdString(), "10000|1|shell.pdf")
            << database;
    }
}

}  // namespace
