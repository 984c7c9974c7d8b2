/*
 * Checks the order in which a folder tree is walked and which folders are left out. Walk calls
 * GetFirstFolder and then GetNextFolder for as long as they answer 1, and collects the paths
 * relative to the test's root. The program folder and the system folders are set outside the
 * walker, so the fixture replaces them before a test and resets them afterwards.
 */
#include "store/folder_walker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "store/folder_info.h"
#include "store/known_folders.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

class FolderWalkerTest : public ::testing::Test {
protected:
    FolderWalkerTest() {
        SetProgramFolder("");
        SetSystemFolders({dir / "root/sys"});
    }
    ~FolderWalkerTest() override {
        SetSystemFolders(savedSystemFolders);
        SetProgramFolder("");
    }

    void MakeFolders(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            std::filesystem::create_directories(dir / (std::string("root/") + name));
        }
    }

    std::vector<std::string> Walk(std::optional<std::string> start, bool subFolders) {
        std::vector<std::string> seen;
        std::string path;
        for (int more = walker.GetFirstFolder(start, subFolders, path); more == 1;
             more = walker.GetNextFolder(path)) {
            // The root itself comes out as an empty string. Once the walk has ended, the path has
            // to be empty too.
            seen.push_back(path.substr(root.size()));
        }
        EXPECT_EQ(path, "");
        return seen;
    }

    // This is filled before the constructor body replaces the list, and so holds what the
    // destructor restores. root is built from dir and has to stay declared after it.
    std::vector<std::string> savedSystemFolders = SystemFolders();
    TempDir dir;
    std::string root = dir / "root";
    FolderWalker walker;
};

TEST_F(FolderWalkerTest, DepthFirstInUpperCasedOrderWithRealNames) {
    MakeFolders({"beta/inner", "Alpha", "alpha2", "Gamma/x/y", "書類"});
    // The slash at the end of the start does not appear in the answers. alpha2 comes before Gamma
    // because names are compared in capitals; byte by byte, the capital G would come first.
    EXPECT_EQ(Walk(root + "/", true),
              (std::vector<std::string>{"", "/Alpha", "/alpha2", "/beta", "/beta/inner", "/Gamma",
                                        "/Gamma/x", "/Gamma/x/y", "/書類"}));
    EXPECT_EQ(walker.CollectSubFolders(root), 5);
    EXPECT_EQ(Walk(root, false), std::vector<std::string>{""});
}

TEST_F(FolderWalkerTest, SkipsHiddenLinkedProgramAndSystemFolders) {
    MakeFolders({"docs/.hidden/below", "prog/share/mortenab/db", "sys/inner", "ok"});
    SetProgramFolder(root + "/prog/share/mortenab/");
    ASSERT_EQ(::symlink(root.c_str(), (root + "/docs/loop").c_str()), 0);
    ASSERT_EQ(::symlink((root + "/ok").c_str(), (root + "/ok-link").c_str()), 0);
    // docs/loop leads back to the root and would make the walk endless if links were followed.
    // /prog and /prog/share are handed out, as only the program folder itself and what lies below
    // it are skipped.
    EXPECT_EQ(Walk(root, true),
              (std::vector<std::string>{"", "/docs", "/ok", "/prog", "/prog/share"}));
}

TEST_F(FolderWalkerTest, ARootContainingTheProgramFolderIsWalked) {
    MakeFolders({"prog/share/mortenab", "prog/other"});
    SetProgramFolder(root + "/prog/share/mortenab");
    EXPECT_EQ(Walk(root + "/prog", true),
              (std::vector<std::string>{"/prog", "/prog/other", "/prog/share"}));
}

TEST_F(FolderWalkerTest, ColourFilterAppliesToTheRootToo) {
    MakeFolders({"red", "blue", "plain"});
    ASSERT_TRUE(WriteFolderInfo(root + "/info.ini", std::to_string(3 * 256)));
    // The extra 0x10 lies in the low byte, which is no part of the colour, so this folder still
    // has colour 3.
    ASSERT_TRUE(WriteFolderInfo(root + "/red/info.ini", std::to_string(3 * 256 + 0x10)));
    ASSERT_TRUE(WriteFolderInfo(root + "/blue/info.ini", std::to_string(5 * 256)));
    EXPECT_EQ(walker.SetFilter(3), 0);
    EXPECT_EQ(Walk(root, true), (std::vector<std::string>{"", "/red"}));
    walker.SetFilter(0);
    // The root has colour 3 and is left out, but its sub folders are still searched.
    EXPECT_EQ(Walk(root, true), std::vector<std::string>{"/plain"}) << "no info.ini is colour 0";
    walker.SetFilter(-1);
    EXPECT_EQ(Walk(root, true).size(), 4u);
}

TEST_F(FolderWalkerTest, WithoutAStartTheFinishedWalkFindsNothing) {
    MakeFolders({"a"});
    EXPECT_EQ(Walk(root, true).size(), 2u);
    EXPECT_TRUE(Walk(std::nullopt, true).empty());
    std::string path;
    EXPECT_EQ(walker.GetFirstFolder(dir / "missing", true, path), 1) << "the root is handed out";
    EXPECT_EQ(walker.GetNextFolder(path), 0);
}

}  // namespace
