// The fake manager's log of calls as a vector, for the tests to compare.
#pragma once

#include <vector>

#include "tests/twainport/fake_dsm/fake_dsm.h"

inline std::vector<FakeDsmCall> FakeDsmCalls() {
    std::vector<FakeDsmCall> calls(FakeDsmCallCount());
    for (size_t i = 0; i < calls.size(); ++i)
        FakeDsmCallAt(i, &calls[i]);
    return calls;
}
