// Turning the image pages of documents over a real folder database and real
// page files: the files read back by libtiff's tiffinfo and Qt, the stored
// thumbnails, the dates, and the pages left wholly as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <QImageReader>
#include <csignal>
#include <filesystem>
#include <memory>

#include "app/document/page_rotation.h"
#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/folder_files.h"
#include "tests/app/copies_fixture.h"
#include "tests/panes/pane_fixture.h"
#include "tests/platform/imaging/fixtures.h"

namespace pane_testing {
namespace {

using testing_support::FakeCopyProgress;
// Differs from 20240301, the date the tests expect on rows left alone, so a stamped row can be
// told from an unstamped one.
constexpr std::int32_t kToday = 20261218;

// A page file at `bits` saved in `format`, 37 pixels wide and 23 high.
void WritePage(const std::string& path, int format, int bits) {
    // The sides are unequal on purpose: a quarter turn changes 37x23 into 23x37, which a square
    // page would hide.
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(bits)));
    // A failed ASSERT leaves only this helper; the calling test runs on and fails again at its own
    // checks of the file.
    ASSERT_EQ(control.Save(path, static_cast<short>(format), static_cast<short>(bits), 2, 0), 0);
}

// What a page file says about itself, compared as a whole so that a turn which changes format or
// depth fails along with one that gets the size wrong. All zeros stand for a file that could not
// be read.
struct FileFacts {
    int width = 0;
    int height = 0;
    int format = 0;
    int bits = 0;
    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

// Found by GoogleTest through the argument's namespace, so that a failed comparison prints the
// facts in words instead of raw bytes.
void PrintTo(const FileFacts& facts, std::ostream* out) {
    *out << facts.width << "x" << facts.height << " format " << facts.format << " bits "
         << facts.bits;
}

// Reads through a control of its own, so the answer comes from the file on disk and not from
// anything the rotating control still holds.
FileFacts FactsOf(const std::string& path) {
    imaging::ImagingControl control;
    if (control.GetFileInfo(path, 1, 0) != imaging::kStatusOk) return {};
    return {static_cast<int>(control.GetInfoWidth()), static_cast<int>(control.GetInfoHeight()),
            control.GetInfoFormat(), control.GetInfoBits()};
}

// While one lives, no file of the process may grow beyond a few bytes: a
// page file cannot be written, whoever runs the test.
class ScopedTinyFileLimit {
public:
    // The order matters. SIGXFSZ ends the process by default, so it is ignored before the limit
    // drops; a write past 16 bytes then fails with an error the code under test can handle. Only
    // the soft limit is lowered, since an unprivileged process could not raise the hard limit
    // again.
    ScopedTinyFileLimit() {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old_;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // Undone in reverse: the old limit returns while the signal is still ignored, so no write can
    // meet the tiny limit with the default action in force.
    ~ScopedTinyFileLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    // The limit and the signal handler belong to the whole process, so one object alone may hold
    // and restore the old values.
    ScopedTinyFileLimit(const ScopedTinyFileLimit&) = delete;
    ScopedTinyFileLimit& operator=(const ScopedTinyFileLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

class PageRotationTest : public PaneTest {
protected:
    // Stamps the dates after each rotation, whatever the outcome. A test that finds an old date
    // afterwards therefore shows that the rotation kept that row out of the stamping, not that
    // stamping was skipped.
    PageRotation::Outcome Rotate(const ObjectKey& key, int angle) {
        PageRotation rotation(document.FolderDb(), control, folder, windows.Settings(), progress,
                              angle);
        const PageRotation::Outcome outcome = rotation.RotateDocument(key);
        rotation.StampDates(kToday);
        return outcome;
    }
    ItemInfo Item(int itemNo) {
        ItemInfo item;
        EXPECT_EQ(document.FolderDb().GetItemInfo(itemNo, item), 0);
        return item;
    }
    StackInfo Stack(int stackNo) {
        StackInfo stack;
        EXPECT_EQ(document.FolderDb().GetStackInfo(stackNo, stack), 0);
        return stack;
    }
    // Decodes the stored PNG and checks it against the size columns beside it, so a turn that
    // updates just one of the two is caught.
    QSize StoredThumb(int itemNo) {
        ThumbInfo thumb;
        std::int32_t found = 0;
        EXPECT_EQ(document.FolderDb().GetThumbInfo(itemNo, thumb, found), 0);
        const QImage decoded = QImage::fromData(thumb.ThumbData.data(),
                                                static_cast<int>(thumb.ThumbData.size()), "PNG");
        EXPECT_EQ(decoded.size(), QSize(thumb.ThumbSizeX, thumb.ThumbSizeY));
        return decoded.size();
    }

    // A stack of a text page, an image page and another text page, showing
    // page `shown`.
    void MakeStackWithImageSecond(int shown) {
        // Only page 2 is given a thumbnail, 40x30, which a quarter turn must make 30x40. The text
        // pages carry imageLevel 0.
        MakeFolder(
            {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = shown}),
             Insert(ItemRow{.itemNo = 1,
                            .title = "p1",
                            .ext = "txt",
                            .imageLevel = 0,
                            .stackNo = 1,
                            .pageNo = 1}),
             Insert(ItemRow{.itemNo = 2, .title = "p2", .ext = "png", .stackNo = 1, .pageNo = 2}),
             Insert(ItemRow{.itemNo = 3,
                            .title = "p3",
                            .ext = "txt",
                            .imageLevel = 0,
                            .stackNo = 1,
                            .pageNo = 3}),
             ThumbRow(2, Solid(Qt::green, 40, 30))});
        WritePage(folder + "/p2.png", imaging::kFormatPng, 24);
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/p1.txt", "one"));
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/p3.txt", "three"));
    }

    imaging::ImagingControl control;
    FakeCopyProgress progress;
};

// One row of the format table. The extension has to fit the format, and "tif" also selects the
// tiffinfo checks; the angle is in degrees.
struct FormatCase {
    const char* name;
    const char* ext;
    int format;
    int bits;
    int angle;
};

class RotationFormatTest : public PageRotationTest,
                           public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RotationFormatTest, TheFileAndItsThumbnailTurnInTheirFormatAndDepth) {
    const FormatCase& c = GetParam();
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "scan", .ext = c.ext}),
                ThumbRow(1, Solid(Qt::red, 40, 30))});
    const std::string page = folder + "/scan." + c.ext;
    WritePage(page, c.format, c.bits);
    Open();
    const FileFacts before = FactsOf(page);
    // Guards the comparison below: had the file been unreadable, its zero facts would equal the
    // zero facts of an equally unreadable result.
    ASSERT_EQ(before.width, 37);

    // An item on its own counts as the shown page, so the outcome is not the plain Turned.
    EXPECT_EQ(Rotate({ObjectKey::kItem, 1}, c.angle), PageRotation::Outcome::ShownPageTurned);

    // 90 and 270 swap the sides, of the file from 37x23 to 23x37 and of the thumbnail from 40x30
    // to 30x40; 180 keeps both sizes.
    const bool quarter = c.angle != 180;
    FileFacts expected = before;
    if (quarter) std::swap(expected.width, expected.height);
    EXPECT_EQ(FactsOf(page), expected);
    EXPECT_EQ(StoredThumb(1), quarter ? QSize(30, 40) : QSize(40, 30));
    EXPECT_EQ(Item(1).LastModifiedDate, kToday);
    EXPECT_EQ(Item(1).LastAccessedDate, kToday);
    EXPECT_TRUE(prompts.prompter.texts().empty());
    // A TIFF could be turned by its orientation tag alone. Expecting the normal orientation
    // together with swapped sides shows that the stored pixels were turned, and the second check
    // that the compression survived.
    if (std::string(c.ext) == "tif") {
        const imaging_testing::ToolResult info = imaging_testing::RunTool("tiffinfo", {page});
        ASSERT_TRUE(info.ok);
        EXPECT_NE(info.output.find("Orientation: row 0 top, col 0 lhs"), std::string::npos)
            << info.output;
        EXPECT_NE(info.output.find("CCITT Group 4"), std::string::npos) << info.output;
    } else {
        // A second reader, independent of the control that wrote the file, has to see the same
        // size.
        EXPECT_EQ(QImageReader(QString::fromStdString(page)).size(),
                  QSize(expected.width, expected.height));
    }
}

// The last argument takes each test's suffix from the case name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, RotationFormatTest,
    ::testing::Values(FormatCase{"G4TiffRight", "tif", imaging::kFormatTiffG4, 1, 90},
                      FormatCase{"G4TiffHalf", "tif", imaging::kFormatTiffG4, 1, 180},
                      FormatCase{"GreyPngLeft", "png", imaging::kFormatPng, 8, 270},
                      FormatCase{"ColourJpegRight", "jpg", imaging::kFormatJpeg, 24, 90},
                      FormatCase{"PaletteBmpLeft", "bmp", imaging::kFormatBmp, 8, 270},
                      FormatCase{"GifRight", "gif", imaging::kFormatGif, 8, 90}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(PageRotationTest, OnlyTheImagePageOfAStackTurnsAndOnlyItAndTheStackAreStamped) {
    // The same stack is tried showing its image page and then showing a text page. The turn is the
    // same both times; only the outcome tells the caller whether the page on view has changed.
    for (const int shown : {2, 1}) {
        SCOPED_TRACE(shown);
        MakeStackWithImageSecond(shown);
        Open();
        EXPECT_EQ(Rotate({ObjectKey::kStack, 1}, 90), shown == 2
                                                          ? PageRotation::Outcome::ShownPageTurned
                                                          : PageRotation::Outcome::Turned);
        EXPECT_EQ(FactsOf(folder + "/p2.png").width, 23);
        EXPECT_EQ(platform::ReadFileBytes(folder + "/p1.txt"), "one");
        EXPECT_EQ(StoredThumb(2), QSize(30, 40));
        EXPECT_EQ(Stack(1).LastModifiedDate, kToday);
        EXPECT_EQ(Stack(1).LastAccessedDate, kToday);
        EXPECT_EQ(Item(2).LastModifiedDate, kToday);
        // The neighbours of the turned page keep their old dates, although the stack that holds
        // them is stamped.
        EXPECT_EQ(Item(1).LastModifiedDate, 20240301);
        EXPECT_EQ(Item(3).LastModifiedDate, 20240301);
        // The database is closed before its folder is deleted, and the second round then builds
        // the same row numbers from nothing.
        document.CloseCurrentFolder();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(PageRotationTest, ADocumentWithoutImagesIsUntouched) {
    // The memo has a thumbnail even though it is no image, so the test can see that this is not
    // turned either.
    MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "memo", .ext = "txt", .imageLevel = 0}),
                ThumbRow(1, Solid(Qt::red, 40, 30))});
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "/memo.txt", "memo"));
    Open();
    EXPECT_EQ(Rotate({ObjectKey::kItem, 1}, 90), PageRotation::Outcome::Untouched);
    EXPECT_EQ(StoredThumb(1), QSize(40, 30));
    EXPECT_EQ(Item(1).LastModifiedDate, 20240301);
    // No progress text may appear when there is nothing to turn.
    EXPECT_TRUE(progress.texts.empty());
}

// The ways a page can refuse to turn. ReadOnly and SaveFails start from a good BMP; the others
// differ in the file itself or have none.
enum class Bad { ReadOnly, Missing, Unloadable, SaveFails, SeveralPages };

// `told` is the part of the message that follows the file name, so it starts in mid-sentence.
struct BadCase {
    const char* name;
    Bad bad;
    const char* told;
};

class BadPageTest : public PageRotationTest, public ::testing::WithParamInterface<BadCase> {};

// The bad page is the stack's first; its second page still turns. A save
// that fails is tried on the bad page alone.
TEST_P(BadPageTest, TheBadPageIsReportedAndLeftWhollyTheOthersTurn) {
    const BadCase& c = GetParam();
    MakeFolder(
        {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 1}),
         Insert(ItemRow{.itemNo = 1, .title = "bad", .ext = "bmp", .stackNo = 1, .pageNo = 1}),
         Insert(ItemRow{.itemNo = 2, .title = "good", .ext = "png", .stackNo = 1, .pageNo = 2}),
         ThumbRow(1, Solid(Qt::red, 40, 30)), ThumbRow(2, Solid(Qt::green, 40, 30))});
    const std::string bad = folder + "/bad.bmp";
    WritePage(folder + "/good.png", imaging::kFormatPng, 24);
    if (c.bad == Bad::Unloadable) {
        ASSERT_TRUE(platform::WriteFileAtomically(bad, "not an image at all"));
    } else if (c.bad == Bad::SeveralPages) {
        const std::string first = folder + "/first.tif";
        WritePage(first, imaging::kFormatTiffG4, 1);
        // Joins the one-page TIFF to itself, giving a two-page file under the .bmp name. The
        // source is then removed, because the file listing at the end must show nothing but the
        // two pages.
        ASSERT_TRUE(imaging_testing::RunTool("tiffcp", {first, first, bad}).ok);
        std::filesystem::remove(first);
    } else if (c.bad != Bad::Missing) {
        WritePage(bad, imaging::kFormatBmp, 24);
    }
    // Set after the page is written, as the permission would otherwise stop the test's own write.
    if (c.bad == Bad::ReadOnly)
        std::filesystem::permissions(bad, std::filesystem::perms::owner_read);
    Open();
    // Raw bytes are kept, not facts, since the unloadable file has no facts to compare.
    const std::optional<std::string> before = platform::ReadFileBytes(bad);

    if (c.bad == Bad::SaveFails) {
        // The limit covers the whole process and would stop the good page's save too, so the bad
        // item is turned alone. It ends with this block, before the checks below.
        const ScopedTinyFileLimit tiny;
        EXPECT_EQ(Rotate({ObjectKey::kItem, 1}, 90), PageRotation::Outcome::Untouched);
    } else {
        // The stack shows page 1, the bad one, so turning page 2 gives Turned and not
        // ShownPageTurned.
        EXPECT_EQ(Rotate({ObjectKey::kStack, 1}, 90), PageRotation::Outcome::Turned);
        EXPECT_EQ(FactsOf(folder + "/good.png").width, 23);
        EXPECT_EQ(StoredThumb(2), QSize(30, 40));
        EXPECT_EQ(Stack(1).LastModifiedDate, kToday);
    }
    // Exactly one message: the good page adds none, and the bad page is not reported twice.
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{std::string("ファイル bad.bmp ") + c.told});
    EXPECT_EQ(platform::ReadFileBytes(bad), before);
    EXPECT_EQ(StoredThumb(1), QSize(40, 30));
    EXPECT_EQ(Item(1).LastModifiedDate, 20240301);
    // No temporary file is left behind.
    const std::vector<std::string> files = testing_support::DocumentFiles(folder);
    // In the Missing case the rotation must not create the page it failed to find.
    const std::vector<std::string> expected = c.bad == Bad::Missing
                                                  ? std::vector<std::string>{"good.png"}
                                                  : std::vector<std::string>{"bad.bmp", "good.png"};
    EXPECT_EQ(files, expected);
}

// A read-only and a missing file have their own messages; the other three cases share the general
// one.
INSTANTIATE_TEST_SUITE_P(
    Pages, BadPageTest,
    ::testing::Values(BadCase{"ReadOnly", Bad::ReadOnly,
                              "は書込み禁止になっていますので、回転できません。"},
                      BadCase{"Missing", Bad::Missing, "を発見できませんでした。"},
                      BadCase{"Unloadable", Bad::Unloadable, "を回転できませんでした。"},
                      BadCase{"SaveFails", Bad::SaveFails, "を回転できませんでした。"},
                      BadCase{"SeveralPages", Bad::SeveralPages, "を回転できませんでした。"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pane_testing
