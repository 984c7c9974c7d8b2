/*
 * Tests the free space check and the destination folder check, which return true when they refuse
 * a folder. A refusal also shows a message, so a recording prompter collects the messages and the
 * cases compare them with the expected text. The free space source and the system folder list are
 * settings that outlive a test: the fixture's destructor clears the first, and the test that
 * replaces the second puts it back.
 */
#include "store/disk_checks.h"

#include <gtest/gtest.h>

#include "store/known_folders.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::RecordingPrompterScope;
using testing_support::TempDir;

class DiskChecksTest : public ::testing::Test {
protected:
    ~DiskChecksTest() override { SetFreeSpaceSource({}); }

    void SetFreeBytes(std::optional<std::uint64_t> bytes) {
        SetFreeSpaceSource([bytes](const std::string&) { return bytes; });
    }

    RecordingPrompterScope prompts;
    TempDir dir;
};

TEST_F(DiskChecksTest, FreeSpaceBoundary) {
    struct Case {
        std::optional<std::uint64_t> freeBytes;
        bool refused;
        const char* message;
    };
    // The limit of 16,777,216 bytes (16 MiB) is itself enough, and one byte less is refused. Zero
    // free bytes and no answer from the drive are both refused, but with different messages.
    const Case cases[] = {
        {16'777'216, false, nullptr},
        {16'777'215, true, "空き容量が不足しています。"},
        {0, true, "空き容量が不足しています。"},
        {std::nullopt, true, "ドライブ情報が取得できませんでした。"},
    };
    for (const Case& c : cases) {
        prompts.prompter.shown.clear();
        SetFreeBytes(c.freeBytes);
        EXPECT_EQ(CheckDiskFreeSpace(dir.path()), c.refused);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompts.prompter.shown.empty());
        } else {
            ASSERT_EQ(prompts.prompter.shown.size(), 1u);
            EXPECT_EQ(prompts.prompter.shown[0].message.text, c.message);
            EXPECT_TRUE(prompts.prompter.shown[0].message.raiseMainWindow);
        }
    }
}

// No source is installed here, so the drive of the temporary directory must really have 16 MiB
// free. The single message shows that the first check was silent.
TEST_F(DiskChecksTest, TheRealSourceAnswersForARealFolder) {
    EXPECT_FALSE(CheckDiskFreeSpace(dir.path()));
    EXPECT_TRUE(CheckDiskFreeSpace(dir / "missing/folder"));
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"ドライブ情報が取得できませんでした。"});
}

TEST_F(DiskChecksTest, DestinationFolders) {
    // Kept for the restore at the end, which is reached even when a case fails because the loop
    // uses EXPECT and not ASSERT.
    const std::vector<std::string> systemFolders = SystemFolders();
    SetSystemFolders({dir / "system"});
    testing_support::WriteFile(dir / "ok/f", "x");
    testing_support::WriteFile(dir / ".hidden/f", "x");
    testing_support::WriteFile(dir / "system/inner/f", "x");
    testing_support::WriteFile(dir / "file", "x");
    const std::string unusable = "コピー先のフォルダは扱えません。\n処理を中断します。";
    const std::string notFound = "コピー先のフォルダを発見できませんでした。\n処理を中断します。";
    // An empty message marks an accepted folder. A folder below a system folder is refused like
    // the system folder itself, and a plain file counts as not found.
    const std::pair<std::string, std::string> cases[] = {
        {dir / "ok/", ""},
        {dir / "ok", ""},
        {"/", ""},
        {dir / ".hidden/", unusable},
        {dir / "system/", unusable},
        {dir / "system/inner/", unusable},
        {dir / "file/", notFound},
        {dir / "missing/", notFound},
        {"/a/", notFound},
        {"", notFound},
    };
    for (const auto& [folder, message] : cases) {
        prompts.prompter.shown.clear();
        EXPECT_EQ(CheckDestinationFolder(folder, "コピー"), !message.empty()) << folder;
        EXPECT_EQ(prompts.prompter.texts(),
                  message.empty() ? std::vector<std::string>{} : std::vector{message})
            << folder;
    }
    SetSystemFolders(systemFolders);
}

}  // namespace
