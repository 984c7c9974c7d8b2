/*
 * Checks how the per-user settings folder is made, filled and refused below a temporary
 * configuration directory. ScannerSettingsFolder creates the folder on its first use and fills it
 * from the program's own seed, while PrepareScannerSettingsFolder does the same from a seed the
 * test chooses. ScannerSettingsPath builds file names on top of that folder and so gives nothing
 * when the folder cannot be made.
 */
#include "twainport/scanner_settings_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/private_profile.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using twainport::ScannerSettingsFile;

class ScannerSettingsFolderTest : public ::testing::Test {
protected:
    // Must come before the environment variable and the expected path, which are both made from
    // it.
    TempDir config_;
    ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    // Only the expected name, with its closing slash so that file names can be appended directly.
    // Nothing is created here.
    std::string folder_ = config_ / "Corvanta/scanner/";
};

// The seed is the program folder's, which the build assembles beside the
// tests: the settings file carries only its information section.
TEST_F(ScannerSettingsFolderTest, FirstUseMakesAPrivateFolderSeededFromTheProgramFolder) {
    ASSERT_EQ(twainport::ScannerSettingsFolder(), folder_);
    struct stat status {};
    ASSERT_EQ(::stat(folder_.c_str(), &status), 0);
    // The mask keeps just the permission bits, which must let in the user alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(platform::profile::SectionNames(folder_ + "TwainPort.kvr"),
              std::vector<std::string>{"TwainPortKvr Infomation"});
    EXPECT_EQ(testing_support::SortedNames(folder_), std::vector<std::string>{"TwainPort.kvr"});
    // A path is given whether or not the file exists: the listing above holds TwainPort.kvr alone.
    EXPECT_EQ(twainport::ScannerSettingsPath(ScannerSettingsFile::TwainScannerIni),
              folder_ + "TwainScanner.ini");
    EXPECT_EQ(twainport::ScannerSettingsPath(ScannerSettingsFile::RegParam),
              folder_ + "RegParam.prm");
}

// A settings file the user's sources were registered in is never replaced
// by the seed.
TEST_F(ScannerSettingsFolderTest, SeedingCopiesOnlyWhatTheFolderLacks) {
    TempDir seed;
    testing_support::WriteFile(seed / "TwainPort.kvr", "[seed]\n");
    testing_support::WriteFile(seed / "TwainScanner.ini", "[seed]\n");
    // One file is already there and one is missing, so the decision to copy must be made file by
    // file.
    testing_support::WriteFile(folder_ + "TwainPort.kvr", "[Flatbed]\nTESTTWAINSTATE=0\n");
    ASSERT_EQ(twainport::PrepareScannerSettingsFolder(seed.path()), folder_);
    EXPECT_EQ(ReadFile(folder_ + "TwainPort.kvr"), "[Flatbed]\nTESTTWAINSTATE=0\n");
    EXPECT_EQ(ReadFile(folder_ + "TwainScanner.ini"), "[seed]\n");
}

TEST_F(ScannerSettingsFolderTest, WithoutASeedTheFolderStartsEmpty) {
    // A seed folder that does not exist is no failure; the settings folder is still made and
    // returned.
    ASSERT_EQ(twainport::PrepareScannerSettingsFolder(config_ / "no-seed"), folder_);
    EXPECT_TRUE(testing_support::SortedNames(folder_).empty());
}

TEST_F(ScannerSettingsFolderTest, AFolderThatCannotBeMadeGivesNothing) {
    // A plain file takes the name of the parent folder, so the folders below it cannot be created.
    testing_support::WriteFile(config_ / "Corvanta", "a file where the folder belongs");
    EXPECT_EQ(twainport::ScannerSettingsFolder(), std::nullopt);
    EXPECT_EQ(twainport::ScannerSettingsPath(ScannerSettingsFile::TwainPortKvr), std::nullopt);
}

}  // namespace
