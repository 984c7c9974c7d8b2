// The text file of a recognised page: exactly the text's bytes beside the
// image, and a failure the caller can show that leaves the old file.
#include "ocr/ocr_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

TEST(OcrTextFileTest, TheFileBesideTheImageHoldsExactlyTheText) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"lines ended by CR LF", "請求書\r\nABC 123\r\n"},
        {"no line end", "見積"},
        {"half-width kana", "ﾃｽﾄ"},
    };
    TempDir dir;
    const std::string image = dir / "page.BMP";
    // The old text is longer than every case below, so bytes left over from it would show in the
    // comparison. The name also pins the rule that ".TXT" is added after the image's extension:
    // page.BMP.TXT.
    testing_support::WriteFile(image + ".TXT", "an older, longer text of the page");
    // The cases write to the same file in turn, so each also replaces the text of the case before.
    for (const auto& c : cases) {
        const ocr::OcrTextFileResult result = ocr::WriteOcrTextFile(image, c.text);
        EXPECT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(result.path, image + ".TXT");
        EXPECT_EQ(platform::ReadFileBytes(image + ".TXT"), c.text) << c.name;
    }
}

TEST(OcrTextFileTest, AnUnwritableFolderGivesTheErrorAndKeepsTheOldFile) {
    TempDir dir;
    const std::string image = dir / "locked/page.BMP";
    testing_support::WriteFile(image + ".TXT", "old");
    const testing_support::FilePermissionsApply asUser;
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    // The result is held until the folder's mode is restored; the checks then run on a folder that
    // can be read and removed.
    const ocr::OcrTextFileResult result = ocr::WriteOcrTextFile(image, "new");
    ::chmod((dir / "locked").c_str(), 0700);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errorNumber, EACCES);
    // The message names the text file, not the image the caller passed.
    EXPECT_EQ(result.Message(), "テキストファイル「" + image + ".TXT」を作成できませんでした。");
    EXPECT_EQ(platform::ReadFileBytes(image + ".TXT"), "old");
}

}  // namespace
