/*
 * Checks the search for an office program: folders are tried in the order given, the first
 * executable file wins, and an empty string means none was found.
 */
#include "store/office_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

TEST(OfficeLookupTest, FindsAnExecutableSofficeOnThePath) {
    TempDir dir;
    testing_support::WriteFile(dir / "plain/soffice", "not executable");
    testing_support::WriteFile(dir / "bin/soffice", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((dir / "bin/soffice").c_str(), 0755), 0);
    // The PATH set next lists a folder whose soffice lacks the execute bit, then a relative name,
    // then bin, so the search has to pass two entries.
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", (dir / "plain:relative:" + dir / "bin").c_str(), 1);
    EXPECT_EQ(GetWordPath(), dir / "bin/soffice");
    EXPECT_EQ(GetExcelPath(), dir / "bin/soffice");
    EXPECT_EQ(FindOfficeServer(3), "");
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(OfficeLookupTest, SearchOrderAndAbsence) {
    TempDir dir;
    for (const char* folder : {"a", "b"}) {
        testing_support::WriteFile(dir / (std::string(folder) + "/tool"), "#!/bin/sh\n");
        ASSERT_EQ(::chmod((dir / (std::string(folder) + "/tool")).c_str(), 0755), 0);
    }
    ASSERT_EQ(::mkdir((dir / "c").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / "c/tool").c_str(), 0700), 0);  // a folder is no program
    // Folder b wins over a because it is listed first. Folders carry execute bits too, so c/tool
    // must be ruled out by its type.
    EXPECT_EQ(FindExecutableIn("tool", {dir / "c", dir / "b", dir / "a"}), dir / "b/tool");
    EXPECT_EQ(FindExecutableIn("tool", {dir / "c", dir / "missing"}), "");
}

}  // namespace
