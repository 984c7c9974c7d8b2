/*
 * Runs the file helpers against real files in a temporary folder and checks both what a call
 * reports and what it leaves on disk. Writes and copies must replace the target as a whole or not
 * touch it, which is why many tests end by counting the folder's entries: a leftover temporary
 * would add one. A writer collects pieces and changes the target only at Commit. Renames return 0
 * or an errno value and must refuse a name that is taken.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    testing_support::WriteFile(path, "old");
    // The old file's mode has to survive even though the file is replaced; 0640 is set here
    // explicitly so that the check does not depend on the default mode.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u) << "no temporary left behind";
}

TEST(AtomicFileTest, AFailedWriteChangesNothing) {
    TempDir dir;
    // The parent folder does not exist and must not be created: the count at the end allows for
    // "folder" alone.
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing/a.ini", "x"));
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "folder", "x")) << "a folder is no file";
    EXPECT_EQ(platform::KindOf(dir / "folder"), platform::EntryKind::Folder);
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u);
}

TEST(AtomicFileTest, AFileWrittenInPiecesAppearsOnlyWhenCommitted) {
    TempDir dir;
    const std::string path = dir / "page.tif";
    testing_support::WriteFile(path, "old");
    const std::string large(100000, 'L');
    {
        // The block sets the writer's lifetime. The target still reads "old" after every piece is
        // written and changes with Commit.
        platform::AtomicFileWriter file(path);
        ASSERT_TRUE(file.Write("head"));
        ASSERT_TRUE(file.WriteRepeated("ab", 3));
        // Two times 100000 bytes, so the file ends up with 4 + 6 + 200000 + 4 = 200014 bytes, the
        // short and the long pieces in the order they were written.
        ASSERT_TRUE(file.WriteRepeated(large, 2));
        ASSERT_TRUE(file.Write("tail"));
        EXPECT_EQ(ReadFile(path), "old");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFile(path), "headababab" + large + large + "tail");
    {
        // Goes out of scope without Commit, which must drop the piece and its temporary and leave
        // the earlier content.
        platform::AtomicFileWriter abandoned(path);
        ASSERT_TRUE(abandoned.Write("cut short"));
    }
    EXPECT_EQ(ReadFile(path), "headababab" + large + large + "tail");
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u) << "no temporary left behind";
    // A writer that could not start does not throw. It reports the failure through ok(), refuses
    // further calls, and still has the first error number after them.
    platform::AtomicFileWriter nowhere(dir / "missing/page.tif");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.Write("x"));
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_EQ(nowhere.errorNumber(), ENOENT);
}

// Gives the permission bits alone, or 0 when the file cannot be examined.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(AtomicFileTest, ACopyReplacesTheTargetWhole) {
    TempDir dir;
    // 196625 bytes: three blocks of 65536 and a rest of 17, so a copy working in blocks of that
    // size must also handle a short last one.
    std::string source(3 * 65536 + 17, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 % 251);
    testing_support::WriteFile(dir / "source", source);
    struct Case {
        const char* name;
        const char* old;  // null: no target yet
        mode_t mode;      // the old target's, which the copy keeps
    };
    const Case cases[] = {
        {"a new target", nullptr, platform::NewFileMode()},
        {"a longer old target", "x", 0640},
        {"a read-only old target", "old", 0444},
    };
    for (const Case& c : cases) {
        const std::string target = dir / "target";
        ::unlink(target.c_str());
        if (c.old) {
            // The old content is twice as long as the source, made from the first letter of `old`.
            // Writing over it without cutting it off would leave a tail.
            testing_support::WriteFile(target, std::string(source.size() * 2, *c.old));
            // An ordinary user cannot open a 0444 file for writing, so that case needs the copy to
            // take the target's place instead of writing into it.
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        ASSERT_TRUE(platform::CopyFileAtomically(dir / "source", target)) << c.name;
        // Compared inside EXPECT_TRUE so that a failure does not print both files in full.
        EXPECT_TRUE(ReadFile(target) == source) << c.name;
        EXPECT_EQ(ModeOf(target), c.mode) << c.name;
        // The two entries are the source and the target.
        EXPECT_EQ(platform::ListFolder(dir.path())->size(), 2u) << c.name << ": no temporary left";
    }
    platform::AtomicFileWriter appended(dir / "target");
    ASSERT_TRUE(appended.Write("head"));
    // WriteFileOf continues after "head" instead of starting the file over: 4 + 196625 bytes in
    // the end.
    ASSERT_TRUE(appended.WriteFileOf(dir / "source")) << "a file written to is appended to";
    ASSERT_TRUE(appended.Commit());
    EXPECT_TRUE(ReadFile(dir / "target") == "head" + source);
}

TEST(AtomicFileTest, AFailedCopyChangesNothing) {
    TempDir dir;
    testing_support::WriteFile(dir / "target", "kept");
    int error = 0;
    // First the source is missing, then the target's folder. Both give ENOENT, and the existing
    // file keeps its content.
    EXPECT_FALSE(platform::CopyFileAtomically(dir / "none", dir / "target", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(platform::CopyFileAtomically(dir / "target", dir / "missing/target", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(ReadFile(dir / "target"), "kept");
    EXPECT_EQ(platform::ListFolder(dir.path())->size(), 1u) << "no temporary left behind";
}

TEST(AtomicFileTest, ReadsAtMostTheBytesAsked) {
    TempDir dir;
    testing_support::WriteFile(dir / "f", std::string(3000, 'x'));
    // The limit shortens the result and is no error. A missing file and a folder both give
    // nullopt.
    EXPECT_EQ(platform::ReadFileBytes(dir / "f", 1024)->size(), 1024u);
    EXPECT_EQ(platform::ReadFileBytes(dir / "f")->size(), 3000u);
    EXPECT_EQ(platform::ReadFileBytes(dir / "none"), std::nullopt);
    EXPECT_EQ(platform::ReadFileBytes(dir.path()), std::nullopt);
}

TEST(AtomicFileTest, TwoFilesHaveTheSameBytesOnlyWhenEveryByteMatches) {
    TempDir dir;
    // Larger than one chunk of the comparison, so that a difference past the
    // first chunk counts.
    const std::string large(200000, 'a');
    std::string lateDifference = large;
    // At byte 150000 of 200000, with everything before it equal.
    lateDifference[150000] = 'b';
    struct Case {
        const char* name;
        std::optional<std::string> first;  // none: missing
        std::optional<std::string> second;
        bool same;
    };
    // An empty string makes a file of no bytes, while nullopt makes no file, so "both empty" is a
    // match and "a missing file" is not. With one byte more the shorter file is a full prefix of
    // the longer, and only the length tells them apart.
    const Case cases[] = {
        {"the same bytes", large, large, true},
        {"both empty", "", "", true},
        {"a difference past the first chunk", large, lateDifference, false},
        {"one byte more", large, large + "a", false},
        {"a missing file", large, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::string first = dir / "first";
        const std::string second = dir / "second";
        ::unlink(first.c_str());
        ::unlink(second.c_str());
        // The files of the case before were unlinked above, so a missing file really is missing.
        if (c.first) testing_support::WriteFile(first, *c.first);
        if (c.second) testing_support::WriteFile(second, *c.second);
        EXPECT_EQ(platform::SameBytesInTwoFiles(first, second), c.same) << c.name;
    }
    // Two names of one file are not two files.
    ASSERT_EQ(::link((dir / "first").c_str(), (dir / "link").c_str()), 0);
    // The last case left "first" in place. The link has the same bytes, yet the answer must be
    // false.
    EXPECT_FALSE(platform::SameBytesInTwoFiles(dir / "first", dir / "link"));
}

TEST(AtomicFileTest, ARenameNeverReplacesAnExistingEmptyFolder) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "old").c_str(), 0700), 0);
    testing_support::WriteFile(dir / "old/page.tif", "page");
    // Empty on purpose: a plain POSIX rename silently replaces an empty folder, while one with
    // content would be refused anyway.
    ASSERT_EQ(::mkdir((dir / "taken").c_str(), 0700), 0);

    EXPECT_EQ(platform::RenameWithoutReplacing(dir / "old", dir / "taken"), EEXIST);

    EXPECT_EQ(ReadFile(dir / "old/page.tif"), "page");
    EXPECT_EQ(platform::KindOf(dir / "taken"), platform::EntryKind::Folder);
    // The refused attempt left the source usable: the same folder moves to a free name with its
    // page inside.
    EXPECT_EQ(platform::RenameWithoutReplacing(dir / "old", dir / "new"), 0);
    EXPECT_EQ(ReadFile(dir / "new/page.tif"), "page");
}

// Where the file system cannot refuse a replacement itself, files are
// renamed by a link and folders after a test: neither replaces what stands
// under the new name.
TEST(AtomicFileTest, ARenameWithoutTheFileSystemsNoReplaceNeverReplaces) {
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "no-replace rename" : "link then unlink");
        // Held in an optional so that the switch is on for the rest of this round only, and off
        // again before anything else runs.
        std::optional<platform::ScopedNoReplaceUnsupported> unsupported;
        if (!supported) unsupported.emplace();
        TempDir dir;
        testing_support::WriteFile(dir / "page.pdf", "page");
        testing_support::WriteFile(dir / "stray.pdf", "stray");
        ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir / "taken").c_str(), 0700), 0);

        // A plain rename would replace the file here and the empty folder in the next line, so
        // both need the refusal.
        EXPECT_EQ(platform::RenameWithoutReplacing(dir / "page.pdf", dir / "stray.pdf"), EEXIST);
        EXPECT_EQ(platform::RenameWithoutReplacing(dir / "folder", dir / "taken"), EEXIST);
        EXPECT_EQ(ReadFile(dir / "page.pdf"), "page");
        EXPECT_EQ(ReadFile(dir / "stray.pdf"), "stray");

        EXPECT_EQ(platform::RenameWithoutReplacing(dir / "page.pdf", dir / "new.pdf"), 0);
        EXPECT_EQ(platform::RenameWithoutReplacing(dir / "folder", dir / "moved"), 0);
        EXPECT_EQ(ReadFile(dir / "new.pdf"), "page");
        // Renaming by link gives the file two names for a moment; the old one has to be gone at
        // the end.
        EXPECT_EQ(platform::KindOf(dir / "page.pdf"), platform::EntryKind::Missing);
        EXPECT_EQ(platform::KindOf(dir / "moved"), platform::EntryKind::Folder);
    }
}

}  // namespace
