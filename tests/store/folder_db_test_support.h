// Fixtures of the folder database tests: the build's template, statements
// and queries run straight on a database file, and a database held open by
// another process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "store/database_key.h"

namespace store_testing {

// Points the program folder at the build's, where the template lies.
void UseBuildProgramFolder();

// The folder of the template "info.mdb".
std::string TemplateFolder();

// Copies the template to folder + "/info.mdb".
void CopyTemplateInto(const std::string& folder);

// Runs statements on a database file with the folder key; a failing
// statement fails the test.
void Execute(const std::string& file, const std::vector<std::string>& statements);

// The rows of a query on a database file, each row's cells as text joined
// by "|"; a failing query fails the test.
std::vector<std::string> Rows(const std::string& file, const std::string& sql);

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

}  // namespace store_testing
