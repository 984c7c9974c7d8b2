/*
 * Puts a template database into a test's folder and runs plain SQL on it over connections of its
 * own, beside the CFolderDB under test. The fixture keeps the two apart: Seed, Dump and Query
 * close the object, let another connection work on the file, then open the object again. The
 * remaining classes set up trouble for as long as they live, a small file size limit or a child
 * process holding the database, and undo it in their destructors. Both kinds of child are ended by
 * closing a pipe and are then waited for.
 */
#include "tests/store/folder_db_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/sql_connection.h"

namespace store_testing {

void UseBuildProgramFolder() {
    SetProgramFolder(MB_TEST_PROGRAM_FOLDER);
}

std::string TemplateFolder() {
    // Each test program works on its own copy of the build's template: a
    // template is held exclusively while it is checked, and test programs
    // run side by side.
    static const std::string folder = [] {
        // The static initialiser runs once per process, so later calls only return the path.
        const std::string copy = platform::JoinPath(std::getenv("HOME"), "template-db");
        ::mkdir(copy.c_str(), 0700);
        const auto bytes =
            platform::ReadFileBytes(platform::JoinPath(MB_TEST_PROGRAM_FOLDER, "db/info.mdb"));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has to return the path.
        EXPECT_TRUE(bytes &&
                    platform::WriteFileAtomically(platform::JoinPath(copy, "info.mdb"), *bytes))
            << "the build makes the template";
        return copy;
    }();
    return folder;
}

void CopyTemplateInto(const std::string& folder) {
    const auto bytes = platform::ReadFileBytes(platform::JoinPath(TemplateFolder(), "info.mdb"));
    ASSERT_TRUE(bytes) << "the build makes the template";
    ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, "info.mdb"), *bytes));
}

void Execute(const std::string& file, const std::vector<std::string>& statements) {
    SqlConnection connection;
    ASSERT_TRUE(connection.Open(file, FolderDbKey(), SqlOpenMode::ReadWrite))
        << connection.LastError().Description;
    // No transaction is begun here, so this function does not take back the statements that ran
    // before a failing one.
    for (const std::string& statement : statements) {
        ASSERT_TRUE(connection.Execute(statement))
            << statement << ": " << connection.LastError().Description;
    }
}

std::vector<std::string> Rows(const std::string& file, const std::string& sql) {
    SqlConnection connection;
    SqlRows rows;
    // The query is skipped when the open fails, so the message below then shows the open's error.
    const bool read = connection.Open(file, FolderDbKey(), SqlOpenMode::ReadOnly) &&
                      connection.Query(sql, {}, rows);
    EXPECT_TRUE(read) << sql << ": " << connection.LastError().Description;
    std::vector<std::string> texts;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        std::string text;
        // Cells 1, S and 2 give "1|S|2"; an empty cell in between leaves two bars side by side.
        for (std::size_t column = 0; column < rows.columns().size(); ++column) {
            if (column > 0) text += '|';
            text += rows.GetText(static_cast<int>(column));
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> DumpDocumentTables(const std::string& file) {
    std::vector<std::string> dump;
    // The fixed orders make two dumps comparable with ==, and hex() turns the picture's bytes into
    // text. Each query's text goes in before its rows, so a row that turns up in another table
    // changes the dump too.
    for (const char* query : {
             "SELECT * FROM ItemMST ORDER BY ItemNo",
             "SELECT * FROM StackMST ORDER BY StackNo",
             "SELECT ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, hex(ThumbData) FROM ThumbMST "
             "ORDER BY ItemNo",
             "SELECT * FROM AnnBoxMST ORDER BY ID",
             "SELECT * FROM CreatorMST ORDER BY ItemNo",
             "SELECT * FROM KeywordMST ORDER BY ItemNo",
             "SELECT * FROM CommentMST ORDER BY ItemNo",
             "SELECT * FROM SortTRN ORDER BY rowid",
         }) {
        dump.push_back(query);
        for (const std::string& row : Rows(file, query))
            dump.push_back(row);
    }
    return dump;
}

FileSizeLimit::FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Starting from the saved limits keeps the hard limit as it was. Only the soft one drops to
    // 1024 bytes, so an ordinary user may raise it again.
    rlimit small = saved_;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // By default SIGXFSZ ends the process; ignored, it leaves the write to fail with an error that
    // the code under test can report.
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
}

// The limit goes back first, so that the signal's old action does not return while the limit is
// still small.
FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
}

// The title goes into the SQL as it is, so it must hold no apostrophe. curPageNo is not checked
// against the pages, which lets a test store a stack whose current page does not exist.
// StackStatements(1, "S", 2, {1, 2}) gives three statements: the stack, then S-1.jpg as page 1 and
// S-2.jpg as page 2.
std::vector<std::string> StackStatements(int stackNo, const std::string& title, int curPageNo,
                                         const std::vector<int>& itemNos) {
    std::vector<std::string> statements{
        "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(" + std::to_string(stackNo) +
        ", '" + title + "', " + std::to_string(curPageNo) + ")"};
    for (std::size_t page = 0; page < itemNos.size(); ++page) {
        const std::string itemNo = std::to_string(itemNos[page]);
        statements.push_back(
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, StackNo, PageNo) VALUES(" + itemNo +
            ", '" + title + "-" + itemNo + ".jpg', 'jpg', " + std::to_string(stackNo) + ", " +
            std::to_string(page + 1) + ")");
    }
    return statements;
}

// StackNo and PageNo are not named, so they take the table's defaults and the item belongs to no
// stack.
std::string SingleItemStatement(int itemNo, const std::string& title) {
    return "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) VALUES(" + std::to_string(itemNo) +
           ", '" + title + ".jpg', 'jpg')";
}

std::vector<std::int32_t> DocumentCounts(CFolderDB& db) {
    std::int32_t singles = 0;
    std::int32_t stacks = 0;
    std::int32_t total = 0;
    EXPECT_EQ(db.GetSingleItemCount(singles), fdb::kOk) << db.GetLastError().Message;
    EXPECT_EQ(db.GetStackCount(stacks), fdb::kOk) << db.GetLastError().Message;
    EXPECT_EQ(db.GetTotalItemCount(total), fdb::kOk) << db.GetLastError().Message;
    return {singles, stacks, total};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

void FolderDbTest::SetUp() {
    UseBuildProgramFolder();
    CopyTemplateInto(folder);
    ASSERT_EQ(db.OpenFolder(folder, 0), 0) << db.GetLastError().Message;
}

// Ends with the object open for writing, even when it was read-only before.
void FolderDbTest::Seed(const std::vector<std::string>& statements) {
    if (db.IsOpen()) {
        ASSERT_EQ(db.CloseFolder(), fdb::kOk);
    }
    Execute(file, statements);
    ASSERT_EQ(db.OpenFolder(folder, 0), 0) << db.GetLastError().Message;
}

void FolderDbTest::Reopen(bool readOnly) {
    if (db.IsOpen()) {
        ASSERT_EQ(db.CloseFolder(), fdb::kOk);
    }
    ASSERT_EQ(db.OpenFolder(folder, readOnly ? 1 : 0), 0) << db.GetLastError().Message;
}

std::vector<std::string> FolderDbTest::Dump() {
    return WhileClosed([&] { return DumpDocumentTables(file); });
}

std::vector<std::string> FolderDbTest::Query(const std::string& sql) {
    return WhileClosed([&] { return Rows(file, sql); });
}

std::vector<std::string> FolderDbTest::WhileClosed(
    const std::function<std::vector<std::string>()>& read) {
    // Asked before closing, because the mode is restored afterwards. An object that was already
    // closed counts as writable and is left open.
    const bool readOnly = db.IsOpen() && !db.CanUpdate();
    if (db.IsOpen()) {
        EXPECT_EQ(db.CloseFolder(), fdb::kOk);
    }
    std::vector<std::string> rows = read();
    Reopen(readOnly);
    return rows;
}

HeldByAnotherProcess::HeldByAnotherProcess(const std::string& file, const DatabaseKey& key) {
    // `ready` brings one byte from the child, '1' when its open worked. `release` carries no data:
    // its closing tells the child to end.
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        SqlConnection connection;
        const char opened = connection.Open(file, key, SqlOpenMode::ReadWrite) ? '1' : '0';
        if (::write(ready[1], &opened, 1) != 1) ::_exit(1);
        char ignored;
        // The child has closed its own copy of release[1]; were that still open, this read would
        // never meet the end of the pipe. _exit then skips the exit handlers inherited from the
        // test program.
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char opened = '0';
    // The parent's writing end is closed by now, so a child that dies before answering gives end
    // of file here and not an endless wait.
    holding_ = ::read(ready[0], &opened, 1) == 1 && opened == '1';
    ::close(ready[0]);
}

HeldByAnotherProcess::~HeldByAnotherProcess() {
    // Closing comes first: a child still blocked in its read would keep waitpid from returning.
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

namespace {

// The shell's script: the key and the page size every database of the
// system is made with, the lock and a read that proves the key, then a
// marker written to a file of its own (closing the file flushes it) once the
// lock is held. With -bail a failing statement ends the script before the
// marker.
std::string LockScript(const std::string& password, const std::string& marker) {
    // A quote inside an SQL literal is doubled: a'b is written 'a''b'.
    std::string quoted;
    for (const char c : password)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    // The key has to come before any statement that reads the file. Nothing in the script ends the
    // transaction, so the lock lasts until the shell exits.
    return "PRAGMA key = '" + quoted +
           "';\nPRAGMA cipher_page_size = 4096;\nBEGIN EXCLUSIVE;\n"
           "SELECT count(*) FROM sqlite_master;\n.output " +
           marker + "\n.print locked\n.output stdout\n";
}

}  // namespace

LockedByShell::LockedByShell(const std::string& file, const std::string& password) {
    static int count = 0;
    // The process number and the counter give each lock a marker file of its own.
    marker_ = platform::JoinPath(std::getenv("HOME"), "shell-lock-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(++count));
    int input[2];
    if (::pipe(input) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const char* arguments[] = {"sqlcipher", "-bail", file.c_str(), nullptr};
        ::execvp(arguments[0], const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    ::close(input[0]);
    // Kept open after the script is sent, since end of input would make the shell exit and drop
    // its lock.
    input_ = input[1];
    const std::string script = LockScript(password, marker_);
    if (::write(input_, script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
        return;
    }
    // A shell that cannot start or cannot read the file never writes the marker, so the wait is
    // bounded and locked() then stays false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!locked_ && std::chrono::steady_clock::now() < deadline) {
        const auto text = platform::ReadFileBytes(marker_);
        // .output creates the marker before .print fills it, so the text is checked and not just
        // the file's presence.
        locked_ = text && text->starts_with("locked");
        if (!locked_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

LockedByShell::~LockedByShell() {
    if (input_ >= 0) ::close(input_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
    std::remove(marker_.c_str());
}

}  // namespace store_testing
