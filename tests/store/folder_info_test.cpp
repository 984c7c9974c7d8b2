/*
 * Checks how a folder's settings file is written and read, and how the number in it picks the
 * folder's picture. WriteFolderInfo and ReadFolderInfo share one fixed two-line text. A read that
 * finds no usable key answers the default its caller passes, so the tests pass numbers that the
 * file does not hold.
 */
#include "store/folder_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(FolderInfoTest, WritesTheFixedFormatAndReadsItBack) {
    TempDir dir;
    const std::string path = dir / "info.ini";
    ASSERT_TRUE(WriteFolderInfo(path, "768"));
    EXPECT_EQ(ReadFile(path), "[モルテナベルノ]\r\nCleanUp=768\r\n");
    EXPECT_EQ(ReadFolderInfo(path, -1), 768);
    EXPECT_EQ(FolderColourOf(768), 3);
    ASSERT_TRUE(WriteFolderInfo(path, "0"));
    EXPECT_EQ(ReadFolderInfo(path, -1), 0);
}

TEST(FolderInfoTest, ReadingCases) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        int expected;
    };
    const std::string header = "[モルテナベルノ]\r\n";
    // The key counts only after the header line, within the first 1024 bytes and with CR LF line
    // ends. A value that is no number reads as 0, not as the default.
    const Case cases[] = {
        {"key after other lines", header + "Other=1\r\nCleanUp=512\r\n", 512},
        {"no final line break", header + "CleanUp=256", 256},
        {"key before header", "x\r\nCleanUp=512\r\n" + header, -1},
        {"no header", "\r\nCleanUp=512\r\n", -1},
        {"LF line ends", "[モルテナベルノ]\nCleanUp=512\n", -1},
        {"not a number", header + "CleanUp=abc\r\n", 0},
        {"key beyond 1024 bytes", header + std::string(1100, ';') + "\r\nCleanUp=512\r\n", -1},
        {"empty file", "", -1},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "info.ini", c.content);
        EXPECT_EQ(ReadFolderInfo(dir / "info.ini", -1), c.expected) << c.name;
    }
    EXPECT_EQ(ReadFolderInfo(dir / "missing.ini", 7), 7);
}

TEST(FolderInfoTest, ReadOnlyAndUnusableFiles) {
    TempDir dir;
    const std::string path = dir / "info.ini";
    ASSERT_TRUE(WriteFolderInfo(path, "512"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(ReadFolderInfo(path, -1), 512) << "a read-only file is still read";
    EXPECT_FALSE(WriteFolderInfo(path, "768"));
    EXPECT_EQ(ReadFolderInfo(path, -1), 512) << "a read-only file is never replaced";

    const std::string folderInItsPlace = dir / "sub/info.ini";
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(folderInItsPlace.c_str(), 0700), 0);
    EXPECT_EQ(ReadFolderInfo(folderInItsPlace, 9), 9);
    EXPECT_FALSE(WriteFolderInfo(folderInItsPlace, "1"));
    EXPECT_FALSE(WriteFolderInfo(dir / "missing/info.ini", "1"));
    // A value with a line break would add a line of its own to the file, so it is refused and no
    // file is made.
    EXPECT_FALSE(WriteFolderInfo(dir / "new.ini", "1\r\nX=2"));
    EXPECT_EQ(ReadFile(dir / "new.ini"), "<missing>");
}

TEST(FolderInfoTest, ImageIndices) {
    struct Case {
        bool root;
        int value;
        int image;
        int selected;
    };
    // The colour is the value divided by 256, cut to 4 bits, and each colour has six pictures:
    // colour 3 starts at 18, with 19 when selected. A root adds 4 for both, so colour 8 gives 8 *
    // 6 + 4 = 52. The last value has 31 in its upper byte, which is cut to 15 and gives 90.
    const Case cases[] = {
        {false, 0, 0, 1},
        {true, 0, 4, 4},
        {false, 3 * 256, 18, 19},
        {true, 8 * 256, 52, 52},
        {false, 0x1F00 | 0xFF, 90, 91},
    };
    for (const Case& c : cases) {
        int image = -1;
        int selected = -1;
        GetFolderImageIndex(c.root, c.value, image, selected);
        EXPECT_EQ(image, c.image) << c.value;
        EXPECT_EQ(selected, c.selected) << c.value;
    }
}

}  // namespace
