// The scan output folder during a scan, with a fake front end: pages become
// numbered files, and no page is lost when the folder cannot take it.
#include "app/scan_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>

#include "app/core/app_folders.h"
#include "app/core/settings_file.h"
#include "app/core/work_folders.h"
#include "platform/private_profile.h"
#include "store/disk_checks.h"
#include "tests/app/packed_dib.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::CallLog;
using testing_support::DibShape;

constexpr std::intptr_t kPage = 1;
constexpr std::uint64_t kSpare = 2 * 1024 * 1024;

const DibShape kFirst{.width = 9, .height = 4, .bits = 8};
const DibShape kSecond{.width = 5, .height = 3, .bits = 24};
const DibShape kThird{.width = 13, .height = 2, .bits = 1};

std::size_t BlockBytes(const DibShape& shape) {
    return testing_support::DibBytes(shape).size();
}

class ScanOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab")); }
    void TearDown() override {
        SetFreeSpaceSource({});
        std::error_code ignored;
        for (const char* folder : {"rescue", "scanout"})
            std::filesystem::permissions(Work(folder), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(Work(""), ignored);
    }

    static std::string Work(const std::string& name) { return DataFolder() + "work/" + name; }

    // Sends one page as the front end does: the block passes to the output.
    void Send(const DibShape& shape) {
        output.OnScannerMessage(
            kPage, reinterpret_cast<std::intptr_t>(testing_support::DibBlock(shape).release()));
    }

    // The one rescue folder made; empty when there is none.
    static std::string RescueFolder() {
        const std::vector<std::string> names = testing_support::SortedNames(Work("rescue"));
        return names.size() == 1 ? Work("rescue/" + names[0]) : std::string();
    }

    static void ExpectPage(const std::string& path, const DibShape& shape) {
        const QImage image(QString::fromStdString(path), "BMP");
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), testing_support::PictureOf(shape))
            << path;
    }

    testing_support::TempDir prefix;
    testing_support::RecordingPrompterScope prompts;
    CallLog log;
    testing_support::FakeScanner frontEnd{log};
    ScanOutput output{frontEnd};
};

TEST_F(ScanOutputTest, PagesBecomeNumberedFilesAndEveryBlockIsTaken) {
    ASSERT_TRUE(output.Begin());
    Send(kFirst);
    // A failed conversion in the front end: nothing written, no number used.
    EXPECT_EQ(output.OnScannerMessage(kPage, 0), 1);
    // The colour scan's path comes in a block of its own, freed unread.
    void* colorPath = GlobalBlockAlloc(260);
    EXPECT_EQ(output.OnScannerMessage(5, reinterpret_cast<std::intptr_t>(colorPath)), 1);
    Send(kSecond);
    for (const std::intptr_t end : {2, 3, 4})
        EXPECT_EQ(output.OnScannerMessage(end, 0), 1);
    EXPECT_EQ(output.PagesWritten(), 2);
    EXPECT_EQ(testing_support::SortedNames(Work("scanout")),
              (std::vector<std::string>{"1.bmp", "2.bmp"}));
    ExpectPage(Work("scanout/1.bmp"), kFirst);
    ExpectPage(Work("scanout/2.bmp"), kSecond);
    EXPECT_TRUE(prompts.prompter.texts().empty());
    EXPECT_TRUE(log.empty());
}

// The page in hand when the drive is too full (or cannot be asked) is kept
// in a rescue folder; the scan is aborted and the earlier pages stay for
// the registration.
TEST_F(ScanOutputTest, APageTheDriveCannotTakeGoesToARescueFolderAndEndsTheScan) {
    const struct {
        const char* name;
        std::optional<std::uint64_t> freeBytes;
        std::string message;
    } cases[] = {
        {"less than the page and 2 MiB", BlockBytes(kSecond) + kSpare - 1,
         "tmpの空き容量が不足しています。\n画像を保存できません。"},
        {"the drive cannot be asked", std::nullopt, "ﾄﾞﾗｲﾌﾞ情報が取得できませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        log.clear();
        prompts.prompter.shown.clear();
        ASSERT_TRUE(output.Begin());
        Send(kFirst);
        SetFreeSpaceSource([&c](const std::string&) { return c.freeBytes; });
        Send(kSecond);
        const std::string rescue = RescueFolder();
        ASSERT_FALSE(rescue.empty());
        EXPECT_EQ(
            prompts.prompter.texts(),
            (std::vector<std::string>{
                c.message, "スキャンした2頁目の画像を次のフォルダに保存しました。\n" + rescue}));
        EXPECT_EQ(log, (CallLog{"AbortTwain 1", "CloseTwain"}));
        ExpectPage(rescue + "/2.bmp", kSecond);
        EXPECT_EQ(testing_support::SortedNames(Work("scanout")), std::vector<std::string>{"1.bmp"});
        EXPECT_EQ(output.PagesWritten(), 1);
    }
}

TEST_F(ScanOutputTest, ExactlyThePageAndTwoMebibytesFreeIsEnough) {
    ASSERT_TRUE(output.Begin());
    SetFreeSpaceSource([](const std::string&) { return BlockBytes(kFirst) + kSpare; });
    Send(kFirst);
    EXPECT_EQ(output.PagesWritten(), 1);
    EXPECT_TRUE(log.empty());
}

// A page the scan output folder refuses for another reason is rescued the
// same way; only when no write can keep it is it told lost, by number and
// reason. Either way the scan ends.
TEST_F(ScanOutputTest, APageThatCannotBeWrittenIsRescuedOrToldLostAndEndsTheScan) {
    const testing_support::FilePermissionsApply asAUser;
    for (const bool rescueWritable : {true, false}) {
        SCOPED_TRACE(rescueWritable ? "rescued" : "lost");
        TearDown();
        log.clear();
        prompts.prompter.shown.clear();
        ASSERT_TRUE(output.Begin());
        Send(kFirst);
        WorkFolder("rescue");
        std::filesystem::permissions(Work("scanout"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
        if (!rescueWritable)
            std::filesystem::permissions(Work("rescue"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        Send(kSecond);
        EXPECT_EQ(log, (CallLog{"AbortTwain 1", "CloseTwain"}));
        ASSERT_EQ(prompts.prompter.texts().size(), 1u);
        const std::string told = prompts.prompter.texts()[0];
        if (rescueWritable) {
            EXPECT_EQ(told,
                      "スキャンした2頁目の画像を次のフォルダに保存しました。\n" + RescueFolder());
            ExpectPage(RescueFolder() + "/2.bmp", kSecond);
        } else {
            EXPECT_TRUE(told.starts_with("スキャンした2頁目の画像を保存できませんでした。\n"))
                << told;
            EXPECT_TRUE(testing_support::SortedNames(Work("rescue")).empty());
        }
        EXPECT_EQ(testing_support::SortedNames(Work("scanout")), std::vector<std::string>{"1.bmp"});
    }
}

// A block no writer can read is told lost with its reason; it uses no
// number, so the next page follows the last one written.
TEST_F(ScanOutputTest, ARefusedPageIsToldAndTheNextPageTakesItsNumber) {
    ASSERT_TRUE(output.Begin());
    Send(kFirst);
    Send({.width = 8, .height = 4, .bits = 8, .shortBy = 5});
    Send(kThird);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"スキャンした2頁目の画像を保存できませんでした。\n"
                                       "画像のデータが足りません。"});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(testing_support::SortedNames(Work("scanout")),
              (std::vector<std::string>{"1.bmp", "2.bmp"}));
    ExpectPage(Work("scanout/2.bmp"), kThird);
}

TEST_F(ScanOutputTest, PagesLeftByAnEarlierRunAreRescuedNotDeleted) {
    testing_support::WriteFile(Work("scanout/1.bmp"), "an earlier page");
    testing_support::WriteFile(Work("scanout/2.bmp"), "another");
    ASSERT_TRUE(output.Begin());
    const std::string rescue = RescueFolder();
    ASSERT_FALSE(rescue.empty());
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "前回のスキャンで残っていた画像を次のフォルダに移しました。\n" + rescue});
    EXPECT_EQ(testing_support::ReadFile(rescue + "/1.bmp"), "an earlier page");
    EXPECT_TRUE(testing_support::SortedNames(Work("scanout")).empty());
    // The new scan numbers from 1 again.
    Send(kFirst);
    ExpectPage(Work("scanout/1.bmp"), kFirst);
}

TEST_F(ScanOutputTest, AScanOutputFolderThatCannotBeEmptiedRefusesTheScanAndKeepsItsFiles) {
    const testing_support::FilePermissionsApply asAUser;
    testing_support::WriteFile(Work("scanout/1.bmp"), "an earlier page");
    WorkFolder("rescue");
    std::filesystem::permissions(
        Work("rescue"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(output.Begin());
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"スキャン用の作業フォルダを空にできませんでした。\n" +
                                       Work("scanout/")});
    EXPECT_EQ(testing_support::ReadFile(Work("scanout/1.bmp")), "an earlier page");
}

TEST_F(ScanOutputTest, NewTwainReadsEveryRowAsThePaddedRow) {
    ASSERT_TRUE(
        platform::profile::WriteString("モルテナベルノ", "NewTWAIN", "1", SettingsFilePath()));
    ASSERT_TRUE(output.Begin());
    // The driver's image-size field claims longer rows than it delivers.
    const DibShape lying{.width = 5, .height = 3, .bits = 24, .imageSize = 72};
    Send(lying);
    ExpectPage(Work("scanout/1.bmp"), lying);
    ASSERT_TRUE(
        platform::profile::WriteString("モルテナベルノ", "NewTWAIN", "0", SettingsFilePath()));
    ASSERT_TRUE(output.Begin());
    Send(lying);
    EXPECT_EQ(output.PagesWritten(), 0);
}

}  // namespace
