// The folder tree's rules without the tree: cleaning and refusing labels,
// naming new folders, which folders are listed, renaming and moving folders
// on disk (never replacing one, never losing one), rebasing paths; and the
// main view's geometry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/document/folder_labels.h"
#include "app/document/folder_listing.h"
#include "app/document/folder_moves.h"
#include "app/document/view_layout.h"
#include "platform/paths.h"
#include "store/known_folders.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// mkdir makes one level, so parents must be made first. A failed assertion here marks the test
// failed but returns from this helper only; the test goes on.
void MakeFolder(const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
}

// A symlink counts as present even when its target is missing, because KindOf reports the link
// itself.
bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

TEST(FolderLabelTest, CleaningAndRefusing) {
    struct Case {
        const char* typed;
        const char* cleaned;
        const char* problem;
    };
    // The whole message is compared, line break and tab included, so a change to the wording or to
    // the set of characters has to be made here too.
    const std::string forbidden = "フォルダ名には次の文字は使えません。\n\t\\ / : * ? \" < > |";
    for (const Case& c : {
             // Dots and spaces go from both ends even when mixed, while a dot inside, as in "a.b",
             // stays.
             Case{"  ..New..  ", "New", ""},
             Case{"...", "", "フォルダ名を入力して下さい。"},
             Case{"   ", "", "フォルダ名を入力して下さい。"},
             Case{"a.b", "a.b", ""},
             Case{"請求書.", "請求書", ""},
             Case{"a/b", "a/b", forbidden.c_str()},
             Case{"what?", "what?", forbidden.c_str()},
             Case{"x|y", "x|y", forbidden.c_str()},
         }) {
        SCOPED_TRACE(c.typed);
        const std::string cleaned = CleanFolderLabel(c.typed);
        EXPECT_EQ(cleaned, c.cleaned);
        // The check takes the cleaned label: "..." is refused only because cleaning leaves nothing
        // of it. Cleaning keeps forbidden characters, so they are reported rather than silently
        // dropped. An empty problem means the label is accepted.
        EXPECT_EQ(FolderLabelProblem(cleaned), c.problem);
    }
}

TEST(FolderLabelTest, NewFoldersTakeTheFirstFreeName) {
    const TempDir dir;
    const std::string folder = dir.path() + "/";
    EXPECT_EQ(NewFolderName(folder), "新しいフォルダ");
    MakeFolder(folder + "新しいフォルダ");
    // Numbering starts at (2); the plain name counts as the first.
    EXPECT_EQ(NewFolderName(folder), "新しいフォルダ (2)");
    WriteFile(folder + "新しいフォルダ (2)", "a file takes the name too");
    EXPECT_EQ(NewFolderName(folder), "新しいフォルダ (3)");
}

TEST(FolderListingTest, ListsRealVisibleFoldersOutsideTheProgramAndSystemFolders) {
    const TempDir dir;
    const std::string desk = dir.path() + "/desk";
    MakeFolder(desk);
    // "A" and "a" side by side need a file system that tells case apart.
    for (const char* name : {"b", "A", "a", ".hidden", "program", "system", "holds"})
        MakeFolder(desk + "/" + name);
    MakeFolder(desk + "/holds/system2");
    WriteFile(desk + "/file", "");
    // The link leads to a real folder, yet must not be listed: the entry's own kind decides, not
    // its target's.
    ASSERT_EQ(::symlink((desk + "/b").c_str(), (desk + "/link").c_str()), 0);
    // The program folder is given with a trailing slash and the system folders without; both forms
    // have to match.
    SetProgramFolder(desk + "/program/");
    SetSystemFolders({desk + "/system", desk + "/holds/system2"});

    EXPECT_EQ(ListableSubfolders(desk), (std::vector<std::string>{"A", "a", "b", "holds"}));
    EXPECT_TRUE(HasSubfolders(desk));
    EXPECT_FALSE(HasSubfolders(desk + "/holds")) << "only a system folder";
    EXPECT_FALSE(HasSubfolders(desk + "/b"));
    // The system folders are held outside the test and outlast it, so they are emptied before
    // other tests list folders.
    SetSystemFolders({});
}

TEST(FolderMoveTest, PathsInAMovedFolderAreRebased) {
    struct Case {
        const char* path;
        const char* rebased;  // empty: not in the moved folder
    };
    // "/d/ab" begins with the text "/d/a" but is a sibling, so a match has to end at a slash or at
    // the path's end. The moved folder itself is rebased too, its parent is not.
    for (const Case& c : {Case{"/d/a", "/d/x"}, Case{"/d/a/b/c", "/d/x/b/c"}, Case{"/d/ab", ""},
                          Case{"/d", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.path);
        const auto rebased = platform::RebasedPath(c.path, "/d/a", "/d/x");
        EXPECT_EQ(rebased.value_or(""), c.rebased);
    }
}

TEST(FolderMoveTest, MovesReportWhatIsMissing) {
    const TempDir dir;
    MakeFolder(dir / "a");
    MakeFolder(dir / "b");
    EXPECT_EQ(MoveFolder(dir / "gone", dir / "b/gone"), FolderMoveResult::SourceMissing);
    // TargetMissing is about the folder that should receive the moved one; the target path itself
    // is expected to be free.
    EXPECT_EQ(MoveFolder(dir / "a", dir / "nowhere/a"), FolderMoveResult::TargetMissing);
    MakeFolder(dir / "b/a");
    // The folder in the way is empty, which a plain POSIX rename would replace without an error,
    // so this result cannot be left to rename alone.
    EXPECT_EQ(MoveFolder(dir / "a", dir / "b/a"), FolderMoveResult::TargetExists);
    EXPECT_TRUE(Exists(dir / "a"));
}

// The renamer of a move whose target lies on another file system.
int AcrossFileSystems(const std::string&, const std::string&) {
    // The error is the return value, not errno. Nothing is touched on disk, so the copying path
    // runs even though both folders share one file system.
    return EXDEV;
}

TEST(FolderMoveTest, AMoveAcrossFileSystemsCopiesThenDeletes) {
    const TempDir dir;
    MakeFolder(dir / "a");
    MakeFolder(dir / "a/sub");
    MakeFolder(dir / "b");
    WriteFile(dir / "a/info.mdb", "database");
    WriteFile(dir / "a/sub/page.tif", "page");
    // The target does not exist, so a copy that followed the link would have nothing to read; the
    // link itself has to be recreated.
    ASSERT_EQ(::symlink("/nowhere", (dir / "a/link").c_str()), 0);

    EXPECT_EQ(MoveFolder(dir / "a", dir / "b/a", AcrossFileSystems), FolderMoveResult::Moved);

    EXPECT_FALSE(Exists(dir / "a"));
    EXPECT_EQ(ReadFile(dir / "b/a/info.mdb"), "database");
    EXPECT_EQ(ReadFile(dir / "b/a/sub/page.tif"), "page");
    EXPECT_EQ(platform::KindOf(dir / "b/a/link"), platform::EntryKind::Symlink);
}

TEST(FolderMoveTest, AMoveAcrossFileSystemsThatCannotCopyLeavesTheFolderWhereItWas) {
    const TempDir dir;
    MakeFolder(dir / "a");
    MakeFolder(dir / "b");
    WriteFile(dir / "a/page.tif", "page");
    ASSERT_EQ(::mkfifo((dir / "a/pipe").c_str(), 0600), 0) << "no copy can be made of a pipe";

    EXPECT_EQ(MoveFolder(dir / "a", dir / "b/a", AcrossFileSystems), FolderMoveResult::Failed);

    // Deleting the source has to wait until the whole copy has succeeded. Whether the page or the
    // pipe comes up first is up to the directory's order, and the result must be the same.
    EXPECT_EQ(ReadFile(dir / "a/page.tif"), "page");
    EXPECT_FALSE(Exists(dir / "b/a")) << "the partial copy is removed";
}

TEST(ViewLayoutTest, TheSplitterStaysBetweenItsBounds) {
    struct Case {
        int position;
        int width;
        int laidOut;
        int dragged;
    };
    // The bounds are 176 from either side: at width 1000, 900 becomes 1000 - 176 = 824. At width
    // 300 they cross, since 300 - 176 = 124 is below 176; layout then keeps the lower bound and
    // dragging the upper.
    for (const Case& c : {Case{230, 1000, 230, 230}, Case{900, 1000, 824, 824},
                          Case{100, 1000, 176, 176}, Case{230, 300, 176, 124}}) {
        SCOPED_TRACE(c.position);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ClampSplitterPosition(c.position, c.width), c.laidOut);
        EXPECT_EQ(ClampSplitterDrag(c.position, c.width), c.dragged);
    }
}

TEST(ViewLayoutTest, ChildrenAndBand) {
    const ViewGeometry places = LayoutViewGeometry(230, 1000, 600);
    // An 8 pixel margin surrounds both children and the splitter takes 4 pixels each side of 230:
    // the tree ends at 226, the pane starts at 234 and is 992 - 234 = 758 wide.
    EXPECT_EQ(places.tree, QRect(8, 8, 218, 584));
    EXPECT_EQ(places.pane, QRect(234, 8, 758, 584));
    EXPECT_EQ(places.viewer, QRect(0, 0, 1000, 600));

    struct Case {
        QPoint point;
        bool inBand;
    };
    // Across, the band is exactly the gap between the children, 226 to 233. Down, both ends count,
    // 8 and 600 - 8 = 592.
    for (const Case& c : {Case{{226, 100}, true}, Case{{233, 100}, true}, Case{{234, 100}, false},
                          Case{{225, 100}, false}, Case{{230, 7}, false}, Case{{230, 8}, true},
                          Case{{230, 592}, true}, Case{{230, 593}, false}}) {
        SCOPED_TRACE(c.point.x());
        SCOPED_TRACE(c.point.y());
        EXPECT_EQ(InSplitterBand(230, c.point, 600), c.inBand);
    }
}

TEST(ViewLayoutTest, TheOrderHandedToTheViewer) {
    // The same 3 and true give different codes in the two modes, and in the list -1 gives the same
    // code as 0.
    EXPECT_EQ(ViewerOrderCode(PaneMode::Thumbnails, 3, true), 13);
    EXPECT_EQ(ViewerOrderCode(PaneMode::List, 3, true), 8);
    EXPECT_EQ(ViewerOrderCode(PaneMode::List, 0, false), 1);
    EXPECT_EQ(ViewerOrderCode(PaneMode::List, -1, false), 1);
}

TEST(ViewLayoutTest, ScrollingACellIntoView) {
    struct Case {
        const char* name;
        QPoint anchor;
        QPoint origin;
    };
    const QRect client(0, 0, 400, 300);
    const QSize extent(100, 120);
    // The anchor is the middle of the cell's top edge, and a scroll adds 10 pixels of room. Below:
    // 400 + 120 - 300 + 10 = 230. Right: 380 + 50 - 400 + 10 = 40. A cell ending exactly at 300
    // stays put, so one pixel more jumps by 11.
    for (const Case& c : {
             Case{"wholly visible", {200, 50}, {0, 0}},
             Case{"below", {200, 400}, {0, 230}},
             Case{"above", {200, -40}, {0, -50}},
             Case{"right", {380, 50}, {40, 0}},
             Case{"left", {20, 50}, {-40, 0}},
             Case{"touching the bottom edge", {200, 180}, {0, 0}},
             Case{"one pixel over it", {200, 181}, {0, 11}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollToShowCell(client, c.anchor, extent, QPoint(0, 0)), c.origin);
    }
}

}  // namespace
