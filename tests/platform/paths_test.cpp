/*
 * Checks path handling at two levels. Joining and splitting work on the text alone, while
 * comparing and listing need real files and links, which each test makes in its own temporary
 * folder. Comparison follows links to the place they lead to, but listing reports the link itself.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

TEST(PathsTest, JoinAndSeparators) {
    EXPECT_EQ(platform::JoinPath("/a/b", "c.tif"), "/a/b/c.tif");
    EXPECT_EQ(platform::JoinPath("/a/b/", "c.tif"), "/a/b/c.tif");
    EXPECT_EQ(platform::JoinPath("/a/b//", "/c.tif"), "/a/b/c.tif");
    EXPECT_EQ(platform::JoinPath("/", "c"), "/c");
    // An empty folder adds no separator, since "/c" would turn a relative name into one under the
    // root.
    EXPECT_EQ(platform::JoinPath("", "c"), "c");
    EXPECT_EQ(platform::WithTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(platform::WithTrailingSeparator("/a//"), "/a/");
    EXPECT_EQ(platform::WithTrailingSeparator("/"), "/");
    EXPECT_EQ(platform::WithTrailingSeparator(""), "");
    EXPECT_EQ(platform::WithoutTrailingSeparator("/a/"), "/a");
    // The root keeps its only separator, as removing it would leave an empty path.
    EXPECT_EQ(platform::WithoutTrailingSeparator("/"), "/");
    EXPECT_EQ(platform::FileNameOf("/a/b.c"), "b.c");
    EXPECT_EQ(platform::FileNameOf("b.c"), "b.c");
    // The folder keeps its trailing separator, so folder and file name put together give the path
    // again: "/a/" + "b.c", or "" + "b.c".
    EXPECT_EQ(platform::FolderOf("/a/b.c"), "/a/");
    EXPECT_EQ(platform::FolderOf("b.c"), "");
}

TEST(PathsTest, ComparesCanonicalForms) {
    TempDir dir;
    testing_support::WriteFile(dir / "real/file", "x");
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    EXPECT_TRUE(platform::SamePath(dir / "link/file", dir / "real/file"));
    EXPECT_TRUE(platform::SamePath(dir / "real/../real/", dir / "real"));
    EXPECT_FALSE(platform::SamePath(dir / "real", dir / "Real"));
    EXPECT_TRUE(platform::IsSameOrInside(dir / "real/file", dir / "real"));
    EXPECT_TRUE(platform::IsSameOrInside(dir / "real", dir / "real/"));
    // "realm" begins with the letters of "real", so a bare prefix comparison would accept it. The
    // match has to end at a separator.
    EXPECT_FALSE(platform::IsSameOrInside(dir / "realm", dir / "real"));
    // The file does not exist, yet the existing part of its path must still be compared with the
    // folder the link leads to.
    EXPECT_TRUE(platform::IsSameOrInside(dir / "real/not-yet", dir / "link"));
}

TEST(PathsTest, ListingReportsLinksAsLinks) {
    TempDir dir;
    testing_support::WriteFile(dir / "folder/file", "x");
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "folder-link").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent", (dir / "dangling").c_str()), 0);
    auto entries = platform::ListFolder(dir.path());
    ASSERT_TRUE(entries);
    // Sorting by name gives the fixed order dangling, folder, folder-link, which the indexes below
    // rely on.
    std::sort(entries->begin(), entries->end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "dangling");
    EXPECT_EQ((*entries)[0].kind, platform::EntryKind::Symlink);
    EXPECT_EQ((*entries)[1].kind, platform::EntryKind::Folder);
    EXPECT_EQ((*entries)[2].kind, platform::EntryKind::Symlink);
    EXPECT_EQ(platform::KindOf(dir / "folder/file"), platform::EntryKind::File);
    EXPECT_EQ(platform::KindOf(dir / "none"), platform::EntryKind::Missing);
    // A folder that cannot be listed gives no list at all, which keeps it apart from an empty
    // folder.
    EXPECT_EQ(platform::ListFolder(dir / "none"), std::nullopt);
    EXPECT_EQ(platform::ListFolder(dir / "folder/file"), std::nullopt);
}

}  // namespace
