/*
 * Remembers whether its level is still open, so the destructor rolls back only what Begin opened.
 */
#include "store/sql_transaction.h"

SqlTransaction::~SqlTransaction() {
    if (active_) connection_.Rollback();
}

bool SqlTransaction::Begin() {
    active_ = connection_.Begin();
    return active_;
}

bool SqlTransaction::Commit() {
    // A failed commit leaves the level active, and the destructor still rolls it back.
    if (!active_ || !connection_.Commit()) return false;
    active_ = false;
    return true;
}
