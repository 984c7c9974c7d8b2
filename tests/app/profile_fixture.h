// A test fixture with a profile file of its own, written from INI lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/core/profile_store.h"
#include "tests/support/test_environment.h"

namespace testing_support {

class ProfileFixture : public ::testing::Test {
protected:
    // A profile whose section "Browser" holds `lines`, in a file of its own
    // that `file` names afterwards: Qt's settings keep a file they have read
    // and can take one rewritten within the same clock tick for it.
    ProfileStore Profile(const std::string& lines) {
        file = dir / ("MortenaB" + std::to_string(++profiles_) + ".conf");
        WriteFile(file, "[Browser]\n" + lines);
        return ProfileStore(file);
    }
    TempDir dir;
    std::string file = dir / "MortenaB.conf";

private:
    int profiles_ = 0;
};

}  // namespace testing_support
