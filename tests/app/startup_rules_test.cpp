// The rules start-up and the main frame follow: where the window opens, the
// size an image prints at, the upgrade counter, the settings file's keys and
// the work folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/app_folders.h"
#include "app/core/print_fit.h"
#include "app/core/profile_store.h"
#include "app/core/settings_file.h"
#include "app/core/upgrade_counter.h"
#include "app/core/window_placement.h"
#include "app/core/work_folders.h"
#include "platform/private_profile.h"
#include "tests/app/profile_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

using PlacementTest = testing_support::ProfileFixture;

// A stored width or height of 0 gives no placement. Without a position the window is centred:
// (1280 - 700) / 2 = 290 and (800 - 500) / 2 = 150. A size of 3000 x 2000 is cut to 1280 x 800,
// which leaves 0, 0. Only the size is cut, so a stored position off the screen comes back as it
// is.
TEST_F(PlacementTest, TheStoredPlacementIsCutToTheScreenOrLeftToTheSystem) {
    const QSize screen(1280, 800);
    const struct {
        const char* name;
        const char* lines;
        std::optional<QRect> placement;
    } cases[] = {
        {"nothing stored", "", std::nullopt},
        {"width 0", "MainFrameWidth=0\nMainFrameHeight=500\n", std::nullopt},
        {"height 0", "MainFrameWidth=700\nMainFrameHeight=0\n", std::nullopt},
        {"stored as it is",
         "MainFrameWidth=700\nMainFrameHeight=500\nMainFrameLeft=10\n"
         "MainFrameTop=20\n",
         QRect(10, 20, 700, 500)},
        {"no position: centred", "MainFrameWidth=700\nMainFrameHeight=500\n",
         QRect(290, 150, 700, 500)},
        {"larger than the screen", "MainFrameWidth=3000\nMainFrameHeight=2000\n",
         QRect(0, 0, 1280, 800)},
        {"off the screen stays",
         "MainFrameWidth=700\nMainFrameHeight=500\n"
         "MainFrameLeft=-5000\nMainFrameTop=9000\n",
         QRect(-5000, 9000, 700, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InitialFramePlacement(Profile(c.lines), screen), c.placement);
    }
}

TEST_F(PlacementTest, ASavedPlacementOpensTheWindowThereAgain) {
    {
        // The store ends with this block, before the file is opened again below, so the placement
        // has to come back through the file.
        ProfileStore profile(file);
        SaveFramePlacement(profile, QRect(33, 44, 640, 480));
    }
    EXPECT_EQ(InitialFramePlacement(ProfileStore(file), QSize(1280, 800)), QRect(33, 44, 640, 480));
}

// Both sides must be near, and the limits themselves are outside. The ratio is image over request:
// 1050 / 1000 is exactly 105 % and scales, while the inverse, about 95.2 %, would have passed.
// With 1000 x 800 into 960 x 780 the ratios are about 104.2 % and 102.6 %, so the image keeps its
// pixels. A request of 0 x 0 gives the image's size, but 0 x 400 is handed back unchanged.
TEST(PrintFitTest, AnImageWithinFivePerCentPrintsPixelForPixel) {
    const struct {
        QSize image;
        QSize requested;
        QSize printed;
    } cases[] = {
        {{1000, 800}, {1000, 800}, {1000, 800}},
        {{1000, 800}, {960, 780}, {1000, 800}},
        {{1000, 800}, {1040, 820}, {1000, 800}},
        {{950, 800}, {1000, 800}, {1000, 800}},   // exactly 95 %: scaled
        {{1050, 800}, {1000, 800}, {1000, 800}},  // exactly 105 %: scaled
        {{1000, 800}, {1000, 400}, {1000, 400}},  // only one side near
        {{1000, 800}, {0, 0}, {1000, 800}},
        {{1000, 800}, {0, 400}, {0, 400}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedImageSize(c.image, c.requested), c.printed)
            << c.image.width() << "x" << c.image.height() << " into " << c.requested.width() << "x"
            << c.requested.height();
    }
}

using UpgradeCounterTest = testing_support::ProfileFixture;

// A start adds one to the count. Reaching 10 makes the guide due and puts the count back to 0, so
// 8 becomes 9 and 9 becomes 0. Counts out of range, such as -5 or 42, are also due and reset. With
// NeverShowUpgradeMessage set the count stays where it was.
TEST_F(UpgradeCounterTest, TheGuideIsDueAtEveryTenthPlainStart) {
    const struct {
        const char* lines;
        bool due;
        int countAfter;
    } cases[] = {
        {"", false, 1},
        {"StartCount=8\n", false, 9},
        {"StartCount=9\n", true, 0},
        {"StartCount=-5\n", true, 0},
        {"StartCount=42\n", true, 0},
        {"StartCount=9\nNeverShowUpgradeMessage=1\n", false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ProfileStore profile = Profile(c.lines);
        EXPECT_EQ(CountStartForUpgradeGuide(profile), c.due);
        // The default of 9999 matches no expected count, so a key that was never written fails the
        // comparison.
        EXPECT_EQ(profile.GetInt("StartCount", 9999), c.countAfter);
    }
}

TEST_F(UpgradeCounterTest, AFreshInstallationShowsTheGuideAtItsTenthStart) {
    ProfileStore profile = Profile("");
    // Nine starts bring the count from nothing to 9. The tenth shows the guide and resets the
    // count, so the eleventh is quiet again.
    for (int start = 1; start < 10; ++start)
        EXPECT_FALSE(CountStartForUpgradeGuide(profile)) << start;
    EXPECT_TRUE(CountStartForUpgradeGuide(profile));
    EXPECT_FALSE(CountStartForUpgradeGuide(profile));
}

TEST(SettingsFileTest, VersionAndInstallPathAreFilledOnlyWhenMissingOrEmpty) {
    TempDir dir;
    const std::string ini = dir / "MortenaB.ini";
    const std::string section = "モルテナベルノ";
    namespace profile = platform::profile;
    // The install path is the given folder without its last part and slash:
    // "/opt/mb/share/mortenab/" is stored as "/opt/mb/share".
    FillInstallationKeys(ini, "/opt/mb/share/mortenab/");
    EXPECT_EQ(profile::GetString(section, "VERSION", "-", ini), "1.0");
    EXPECT_EQ(profile::GetString(section, "INSTPATH", "-", ini), "/opt/mb/share");

    // An empty INSTPATH counts as missing and is filled, while the VERSION that has a value is
    // kept. The menu key has to survive the rewriting of its section.
    WriteFile(ini, "[モルテナベルノ]\nVERSION=2.5\nINSTPATH=\nMenuString0=メモ\n");
    FillInstallationKeys(ini, "/usr/share/mortenab/");
    EXPECT_EQ(profile::GetString(section, "VERSION", "-", ini), "2.5");
    EXPECT_EQ(profile::GetString(section, "INSTPATH", "-", ini), "/usr/share");
    EXPECT_EQ(profile::GetString(section, "MenuString0", "-", ini), "メモ");
}

TEST(SettingsFileTest, AnUnwritableFileIsLeftAndTriedAgainNextTime) {
    TempDir dir;
    const std::string ini = dir / "MortenaB.ini";
    // A folder with something in it takes the file's place, so the path can be neither opened for
    // writing nor replaced by a rename, whatever rights the test runs with.
    std::filesystem::create_directories(ini + "/in-the-way");
    FillInstallationKeys(ini, "/opt/mb/share/mortenab/");
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    std::filesystem::remove_all(ini);
    // With the obstacle gone the same call has to write, so the failure before must not be
    // remembered.
    FillInstallationKeys(ini, "/opt/mb/share/mortenab/");
    EXPECT_EQ(platform::profile::GetString("モルテナベルノ", "VERSION", "-", ini), "1.0");
}

class WorkFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab")); }
    TempDir prefix;
};

// Reads the entry itself and does not follow a link. An entry that cannot be read gives 0, which
// never equals the expected 0700.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST_F(WorkFoldersTest, WorkFoldersArePrivateFoldersOfTheDataFolder) {
    // The variable has to be set before this line, since a std::string cannot be built from a null
    // pointer.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder(), dataHome + "/Corvanta/MortBerno/");
    // WorkFolder answers with a slash at the end and GetTempDir without one, so callers add their
    // own slash only to the latter.
    EXPECT_EQ(WorkFolder(kImportWorkFolder), DataFolder() + "work/import/");
    EXPECT_EQ(ModeOf(DataFolder() + "work"), 0700u);
    EXPECT_EQ(ModeOf(DataFolder() + "work/import"), 0700u);
    EXPECT_EQ(GetTempDir(), DataFolder() + "TmpDir");
}

TEST_F(WorkFoldersTest, AWorkFolderThatIsALinkIsNeverUsed) {
    TempDir elsewhere;
    WriteFile(elsewhere / "precious.txt", "keep");
    // Called for its effect: the folder is set up first and then swapped for a link to a folder
    // elsewhere.
    WorkFolder(kScanOutWorkFolder);
    std::filesystem::remove(DataFolder() + "work/scanout");
    ::symlink(elsewhere.path().c_str(), (DataFolder() + "work/scanout").c_str());
    // The empty string is the refusal. A caller has to test for it before appending a file name.
    EXPECT_EQ(WorkFolder(kScanOutWorkFolder), "");
    EXPECT_EQ(ReadFile(elsewhere / "precious.txt"), "keep");
}

TEST_F(WorkFoldersTest, TheTemporaryFolderIsEmptiedOnlyOnceARun) {
    WriteFile(GetTempDir() + "/left-by-last-run.tmp", "x");
    ClearTempDir();
    EXPECT_TRUE(std::filesystem::is_empty(GetTempDir()));
    WriteFile(GetTempDir() + "/made-this-run.tmp", "x");
    // The second call in the same run does nothing, so files made since the first one survive.
    ClearTempDir();
    EXPECT_EQ(ReadFile(GetTempDir() + "/made-this-run.tmp"), "x");
}

TEST_F(WorkFoldersTest, TheOcrInputFolderIsMadeOrEmptiedAtEveryReset) {
    const std::string folder = ResetOcrInFolder();
    ASSERT_EQ(folder, WorkFolder(kOcrInWorkFolder));
    WriteFile(folder + "page.BMP", "x");
    // Unlike the temporary folder, this one is emptied again within the same run, and its path
    // stays the same.
    EXPECT_EQ(ResetOcrInFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
