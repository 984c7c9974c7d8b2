/*
 * Works the OCR parameter dialog through its own controls and checks both what they show and the
 * record they leave. Each test hands a record and a script to Run(), which loads the record, lets
 * the script click while the dialog is up, and returns the dialog's result. The record is then
 * read back with Params(). Controls are found by object name: c1 is OK, c2 is Cancel, c10235 is
 * Japanese and c10236 is English.
 */
#include "ocr/ocr_param_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/ocr/ocr_dialog_controls.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"

using ocr_test::Click;
using ocr_test::Combo;
using ocr_test::Kinds;
using ocr_test::Radio;

namespace {

class OcrParamDlgTest : public testing::Test {
protected:
    // Runs the dialog over `params` through the modal seam; `act` works the
    // controls as a user would.
    int Run(const ocr::OcrParams& params, const std::function<void(QDialog&)>& act) {
        // The record must be set before DoModal(), as the controls are to open with its values.
        dialog.SetParams(params);
        // Stands in for the modal loop: the script runs once, and the result is whatever its
        // clicks left in the dialog.
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            act(shown);
            return shown.result();
        });
        // Declared after the runner so that it is removed before the runner is destroyed.
        platform::ScopedModalRunner install(runner);
        return dialog.DoModal();
    }

    // Must stay above `dialog`: members are built in order of declaration, and a widget needs a
    // QApplication.
    QApplication& application = testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    COcrParamDlg dialog;
};

}  // namespace

TEST_F(OcrParamDlgTest, CharAttrZeroOpensWithAllSixKindsTicked) {
    Run({.CharAttr = 0}, [](QDialog& shown) {
        for (QCheckBox* kind : Kinds(shown))
            EXPECT_TRUE(kind->isChecked()) << kind->text().toStdString();
    });
}

TEST_F(OcrParamDlgTest, EnglishCutsTheLayoutsAndDisablesKindsAndHalfWidth) {
    // LetterDirection is an index into the layouts, so 4 is the last of the five.
    Run({.LetterDirection = 4, .CharAttr = 63}, [](QDialog& shown) {
        QComboBox& layouts = Combo(shown);
        EXPECT_EQ(layouts.count(), 5);
        EXPECT_EQ(layouts.currentText(), QStringLiteral("縦書き多段組"));
        Click(Radio(shown, "c10236"));
        EXPECT_EQ(layouts.count(), 3);
        // Index 4 does not exist among the three English layouts, so the choice falls back to this
        // entry.
        EXPECT_EQ(layouts.currentText(), QStringLiteral("自動判別"));
        for (QCheckBox* kind : Kinds(shown))
            EXPECT_FALSE(kind->isEnabled());
        EXPECT_FALSE(Radio(shown, "c10237").isEnabled());
        EXPECT_FALSE(Radio(shown, "c10238").isEnabled());
        // A layout English offers stays when Japanese comes back.
        layouts.setCurrentIndex(2);
        Click(Radio(shown, "c10235"));
        EXPECT_EQ(layouts.count(), 5);
        EXPECT_EQ(layouts.currentIndex(), 2);
        EXPECT_TRUE(Kinds(shown).front()->isEnabled());
        EXPECT_TRUE(Radio(shown, "c10238").isEnabled());
    });
}

TEST_F(OcrParamDlgTest, BlankChoiceOnlyForJapaneseWithABreakAfterEveryLine) {
    struct Case {
        const char* language;
        const char* lineBreaks;
        bool blanksEnabled;
    };
    // The four combinations of language and line break; c10225 is the break after every line.
    const Case cases[] = {
        {"c10235", "c10225", true},
        {"c10235", "c10226", false},
        {"c10236", "c10225", false},
        {"c10236", "c10226", false},
    };
    Run({.CharAttr = 63}, [&](QDialog& shown) {
        // The cases share one open dialog. Each clicks both a language and a line break, so none
        // depends on the state left by the one before.
        for (const Case& c : cases) {
            Click(Radio(shown, c.language));
            Click(Radio(shown, c.lineBreaks));
            EXPECT_EQ(Radio(shown, "c10227").isEnabled(), c.blanksEnabled)
                << c.language << c.lineBreaks;
            EXPECT_EQ(Radio(shown, "c10228").isEnabled(), c.blanksEnabled)
                << c.language << c.lineBreaks;
        }
    });
}

TEST_F(OcrParamDlgTest, NoKindForJapaneseIsRefusedAndTheDialogStaysOpen) {
    // 5 is binary 101, so two of the six kinds open ticked.
    const ocr::OcrParams before{.Form = 1, .CharAttr = 5};
    const int result = Run(before, [&](QDialog& shown) {
        // Only ticked boxes are clicked, as a click on the others would tick them.
        for (QCheckBox* kind : Kinds(shown))
            if (kind->isChecked()) Click(*kind);
        Click(*shown.findChild<QPushButton*>("c1"));
        EXPECT_TRUE(shown.isVisible());
        ASSERT_EQ(prompts.prompter.shown.size(), 1u);
        EXPECT_EQ(prompts.prompter.shown[0].message.text, "認識字種が一つも設定されていません。");
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "OCRダイアログ");
        // English takes no kind.
        Click(Radio(shown, "c10236"));
        Click(*shown.findChild<QPushButton*>("c1"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompts.prompter.shown.size(), 1u);
    // English is accepted with CharAttr 0, and Form passes through unchanged.
    EXPECT_EQ(dialog.Params(), (ocr::OcrParams{.Language = 1, .Form = 1, .CharAttr = 0}));
}

TEST_F(OcrParamDlgTest, OkTakesEveryControlAndCancelKeepsTheRecord) {
    const auto choose = [](QDialog& shown) {
        Click(Radio(shown, "c10224"));
        Combo(shown).setCurrentIndex(3);
        Click(*Kinds(shown)[1]);
        // The blank choice has to be clicked before c10226, which disables it. The record below
        // still takes it, with BlancOutMode 1.
        Click(Radio(shown, "c10228"));
        Click(Radio(shown, "c10238"));
        Click(Radio(shown, "c10226"));
    };
    const ocr::OcrParams before{.CharAttr = 63};
    const int cancelled = Run(before, [&](QDialog& shown) {
        choose(shown);
        Click(*shown.findChild<QPushButton*>("c2"));
    });
    EXPECT_EQ(cancelled, QDialog::Rejected);
    EXPECT_EQ(dialog.Params(), before);
    // Run() loads `before` again, so the second pass starts from the same controls as the
    // cancelled one.
    const int accepted = Run(before, [&](QDialog& shown) {
        choose(shown);
        Click(*shown.findChild<QPushButton*>("c1"));
    });
    EXPECT_EQ(accepted, QDialog::Accepted);
    // Kind 1 stands for bit 1, so unticking it turns 63 into 61.
    EXPECT_EQ(dialog.Params(), (ocr::OcrParams{.Form = 2,
                                               .LetterDirection = 3,
                                               .CharAttr = 63 & ~2,
                                               .InsertCRMode = 1,
                                               .BlancOutMode = 1,
                                               .HankakuOutMode = 1}));
}
