// Fixtures of the folder database tests: the build's template, statements
// and queries run straight on a database file, and a database held open by
// another process.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/database_key.h"
#include "store/folder_db.h"
#include "tests/support/test_environment.h"

namespace store_testing {

// Points the program folder at the build's, where the template lies.
void UseBuildProgramFolder();

// A folder holding this test program's own copy of the build's template
// "info.mdb".
std::string TemplateFolder();

// Copies the template to folder + "/info.mdb".
void CopyTemplateInto(const std::string& folder);

// Runs statements on a database file with the folder key; a failing
// statement fails the test.
void Execute(const std::string& file, const std::vector<std::string>& statements);

// The rows of a query on a database file, each row's cells as text joined
// by "|"; a failing query fails the test.
std::vector<std::string> Rows(const std::string& file, const std::string& sql);

// Every row of the tables a folder database keeps documents in, as text, for
// telling whether an operation changed anything.
std::vector<std::string> DumpDocumentTables(const std::string& file);

// Statements that add a stack whose pages are the items `itemNos` in page
// order (page 1 is itemNos[0]); the pages are named "<title>-<ItemNo>.jpg".
std::vector<std::string> StackStatements(int stackNo, const std::string& title, int curPageNo,
                                         const std::vector<int>& itemNos);

// A statement that adds the single item "<title>.jpg".
std::string SingleItemStatement(int itemNo, const std::string& title);

// The counts of single items, of stacks and of all items with the pages,
// in this order; a failing count fails the test.
std::vector<std::int32_t> DocumentCounts(CFolderDB& db);

// The statements of all parts, in order.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);

// A folder with a copy of the template and a CFolderDB open on it.
class FolderDbTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs statements on the database while the object is closed, then opens
    // it again.
    void Seed(const std::vector<std::string>& statements);
    // Closes the object and opens it again, read-only when asked.
    void Reopen(bool readOnly = false);
    // The tables' rows, read while the object is closed; it is opened again.
    std::vector<std::string> Dump();
    // The rows of a query, read while the object is closed.
    std::vector<std::string> Query(const std::string& sql);
    // What `read` gives while the object is closed; it is opened again after.
    std::vector<std::string> WhileClosed(const std::function<std::vector<std::string>()>& read);

    testing_support::TempDir dir;
    const std::string folder = dir.path();
    const std::string file = dir / "info.mdb";
    CFolderDB db;
};

// Lets no file grow beyond a few bytes while it lives, so that writing a copy
// fails (EFBIG) even for the root user.
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

// A database file held open (writable, exclusively) by a child process until
// the object goes.
class HeldByAnotherProcess {
public:
    HeldByAnotherProcess(const std::string& file, const DatabaseKey& key);
    ~HeldByAnotherProcess();
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int release_ = -1;  // closing it lets the child end
    bool holding_ = false;
};

// A database file write-locked by the engine's own shell ("sqlcipher"),
// a child process, until the object goes: the shell opens the file with the
// password and holds an exclusive transaction, so that every other
// connection meets a busy file at its first read.
class LockedByShell {
public:
    LockedByShell(const std::string& file, const std::string& password);
    ~LockedByShell();
    LockedByShell(const LockedByShell&) = delete;
    LockedByShell& operator=(const LockedByShell&) = delete;

    // True once the shell holds the lock.
    bool locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int input_ = -1;  // the shell's standard input; closing it ends the shell
    std::string marker_;
    bool locked_ = false;
};

}  // namespace store_testing
