// Attaching a recognised text to a page: the text replaces the old one
// whole, a failing copy keeps the old text, and a text is never attached
// onto itself.
#include "ocr/ocr_text_attach.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "tests/support/test_environment.h"

namespace {

// A file that can't be read compares as "<missing>", so a lost page text shows up as a plain
// mismatch.
std::string Read(const std::string& path) {
    return platform::ReadFileBytes(path).value_or("<missing>");
}

class OcrTextAttachTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir((dir / "ocrin").c_str(), 0700);
        ::mkdir((dir / "folder").c_str(), 0700);
        ASSERT_TRUE(platform::WriteFileAtomically(result, "新しい文字"));
        ASSERT_TRUE(platform::WriteFileAtomically(pageText, "old text"));
    }

    // Declared first because the two paths below are built from it during member initialisation.
    testing_support::TempDir dir;
    const std::string result = dir / "ocrin/page.txt";
    const std::string pageText = dir / "folder/page.txt";
};

TEST_F(OcrTextAttachTest, ReplacesThePagesText) {
    EXPECT_EQ(AttachOcrTextToPage(result, pageText), TextAttachResult::Attached);
    EXPECT_EQ(Read(pageText), "新しい文字");
}

TEST_F(OcrTextAttachTest, AFailingCopyKeepsTheOldText) {
    EXPECT_EQ(AttachOcrTextToPage(dir / "ocrin/missing.txt", pageText),
              TextAttachResult::CopyFailed);
    EXPECT_EQ(Read(pageText), "old text");

    ASSERT_EQ(::chmod((dir / "folder").c_str(), 0500), 0);
    const bool readOnly = ::access((dir / "folder").c_str(), W_OK) != 0;  // not so for root
    // The outcome is kept rather than checked at once, so that the folder is writable again before
    // an expectation runs and the temporary folder can be emptied afterwards.
    const TextAttachResult outcome = AttachOcrTextToPage(result, pageText);
    ::chmod((dir / "folder").c_str(), 0700);
    if (readOnly) {
        EXPECT_EQ(outcome, TextAttachResult::CopyFailed);
        EXPECT_EQ(Read(pageText), "old text");
    }
}

TEST_F(OcrTextAttachTest, ThePagesOwnTextIsNeverAttachedOntoItself) {
    // A hard link gives the page's file a second name in another folder. Its path has nothing in
    // common with `pageText`, so comparing paths, even normalised ones, would miss it; the loop
    // also tries the identical path and one with a detour through "..".
    ASSERT_EQ(::link(pageText.c_str(), (dir / "ocrin/same.txt").c_str()), 0);
    for (const std::string& source :
         {pageText, dir / "folder/../folder/page.txt", dir / "ocrin/same.txt"}) {
        EXPECT_EQ(AttachOcrTextToPage(source, pageText), TextAttachResult::SameFile) << source;
        EXPECT_EQ(Read(pageText), "old text");
    }
}

}  // namespace
