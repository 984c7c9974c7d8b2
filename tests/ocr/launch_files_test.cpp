// The page files a registered application is started on: the form each
// page takes by the launch code, and the BMP and black-and-white copies.
#include "ocr/launch_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>

#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

// Writes a plain colour picture, so that the 24-bit and 1-bit copies made from it can be told
// apart by their depth.
void WriteColourJpeg(const std::string& path) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 95));
}

class LaunchFilesTest : public ::testing::Test {
protected:
    // The source page and the target folder exist before each test, and the copies go to tmp so
    // that they never land beside the page.
    void SetUp() override {
        ::mkdir((dir / "tmp").c_str(), 0700);
        WriteColourJpeg(page);
    }

    testing_support::RecordingPrompterScope prompts;
    // Declared before page and tmpDir, because members are initialised in this order and both
    // paths are built from it.
    testing_support::TempDir dir;
    const std::string page = dir / "scan.jpg";
    const std::string tmpDir = dir / "tmp";
    imaging::ImagingControl control;
};

TEST_F(LaunchFilesTest, TheLaunchCodeDecidesTheFormOfEachPage) {
    // An attached text lies beside its page under the page's full name plus the text extension, so
    // scan.jpg has scan.jpg.TXT.
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "scan.jpg.TXT", "本文"));
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "empty.jpg.TXT", ""));
    WriteColourJpeg(dir / "empty.jpg");
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "memo.txt", "not an image"));
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string textExt;
        HandOffKind kind;
    };
    // The last digit of the code picks the form: 2002 and 2 both ask for text, 1 for a BMP, 3 for
    // a black-and-white BMP, while 0 and 5 leave the page alone. A request for text falls back to
    // NeedsOcr when there is none to use. A file that is no image, or is missing, is passed on as
    // it is whatever form was asked for.
    const Case cases[] = {
        {"every file unchanged", page, 2000, "TXT", HandOffKind::AsIs},
        {"attached text", page, 2002, "TXT", HandOffKind::AttachedText},
        {"no attached text", page, 2002, "", HandOffKind::NeedsOcr},
        {"empty attached text", dir / "empty.jpg", 2, "TXT", HandOffKind::NeedsOcr},
        {"BMP copy", page, 1, "", HandOffKind::Bmp},
        {"black-and-white copy", page, 3, "", HandOffKind::MonoBmp},
        {"other form digit", page, 5, "", HandOffKind::AsIs},
        {"no image", dir / "memo.txt", 1, "", HandOffKind::AsIs},
        {"missing file", dir / "gone.jpg", 2, "", HandOffKind::AsIs},
    };
    for (const Case& c : cases) {
        const ItemInfo info{.TextExt = c.textExt};
        EXPECT_EQ(GetHandOffKind(control, c.path, c.code, info), c.kind) << c.name;
    }
}

TEST_F(LaunchFilesTest, ABmpIsCopiedByteForByteAndOthersAreWrittenAsBmp) {
    imaging_testing::BmpFields fields;
    // Fills a grey palette by repeating the level in all three colour bytes: level 255 gives
    // 0xFFFFFF.
    for (std::uint32_t level = 0; level < 256; ++level)
        fields.palette.push_back(level * 0x010101);
    fields.rows.assign(8, 0x33);
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "page.bmp",
                                              imaging_testing::ToString(fields.ToFile())));
    // The list starts with an entry to show that the converter appends and does not clear what the
    // caller has collected.
    std::vector<std::string> out{"already listed"};

    ASSERT_TRUE(ConvertImagesToBmp(control, {dir / "page.bmp", page}, tmpDir, out));

    // The BMP keeps its file name, while the JPEG gets the extension BMP in place of its own. The
    // order follows the input.
    ASSERT_EQ(out, (std::vector<std::string>{"already listed", tmpDir + "/page.bmp",
                                             tmpDir + "/scan.BMP"}));
    // Comparing bytes tells a copy from a picture decoded and saved again, which could look the
    // same and still differ in the file.
    EXPECT_EQ(platform::ReadFileBytes(out[1]), platform::ReadFileBytes(dir / "page.bmp"));
    ASSERT_EQ(control.GetFileInfo(out[2], 1, 0), imaging::kStatusOk);
    EXPECT_EQ(control.GetInfoFormat(), imaging::kFormatBmp);
    // The colour JPEG becomes a 24-bit BMP.
    EXPECT_EQ(control.GetInfoBits(), 24);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(LaunchFilesTest, BlackAndWhiteCopiesAreOneBitAndBrokenFilesAreReported) {
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "broken.jpg", "not an image"));
    std::vector<std::string> out;

    // The result is true in spite of the broken file, which is reported and passed over; standing
    // first in the list, it shows that the pages after it are still converted. Callers must not
    // expect one output for each input.
    ASSERT_TRUE(ConvertImagesToMonoBmp(control, {dir / "broken.jpg", page}, tmpDir, out));

    ASSERT_EQ(out, std::vector<std::string>{tmpDir + "/scan.BMP"});
    ASSERT_EQ(control.GetFileInfo(out[0], 1, 0), imaging::kStatusOk);
    EXPECT_EQ(control.GetInfoBits(), 1);
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"エラーが発生しました。\nファイル「" + dir / "broken.jpg" +
                                       "」は壊れています。"});
}

TEST_F(LaunchFilesTest, WithoutATemporaryFolderNothingIsCopied) {
    std::vector<std::string> out;
    EXPECT_FALSE(ConvertImagesToBmp(control, {page}, "", out));
    EXPECT_FALSE(ConvertImagesToMonoBmp(control, {page}, "", out));
    EXPECT_TRUE(out.empty());
    // One message for each of the two calls, so both converters report the problem themselves.
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>(2, "一時フォルダを作成できませんでした。"));
}

}  // namespace
