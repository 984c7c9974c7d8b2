// The image frame offscreen over a real folder database: loading, the grey
// display, zoom steps and storing a changed page.
#include "viewer/viewer_image_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <set>

#include "app/core/settings_block.h"
#include "import/thumbnail.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"
#include "tests/app/document_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "viewer/viewer_state.h"
#include "viewer/zoom_rules.h"

namespace {

using testing_support::FilePermissionsApply;

constexpr char kLoadCaption[] = "画像の読み込み";
constexpr char kMissing[] = "画像ファイルが存在していません。";
constexpr char kLoadError[] = "画像の読み込み中にエラーが発生しました。";

// A page of `bits` (1, 8 or 24) whose every other column is inked (black),
// the rest white.
imaging::Image StripedPage(int width, int height, int bits, int dpi) {
    // Even columns are black, so the ink starts at column 0. An RGB32 image ignores the alpha
    // byte, so a plain 0 is black.
    QImage pixels(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : 0);
    // The colour table makes index 0 white and index 1 black, so the inked columns become the set
    // bits. An 8-bit page goes through greyscale first and then takes the grey ramp as its
    // palette; a 24-bit page keeps its pixels as they are.
    if (bits == 1)
        pixels = pixels.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
    else if (bits == 8)
        pixels = pixels.convertToFormat(QImage::Format_Grayscale8)
                     .convertToFormat(QImage::Format_Indexed8, imaging::GreyRamp(8));
    return imaging::MakeImage(pixels, bits, dpi, dpi);
}

// The assertion leaves only this helper when it fails; the calling test goes on, with the failure
// recorded.
void WritePage(const std::string& path, const imaging::Image& page, short format) {
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<const imaging::Image>(page));
    ASSERT_EQ(control.Save(path, format, static_cast<short>(page.bits), 2, 0), 0) << path;
}

struct FileFacts {
    int format = 0;
    int bits = 0;
};

// A BMP whose header states no resolution (0 pixels per metre).
void WriteBmpWithoutResolution(const std::string& path, const imaging::Image& page) {
    WritePage(path, page, imaging::kFormatBmp);
    std::string bytes = testing_support::ReadFile(path);
    // In a BMP the horizontal and vertical pixels per metre are two 4-byte fields at offset 38.
    // Eight bytes replace eight, so the offsets behind them stay valid.
    bytes.replace(38, 8, 8, '\0');
    testing_support::WriteFile(path, bytes);
}

// Whether the control's image can be written as `format` with `bits`.
bool Writable(CLead& lead, short format, short bits, const std::string& scratch) {
    // A control of its own does the trial save into the scratch file, so neither the control under
    // test nor the page file is touched.
    imaging::ImagingControl probe;
    probe.SetBitmap(lead->GetBitmap());
    return probe.Save(scratch, format, bits, 2, 0) == 0;
}

FileFacts FactsOf(const std::string& path) {
    imaging::ImagingControl control;
    // A file that cannot be read gives zeros for both facts, which match no expected format or
    // depth.
    if (control.GetFileInfo(path, 1, 0) != 0) return {};
    return {control.GetInfoFormat(), control.GetInfoBits()};
}

class ImageFrameTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while db still exists.
    ~ImageFrameTest() override { SetDocumentFolderDb(nullptr); }
    // The folder starts with item 1 and a 40 x 30 thumbnail for it, which lets a test tell a
    // replaced row from an untouched one. The members are already built here, so db can be opened
    // and lent out.
    ImageFrameTest() {
        testing_support::EnsureApplication();
        testing_support::MakeDocumentFolder(folder, {testing_support::ItemRow(1, "page", "png", 1),
                                                     testing_support::ThumbRow(1, 40, 30)});
        EXPECT_EQ(db.OpenFolder(folder, 0), 0);
        state.folderDb = &db;
        state.folderPath = folder;
        EXPECT_EQ(db.GetItemInfo(1, state.item), 0);
        SetDocumentFolderDb(&db);  // the program's document lends the viewer its database
        // Differs from the 150 dpi that the control reports for a page without a resolution, so a
        // thumbnail's size tells which of the two was used.
        settings.KankyoBmpRes = 400;
        settings.KankyoColorBackColor = 0x808080;
    }

    // The page file of the state's item, with its extension set to `ext`.
    std::string PagePath(const std::string& ext) {
        // Also changes the item in the state, so the frame will look for a page with this
        // extension. Call it before LoadPageImage, even when the returned path is not needed.
        state.item.ItemExt = ext;
        return folder + "/" + state.item.Title + "." + ext;
    }

    // Shows the frame but loads nothing, so a test can still prepare the page or the state before
    // it calls LoadPageImage. Beeps are counted instead of sounded.
    void Open(QSize size = QSize(640, 480)) {
        frame = std::make_unique<CViewerImageFrame>(state, settings);
        frame->SetBeep([this] { ++beeps; });
        frame->resize(size);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // The colours painted where the displaying control draws the page.
    std::set<QRgb> PaintedColours() {
        const QImage shot = frame->grab().toImage();
        const CLead& shown = *frame->DisplayingControl();
        const QRect window = shown.GetControlWindow()->geometry();
        // dstRect is relative to the control's window, so it is moved into the frame's coordinates
        // and cut to the part the window shows.
        const QRect area = shown->dstRect().toRect().translated(window.topLeft()) & window;
        std::set<QRgb> colours;
        // The step of 3 is odd, so the samples fall on even and odd columns alike and catch both
        // colours of a striped page. The mask drops the alpha byte.
        for (int y = area.top(); y <= area.bottom(); y += 3)
            for (int x = area.left(); x <= area.right(); x += 3)
                colours.insert(shot.pixel(x, y) & 0xFFFFFF);
        return colours;
    }

    // Reads the row of item 1 whatever item the state names, so a test that changes the item
    // number can still check that this row was left alone.
    ThumbInfo StoredThumb() {
        ThumbInfo thumb;
        std::int32_t found = 0;
        EXPECT_EQ(db.GetThumbInfo(1, thumb, found), 0);
        return thumb;
    }

    // The order matters both ways: folder is built from dir, and the frame, declared after the
    // database, the state and the prompter, is destroyed before them.
    testing_support::TempDir dir;
    std::string folder = dir / "folder";
    CFolderDB db;
    ViewerState state;
    SettingsBlock settings{};
    testing_support::RecordingPrompterScope prompts;
    std::unique_ptr<CViewerImageFrame> frame;
    int beeps = 0;
};

// `make` receives the page's path and puts the faulty thing there, or nothing at all; `message` is
// the one text the load must then show.
struct LoadFailure {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* message;
};

class LoadFailures : public ImageFrameTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailures, ShowTheirMessageAndLeaveNothingLoaded) {
    const LoadFailure& c = GetParam();
    const std::string path = PagePath("png");
    c.make(path);
    // The row with mode 0 needs permissions to be enforced during the load, so this object is
    // created after the file is made and lives until the test ends.
    const FilePermissionsApply permissions;
    Open();
    frame->LoadPageImage();
    ASSERT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(prompts.prompter.shown[0].message.caption, kLoadCaption);
    EXPECT_EQ(frame->Access(), PageAccess::kNone);
    // Both controls are checked because a page may be shown through either one; a picture left in
    // one of them would belong to no loaded page.
    EXPECT_TRUE(frame->ImageControl()->image().isNull());
    EXPECT_TRUE(frame->DisplayControl()->image().isNull());
    EXPECT_FALSE(frame->DisplayControl().GetControlWindow()->isVisible());
}

// The rows use it with mode 0, cut to 60 bytes or with a changed size. The signature and the
// header chunk take 33 bytes, so the cut leaves the size readable and the pixel data incomplete.
std::string ValidPng() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(64, 64, QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes.toStdString();
}

// Large enough that the first 200 bytes cannot hold the whole picture.
std::string ValidJpeg() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

void Write(const std::string& path, const std::string& bytes) {
    testing_support::WriteFile(path, bytes);
}

// A folder under the page's name counts as a missing file, and an unreadable file has its own
// message. Empty, cut and corrupt files share the general one, whatever their format, while a size
// too large to hold is told apart from damage.
INSTANTIATE_TEST_SUITE_P(
    BadPages, LoadFailures,
    ::testing::Values(
        LoadFailure{"missing file", [](const std::string&) {}, kMissing},
        LoadFailure{"a folder in its place",
                    [](const std::string& path) { ::mkdir(path.c_str(), 0700); }, kMissing},
        LoadFailure{"unreadable file",
                    [](const std::string& path) {
                        Write(path, ValidPng());
                        ::chmod(path.c_str(), 0);
                    },
                    "画像ファイルがロックされています。画像が読み込めません。"},
        LoadFailure{"zero bytes", [](const std::string& path) { Write(path, ""); }, kLoadError},
        LoadFailure{"truncated PNG",
                    [](const std::string& path) { Write(path, ValidPng().substr(0, 60)); },
                    kLoadError},
        LoadFailure{"truncated JPEG",
                    [](const std::string& path) { Write(path, ValidJpeg().substr(0, 200)); },
                    kLoadError},
        LoadFailure{"corrupt TIFF",
                    [](const std::string& path) {
                        // The length of 8 is given because the literal contains zero bytes and
                        // would otherwise end at the first. The header sends the reader to a
                        // directory at offset 8, where the 0xFF filler claims 65535 entries.
                        Write(path, std::string("II*\0\x08\0\0\0", 8) + std::string(40, '\xff'));
                    },
                    kLoadError},
        LoadFailure{"corrupt BMP",
                    [](const std::string& path) { Write(path, "BM" + std::string(60, '\x7f')); },
                    kLoadError},
        LoadFailure{"too large for memory",
                    [](const std::string& path) {
                        // A PNG header of 60000 x 60000 pixels of 8-bit RGBA.
                        std::string png = ValidPng();
                        // A PNG keeps its width and height at bytes 16 to 23, most significant
                        // byte first. 0xEA60 is 60000, so the header promises 3.6 billion pixels
                        // while the file stays tiny.
                        const char size[] = {0, 0, '\xea', '\x60', 0, 0, '\xea', '\x60'};
                        png.replace(16, 8, size, 8);
                        Write(path, png);
                    },
                    "メモリ不足で画像が開けません。"}));

TEST_F(ImageFrameTest, APathOf261BytesIsRefusedBeforeTheFileIsLookedAt) {
    const std::size_t fixed = folder.size() + std::string("/.png").size();
    // The fixed part is the folder, the slash, the dot and the extension; the title fills the rest
    // up to exactly 261 bytes. No such file is created, so getting the path message instead of the
    // missing-file one proves which check comes first.
    state.item.Title = std::string(261 - fixed, 'a');
    ASSERT_EQ(PagePath("png").size(), 261u);
    Open();
    frame->LoadPageImage();
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"画像ファイルのパスがが不正です。\n画像が読み込めません。"});
    EXPECT_EQ(frame->Access(), PageAccess::kNone);
}

TEST_F(ImageFrameTest, APageThatIsNoImageLeavesTheFrameEmptyWithoutAMessage) {
    // No page file exists in this test either, so the absent message shows that the file is not
    // looked for at level 0. The access stays editable, unlike after a failed load.
    state.item.ImageLevel = 0;
    Open();
    frame->LoadPageImage();
    EXPECT_TRUE(prompts.prompter.texts().empty());
    EXPECT_TRUE(frame->ImageControl()->image().isNull());
    EXPECT_EQ(frame->Access(), PageAccess::kEditable);
}

TEST_F(ImageFrameTest, AReadOnlyPageIsShownViewOnly) {
    const std::string path = PagePath("png");
    WritePage(path, StripedPage(200, 100, 24, 150), imaging::kFormatPng);
    ::chmod(path.c_str(), 0444);
    // A warning is not a failure here: the message appears, but the page is loaded and the access
    // is kViewOnly instead of kNone.
    const FilePermissionsApply permissions;
    Open();
    frame->LoadPageImage();
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "画像ファイルが書き込み禁止になっています。\n画像の編集は出来ません。"});
    EXPECT_EQ(frame->Access(), PageAccess::kViewOnly);
    EXPECT_FALSE(frame->ImageControl()->image().isNull());
}

TEST_F(ImageFrameTest, APageNarrowerThanTheWindowIsCentredAtFullSize) {
    WritePage(PagePath("png"), StripedPage(200, 100, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    EXPECT_EQ(frame->Access(), PageAccess::kEditable);
    EXPECT_EQ(frame->ZoomIndex(), 12);
    // A 24-bit page is displayed by the control that holds it, without the separate display
    // control. It is centred in 640 x 480: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
    ASSERT_EQ(frame->DisplayingControl(), &frame->ImageControl());
    EXPECT_EQ(frame->ImageControl().GetControlWindow()->geometry(), QRect(220, 190, 200, 100));
}

TEST_F(ImageFrameTest, A600DpiOneBitPageInANarrowWindowIsGreyAtStep9AndPlainAtStep12) {
    WritePage(PagePath("tif"), StripedPage(1200, 1600, 1, 600), imaging::kFormatTiffG4);
    Open(QSize(700, 500));
    frame->LoadPageImage();
    // Step 9 is 500 per mille, which makes the 1200 pixels 600 wide and fits them into the 700 of
    // the window. That lies below the threshold of 666, so the page is shown in grey.
    ASSERT_EQ(frame->ZoomIndex(), 9);
    EXPECT_EQ(frame->ZoomPerMille(), 500);
    EXPECT_EQ(frame->GrayThreshold(), 666);
    ASSERT_EQ(frame->DisplayingControl(), &frame->DisplayControl());
    EXPECT_EQ(frame->DisplayControl()->GetBitsPerPixel(), 8);
    // Every 2 x 2 block holds one inked column: 126 of 254, the grey 129.
    EXPECT_EQ(PaintedColours(), std::set<QRgb>{0x818181});

    // Three steps up lead from 9 to 12, which is 1000 per mille and above the threshold, so the
    // display control goes back to one bit and the stripes appear in pure black and white.
    frame->ZoomStep(3, false, QPoint());
    ASSERT_EQ(frame->ZoomIndex(), 12);
    EXPECT_EQ(frame->DisplayControl()->GetBitsPerPixel(), 1);
    EXPECT_EQ(PaintedColours(), (std::set<QRgb>{0x000000, 0xFFFFFF}));
}

TEST_F(ImageFrameTest, AOneBitPageWithoutAResolutionCountsAs150DpiAndIsShownGrey) {
    const std::string path = PagePath("bmp");
    // The page is made with 300 dpi before the header is cleared, so a threshold of 1000 can only
    // come from the assumed resolution.
    WriteBmpWithoutResolution(path, StripedPage(1200, 1600, 1, 300));
    Open();
    frame->LoadPageImage();
    EXPECT_TRUE(prompts.prompter.texts().empty());
    EXPECT_EQ(frame->GrayThreshold(), 1000);
    // Makes sure the page was shrunk to fit; at step 12 the zoom would no longer be below the
    // threshold and the depth checked next would prove nothing.
    ASSERT_LT(frame->ZoomIndex(), 12);
    EXPECT_EQ(frame->DisplayControl()->GetBitsPerPixel(), 8);
}

TEST_F(ImageFrameTest, ZoomStepsBeyondThreeAndEighteenOnlyBeep) {
    WritePage(PagePath("png"), StripedPage(2000, 2000, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    // ShowAtZoom goes to a step directly, while ZoomStep moves relative to the current one and
    // returns the step in force afterwards, here the unchanged 3.
    frame->ShowAtZoom(3, false, QPoint());
    EXPECT_EQ(frame->ZoomStep(-1, false, QPoint()), 3);
    EXPECT_EQ(beeps, 1);
    frame->ShowAtZoom(18, false, QPoint());
    frame->ZoomStep(1, false, QPoint());
    EXPECT_EQ(frame->ZoomIndex(), 18);
    EXPECT_EQ(beeps, 2);
}

TEST_F(ImageFrameTest, AZoomOutToAWidthOf32PixelsBeepsAndChangesNothing) {
    // Step 3 is itself allowed, as the page of 2000 pixels shows, so the beep here comes from the
    // width that 508 pixels would shrink to.
    WritePage(PagePath("png"), StripedPage(508, 600, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    frame->ShowAtZoom(4, false, QPoint());
    const QRect before = frame->ImageControl().GetControlWindow()->geometry();
    EXPECT_EQ(frame->ZoomStep(-1, false, QPoint()), 4);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(frame->ImageControl().GetControlWindow()->geometry(), before);
}

TEST_F(ImageFrameTest, ZoomingKeepsTheImagePointUnderTheCursor) {
    WritePage(PagePath("png"), StripedPage(2000, 2000, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    frame->ShowAtZoom(12, false, QPoint());
    frame->ZoomStep(1, true, QPoint(100, 50));
    EXPECT_EQ(frame->ZoomPerMille(), 1500);
    // The point (100, 50) of the full-size page lies at (150, 75) once enlarged by 1.5, so the
    // page moves by (-50, -25) to keep it under the cursor. The size becomes 2000 * 1.5 = 3000.
    EXPECT_EQ(frame->ImageControl()->dstRect(), QRectF(-50, -25, 3000, 3000));
}

TEST_F(ImageFrameTest, SavingAnEditedPageStoresItAndReplacesItsThumbnailRow) {
    const std::string path = PagePath("png");
    WritePage(path, StripedPage(300, 200, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    // The control takes colours with red in the lowest byte, so 0x0000FF is red, and the stored
    // file is checked for qRgb(255, 0, 0).
    frame->ImageControl()->Fill(0x0000FF);
    frame->SetImageChanged();
    ASSERT_TRUE(frame->SavePageImage());
    EXPECT_FALSE(frame->ImageChanged());
    // A successful save also unloads the page, so the control must be filled again before the next
    // edit.
    EXPECT_TRUE(frame->ImageControl()->image().isNull());
    EXPECT_TRUE(prompts.prompter.texts().empty());
    QImage stored(QString::fromStdString(path));
    EXPECT_EQ(stored.pixel(1, 1), qRgb(255, 0, 0));
    const ThumbInfo thumb = StoredThumb();
    int width = 0, height = 0;
    // The expected size comes from the page's pixels and its 150 dpi. It replaces the 40 x 30 row
    // that the fixture stored, and the data itself is a PNG of the same size.
    CalcThumbnailSize(300, 200, width, height, 150, 150);
    EXPECT_EQ(thumb.ThumbSizeX, width);
    EXPECT_EQ(thumb.ThumbSizeY, height);
    const QImage picture =
        QImage::fromData(thumb.ThumbData.data(), static_cast<int>(thumb.ThumbData.size()), "PNG");
    EXPECT_EQ(picture.size(), QSize(width, height));
}

// `edit` must turn the loaded page into one that `format` cannot hold, so that a plain save fails
// and the frame has to find another way.
struct SaveFallback {
    const char* what;
    const char* ext;
    int bits;      // of the page as written
    short format;  // of the page as written
    std::function<imaging::Status(imaging::ImagingControl&)> edit;
    short storedFormat;  // of the page after the save
};

class SaveFallbacks : public ImageFrameTest, public ::testing::WithParamInterface<SaveFallback> {};

TEST_P(SaveFallbacks, StoreThePageUnderItsOwnName) {
    const SaveFallback& c = GetParam();
    const std::string path = PagePath(c.ext);
    WritePage(path, StripedPage(300, 200, c.bits, 300), c.format);
    Open();
    frame->LoadPageImage();
    ASSERT_EQ(c.edit(*frame->ImageControl().operator->()), 0);
    const short editedBits = frame->ImageControl()->GetBitsPerPixel();
    // Proves that the direct save is impossible with this depth; without it the test could pass
    // without reaching the fallback.
    ASSERT_FALSE(Writable(frame->ImageControl(), c.format, editedBits, dir / "probe"));
    frame->SetImageChanged();
    ASSERT_TRUE(frame->SavePageImage()) << c.what;
    // Read from the original path, so the page has kept its name and extension even where the
    // format inside has changed.
    const FileFacts facts = FactsOf(path);
    EXPECT_EQ(facts.format, c.storedFormat) << c.what;
    EXPECT_EQ(facts.bits, 8) << c.what;
}

// G4 compression holds only one bit per pixel, so the grey page keeps its 8 bits and gives up the
// compression. JPEG has no 1-bit form, so that page keeps its format and goes back to the 8 bits
// it was loaded with.
INSTANTIATE_TEST_SUITE_P(
    Chain, SaveFallbacks,
    ::testing::Values(
        SaveFallback{"a grey G4 page becomes a plain TIFF", "tif", 1, imaging::kFormatTiffG4,
                     [](imaging::ImagingControl& c) { return c.Grayscale(8); },
                     imaging::kFormatTiff},
        SaveFallback{"a 1-bit JPEG is written with the bits read at load", "jpg", 8,
                     imaging::kFormatJpeg,
                     [](imaging::ImagingControl& c) { return c.ColorRes(1, 1, 0, 0); },
                     imaging::kFormatJpeg}));

TEST_F(ImageFrameTest, ASaveThatFailsEverywhereIsReportedAndChangesNothing) {
    const std::string path = PagePath("png");
    WritePage(path, StripedPage(300, 200, 24, 150), imaging::kFormatPng);
    const std::string before = testing_support::ReadFile(path);
    struct stat was {};
    ::stat(path.c_str(), &was);
    const ThumbInfo thumbBefore = StoredThumb();
    Open();
    frame->LoadPageImage();
    frame->ImageControl()->Fill(0x0000FF);
    frame->SetImageChanged();
    ::chmod(folder.c_str(), 0555);
    {
        // The folder is read-only only within this block. The mode is restored right after it, so
        // that later steps and the removal of the temporary folder can write again.
        const FilePermissionsApply permissions;
        EXPECT_FALSE(frame->SavePageImage());
    }
    ::chmod(folder.c_str(), 0700);
    // The change flag must survive the failure, since the edit now exists only in memory.
    EXPECT_TRUE(frame->ImageChanged());
    EXPECT_EQ(
        prompts.prompter.texts(),
        std::vector<std::string>{"画像ファイルの保存に失敗しました。\n変更は保存されていません。"});
    EXPECT_EQ(testing_support::ReadFile(path), before);
    struct stat is {};
    ::stat(path.c_str(), &is);
    // Equal contents would not reveal a file rewritten with the same bytes, so the modification
    // time is compared down to the nanosecond.
    EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
    EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_EQ(StoredThumb(), thumbBefore);
}

TEST_F(ImageFrameTest, AThumbnailThatCannotBeStoredIsShownNotIgnored) {
    const std::string path = PagePath("png");
    WritePage(path, StripedPage(300, 200, 24, 150), imaging::kFormatPng);
    const ThumbInfo before = StoredThumb();
    // Set before the load, so the frame works with an item that the database does not have, while
    // the page file is still found through its title and extension.
    state.item.ItemNo = 99;  // the row is gone: the store refuses the thumbnail
    Open();
    frame->LoadPageImage();
    frame->SetImageChanged();
    // The save counts as done because the page file was written; the thumbnail's failure shows up
    // only as the one message, and the row of item 1 stays as it was.
    EXPECT_TRUE(frame->SavePageImage());
    EXPECT_EQ(prompts.prompter.texts().size(), 1u);
    EXPECT_EQ(StoredThumb(), before);
}

TEST_F(ImageFrameTest, ABmpThatStatesNoResolutionGetsTheSettingsResolutionForItsThumbnail) {
    const std::string path = PagePath("bmp");
    WriteBmpWithoutResolution(path, StripedPage(1600, 1200, 24, 150));
    ASSERT_EQ(FactsOf(path).format, imaging::kFormatBmp);
    Open();
    frame->LoadPageImage();
    // The loaded page reports the assumed 150 dpi, yet the thumbnail must be computed with the 400
    // from the settings. Only a BMP that states no resolution of its own makes the two differ
    // here.
    ASSERT_EQ(frame->ImageControl()->GetBitmapXRes(), 150);
    frame->SetImageChanged();
    ASSERT_TRUE(frame->SavePageImage());
    int width = 0, height = 0;
    CalcThumbnailSize(1600, 1200, width, height, 400, 400);
    const ThumbInfo thumb = StoredThumb();
    EXPECT_EQ(thumb.ThumbSizeX, width);
    EXPECT_EQ(thumb.ThumbSizeY, height);
}

TEST_F(ImageFrameTest, TheWheelScrollsThePageWithinTheWindow) {
    WritePage(PagePath("png"), StripedPage(300, 2000, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    ASSERT_EQ(frame->ZoomIndex(), 12);
    // sendEvent returns after the frame has handled the event, so the page's position can be read
    // at once. The result is the top edge relative to the window, negative once the page has moved
    // up.
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frame.get(), &event);
        return frame->ImageControl()->dstRect().top();
    };
    // One notch of 120 moves the page by 30 pixels. The second notch back finds the page already
    // at the top and must not pull it below the window's edge.
    EXPECT_EQ(wheel(-120), -30);
    EXPECT_EQ(wheel(120), 0);
    EXPECT_EQ(wheel(120), 0);
}

TEST_F(ImageFrameTest, APressOnThePageActivatesTheFrame) {
    WritePage(PagePath("png"), StripedPage(300, 200, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    int activations = 0;
    QObject::connect(frame.get(), &CViewerImageFrame::activated, [&] { ++activations; });
    // The click goes to the control's own window, a child of the frame, so the frame must pass it
    // on as its signal, once for the press and release together.
    QTest::mouseClick(frame->ImageControl().GetControlWindow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(activations, 1);
}

TEST_F(ImageFrameTest, ReleasingThePageResetsTheFrame) {
    WritePage(PagePath("png"), StripedPage(300, 200, 24, 150), imaging::kFormatPng);
    Open();
    frame->LoadPageImage();
    // Marks the page as changed so that the release has something to discard: no save takes place,
    // and the flag is simply cleared.
    frame->SetImageChanged();
    frame->ReleasePage();
    EXPECT_TRUE(frame->ImagePath().empty());
    EXPECT_FALSE(frame->ImageChanged());
    EXPECT_EQ(frame->Access(), PageAccess::kEditable);
    EXPECT_EQ(frame->ZoomPerMille(), 1000);
    EXPECT_TRUE(frame->ImageControl()->image().isNull());
    // With no page loaded there is nothing to store, and the save says so by returning false.
    EXPECT_FALSE(frame->SavePageImage());
}

}  // namespace
