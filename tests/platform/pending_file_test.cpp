// Copies to a new name beside the files they must not replace: the copy
// appears only whole and true to its source, never over an existing file,
// and every failure leaves the folder as it was.
#include "platform/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::SortedNames;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(PendingFileTest, ACopyHasTheSourcesBytesAndModificationTime) {
    TempDir dir;
    WriteFile(dir / "in/a.png", "picture");
    struct stat source {};
    ASSERT_EQ(::stat((dir / "in/a.png").c_str(), &source), 0);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);
    EXPECT_EQ(platform::CopyToNewFile(dir / "in/a.png", dir / "out/b.png"), 0);
    EXPECT_EQ(ReadFile(dir / "out/b.png"), "picture");
    struct stat copy {};
    ASSERT_EQ(::stat((dir / "out/b.png").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mtim.tv_sec, source.st_mtim.tv_sec);
    EXPECT_EQ(SortedNames(dir / "out"), std::vector<std::string>{"b.png"});
}

TEST(PendingFileTest, AFailedCopyLeavesTheTargetFolderAsItWas) {
    TempDir dir;
    WriteFile(dir / "in/a.png", "picture");
    WriteFile(dir / "out/taken.png", "old");
    const testing_support::FilePermissionsApply permissions;
    WriteFile(dir / "in/locked.png", "secret");
    ASSERT_EQ(::chmod((dir / "in/locked.png").c_str(), 0), 0);
    struct Case {
        const char* name;
        std::string source;
        std::string target;
        int error;
    };
    const Case cases[] = {
        {"an existing target", dir / "in/a.png", dir / "out/taken.png", EEXIST},
        {"a missing source", dir / "in/gone.png", dir / "out/gone.png", ENOENT},
        {"an unreadable source", dir / "in/locked.png", dir / "out/locked.png", EACCES},
        {"a missing folder", dir / "in/a.png", dir / "nowhere/a.png", ENOENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CopyToNewFile(c.source, c.target), c.error) << c.name;
        EXPECT_EQ(SortedNames(dir / "out"), std::vector<std::string>{"taken.png"}) << c.name;
        EXPECT_EQ(ReadFile(dir / "out/taken.png"), "old") << c.name;
    }
}

// A source cut short while it is read would give a copy that is neither
// the old file nor the new one.
TEST(PendingFileTest, ASourceCutShortWhileCopiedGivesNoCopy) {
    TempDir dir;
    const std::string source = dir / "in/big.tif";
    WriteFile(source, std::string(3 << 20, 'x'));
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);
    bool cut = false;
    const int error =
        platform::CopyToNewFile(source, dir / "out/big.tif", [&](std::uint64_t, std::uint64_t) {
            if (!cut) cut = ::truncate(source.c_str(), 10) == 0;
        });
    EXPECT_TRUE(cut);
    EXPECT_EQ(error, EIO);
    EXPECT_TRUE(SortedNames(dir / "out").empty());
}

}  // namespace
