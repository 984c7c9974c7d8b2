// One transaction over the rows a caller changes in an open folder database,
// such as every row of one imported file: the operations called inside it
// no longer commit on their own, and nothing they wrote is kept unless
// Commit succeeds; leaving the scope without it rolls everything back. Owned
// by the caller for the span of its changes; the database must stay open.
#pragma once

#include <cstdint>

#include "store/sql_transaction.h"

class CFolderDB;

class FolderTransaction {
public:
    explicit FolderTransaction(CFolderDB& db);
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;

    // 0; 40 closed, 50 read-only, 120 when the engine refused (each recorded
    // in the database's last-error record).
    [[nodiscard]] std::int32_t Begin();
    // Makes the rows durable. 0; 120 when the engine refused, and the rows
    // are then rolled back when the scope ends.
    [[nodiscard]] std::int32_t Commit();

private:
    CFolderDB& db_;
    SqlTransaction transaction_;
};
