/*
 * Checks the file helpers of the folder store on real files in temporary folders: deleting, moving
 * to the trash, choosing a free name, swapping an extension, spotting reserved names and finding a
 * path's true spelling. The deleting tests place links to things outside the deleted folder and
 * look there afterwards, since a link must go without its target. Tests that change the working
 * folder put it back, because it belongs to the whole process.
 */
#include "store/folder_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include <array>
#include <climits>
#include <cstdlib>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using platform::EntryKind;
using platform::KindOf;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(DeleteFileForceTest, DeletesReadOnlyFilesAndLinksButNoFolders) {
    TempDir dir;
    WriteFile(dir / "ro.txt", "x");
    ASSERT_EQ(::chmod((dir / "ro.txt").c_str(), 0444), 0);
    WriteFile(dir / "target/keep.txt", "x");
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(DeleteFileForce(dir / "ro.txt"), 0);
    EXPECT_EQ(KindOf(dir / "ro.txt"), EntryKind::Missing);
    EXPECT_EQ(DeleteFileForce(dir / "missing.txt"), 0);
    EXPECT_EQ(DeleteFileForce(dir / "target"), -1);
    // The link points to a folder, yet it is judged as a link and removed, not refused like the
    // folder itself.
    EXPECT_EQ(DeleteFileForce(dir / "link"), 0);
    EXPECT_EQ(KindOf(dir / "link"), EntryKind::Missing);
    EXPECT_EQ(KindOf(dir / "target/keep.txt"), EntryKind::File) << "a link's target stays";
}

class DeleteFolderContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<char, PATH_MAX> cwd{};
        ASSERT_NE(::getcwd(cwd.data(), cwd.size()), nullptr);
        savedCwd = cwd.data();
    }
    // gtest runs this before the fixture's members are destroyed, so the process has left dir by
    // the time dir goes.
    void TearDown() override { ASSERT_EQ(::chdir(savedCwd.c_str()), 0); }

    TempDir dir;
    std::string savedCwd;
};

TEST_F(DeleteFolderContentsTest, EmptiesNestedFoldersWithReadOnlyFilesAndKeepsTheFolder) {
    const std::string folder = dir / "docs";
    WriteFile(folder + "/a.tif", "x");
    WriteFile(folder + "/sub/b.tif", "x");
    WriteFile(folder + "/sub/deeper/c.tif", "x");
    ASSERT_EQ(::chmod((folder + "/sub/b.tif").c_str(), 0444), 0);
    // An ordinary user cannot remove entries from a folder without write permission, so the
    // deletion has to restore that permission before it can take c.tif.
    ASSERT_EQ(::chmod((folder + "/sub/deeper").c_str(), 0555), 0);
    EXPECT_TRUE(DeleteFolderContents(folder));
    EXPECT_EQ(KindOf(folder), EntryKind::Folder);
    EXPECT_TRUE(platform::ListFolder(folder)->empty());
}

TEST_F(DeleteFolderContentsTest, NeverFollowsALinkOutOfTheFolder) {
    const std::string folder = dir / "docs";
    WriteFile(dir / "outside/precious.tif", "x");
    WriteFile(folder + "/a.tif", "x");
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (folder + "/sub/to-outside").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside/precious.tif").c_str(), (folder + "/file-link").c_str()),
              0);
    EXPECT_TRUE(DeleteFolderContents(folder));
    EXPECT_TRUE(platform::ListFolder(folder)->empty());
    EXPECT_EQ(testing_support::ReadFile(dir / "outside/precious.tif"), "x");
}

TEST_F(DeleteFolderContentsTest, MovesTheWorkingFolderOutOfARemovedSubFolder) {
    const std::string folder = dir / "docs";
    WriteFile(folder + "/sub/inner/a.tif", "x");
    ASSERT_EQ(::chdir((folder + "/sub/inner").c_str()), 0);
    EXPECT_TRUE(DeleteFolderContents(folder));
    EXPECT_EQ(KindOf(folder + "/sub"), EntryKind::Missing);
    std::array<char, PATH_MAX> cwd{};
    ASSERT_NE(::getcwd(cwd.data(), cwd.size()), nullptr);
    // getcwd answers with links resolved, which can differ as text from a path built from dir, so
    // the two are compared as places.
    EXPECT_TRUE(platform::SamePath(cwd.data(), folder));
}

TEST_F(DeleteFolderContentsTest, RefusesEmptyAndMissingPaths) {
    EXPECT_FALSE(DeleteFolderContents(""));
    EXPECT_FALSE(DeleteFolderContents(dir / "missing"));
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(DeleteFolderContents(dir / "file"));
    EXPECT_EQ(KindOf(dir / "file"), EntryKind::File);
    ASSERT_EQ(::mkdir((dir / "empty").c_str(), 0700), 0);
    EXPECT_TRUE(DeleteFolderContents(dir / "empty"));
}

TEST(RecycleOrDeletePathTest, TrashesOrDeletesForGood) {
    TempDir dir;
    WriteFile(dir / "trash-me.txt", "x");
    EXPECT_EQ(RecycleOrDeletePath(dir / "trash-me.txt", false), 0);
    EXPECT_EQ(KindOf(dir / "trash-me.txt"), EntryKind::Missing);
    // XDG_DATA_HOME has to be set, as getenv answers null otherwise.
    const std::string trash = platform::JoinPath(std::getenv("XDG_DATA_HOME"), "Trash/files");
    EXPECT_EQ(KindOf(trash + "/trash-me.txt"), EntryKind::File);

    WriteFile(dir / "outside/keep.txt", "x");
    WriteFile(dir / "gone/sub/a.txt", "x");
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "gone/link").c_str()), 0);
    EXPECT_EQ(RecycleOrDeletePath(dir / "gone", true), 0);
    EXPECT_EQ(KindOf(dir / "gone"), EntryKind::Missing);
    EXPECT_EQ(KindOf(dir / "outside/keep.txt"), EntryKind::File);
    EXPECT_NE(RecycleOrDeletePath(dir / "never-there", true), 0);
}

// A file standing where the trash or one of its folders belongs never sends
// the trashed file into the working folder: it stays where it is.
TEST(RecycleOrDeletePathTest, ATrashTakenByAFileTakesNothing) {
    const std::string trash = platform::JoinPath(std::getenv("XDG_DATA_HOME"), "Trash");
    // The empty string puts the file where the trash folder itself belongs, the others where one
    // of its two folders does.
    for (const char* blocked : {"", "files", "info"}) {
        SCOPED_TRACE(blocked);
        TempDir dir;
        const std::filesystem::path saved = std::filesystem::current_path();
        // With the temporary folder as working folder, a relative "files" path would show up in
        // dir, which is checked below.
        std::filesystem::current_path(dir.path());
        std::filesystem::remove_all(trash);
        WriteFile(*blocked == 0 ? trash : platform::JoinPath(trash, blocked), "x");
        WriteFile(dir / "keep.txt", "x");
        EXPECT_NE(RecycleOrDeletePath(dir / "keep.txt", false), 0);
        EXPECT_EQ(KindOf(dir / "keep.txt"), EntryKind::File);
        EXPECT_EQ(KindOf(dir / "files"), EntryKind::Missing);
        // The process must leave dir before dir goes out of scope at the end of the round. The
        // blocked trash is then removed so that later tests can use it.
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(trash);
    }
}

TEST(MakeUniqueFileNameTest, Cases) {
    TempDir dir;
    WriteFile(dir / "doc2.tif", "x");
    WriteFile(dir / "doc3.tif", "x");
    // Numbers start at 2, go before the last extension and are tried in turn: doc2 and doc3 exist,
    // so doc4 is the answer. The plain name is not returned even when it is free, as doc.tif and
    // new.tif are here.
    EXPECT_EQ(MakeUniqueFileName(dir / "doc.tif"), dir / "doc4.tif");
    EXPECT_EQ(MakeUniqueFileName(dir / "new.tif"), dir / "new2.tif");
    EXPECT_EQ(MakeUniqueFileName(dir / "100%d%s.tif"), dir / "100%d%s2.tif")
        << "per cent signs are no format";
    EXPECT_EQ(MakeUniqueFileName("/no.such.folder/name"), "/no.such.folder/name2")
        << "a dot in a folder part is no extension";
    EXPECT_EQ(MakeUniqueFileName(dir / "a.b.c"), dir / "a.b2.c");
}

TEST(MakeUniqueFileNameTest, EmptyWhenEveryNumberIsTaken) {
    TempDir dir;
    for (int n = 2; n <= 100002; ++n) {
        // The links point to a name that does not exist, so they count as taken only if the name
        // itself is looked at and the link is not followed. With 2 to 100002 in use the search
        // gives up.
        ASSERT_EQ(::symlink("x", (dir / ("f" + std::to_string(n))).c_str()), 0);
    }
    EXPECT_EQ(MakeUniqueFileName(dir / "f"), "");
}

TEST(ReplaceExtensionTest, Cases) {
    EXPECT_EQ(ReplaceExtension("/a/b.tif", ".TXT"), "/a/b.TXT");
    EXPECT_EQ(ReplaceExtension("/a/b.c.tif", ".png"), "/a/b.c.png");
    EXPECT_EQ(ReplaceExtension("/a.d/b", ".png"), "/a.d/b.png");
    EXPECT_EQ(ReplaceExtension("b", ".png"), "b.png");
}

TEST(IsReservedFileNameTest, Cases) {
    // The whole name is compared without regard to letter case, so a further .tif at the end or
    // "my" in front makes it an ordinary name. The endings -journal, -wal and -shm are those
    // SQLite gives its side files.
    const std::pair<const char*, bool> cases[] = {
        {"info.mdb", true},
        {"INFO.MDB", true},
        {"info.ldb", true},
        {"info.bk", true},
        {"infos.mdb", true},
        {"infos.ldb", true},
        {"search.mdb", true},
        {"search.ldb", true},
        {"Info.Ini", true},
        {"info.mdb-journal", true},
        {"info.mdb-wal", true},
        {"info.mdb-shm", true},
        {"info.bk-journal", true},
        {"INFOS.MDB-JOURNAL", true},
        {"infos.mdb-wal", true},
        {"~mb.save.a1B2c3", true},
        {"~MB.info.mdb.aside", true},
        {"info.mdb.tif", false},
        {"info.mdb-journal.tif", false},
        {"myinfo.mdb", false},
        {"info", false},
        {"mb.save", false},
        {"文書.tif", false},
    };
    for (const auto& [name, reserved] : cases)
        EXPECT_EQ(IsReservedFileName(name), reserved) << name;
}

TEST(GetTruePathNameTest, SpellsEachComponentAsListed) {
    TempDir dir;
    WriteFile(dir / "Docs/Page.TIF", "x");
    WriteFile(dir / "Twice/a", "x");
    WriteFile(dir / "twice/a", "x");
    std::string path = dir / "docs/page.tif";
    // The function answers true for failure. On success it rewrites the path with each part
    // spelled as its folder lists it.
    EXPECT_FALSE(GetTruePathName(path));
    EXPECT_EQ(path, dir / "Docs/Page.TIF");
    std::string exact = dir / "Docs/Page.TIF";
    EXPECT_FALSE(GetTruePathName(exact));
    EXPECT_EQ(exact, dir / "Docs/Page.TIF");

    // Refused are a slash at the end, a doubled slash, a missing part, a part that matches both
    // Twice and twice but neither exactly, a relative path and an empty one. The string then stays
    // as it was.
    const std::string failing[] = {dir / "docs/",   dir / "docs//page.tif", dir / "none/page.tif",
                                   dir / "TWICE/a", "relative/path",        ""};
    for (const std::string& bad : failing) {
        std::string copy = bad;
        EXPECT_TRUE(GetTruePathName(copy)) << bad;
        EXPECT_EQ(copy, bad);
    }
}

}  // namespace
