// Recording OCR texts as the pages' attached texts in a folder: the record
// follows the text, never the other way round.
#include "ocr/ocr_result_attach.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ocr/reference_date.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using namespace store_testing;

class OcrResultAttachTest : public FolderDbTest {
protected:
    void SetUp() override {
        FolderDbTest::SetUp();
        // Item 9 "scan.jpg" on its own; item 4 page 2 of stack 1.
        Seed(Join({StackStatements(1, "束", 1, {3, 4}),
                   {SingleItemStatement(9, "scan"), "UPDATE ItemMST SET ImageLevel = 1"}}));
        ::mkdir(ocrIn.c_str(), 0700);
        ASSERT_EQ(db.GetItemInfo(9, single.info), 0);
        single.path = platform::JoinPath(folder, "scan.jpg");
        ASSERT_EQ(db.GetItemInfo(4, stacked.info), 0);
        stacked.path = platform::JoinPath(folder, "束-4.jpg");
        stacked.pageNo = 2;
        ASSERT_TRUE(platform::WriteFileAtomically(single.path + ".TXT", "old text"));
        ASSERT_TRUE(platform::WriteFileAtomically(ocrIn + "/scan.BMP.TXT", "読み取った文字"));
        ASSERT_TRUE(platform::WriteFileAtomically(ocrIn + "/束-4.BMP.TXT", "二頁目"));
    }

    std::string Read(const std::string& path) {
        return platform::ReadFileBytes(path).value_or("<missing>");
    }

    const std::string ocrIn = dir / "ocrin";
    NeedOcrPage single;
    NeedOcrPage stacked;
};

TEST_F(OcrResultAttachTest, TheTextReplacesTheOldOneAndTheRecordsFollow) {
    const std::vector<NeedOcrPage> pages{single, stacked};
    const std::vector<std::string> prepared{ocrIn + "/scan.BMP", ocrIn + "/束-4.BMP"};

    const std::vector<std::string> attached = AttachOcrResults({.folder = &db}, pages, prepared);

    EXPECT_EQ(attached, (std::vector<std::string>{single.path + ".TXT", stacked.path + ".TXT"}));
    EXPECT_EQ(Read(single.path + ".TXT"), "読み取った文字");
    EXPECT_EQ(Read(stacked.path + ".TXT"), "二頁目");
    const std::string today = std::to_string(TodayYmd());
    EXPECT_EQ(Query("SELECT ItemNo, TextExt, LastModifiedDate FROM ItemMST ORDER BY ItemNo"),
              (std::vector<std::string>{"3||0", "4|TXT|" + today, "9|TXT|" + today}));
    EXPECT_EQ(Query("SELECT LastModifiedDate FROM StackMST"), std::vector<std::string>{today});
}

// A page that was not prepared, a page handed on as its own copy, and a copy
// that fails: each keeps its old text and its record.
TEST_F(OcrResultAttachTest, APageWhoseTextCannotBeAttachedKeepsItsTextAndRecord) {
    const std::vector<std::string> before = Dump();
    const std::vector<NeedOcrPage> pages{single};
    {
        const std::vector<std::string> unprepared{""};
        EXPECT_TRUE(AttachOcrResults({.folder = &db}, pages, unprepared).empty());
    }
    {
        const std::vector<std::string> itself{single.path};
        EXPECT_TRUE(AttachOcrResults({.folder = &db}, pages, itself).empty());
    }
    {
        // A text larger than the file size limit lets.
        ASSERT_TRUE(platform::WriteFileAtomically(ocrIn + "/long.BMP.TXT", std::string(4096, 'x')));
        const std::vector<std::string> prepared{ocrIn + "/long.BMP"};
        const FileSizeLimit limit;
        EXPECT_TRUE(AttachOcrResults({.folder = &db}, pages, prepared).empty());
    }
    EXPECT_EQ(Read(single.path + ".TXT"), "old text");
    EXPECT_EQ(Dump(), before);
}

}  // namespace
