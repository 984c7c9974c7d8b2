// A test fixture with a profile file of its own, written from INI lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/core/profile_store.h"
#include "tests/support/test_environment.h"

namespace testing_support {

class ProfileFixture : public ::testing::Test {
protected:
    // A profile whose section "Browser" holds `lines`.
    ProfileStore Profile(const std::string& lines) {
        WriteFile(file, "[Browser]\n" + lines);
        return ProfileStore(file);
    }
    TempDir dir;
    std::string file = dir / "MortenaB.conf";
};

}  // namespace testing_support
