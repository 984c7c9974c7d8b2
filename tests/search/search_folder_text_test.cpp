/*
 * Tables of cases for the two directions between a folder's path and its text, in which "デスクトップ"
 * stands for the desktop root: ChosenFolderText puts the word in and NormalizeSearchFolder
 * resolves it again. Each row runs as a test of its own, named by its first field.
 */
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

// The root has to match whole path components: "/home/u/desktop2/a" begins with the characters of
// "/home/u/desk" and still keeps its path. A separator at the end of either argument makes no
// difference, and an empty root matches nothing.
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

struct TextCase {
    const char* name;
    std::string text;
    std::string path;
};

class FolderText : public testing::TestWithParam<TextCase> {};

// The word counts only as the whole first component, so "デスクトップ2/ABC" comes back unchanged. A
// separator at the end is dropped, except from "/", which would be left empty.
TEST_P(FolderText, NamesItsPathBelowTheRoot) {
    EXPECT_EQ(search::NormalizeSearchFolder(GetParam().text, "/home/u/desk"), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FolderText,
    testing::Values(TextCase{"Desktop", "デスクトップ", "/home/u/desk"},
                    TextCase{"DesktopWithSeparator", "デスクトップ/", "/home/u/desk"},
                    TextCase{"Below", "デスクトップ/ABC/", "/home/u/desk/ABC"},
                    TextCase{"NameOnlyBeginningAlike", "デスクトップ2/ABC", "デスクトップ2/ABC"},
                    TextCase{"Path", "/srv/docs/", "/srv/docs"},
                    TextCase{"FileSystemRoot", "/", "/"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
