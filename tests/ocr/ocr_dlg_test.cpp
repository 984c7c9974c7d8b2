/*
 * Drives the OCR dialog by its widget ids, with simulated clicks, and checks the results it holds,
 * the questions it asks and the files it leaves. A test makes page images, scripts a text for each
 * page and opens the dialog, which then calls the scripted readings in the engine's place; one
 * test runs the real engine. Pages, parameters and `fake` have to be set before Open(), which
 * hands them to the dialog. The prompter supplies the answers to questions, so these are set
 * before the click that asks.
 */
#include "ocr/ocr_dlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "app/core/profile_store.h"
#include "ocr/kvt_ocr2.h"
#include "tests/ocr/ocr_dialog_controls.h"
#include "tests/ocr/painted_page.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"
#include "tests/support/test_environment.h"

using platform::PromptAnswer;
using testing_support::ReadFile;

namespace {

constexpr const char* kOverwrite = "すでに認識結果が存在します。\n上書きしますか。";

// Stands in for the engine's slow recognition: each reading of a page gives
// the next of its scripted texts (the last one again once they run out) and
// records the parameters the dialog held.
class FakeReadings {
public:
    // The returned function keeps references to this object and to the dialog, and asks the dialog
    // for its page at each call. A run over all pages is therefore recorded as 0, 1, 2.
    COcrDlg::Recognition For(const COcrDlg& dialog) {
        return [this, &dialog](ocr::OcrEngine&, const ocr::RecognitionMonitor&) {
            // The lock covers `read` and `texts_` during a reading. Script() and the tests use
            // both without it, so only while no reading runs.
            const std::lock_guard lock(mutex_);
            const int page = dialog.CurrentPage();
            read.push_back(page);
            std::vector<std::string>& texts = texts_[page];
            // A page that was never scripted gets an empty list from operator[] and so fails; a
            // test makes a page fail by leaving its script out.
            if (texts.empty()) return COcrDlg::Reading{.status = ocr::kOcrEngineFailed};
            COcrDlg::Reading reading{.text = texts.front()};
            // With {"a", "b"} the readings give "a", "b", "b" and so on, as the last text is not
            // removed.
            if (texts.size() > 1) texts.erase(texts.begin());
            return reading;
        };
    }
    void Script(int page, std::vector<std::string> texts) { texts_[page] = std::move(texts); }

    std::vector<int> read;  // the pages read, in order

private:
    std::mutex mutex_;
    std::map<int, std::vector<std::string>> texts_;
};

class OcrDlgTest : public testing::Test {
protected:
    // Blank pages of the given sizes, "1.png", "2.png", ... in the folder.
    void MakePages(const std::vector<QSize>& sizes) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            QImage page(sizes[i], QImage::Format_Grayscale8);
            page.fill(Qt::white);
            const std::string file = dir / (std::to_string(i + 1) + ".png");
            ASSERT_TRUE(page.save(QString::fromStdString(file)));
            // files[i] and resolutions[i] describe the same page, so both grow together. Page
            // index 0 is "1.png".
            pages.files.push_back(file);
            pages.resolutions.push_back(300);
        }
    }

    // Opens the dialog over the pages, shown as the modal loop shows it.
    COcrDlg& Open() {
        // The assignment destroys the dialog of an earlier round, so a test over a table can call
        // this for each case. The recognition is set before InitDialog, and thus before a click
        // can start one.
        dialog = std::make_unique<COcrDlg>(pages, profile);
        if (fake) dialog->SetRecognition(readings.For(*dialog));
        dialog->InitDialog();
        dialog->show();
        return *dialog;
    }

    template <typename Widget>
    Widget& Find(const char* id) {
        auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return *widget;
    }
    void Click(const char* id) { QTest::mouseClick(&Find<QPushButton>(id), Qt::LeftButton); }
    QComboBox& PageList() { return Find<QComboBox>("c10207"); }
    QPlainTextEdit& Edit() { return Find<QPlainTextEdit>("c10206"); }
    void ChoosePage(int page) { PageList().setCurrentIndex(page); }
    std::string Entry(int page) { return PageList().itemText(page).toStdString(); }
    // The suffix is added to the whole image name, "1.png.TXT". For an absent file ReadFile gives
    // "<missing>", which the tests compare with.
    std::string TextFile(int page) { return ReadFile(pages.files[page] + ".TXT"); }

    QApplication& app = testing_support::EnsureApplication();
    testing_support::TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    COcrDlg::Pages pages;
    // Open() looks at this; a test of the real engine clears it first.
    bool fake = true;
    FakeReadings readings;
    // Declared last so that it is destroyed first, while the readings its recognition points to,
    // the profile and the pages still exist.
    std::unique_ptr<COcrDlg> dialog;
};

// A page no wider than the view plus 16 opens at full size, wider ones at
// the first halving that fits; the size list follows and can change it.
TEST_F(OcrDlgTest, APageOpensAtTheLargestSizeThatFitsTheViewsWidth) {
    MakePages({{100, 100}});
    Open();
    QWidget& area = *dialog->Control().parentWidget();
    // The page widths below are built from the live widget, so the limits hold whatever size the
    // style and layout give the view.
    const int client = area.width() - 2 * dialog->Control().frameWidth();
    struct Case {
        const char* name;
        int width;
        int zoom;
    };
    // The limit is client + 16. A page of client + 17 needs one halving; 4 * client is still 2 *
    // client after one and fits as client after two. 20 * client is 1.25 * client at a sixteenth,
    // and 4 is still the zoom expected.
    const Case cases[] = {
        {"narrower than the view plus 16", client + 15, 0},
        {"as wide as the view plus 16", client + 16, 0},
        {"just wider", client + 17, 1},
        {"four times wider", 4 * client, 2},
        {"twenty times wider", 20 * client, 4},
    };
    for (const Case& c : cases) {
        QImage page(c.width, 300, QImage::Format_Grayscale8);
        page.fill(Qt::white);
        // Each case overwrites the same file, so ShowPage has to read it again although page 0 is
        // already shown.
        ASSERT_TRUE(page.save(QString::fromStdString(pages.files[0])));
        dialog->ShowPage(0);
        EXPECT_EQ(dialog->Zoom(), c.zoom) << c.name;
        // The zoom counts halvings and the scale is its power of two: zoom 4 means scale 16.
        EXPECT_EQ(dialog->Control().displayScale(), 1 << c.zoom) << c.name;
        EXPECT_EQ(Find<QComboBox>("c10208").currentIndex(), c.zoom) << c.name;
        EXPECT_LE(dialog->Control().width(), area.width()) << c.name;
        EXPECT_LE(dialog->Control().height(), area.height()) << c.name;
    }
    // The last case left zoom 4, so choosing entry 1 is a real change and has to reach both the
    // dialog and the control.
    Find<QComboBox>("c10208").setCurrentIndex(1);
    EXPECT_EQ(dialog->Zoom(), 1);
    EXPECT_EQ(dialog->Control().displayScale(), 2);
}

TEST_F(OcrDlgTest, AResultEditedBeforeSwitchingPagesIsTheTextWrittenOnFinish) {
    MakePages({{200, 200}, {200, 200}});
    readings.Script(0, {"読んだ文\r\n二行目\r\n"});
    Open();
    Click("c10201");
    EXPECT_EQ(Entry(0), "<処理済> 1.png");
    EXPECT_EQ(Edit().toPlainText(), QStringLiteral("読んだ文\n二行目\n"));
    // The editor holds bare line feeds while results and files use CR LF, so the edited text has
    // to be converted back on its way to the file.
    Edit().setPlainText(QStringLiteral("直した文\n二行目\n"));
    // The switch is the moment the edit must be stored: the editor then belongs to page 2, which
    // has no result and leaves it disabled.
    ChoosePage(1);
    EXPECT_FALSE(Edit().isEnabled());
    Click("c1");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TextFile(0), "直した文\r\n二行目\r\n");
    EXPECT_EQ(TextFile(1), "<missing>");
}

TEST_F(OcrDlgTest, ADeletedResultWritesNoFile) {
    MakePages({{200, 200}});
    readings.Script(0, {"消す文\r\n"});
    Open();
    Click("c10201");
    ASSERT_TRUE(Find<QPushButton>("c10202").isEnabled());
    Click("c10202");
    EXPECT_EQ(Entry(0), "<未処理> 1.png");
    EXPECT_FALSE(Edit().isEnabled());
    EXPECT_FALSE(Find<QPushButton>("c10202").isEnabled());
    // Finishing with no result left is accepted all the same, and leaves no file at all rather
    // than an empty one.
    Click("c1");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TextFile(0), "<missing>");
}

// 全頁認識 over three pages whose second was read before: the answer to the
// overwrite question decides what becomes of it and of the page after it.
TEST_F(OcrDlgTest, TheOverwriteQuestionOfAllPagesDecidesTheRestOfTheRun) {
    struct Case {
        const char* name;
        PromptAnswer answer;
        std::vector<int> read;  // after the first reading of page 2
        std::string second;     // page 2's result after the run
        bool thirdProcessed;
        int current;  // the page shown after the run
    };
    // Pages 1 and 3 have no result yet, so page 2 asks the only question. A run that reaches the
    // end shows the first page again, while a cancelled one stays on the page that asked, index 1.
    const Case cases[] = {
        {"yes reads it again", PromptAnswer::Yes, {0, 1, 2}, "新\r\n", true, 0},
        {"no keeps it and goes on", PromptAnswer::No, {0, 2}, "旧\r\n", true, 0},
        {"cancel stops at it", PromptAnswer::Cancel, {0}, "旧\r\n", false, 1},
    };
    MakePages({{200, 200}, {200, 200}, {200, 200}});
    for (const Case& c : cases) {
        // Scripts are set anew for each case because the readings use them up. Page 2 needs two
        // texts, one for the reading before the run and one for the run itself.
        readings.Script(0, {"一\r\n"});
        readings.Script(1, {"旧\r\n", "新\r\n"});
        readings.Script(2, {"三\r\n"});
        prompts.prompter.shown.clear();
        Open();
        ChoosePage(1);
        Click("c10201");
        // Forgets the single reading of page 2, so that the record holds the run alone.
        readings.read.clear();
        prompts.prompter.answers = {c.answer};
        Click("c10203");
        EXPECT_EQ(readings.read, c.read) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{kOverwrite}) << c.name;
        EXPECT_EQ(dialog->Results().Result(1), c.second) << c.name;
        EXPECT_EQ(dialog->Results().Processed(2), c.thirdProcessed) << c.name;
        EXPECT_EQ(Entry(2), c.thirdProcessed ? "<処理済> 3.png" : "<未処理> 3.png") << c.name;
        EXPECT_EQ(dialog->CurrentPage(), c.current) << c.name;
        EXPECT_EQ(PageList().currentIndex(), c.current) << c.name;
        EXPECT_TRUE(Find<QPushButton>("c10201").isEnabled()) << c.name;
    }
}

TEST_F(OcrDlgTest, CancelWritesNoTextButKeepsTheSevenParameters) {
    MakePages({{200, 200}});
    readings.Script(0, {"書かない文\r\n"});
    // Two parameters arrive with the pages and two from the profile; the other three are left
    // alone and expected as 0.
    pages.language = 1;
    pages.hankakuOutMode = 1;
    profile.WriteInt("OcrParamForm", 2);
    // 0xFF also sets bits above the six kinds. The value expected back is cut to kAllKinds,
    // without the symbols.
    profile.WriteInt("OcrParamCharAttr", 0xFF & ~ocr::kSymbols);
    Open();
    Click("c10201");
    Click("c2");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(TextFile(0), "<missing>");
    // The dialog is gone and a second store reads the file, so the check is on what reached the
    // disk. Its default of -1 tells a key never written from a stored 0.
    dialog.reset();
    const ProfileStore reread(profile.FileName());
    const std::pair<const char*, int> keys[] = {
        {"OcrParamLanguage", 1},        {"OcrParamForm", 2},
        {"OcrParamLetterDirection", 0}, {"OcrParamInsertCRMode", 0},
        {"OcrParamBlancOutMode", 0},    {"OcrParamCharAttr", ocr::kAllKinds & ~ocr::kSymbols},
        {"OcrParamHankakuOutMode", 1},
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(reread.GetInt(key, -1), value) << key;
}

// The text file cannot be made: 終了 tells so and the dialog stays open with
// its results, and ends once the file can be written.
TEST_F(OcrDlgTest, AnUnwritableTextOnFinishIsToldAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        std::function<void(const std::string& text)> block;
        std::function<void(const std::string& text)> unblock;
    };
    // Root may write in spite of mode 0555, so the second case needs permissions to be enforced;
    // this object lives until the last case is done.
    const testing_support::FilePermissionsApply asAUser;
    const Case cases[] = {
        {"a folder in the file's place",
         [](const std::string& text) { std::filesystem::create_directory(text); },
         [](const std::string& text) { std::filesystem::remove(text); }},
        {"a folder that cannot be written",
         [this](const std::string&) { ::chmod(dir.path().c_str(), 0555); },
         [this](const std::string&) { ::chmod(dir.path().c_str(), 0755); }},
    };
    MakePages({{200, 200}});
    const std::string text = pages.files[0] + ".TXT";
    for (const Case& c : cases) {
        readings.Script(0, {"残す文\r\n"});
        prompts.prompter.shown.clear();
        Open();
        Click("c10201");
        // The obstacle comes after the reading, so it is the write on finishing that meets it.
        c.block(text);
        Click("c1");
        // Stops here if no message came, as the next line takes the first one.
        ASSERT_EQ(prompts.prompter.shown.size(), 1u) << c.name;
        EXPECT_NE(prompts.prompter.shown[0].message.text.find(text), std::string::npos) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(Entry(0), "<処理済> 1.png") << c.name;
        EXPECT_EQ(Edit().toPlainText(), QStringLiteral("残す文\n")) << c.name;
        c.unblock(text);
        // The same dialog finishes now without a new reading, which shows that the failed attempt
        // lost nothing.
        Click("c1");
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(TextFile(0), "残す文\r\n") << c.name;
        // The next case needs the file absent: an existing one could still be overwritten in a
        // folder that cannot be written, and the block would not work.
        std::filesystem::remove(text);
    }
}

TEST_F(OcrDlgTest, ReadingAProcessedPageAgainAsksFirst) {
    MakePages({{200, 200}});
    readings.Script(0, {"一回目\r\n", "二回目\r\n"});
    Open();
    Click("c10201");
    // "No" must keep the first text and take nothing from the script, so that "Yes" then gets the
    // second one.
    for (const auto& [answer, result] :
         {std::pair{PromptAnswer::No, "一回目\r\n"}, std::pair{PromptAnswer::Yes, "二回目\r\n"}}) {
        prompts.prompter.answers = {answer};
        Click("c10201");
        EXPECT_EQ(dialog->Results().Result(0), result);
    }
    // Three clicks, two readings: the refused one never reached the recognition.
    EXPECT_EQ(readings.read, (std::vector<int>{0, 0}));
}

// A failing reading leaves the page unprocessed and stops a run over all
// pages there, without a message.
TEST_F(OcrDlgTest, AFailingPageStopsTheRunOverAllPages) {
    MakePages({{200, 200}, {200, 200}, {200, 200}});
    // Page index 1 has no script and fails. Index 2 would succeed, so its absence from the record
    // shows that the run stopped.
    readings.Script(0, {"一\r\n"});
    readings.Script(2, {"三\r\n"});
    Open();
    Click("c10203");
    EXPECT_EQ(readings.read, (std::vector<int>{0, 1}));
    EXPECT_EQ(Entry(1), "<未処理> 2.png");
    EXPECT_EQ(dialog->CurrentPage(), 1);
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// With the real engine: the kinds chosen in OCR設定 steer the next reading
// of a painted page.
TEST_F(OcrDlgTest, AChangeInTheSettingsReachesTheNextRecognition) {
    ocr_testing::PaintedPage painted(900, 200);
    painted.AddLine(40, 120, QStringLiteral("漢字と数字 123"));
    pages.files = {dir / "page.png"};
    pages.resolutions = {300};
    ASSERT_TRUE(painted.Save(pages.files[0]));
    fake = false;
    Open();
    Click("c10201");
    ASSERT_TRUE(dialog->Results().Processed(0));
    EXPECT_NE(dialog->Results().Result(0).find("漢字"), std::string::npos)
        << dialog->Results().Result(0);

    // Takes the place of the settings dialog's modal loop: it leaves only the digits box, c10232,
    // ticked and accepts.
    testing_support::ScriptedModalRunner digitsOnly([](QDialog& shown) {
        for (QCheckBox* kind : ocr_test::Kinds(shown))
            kind->setChecked(kind->objectName() == QStringLiteral("c10232"));
        shown.accept();
        return shown.result();
    });
    {
        platform::ScopedModalRunner install(digitsOnly);
        Click("c10204");
    }
    EXPECT_EQ(dialog->Params().CharAttr, ocr::kDigits);
    // The page already has a result, so the second reading asks before it replaces it.
    prompts.prompter.answers = {PromptAnswer::Yes};
    Click("c10201");
    const std::string digits = dialog->Results().Result(0);
    EXPECT_EQ(digits.find("漢字"), std::string::npos) << digits;
    // Half-width and full-width digits both count, since the test is about the kinds and not the
    // width.
    EXPECT_TRUE(digits.find("123") != std::string::npos ||
                digits.find("１２３") != std::string::npos)
        << digits;
}

}  // namespace
