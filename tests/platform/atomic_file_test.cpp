#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    testing_support::WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u) << "no temporary left behind";
}

TEST(AtomicFileTest, AFailedWriteChangesNothing) {
    TempDir dir;
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing/a.ini", "x"));
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "folder", "x")) << "a folder is no file";
    EXPECT_EQ(platform::KindOf(dir / "folder"), platform::EntryKind::Folder);
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u);
}

TEST(AtomicFileTest, ReadsAtMostTheBytesAsked) {
    TempDir dir;
    testing_support::WriteFile(dir / "f", std::string(3000, 'x'));
    EXPECT_EQ(platform::ReadFileBytes(dir / "f", 1024)->size(), 1024u);
    EXPECT_EQ(platform::ReadFileBytes(dir / "f")->size(), 3000u);
    EXPECT_EQ(platform::ReadFileBytes(dir / "none"), std::nullopt);
    EXPECT_EQ(platform::ReadFileBytes(dir.path()), std::nullopt);
}

}  // namespace
