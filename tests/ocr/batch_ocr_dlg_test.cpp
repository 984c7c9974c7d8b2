// The batch OCR dialog, run through its own loop offscreen: with a fake OCR
// product for the order of its steps, its cancels and its failures, and
// with the engine on painted pages for the texts it writes.
#include "ocr/batch_ocr_dlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <filesystem>

#include "ocr/to_hankaku.h"
#include "tests/ocr/fake_ocr_product.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/ocr/painted_page.h"
#include "tests/support/test_environment.h"

namespace {

using ocr_test::FakeOcrProduct;

// Compared as a whole with the prompt's text, so its punctuation has to match too.
constexpr const char* kPageFailed = "OCR中にエラーが発生しました、。";

class BatchOcrDlgTest : public ocr_test::OcrRunTest {
protected:
    // Runs a dialog over `files`; `product`, when given, recognises.
    int Run(const std::vector<std::string>& files, std::shared_ptr<FakeOcrProduct> product = {},
            int halfWidth = 0) {
        // Each file gets 300 dpi. `useProduct` is taken from the pointer here, before the pointer
        // is moved away below.
        BatchOcrSetup setup{.files = files,
                            .resolutions = std::vector<int>(files.size(), 300),
                            .language = 2,
                            .halfWidth = halfWidth,
                            .useProduct = product != nullptr};
        dialog = std::make_unique<CBatchOcrDlg>(std::move(setup), profile);
        if (product) {
            // A second reference, taken before the move, so that the tests can still read the
            // fake's log after the run and after the dialog is gone.
            fake = product;
            dialog->SetProduct(std::move(product));
        }
        // The tests expect 1 when the run went through all its pages, and 0 when it was cancelled
        // or ended by a failure.
        return dialog->DoModal();
    }
    // Clicks キャンセル once the dialog's thread comes to it.
    void CancelSoon() {
        // Queued, so the click is made by the dialog's own event loop and this call returns at
        // once. That lets a callback of the product ask for a cancel from another thread and then
        // block, without touching the button itself.
        QMetaObject::invokeMethod(
            dialog.get(), [this] { dialog->findChild<QPushButton*>("c2")->click(); },
            Qt::QueuedConnection);
    }
    QString Counter() const { return dialog->findChild<QLabel*>("c10212")->text(); }

    // Kept after Run so that the counter can still be read. Tests that cancel reset it before they
    // look for the closing calls in the product's log.
    std::unique_ptr<CBatchOcrDlg> dialog;
    std::shared_ptr<FakeOcrProduct> fake;
};

// With and without a closing line break, and with a break inside, so that a break added, dropped
// or converted on the way to the file shows up.
const std::vector<std::string> kTexts = {"一頁\r\nABC\r\n", "二頁", "三頁\r\n", "四頁"};

TEST_F(BatchOcrDlgTest, EveryPageIsRecognisedThroughTheProductAndItsTextWrittenAsItIs) {
    // The setup made by Run carries language 2 while the profile holds 1; the log below expects
    // SetLanguage 1.
    profile.WriteInt("OcrParamLanguage", 1);
    auto product = std::make_shared<FakeOcrProduct>();
    product->texts = kTexts;
    std::vector<QString> counters;
    product->onCall = [&](const std::string& call, int) {
        // Read as the page is handed over, so the counter must already show that page by then:
        // "1/4" for the first, not "0/4".
        if (call == "AddImageFile") counters.push_back(Counter());
    };
    const std::vector<std::string> files = Pages(4);
    EXPECT_EQ(Run(files, std::move(product)), 1);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(TextOf(files[i]), kTexts[i]) << "page " << i + 1;
    EXPECT_EQ(counters, (std::vector<QString>{"1/4 ページ目", "2/4 ページ目", "3/4 ページ目",
                                              "4/4 ページ目"}));
    const std::vector<std::string> log = fake->Log();
    // The first six calls open and set up the product; the other thirteen take page 1 from
    // AddImageFile to GetText. The order matters: the options and the resolution have to be set
    // before AnalyzePage.
    const std::vector<std::string> firstPage(log.begin(), log.begin() + 19);
    EXPECT_EQ(firstPage,
              (std::vector<std::string>{
                  "ProductWindowOpen", "Registered", "Connect", "SetVisible 0", "SetVisible 0",
                  "SetOption27 0", "AddImageFile " + files[0] + " 0 1", "SetVisible 0",
                  "SetLanguage 1", "SetForm 0", "SetLetterDirection 0", "SetCharAttr 0",
                  "SetInsertCRMode 0", "SetBlancOutMode 0", "SetResolution 300", "SetOption27 0",
                  "AnalyzePage", "RecognizePage", "GetText"}));
    // After a run that was not cancelled the product is already closed when DoModal returns, with
    // the dialog still alive.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"FinishPage", "Close", "Release"}));
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// A cancel ends the page in hand without its file; a page whose file was
// written before the cancel keeps it.
TEST_F(BatchOcrDlgTest, ACancelLeavesTheFilesOfThePagesFinishedBeforeIt) {
    // FinishPage comes before the page's file is written, so a cancel during it still loses page
    // 2. By the AddImageFile of page 3 that file exists and stays. The empty call name in the
    // first row matches nothing, so no cancel is sent.
    const struct {
        const char* name;
        std::string call;  // the product's call during which the user cancels
        int page;
        int result;
        std::vector<int> pagesWithText;
    } cases[] = {
        {"no cancel", "", 0, 1, {1, 2, 3, 4}},
        {"while page 2 is analysed", "AnalyzePage", 2, 0, {1}},
        {"as page 2 is finished", "FinishPage", 2, 0, {1}},
        {"once page 2 is written", "AddImageFile", 3, 0, {1, 2}},
    };
    for (const auto& c : cases) {
        auto product = std::make_shared<FakeOcrProduct>();
        product->texts = kTexts;
        product->onCall = [&](const std::string& call, int page) {
            if (call == c.call && page == c.page) CancelSoon();
        };
        // Each case has its own set of pages, so text files left by an earlier case are not
        // counted.
        const std::vector<std::string> files = Pages(4, c.name);
        EXPECT_EQ(Run(files, std::move(product)), c.result) << c.name;
        EXPECT_EQ(PagesWithText(files), c.pagesWithText) << c.name;
        // A cancelled run can return while the product is still at work. Destroying the dialog
        // first makes sure that Close and Release are in the log when it is read.
        dialog.reset();
        EXPECT_EQ(fake->Calls({"Close", "Release"}), (std::vector<std::string>{"Close", "Release"}))
            << c.name;
    }
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// The product analyses page 2 and answers nothing until the test lets it
// go: the cancel ends the page and the run without waiting for it, and the
// product is closed once it has answered.
TEST_F(BatchOcrDlgTest, ACancelDuringTheLayoutAnalysisEndsThePageWithoutWaitingForIt) {
    // The product's callback uses these locals by reference, so the dialog has to be reset before
    // they go out of scope.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::atomic<bool> analysing = false;
    auto product = std::make_shared<FakeOcrProduct>();
    product->texts = kTexts;
    product->onCall = [&](const std::string& call, int page) {
        if (call != "AnalyzePage" || page != 2) return;
        analysing = true;
        CancelSoon();
        std::unique_lock lock(mutex);
        // The bound keeps a run that waits for the product from hanging the test: after 20 seconds
        // the callback gives up, `analysing` turns false and the check after Run fails.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
        analysing = false;
    };
    const std::vector<std::string> files = Pages(3);
    EXPECT_EQ(Run(files, std::move(product)), 0);
    EXPECT_TRUE(analysing) << "the run ended while the product was still analysing";
    EXPECT_EQ(PagesWithText(files), std::vector<int>{1});
    {
        // Set under the mutex, so that the waiting callback cannot check the flag and then miss
        // the notification.
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    // Has to come after the release. The product closes only once its analysis has returned, so
    // resetting earlier would wait for the callback's 20 seconds.
    dialog.reset();
    const std::vector<std::string> log = fake->Log();
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"Close", "Release"}));
    EXPECT_EQ(fake->Calls({"AddImageFile"}).size(), 2U) << "the third page is not read";
    // Checked again now that the product has answered: a late answer must not produce a file for
    // page 2.
    EXPECT_EQ(PagesWithText(files), std::vector<int>{1});
}

TEST_F(BatchOcrDlgTest, AFailingPageIsToldAndEndsTheRunKeepingTheFilesBeforeIt) {
    // A failure is keyed by call and page, as in "AnalyzePage 2". The bytes E4 BA begin a
    // three-byte UTF-8 character whose last byte is absent, which makes the text invalid. Empty
    // text is no failure: page 2 gets no file, page 3 is still read and the run returns 1.
    const struct {
        const char* name;
        std::string failure;  // the call that fails
        std::string pageText;
        int result;
        std::vector<int> pagesWithText;
        std::vector<std::string> messages;
    } cases[] = {
        {"analysis fails", "AnalyzePage 2", "二", 0, {1}, {kPageFailed}},
        {"recognition fails", "RecognizePage 2", "二", 0, {1}, {kPageFailed}},
        {"text is not UTF-8", "", "二\xE4\xBA", 0, {1}, {kPageFailed}},
        {"empty text", "", "", 1, {1, 3}, {}},
    };
    for (const auto& c : cases) {
        // The prompter collects messages over all cases; without this a case would also see those
        // of the cases before it.
        prompts.prompter.shown.clear();
        auto product = std::make_shared<FakeOcrProduct>();
        product->texts = {"一", c.pageText, "三"};
        if (!c.failure.empty()) product->failures.insert(c.failure);
        const std::vector<std::string> files = Pages(3, c.name);
        EXPECT_EQ(Run(files, std::move(product)), c.result) << c.name;
        EXPECT_EQ(PagesWithText(files), c.pagesWithText) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), c.messages) << c.name;
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "OCRダイアログ") << c.name;
    }
}

TEST_F(BatchOcrDlgTest, AnUnreachableProductIsToldAndNothingIsRead) {
    // Each case prepares the fake to refuse in its own way and brings the message to expect. The
    // counter stays at 0/2 because no page is begun, and Close is not expected for a product that
    // was never opened.
    for (const auto& c : ocr_test::ProductRefusals("e.Lettrixが作成できません")) {
        prompts.prompter.shown.clear();
        auto product = std::make_shared<FakeOcrProduct>();
        product->texts = kTexts;
        c.setUp(*product);
        const std::vector<std::string> files = Pages(2, c.name);
        EXPECT_EQ(Run(files, std::move(product)), 0) << c.name;
        EXPECT_EQ(Counter(), "0/2 ページ目") << c.name;
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(fake->Calls({"AddImageFile", "Close"}).empty()) << c.name;
        EXPECT_TRUE(PagesWithText(files).empty()) << c.name;
    }
}

TEST_F(BatchOcrDlgTest, AnUnwritableTextFileIsToldAndEndsTheRunWithoutEndingTheProgram) {
    // One page in a writable directory followed by two in the locked one, so that the run writes a
    // file before it meets the failure.
    std::vector<std::string> files = Pages(1, "open");
    const std::vector<std::string> locked = Pages(2, "locked");
    files.insert(files.end(), locked.begin(), locked.end());
    auto product = std::make_shared<FakeOcrProduct>();
    product->texts = kTexts;
    const testing_support::FilePermissionsApply asUser;
    // 0500 takes away writing but leaves reading: the page images can still be opened, while no
    // text file can be created beside them. It is set after the images are painted.
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    // Kept in a variable so that the directory is writable again before anything is checked.
    const int result = Run(files, std::move(product));
    ::chmod((dir / "locked").c_str(), 0700);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PagesWithText(files), std::vector<int>{1});
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"テキストファイル「" + ocr::OcrTextFilePath(files[1]) +
                                       "」を作成できませんでした。"});
    EXPECT_EQ(fake->Calls({"AddImageFile"}).size(), 2U) << "the third page is not read";
}

// The engine on painted pages.
class BatchOcrEngineTest : public BatchOcrDlgTest {
protected:
    // A page holding one line of `text`, or nothing.
    std::string Paint(const std::string& name, const QString& text) {
        ocr_testing::PaintedPage page(1400, 260);
        if (!text.isEmpty()) page.AddLine(60, 150, text);
        const std::string path = dir / name;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(page.Save(path));
        return path;
    }
    // The text the engine alone reads from `path`.
    static std::string EngineText(const std::string& path) {
        ocr::OcrEngine engine;
        engine.SetImageFile(path);
        // The same 300 dpi that Run gives each page; another value could change what the engine
        // reads and break the comparison.
        engine.SetResolution(300);
        EXPECT_EQ(engine.Recognize(), ocr::kOcrOk);
        return engine.GetText();
    }
};

TEST_F(BatchOcrEngineTest, NoPagesReadsNothingAndSucceeds) {
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(Counter(), "0/0 ページ目");
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

TEST_F(BatchOcrEngineTest, EachPageWithTextGetsExactlyTheEnginesText) {
    // The profile holds 1 here while Run is given 2 for half width; the files must come out
    // converted by ToHankaku.
    profile.WriteInt("OcrParamHankakuOutMode", 1);
    const std::vector<std::string> files = {
        Paint("first.png", QStringLiteral("テスト２０２４")),
        Paint("blank.png", QString()),
        Paint("third.png", QStringLiteral("見積書カタカナ")),
    };
    EXPECT_EQ(Run(files, {}, 2), 1);
    EXPECT_EQ(PagesWithText(files), (std::vector<int>{1, 3}));
    // Indexed by page; the entry for the blank page is only a placeholder, as the loop visits 0
    // and 2.
    const char* halfWidth[] = {"ﾃｽﾄ", "", "ｶﾀｶﾅ"};
    for (int page : {0, 2}) {
        const std::string expected = ocr::ToHankaku(EngineText(files[page]));
        // Shows that the engine really read the katakana and that they were made half width.
        // Without it, two equally empty texts would pass the comparison below.
        EXPECT_NE(expected.find(halfWidth[page]), std::string::npos) << expected;
        EXPECT_EQ(TextOf(files[page]), expected) << "page " << page + 1;
    }
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

TEST_F(BatchOcrEngineTest, AnUnreadablePageIsToldAndTheFilesBeforeItStay) {
    // Begins with the BMP signature but has no valid header after it, so the file exists and fails
    // only when it is read.
    testing_support::WriteFile(dir / "broken.bmp", "BM not an image");
    const std::vector<std::string> files = {Paint("first.png", QStringLiteral("テスト２０２４")),
                                            dir / "broken.bmp",
                                            Paint("third.png", QStringLiteral("テスト２０２４"))};
    EXPECT_EQ(Run(files), 0);
    EXPECT_EQ(PagesWithText(files), std::vector<int>{1});
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{kPageFailed});
}

// The user cancels as soon as the first page is being read: the run ends
// with that page unwritten, without waiting for the engine's layout
// analysis to come to a point where it asks whether to go on.
TEST_F(BatchOcrEngineTest, ACancelWhileThePageIsReadEndsItWithoutItsFile) {
    const std::vector<std::string> files = {Paint("first.png", QStringLiteral("請求書テスト"))};
    QTimer watch;
    // An interval of 0 lets the timer fire on every round of the event loop, so the click follows
    // soon after the counter reaches page 1. The timer is stopped first, so that the button is
    // clicked once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dialog && Counter() == "1/1 ページ目") {
            watch.stop();
            dialog->findChild<QPushButton*>("c2")->click();
        }
    });
    watch.start(0);
    EXPECT_EQ(Run(files), 0);
    EXPECT_TRUE(PagesWithText(files).empty());
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

}  // namespace
