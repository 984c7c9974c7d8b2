// A transaction on one connection, rolled back when it goes out of scope
// without `Commit`. Transactions nest: an inner one is a savepoint of the
// outer, and rolling it back keeps what the outer did before it.
#pragma once

#include "store/sql_connection.h"

class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection) : connection_(connection) {}
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool Begin();
    bool Commit();

private:
    SqlConnection& connection_;
    bool active_ = false;
};
