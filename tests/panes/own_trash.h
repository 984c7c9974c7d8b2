// Deleting to the trash in a test without touching the user's.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace pane_testing {

// The test's own trash: the data folder the desktop's trash lives in points
// into the test's folder while one lives.
class OwnTrash {
public:
    explicit OwnTrash(std::string dataHome) : dataHome_(std::move(dataHome)) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    }
    ~OwnTrash() { ::setenv("XDG_DATA_HOME", previous_.c_str(), 1); }
    OwnTrash(const OwnTrash&) = delete;
    OwnTrash& operator=(const OwnTrash&) = delete;

    std::vector<std::string> Files() const {
        const std::string files = dataHome_ + "/Trash/files";
        if (platform::KindOf(files) == platform::EntryKind::Missing) return {};
        return testing_support::SortedNames(files);
    }
    // Makes the trash unusable: a file stands where its folder of files
    // would.
    void Refuse() const { testing_support::WriteFile(dataHome_ + "/Trash/files", "not a folder"); }

private:
    std::string dataHome_;
    std::string previous_;
};

}  // namespace pane_testing
