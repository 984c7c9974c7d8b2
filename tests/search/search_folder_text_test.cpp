#include "search/search_folder_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FolderCase {
    const char* name;
    std::string chosen;
    std::string root;
    std::string text;
};

class ChosenFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ChosenFolder, BecomesDesktopTextOnlyAtOrBelowTheRoot) {
    const FolderCase& row = GetParam();
    EXPECT_EQ(search::ChosenFolderText(row.chosen, row.root), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ChosenFolder,
    testing::Values(
        FolderCase{"Root", "/home/u/desk", "/home/u/desk", "デスクトップ"},
        FolderCase{"RootWithSeparator", "/home/u/desk/", "/home/u/desk", "デスクトップ"},
        FolderCase{"RootGivenWithSeparator", "/home/u/desk", "/home/u/desk/", "デスクトップ"},
        FolderCase{"Below", "/home/u/desk/請求/2024", "/home/u/desk", "デスクトップ/請求/2024"},
        FolderCase{"SiblingSharingThePrefix", "/home/u/desktop2/a", "/home/u/desk",
                   "/home/u/desktop2/a"},
        FolderCase{"Outside", "/tmp/x", "/home/u/desk", "/tmp/x"},
        FolderCase{"Parent", "/home/u", "/home/u/desk", "/home/u"},
        FolderCase{"ShorterThanTheRoot", "/h", "/home/u/desk", "/h"},
        FolderCase{"FileSystemRootAsDesktop", "/srv/a", "/", "デスクトップ/srv/a"},
        FolderCase{"NoRoot", "/srv/a", "", "/srv/a"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
