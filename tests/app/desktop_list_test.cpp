// The desktop list without windows: its storage in the profile, the checks of
// a desktop to be added or shown over a faked drive table, and the lines
// following a renamed folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/desktop_list.h"
#include "app/core/profile_store.h"
#include "platform/drive_kind.h"
#include "store/known_folders.h"
#include "tests/app/profile_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using platform::DriveInfo;
using platform::DriveKind;
using testing_support::TempDir;
using testing_support::WriteFile;

using DesktopHistoryTest = testing_support::ProfileFixture;

TEST_F(DesktopHistoryTest, LoadingSkipsEmptyKeysAndFindsTheCurrentLine) {
    const struct {
        const char* name;
        const char* lines;
        std::vector<std::string> desktops;
        int selected;
    } cases[] = {
        {"nothing stored", "", {}, 0},
        {"in order",
         "DesktopHistory0=/a/\nDesktopHistory1=/b/\nCurrentDesktopIndex=1\n",
         {"/a/", "/b/"},
         1},
        {"a gap does not cut the list",
         "DesktopHistory0=/a/\nDesktopHistory1=\nDesktopHistory2=/c/\nCurrentDesktopIndex=2\n",
         {"/a/", "/c/"},
         1},
        {"an index naming no line selects the first",
         "DesktopHistory0=/a/\nCurrentDesktopIndex=7\n",
         {"/a/"},
         0},
        {"only ten keys are read", "DesktopHistory9=/j/\nDesktopHistory10=/k/\n", {"/j/"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopHistory history = LoadDesktopHistory(Profile(c.lines));
        EXPECT_EQ(history.lines, c.desktops);
        EXPECT_EQ(history.selected, c.selected);
    }
}

// Only "Docs" is made on the disk; the unplugged path does not exist, and saving must not filter
// it out.
TEST_F(DesktopHistoryTest, SavingKeepsADesktopThatIsAbsentNowAndEmptiesTheKeysAfterTheList) {
    TempDir desks;
    std::filesystem::create_directories(desks / "Docs");
    // Key 5 lies behind the three lines to be saved. Loading skips gaps, so if this key kept its
    // value, "/old/" would come back as a fourth desktop.
    ProfileStore profile = Profile("DesktopHistory5=/old/\n");
    const std::vector<std::string> lines = {desks / "Docs/", "/media/usb/unplugged/", "/"};
    SaveDesktopHistory(profile, lines, 1);
    // A new store reads the file again, so the check covers what was written out and not just what
    // the first store holds in memory.
    const DesktopHistory history = LoadDesktopHistory(ProfileStore(file));
    EXPECT_EQ(history.lines, lines) << "the unplugged medium's desktop is not lost";
    EXPECT_EQ(history.selected, 1);
    EXPECT_EQ(profile.GetString("DesktopHistory5", "x"), "");
}

// A line follows only when the old folder is the whole path or a parent of it: "/d/work/old/"
// becomes "/d/job/old/", while "/d/workshop/" merely begins with the same letters and stays. The
// arguments have no trailing slash although the lines do. The result tells whether a line changed.
TEST(DesktopRebaseTest, LinesFollowARenamedOrMovedFolder) {
    std::vector<std::string> lines = {"/d/work/", "/d/work/old/", "/d/workshop/", "/e/"};
    EXPECT_TRUE(RebaseDesktops(lines, "/d/work", "/d/job"));
    EXPECT_EQ(lines, (std::vector<std::string>{"/d/job/", "/d/job/old/", "/d/workshop/", "/e/"}));
    EXPECT_FALSE(RebaseDesktops(lines, "/x", "/y"));
}

// A drive table: "<top>/usb" is a removable mount, "<top>/cd" an optical
// disc, "<top>/odd" a mount of no known kind, "/fd/" a floppy; everything else
// lies on the fixed mount "/".
class NewDesktopTest : public ::testing::Test {
protected:
    // Real folders serve the checks that look at the disk, and the faked drive table supplies the
    // kinds that a test machine cannot be expected to have. The link gives a second path to the
    // listed folder, for the duplicate check.
    void SetUp() override {
        for (const char* folder : {"usb/docs", "cd/docs", "odd", "fixed/Docs", "program"})
            std::filesystem::create_directories(top / folder);
        WriteFile(top / "fixed/file.txt", "not a folder");
        std::filesystem::create_directory_symlink(top / "fixed/Docs", top / "fixed/link");
        SetProgramFolder(top / "program/");
        SetSystemFolders({top / "system"});
        std::filesystem::create_directories(top / "system/share");
        platform::SetDriveSource([this](const std::string& path) { return Drive(path); });
    }
    // The drive source, the program folder and the system folders are set outside the fixture and
    // would leak into later tests. The drive source also captures this fixture, so it must be gone
    // before the fixture is destroyed.
    void TearDown() override {
        platform::SetDriveSource({});
        SetProgramFolder("");
        SetSystemFolders({});
    }

    DriveInfo Drive(const std::string& path) const {
        const struct {
            std::string root;
            DriveKind kind;
            bool floppy;
        } mounts[] = {{top / "usb/", DriveKind::Removable, false},
                      {top / "cd/", DriveKind::CdRom, false},
                      {top / "odd/", DriveKind::Unknown, false},
                      {"/fd/", DriveKind::Removable, true}};
        // The slash is added so that a root matches itself and whole folder names only: "/fd"
        // becomes "/fd/" and is found, while "/fdx" would become "/fdx/" and fall through to the
        // fixed mount.
        const std::string folder = path.ends_with('/') ? path : path + "/";
        for (const auto& mount : mounts) {
            if (folder.starts_with(mount.root)) return {mount.kind, mount.root, mount.floppy};
        }
        return {DriveKind::Fixed, "/", false};
    }

    TempDir top;
};

TEST_F(NewDesktopTest, ADesktopToAddIsCheckedInTheDialogsOrder) {
    const std::string listed = top / "fixed/Docs/";
    // Rows are chosen to show the order as well as the messages. "/fd" is not made by the fixture
    // and still gets the floppy message instead of the one for a missing path, so the drive is
    // looked at before existence. An accepted path comes back with one trailing slash, which is
    // the form kept in the list.
    const struct {
        const char* name;
        std::string text;
        std::string added;  // empty: refused with `error`
        std::string error;
    } cases[] = {
        {"empty", "  ", "", "パスが入力されていません。"},
        {"relative", "docs/x", "", "フルパスで入力してください。"},
        {"a network path", "//server/share", "",
         "ネットワークはデスクトップとして登録できません。"},
        {"the program folder", top / "program", "",
         "このディレクトリはデスクトップとして登録できません。"},
        {"inside a system folder", top / "system/share", "",
         "このディレクトリはデスクトップとして登録できません。"},
        {"missing", top / "fixed/none", "", "パスが存在しません。"},
        {"a file", top / "fixed/file.txt", "", "ディレクトリではありません。"},
        {"a floppy drive", "/fd", "", "フロッピードライブはデスクトップとして登録できません。"},
        {"below a removable root", top / "usb/docs", "",
         "リムーバブルメディアは、ルートディレクトリのみ登録できます。"},
        {"an optical disc", top / "cd/docs", "", "パスが無効です。"},
        {"a mount of no known kind", top / "odd", "", "パスが無効です。"},
        {"listed already, with a trailing slash", listed, "", "すでに登録済みです。"},
        {"listed already, without it", top / "fixed/Docs", "", "すでに登録済みです。"},
        {"listed already, through a link", top / "fixed/link", "", "すでに登録済みです。"},
        {"a removable root", top / "usb", top / "usb/", ""},
        {"a fixed folder, trailing blanks dropped", top / "fixed \t", top / "fixed/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One desktop is listed in every row. The rows that add it again without its slash or
        // through the link must still be recognised as duplicates.
        const NewDesktop desktop = CheckNewDesktop(c.text, {listed});
        // Path and error exclude each other: a refusal leaves the path empty, and an accepted
        // desktop leaves the error empty.
        EXPECT_EQ(desktop.path, c.added);
        EXPECT_EQ(desktop.error, c.error);
    }
}

TEST_F(NewDesktopTest, TenDesktopsAreTheMost) {
    // The lines are the same text ten times over, so the limit counts lines and not distinct
    // folders. With nine there is room for one more.
    const std::vector<std::string> ten(kMaxDesktops, "/x/");
    EXPECT_EQ(CheckNewDesktop(top / "fixed", ten).error, "これ以上登録できません。");
    const std::vector<std::string> nine(kMaxDesktops - 1, "/x/");
    EXPECT_EQ(CheckNewDesktop(top / "fixed", nine).path, top / "fixed/");
}

TEST_F(NewDesktopTest, ADesktopIsShownOnlyWhereItsDriveAllows) {
    // The flag has three outcomes: a fixed drive clears it, a removable one sets it, and an
    // optical disc or an unknown mount leaves it as it was. That is why each path is tried from
    // both starting values. Usability is a separate answer: the root of the disc is refused but a
    // folder on it is accepted, and a missing fixed folder is refused while still clearing the
    // flag.
    const struct {
        std::string path;
        bool usable;
        bool removableFromFalse;  // the media flag, starting clear
        bool removableFromTrue;   // and starting set
    } cases[] = {
        {top / "fixed/Docs/", true, false, false}, {top / "usb/", true, true, true},
        {top / "cd/", false, false, true},         {top / "cd/docs/", true, false, true},
        {top / "odd/", false, false, true},        {top / "fixed/none/", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsUsableDesktop(c.path), c.usable);
        EXPECT_EQ(RemovableMediaFlag(c.path, false), c.removableFromFalse);
        EXPECT_EQ(RemovableMediaFlag(c.path, true), c.removableFromTrue);
    }
}

}  // namespace
