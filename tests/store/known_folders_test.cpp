/*
 * Checks where the data, program and system folders lie and how a path is classed in relation to
 * them. The data folders follow the XDG variables at the time of the call, so a test can redirect
 * them and then has to put the variable back. The program and system folders are settings shared
 * by the process; the fixture points them into a temporary tree and restores the system list for
 * tests that need the defaults.
 */
#include "store/known_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// Masks off the file type, leaving the permission bits to compare with 0700. A path that cannot be
// examined gives 0, which fails that comparison.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(KnownFoldersTest, DataFoldersAreMadePrivateUnderXdgDataHome) {
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    // The first two paths end without a slash, while the data, samples and Windows folders end
    // with one.
    EXPECT_EQ(GetSpecialFolderPath(kCsidlAppData), dataHome);
    EXPECT_EQ(GetMakerDataFolder(), dataHome + "/Corvanta");
    EXPECT_EQ(GetDataFolder(), dataHome + "/Corvanta/MortBerno/");
    EXPECT_EQ(ModeOf(dataHome + "/Corvanta"), 0700u);
    EXPECT_EQ(ModeOf(dataHome + "/Corvanta/MortBerno"), 0700u);
    EXPECT_EQ(GetSamplesFolder(), dataHome + "/Corvanta/MortBerno/Samples/");
    EXPECT_EQ(GetWindowsFolder(), std::string(std::getenv("XDG_CONFIG_HOME")) + "/Corvanta/");
    EXPECT_EQ(GetSpecialFolderPath(0x7777), std::nullopt);
    EXPECT_TRUE(GetSpecialFolderPath(kCsidlDesktopDirectory));
}

TEST(KnownFoldersTest, DataFolderFailsWhenItsPlaceIsTaken) {
    // Copied into a string, since the pointer from getenv may not survive the setenv below.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    TempDir dir;
    testing_support::WriteFile(dir / "Corvanta", "a file in the folder's place");
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(GetDataFolder(), std::nullopt);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

TEST(KnownFoldersTest, ProgramFolderLiesBesideTheExecutablesFolder) {
    // The last two parts of the executable's path give way to share/mortenab/.
    EXPECT_EQ(ProgramFolderForExecutable("/opt/mb/bin/mortenab"), "/opt/mb/share/mortenab/");
}

class PathRelationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A file in each folder brings the folder itself into being; a path that does not exist
        // would be classed as unknown instead.
        for (const char* name : {"prog/share/mortenab/db", "sys/usr/lib", "elsewhere"}) {
            testing_support::WriteFile(dir / (std::string(name) + "/f"), "x");
        }
        SetProgramFolder(dir / "prog/share/mortenab");
        // The second folder is never made, so the list holds a missing entry during the checks.
        SetSystemFolders({dir / "sys/usr", dir / "sys/missing"});
    }
    void TearDown() override {
        SetProgramFolder("");
        SetSystemFolders(saved);
    }

    TempDir dir;
    // Filled while the fixture is constructed, before SetUp replaces the list.
    std::vector<std::string> saved = SystemFolders();
};

TEST_F(PathRelationTest, Codes) {
    ASSERT_EQ(::symlink((dir / "prog/share/mortenab").c_str(), (dir / "prog-link").c_str()), 0);
    // The closing slash and the link must lead to the same code as the plain path. "mortenabx"
    // shares its leading characters with the program folder without lying in it, and "elsewhere"
    // differs from "nowhere" only in that it exists.
    const std::pair<std::string, int> cases[] = {
        {dir / "prog/share/mortenab", kPathIsProgramFolder},
        {dir / "prog/share/mortenab/", kPathIsProgramFolder},
        {dir / "prog-link", kPathIsProgramFolder},
        {dir / "prog/share", kPathContainsProgramFolder},
        {dir.path(), kPathContainsProgramFolder},  // contains both: program first
        {dir / "prog/share/mortenab/db", kPathInsideProgramFolder},
        {dir / "sys/usr", kPathIsSystemFolder},
        {dir / "sys", kPathContainsSystemFolder},
        {dir / "sys/usr/lib", kPathInsideSystemFolder},
        {dir / "elsewhere", kPathUnrelated},
        {dir / "prog/share/mortenabx", kPathUnknown},
        {dir / "nowhere", kPathUnknown},
        {"", kPathUnknown},
    };
    for (const auto& [path, code] : cases)
        EXPECT_EQ(GetPathRelation(path), code) << path;
}

TEST(PathRelationDefaultsTest, TheOperatingSystemsFoldersAreSystemFolders) {
    EXPECT_EQ(GetPathRelation("/usr"), kPathIsSystemFolder);
    EXPECT_EQ(GetPathRelation("/usr/share"), kPathInsideSystemFolder);
    EXPECT_EQ(GetPathRelation("/"), kPathContainsSystemFolder);
    EXPECT_EQ(GetPathRelation(std::getenv("HOME")), kPathUnrelated);
}

}  // namespace
