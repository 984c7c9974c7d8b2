/*
 * Keeps one countdown for the whole process, so arming a second fault replaces the first and
 * destroying either disarms both.
 */
#include "store/sql_fault.h"

namespace {
int statementsLeft = 0;  // 0: no fault armed
bool fired = false;
}  // namespace

ScopedStatementFault::ScopedStatementFault(int n) {
    statementsLeft = n;
    fired = false;
}

ScopedStatementFault::~ScopedStatementFault() {
    statementsLeft = 0;
    fired = false;
}

bool ScopedStatementFault::Fired() const {
    return fired;
}

bool ConsumeStatementFault() {
    // Armed with 2, the first call leaves 1 and passes; the second reaches 0 and fires. Zero then
    // stays zero, so the fault never repeats.
    if (statementsLeft == 0 || --statementsLeft != 0) return false;
    fired = true;
    return true;
}
