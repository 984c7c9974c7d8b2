/*
 * Drives the viewer's OCR parameter dialog as a user would, running real recognition on a painted
 * picture. Run installs a scripted modal runner, so DoModal hands the shown dialog to a lambda
 * that clicks controls by object name and ends with c1 or c2. The tests then look at the result
 * code, the dialog's text, the prompts recorded and the profile. One dialog object serves every
 * run of a test, so the image and resolution must be set before c1 is pressed, and earlier choices
 * stay in force.
 */
#include "ocr/dlg_viewer_ocr_param.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "app/core/profile_store.h"
#include "tests/ocr/ocr_dialog_controls.h"
#include "tests/ocr/painted_page.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"
#include "tests/support/test_environment.h"

using ocr_test::Click;
using ocr_test::Kinds;
using ocr_test::Radio;

namespace {

constexpr int kDpi = 300;

// A region holding one line of katakana and full-width digits.
void PaintRegion(const std::string& path) {
    ocr_testing::PaintedPage page(600, 120);
    page.AddLine(30, 75, QStringLiteral("テスト２０２４"));
    // ASSERT_TRUE only leaves this function, but the call comes from SetUp, and gtest does not run
    // a test body after a fatal failure there.
    ASSERT_TRUE(page.Save(path));
}

class DlgViewerOcrParamTest : public testing::Test {
protected:
    void SetUp() override { PaintRegion(region); }

    // Runs the dialog through the modal seam; `act` works the controls and
    // presses a button as a user would.
    int Run(const std::function<void(QDialog&)>& act) {
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            act(shown);
            return shown.result();
        });
        // The scope must outlive DoModal: the runner is in place only while this object exists,
        // and both are gone when Run returns, so each run gets its own script.
        platform::ScopedModalRunner install(runner);
        return dialog.DoModal();
    }

    static void Press(QDialog& shown, const char* id) { Click(*shown.findChild<QPushButton*>(id)); }

    // Qt needs the application object before any widget exists, so this member stays ahead of the
    // dialog. For the same reason of order, dir comes before region, whose initialiser uses it.
    QApplication& application = testing_support::EnsureApplication();
    testing_support::TempDir dir;
    std::string region = dir / "region.png";
    testing_support::RecordingPrompterScope prompts;
    CDlgViewerOcrParam dialog;
};

}  // namespace

TEST_F(DlgViewerOcrParamTest, RunRecognisesTheRegionFileAndGivesItsText) {
    struct Case {
        const char* name;
        int resolution;
        const char* halfWidth;  // the 出力文字 button pressed
        std::string expected;
        std::string absent;
    };
    // The painted line is full-width テスト２０２４. Pressing c10238 must turn it into ﾃｽﾄ2024, and the
    // absent テ proves that the katakana were replaced and not merely joined by a second form. The
    // other rows check the reverse, that no half-width ﾃ slips in.
    const Case cases[] = {
        {"as recognised", kDpi, "c10237", "テスト", "ﾃ"},
        {"half-width", kDpi, "c10238", "ﾃｽﾄ2024", "テ"},
        {"600 dpi recognised at 400", 600, "c10237", "テスト", "ﾃ"},
    };
    for (const Case& c : cases) {
        dialog.SetImageFile(region);
        dialog.SetResolution(c.resolution);
        const int result = Run([&](QDialog& shown) {
            // Pressed in each case because the choice outlives a run: the third case would
            // otherwise still have c10238 from the second.
            Click(Radio(shown, c.halfWidth));
            Press(shown, "c1");
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.name;
        EXPECT_NE(dialog.ResultText().find(c.expected), std::string::npos)
            << c.name << ": " << dialog.ResultText();
        EXPECT_EQ(dialog.ResultText().find(c.absent), std::string::npos) << c.name;
    }
}

TEST_F(DlgViewerOcrParamTest, FailedRecognitionEndsTheRunWithEmptyText) {
    testing_support::WriteFile(dir / "broken.bmp", "BM not an image");
    dialog.SetResolution(kDpi);
    dialog.SetImageFile(region);
    // A good run comes first so that the dialog holds text. Only then does the empty text after
    // the broken file show that a failed run clears the old result.
    ASSERT_EQ(Run([](QDialog& shown) { Press(shown, "c1"); }), QDialog::Accepted);
    ASSERT_FALSE(dialog.ResultText().empty());
    dialog.SetImageFile(dir / "broken.bmp");
    // A failed recognition still gives Accepted, so a caller has to look at the text and not at
    // the result code alone.
    EXPECT_EQ(Run([](QDialog& shown) { Press(shown, "c1"); }), QDialog::Accepted);
    EXPECT_EQ(dialog.ResultText(), "");
}

TEST_F(DlgViewerOcrParamTest, NoKindForJapaneseIsRefusedAndTheDialogStaysOpen) {
    dialog.SetResolution(kDpi);
    dialog.SetImageFile(region);
    const int result = Run([&](QDialog& shown) {
        // A click toggles, so this reaches "no kind" only because the boxes start out checked.
        for (QCheckBox* kind : Kinds(shown))
            Click(*kind);
        Press(shown, "c1");
        // Checked inside the script, since the dialog is open only while Run is under way. The
        // script then has to press c2 itself to end the run.
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(prompts.prompter.texts(),
                  std::vector<std::string>{"認識字種が一つも設定されていません。"});
        Press(shown, "c2");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.ResultText(), "");
}

// The settings persist from run to run in the dialog, a cancelled run's
// choices included, and reach the profile only when the image is released.
TEST_F(DlgViewerOcrParamTest, ParametersComeFromTheProfileAndGoBackWhenStored) {
    ProfileStore profile(dir / "MortenaB.conf");
    profile.WriteInt("OcrParamLanguage", 1);
    profile.WriteInt("OcrParamLetterDirection", 2);
    profile.WriteInt("OcrParamOutputTo", 1);
    profile.WriteInt("OcrParamHankakuOutMode", 1);
    dialog.Load(profile);
    // Replaces the language 1 loaded from the profile with 0, while the 2 leaves the half-width
    // mode at the profile's 1. That is why c10238 is checked below and the stored parameters hold
    // Language 0 and HankakuOutMode 1.
    dialog.ApplySettings(0, 2);
    Run([](QDialog& shown) {
        EXPECT_TRUE(Radio(shown, "c10235").isChecked());
        EXPECT_TRUE(Radio(shown, "c10473").isChecked());
        EXPECT_TRUE(Radio(shown, "c10238").isChecked());
        for (QCheckBox* kind : Kinds(shown))
            EXPECT_TRUE(kind->isChecked());
        // The box at index 4 stands for bit 4, value 16, so clearing it takes CharAttr from 63 to
        // 47. The click on c10472 moves the output setting from 1 to 0.
        Click(*Kinds(shown)[4]);
        Click(Radio(shown, "c10472"));
        Press(shown, "c2");
    });
    dialog.Store(profile);
    EXPECT_EQ(ocr::ReadOcrParams(profile),
              (ocr::OcrParams{
                  .Language = 0, .LetterDirection = 2, .CharAttr = 63 & ~16, .HankakuOutMode = 1}));
    EXPECT_EQ(ocr::ReadOcrOutputTo(profile), 0);
}
