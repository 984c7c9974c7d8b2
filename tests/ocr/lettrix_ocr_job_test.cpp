// The OCR product's job over a fake product: what is handed over in which
// order, which text files come of the pages' texts, the refusals, and the
// main window disabled for exactly the job.
#include "ocr/lettrix_ocr_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QWidget>
#include <filesystem>

#include "tests/ocr/fake_ocr_product.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using ocr_test::FakeOcrProduct;

// Keeps a second owner of the fake product, so that its log can still be read after the job has
// taken the pointer and gone. The recorded window states cover all runs since enabledAt was last
// cleared.
class LettrixOcrJobTest : public ocr_test::OcrRunTest {
protected:
    // Runs a job over `product` with the pages `files`.
    int Run(std::shared_ptr<FakeOcrProduct> product, const std::vector<std::string>& files,
            int language = 0, int halfWidth = 0) {
        fake = product;
        // The hook runs inside the product's call, which is the only moment at which the window's
        // state during the job can be seen; after Run it is enabled again.
        fake->onCall = [this](const std::string& call, int) {
            if (call == "AddImageFile" || call == "SetVisible")
                enabledAt.push_back(mainWindow.isEnabled());
        };
        // The job is local to Run, so whatever it does on its destruction is in the log before a
        // test reads it.
        CLettrixOcrJob job(std::move(product));
        return job.Run({.files = files, .language = language, .halfWidth = halfWidth}, profile,
                       mainWindow);
    }
    QWidget mainWindow;
    std::shared_ptr<FakeOcrProduct> fake;
    std::vector<bool> enabledAt;  // the main window at each hand-over step
};

TEST_F(LettrixOcrJobTest, PagesAreHandedOverRecognisedAndReadInOrder) {
    profile.WriteInt("OcrParamLanguage", 1);
    auto product = std::make_shared<FakeOcrProduct>();
    product->texts = {"一\r\n", "", "三\r\n"};
    const std::vector<std::string> files = Pages(3);
    // Language 2 means the one in the profile, so the 1 written above turns up as "SetLanguage 1"
    // in the log.
    EXPECT_EQ(Run(std::move(product), files, 2), 1);
    // All images are added before the single RecognizeAll, and texts are read page by page only
    // afterwards. The fake answers GetPageCount with the 3 images added, so pages 1 to 3 are read,
    // each chosen by SetPageNo before its GetText. Close comes before Release.
    EXPECT_EQ(fake->Log(), (std::vector<std::string>{"ProductWindowOpen",
                                                     "Registered",
                                                     "Connect",
                                                     "SetVisible 1",
                                                     "AddImageFile " + files[0] + " 0 1",
                                                     "AddImageFile " + files[1] + " 0 1",
                                                     "AddImageFile " + files[2] + " 0 1",
                                                     "SetPageNo 1",
                                                     "SetLanguage 1",
                                                     "RecognizeAll",
                                                     "SetVisible 0",
                                                     "GetPageCount",
                                                     "SetPageNo 1",
                                                     "GetText",
                                                     "SetPageNo 2",
                                                     "GetText",
                                                     "SetPageNo 3",
                                                     "GetText",
                                                     "Close",
                                                     "Release"}));
    EXPECT_EQ(TextOf(files[0]), "一");
    EXPECT_EQ(TextOf(files[1]), std::nullopt) << "a page without text gets no file";
    EXPECT_EQ(TextOf(files[2]), "三");
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// The text file holds the page's text without the line end it finishes
// with, never cut inside a character.
TEST_F(LettrixOcrJobTest, TheFinalLineEndIsLeftOffWholeAndNoCharacterIsCut) {
    // Used by the last case alone, whose half-width value 2 takes the setting from the profile; 0
    // and 1 decide it themselves.
    profile.WriteInt("OcrParamHankakuOutMode", 1);
    // Only the final line end goes, so of two lines the CR LF between them stays. A page with
    // nothing left gets no file. The bytes E6 9B begin a three-byte UTF-8 character that never
    // ends; such a text is not written at all, not even the whole character before it.
    const struct {
        const char* name;
        std::string text;
        int halfWidth;
        std::optional<std::string> written;
    } cases[] = {
        {"CR LF", "ABC\r\n", 0, "ABC"},
        {"LF", "ABC\n", 0, "ABC"},
        {"CR", "ABC\r", 0, "ABC"},
        {"two lines", "見積\r\n請求\r\n", 0, "見積\r\n請求"},
        {"ends in a kanji", "請求書", 0, "請求書"},
        {"only a line end", "\r\n", 0, std::nullopt},
        {"half a character", "請求\xE6\x9B", 0, std::nullopt},
        {"half-width", "テスト１\r\n", 1, "ﾃｽﾄ1"},
        {"half-width from the profile", "テスト", 2, "ﾃｽﾄ"},
    };
    for (const auto& c : cases) {
        auto product = std::make_shared<FakeOcrProduct>();
        product->texts = {c.text};
        const std::vector<std::string> files = Pages(1);
        // A text left at this path by an earlier case would otherwise pass for this one's, above
        // all where no file is expected.
        std::filesystem::remove(ocr::OcrTextFilePath(files[0]));
        // The job reports 1 also when a page gave no text file: an empty page is not a failure.
        EXPECT_EQ(Run(std::move(product), files, 0, c.halfWidth), 1) << c.name;
        EXPECT_EQ(TextOf(files[0]), c.written) << c.name;
    }
}

TEST_F(LettrixOcrJobTest, AnUnreachableProductIsRefusedBeforeAnythingIsHandedOver) {
    // The text passed in is the job's own message for a product that does not start; the other two
    // refusals bring their messages with them.
    for (const auto& c : ocr_test::ProductRefusals("e.Lettrixが起動できませんでした")) {
        prompts.prompter.shown.clear();
        auto product = std::make_shared<FakeOcrProduct>();
        // The fake has a text ready, so a job that went on in spite of the refusal would have
        // something to write.
        product->texts = {"一"};
        c.setUp(*product);
        EXPECT_EQ(Run(std::move(product), Pages(1)), 0) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(fake->Calls({"AddImageFile", "RecognizeAll"}).empty()) << c.name;
        // Nothing recorded means that SetVisible was not called either: the refusal comes before
        // the product's window is touched. The list is not cleared between cases, since it has to
        // stay empty through all of them.
        EXPECT_TRUE(enabledAt.empty()) << c.name;
        EXPECT_TRUE(mainWindow.isEnabled()) << c.name;
    }
    EXPECT_EQ(CLettrixOcrJob().Run({.files = Pages(1)}, profile, mainWindow), 0)
        << "no product is installed on this system";
    EXPECT_EQ(TextOf(Pages(1)[0]), std::nullopt);
}

TEST_F(LettrixOcrJobTest, TheMainWindowIsDisabledForTheJobAlsoWhenItFails) {
    // The page must be written before the folder is locked, because nothing can be created in it
    // afterwards.
    testing_support::WriteFile(dir / "locked/page.BMP", "");
    const struct {
        const char* name;
        std::vector<std::string> files;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"texts written", Pages(2), 1, {}},
        {"text file not writable",
         {dir / "locked/page.BMP"},
         0,
         {"テキストファイル「" + dir / "locked/page.BMP.TXT" + "」を作成できませんでした。"}},
    };
    // Root may write in spite of mode 0500, so the failing case needs a user for whom the
    // permission bits count.
    const testing_support::FilePermissionsApply asUser;
    // Reading and entering stay allowed but writing does not: the job can open the page, yet
    // cannot create page.BMP.TXT beside it.
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    for (const auto& c : cases) {
        prompts.prompter.shown.clear();
        enabledAt.clear();
        auto product = std::make_shared<FakeOcrProduct>();
        product->texts = {"一", "二"};
        EXPECT_EQ(Run(std::move(product), c.files), c.result) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), c.messages) << c.name;
        // SetVisible 1 and each image while disabled; SetVisible 0 after.
        std::vector<bool> expected(c.files.size() + 1, false);
        // For two pages the list is false three times, for SetVisible 1 and the two images, and
        // then true. So the window is already enabled when SetVisible 0 is called, before any text
        // is read.
        expected.push_back(true);
        EXPECT_EQ(enabledAt, expected) << c.name;
        EXPECT_TRUE(mainWindow.isEnabled()) << c.name;
        // The product is closed and released in this order also when a text file could not be
        // written.
        EXPECT_EQ(fake->Calls({"Close", "Release"}), (std::vector<std::string>{"Close", "Release"}))
            << c.name;
    }
    ::chmod((dir / "locked").c_str(), 0700);
}

TEST_F(LettrixOcrJobTest, NoRecognisedPageReadsNoText) {
    auto product = std::make_shared<FakeOcrProduct>();
    product->texts = {"一"};
    // Overrides the count of images added. The one page was handed over, but with no page reported
    // the loop over the texts has nothing to do, although the fake holds a text.
    product->pageCount = 0;
    const std::vector<std::string> files = Pages(1);
    // No recognised page still counts as a finished job, so the result is 1.
    EXPECT_EQ(Run(std::move(product), files), 1);
    EXPECT_TRUE(fake->Calls({"GetText"}).empty());
    EXPECT_EQ(TextOf(files[0]), std::nullopt);
}

}  // namespace
