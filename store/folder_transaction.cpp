/*
 * Guards a span of changes by asking the database for write access before the engine's transaction
 * starts, and records an engine refusal at either step as the database's failure.
 */
#include "store/folder_transaction.h"

#include <string>

#include "store/folder_db.h"
#include "store/result_codes.h"

namespace {
constexpr std::string_view kBegin = "BeginTrans";
constexpr std::string_view kCommit = "CommitTrans";
}  // namespace

FolderTransaction::FolderTransaction(CFolderDB& db) : db_(db), transaction_(db.connection_) {}

std::int32_t FolderTransaction::Begin() {
    // Tested first, so a refusal returns its own code with no transaction started.
    const std::int32_t writable = db_.CheckWritable(kBegin);
    if (writable != fdb::kOk) return writable;
    if (transaction_.Begin()) return fdb::kOk;
    return db_.FailStatement("DAOエラーです。: " + std::string(kBegin));
}

std::int32_t FolderTransaction::Commit() {
    if (transaction_.Commit()) return fdb::kOk;
    return db_.FailStatement("DAOエラーです。: " + std::string(kCommit));
}
