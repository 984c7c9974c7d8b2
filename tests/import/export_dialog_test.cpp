// The export dialog, offscreen, and the checks a chosen name must pass:
// the checks as a table on real folders (the extension put on before the
// reserved-name and existing-file checks), the same-format mode of the
// dialog, a refused name keeping it open with its message, "スキップ" and
// Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "import/dlg_export2.h"
#include "import/export_name_check.h"
#include "platform/modal_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Gives each test a fresh folder that holds a picture to collide with, a reserved file and a
// subfolder, so the checks run against real directory entries.
class ExportNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "out/taken.png", "old");
        WriteFile(dir / "out/info.ini", "[colour]");
        // create_directory makes just the last folder of its path, so the files that bring "out"
        // into being are written first.
        std::filesystem::create_directory(dir / "out/sub");
    }
    TempDir dir;
};

// The digit that opens a case name groups the cases by the check they reach. The table also pins
// the order of checks: "." and ".." name folders that exist, yet the expected reason is
// InvalidName and not Exists.
TEST_F(ExportNameTest, EachCheckRefusesWithItsReason) {
    struct Case {
        const char* name;
        std::string typed;
        std::string extension;
        ExportNameCheck check;
        std::string path;  // the name checked, extension put on
    };
    const std::string out = dir / "out/";
    // The length limit is 255 bytes for the last part of the path, extension included: 251 letters
    // and ".png" make 255 and pass, 252 letters make 256 and fail. An extension is added just to a
    // name that has none, so "copy" becomes "copy.png" while "copy.jpg" stays.
    const Case cases[] = {
        {"1 an empty name", "", "png", ExportNameCheck::EmptyName, ""},
        {"2 a bare file name", "copy.png", "png", ExportNameCheck::NotFullPath, "copy.png"},
        {"2 a relative path", "out/copy.png", "png", ExportNameCheck::NotFullPath, "out/copy.png"},
        {"3 a folder that does not exist", dir / "missing/copy.png", "png",
         ExportNameCheck::MissingFolder, dir / "missing/copy.png"},
        {"3 a file standing for the folder", out + "taken.png/copy.png", "png",
         ExportNameCheck::MissingFolder, out + "taken.png/copy.png"},
        {"3 the root folder exists", "/no-such-export.png", "png", ExportNameCheck::Accepted,
         "/no-such-export.png"},
        {"4 a folder without a file name", out, "png", ExportNameCheck::EmptyFileName, out},
        {"5 the folder database", out + "info.mdb", "png", ExportNameCheck::ReservedName,
         out + "info.mdb"},
        {"5 the database in capitals", out + "INFO.MDB", "png", ExportNameCheck::ReservedName,
         out + "INFO.MDB"},
        {"6 a dot", out + ".", "png", ExportNameCheck::InvalidName, out + "."},
        {"6 two dots", out + "..", "png", ExportNameCheck::InvalidName, out + ".."},
        {"6 256 bytes", out + std::string(252, 'a') + ".png", "png", ExportNameCheck::InvalidName,
         out + std::string(252, 'a') + ".png"},
        {"6 86 three-byte characters",
         out +
             [] {
                 // Each of these characters takes three bytes in UTF-8, so 86 of them make 258
                 // bytes: over the limit, though the count of characters is far below it.
                 std::string name;
                 for (int i = 0; i < 86; ++i)
                     name += "書";
                 return name;
             }(),
         "", ExportNameCheck::InvalidName, ""},
        {"6 an existing file", out + "taken.png", "png", ExportNameCheck::Exists,
         out + "taken.png"},
        {"6 an existing folder", out + "sub", "", ExportNameCheck::Exists, out + "sub"},
        {"7 255 bytes", out + std::string(251, 'a') + ".png", "png", ExportNameCheck::Accepted,
         out + std::string(251, 'a') + ".png"},
        {"7 the extension put on", out + "copy", "png", ExportNameCheck::Accepted,
         out + "copy.png"},
        {"7 a name with another extension keeps it", out + "copy.jpg", "png",
         ExportNameCheck::Accepted, out + "copy.jpg"},
        {"7 a file without extension", out + "copy", "", ExportNameCheck::Accepted, out + "copy"},
    };
    for (const Case& c : cases) {
        const ExportNameVerdict verdict = CheckExportName(c.typed, c.extension);
        EXPECT_EQ(verdict.check, c.check) << c.name;
        // An empty path in the table means the path is not compared; the long three-byte name uses
        // this.
        if (!c.path.empty()) {
            EXPECT_EQ(verdict.path, c.path) << c.name;
        }
    }
}

// A name typed without its extension is checked as the copy will be named:
// it can replace neither an existing "name.ext" nor the folder's "info.ini".
TEST_F(ExportNameTest, TheExtensionIsPutOnBeforeTheReservedNameAndExistingFileChecks) {
    struct Case {
        const char* name;
        std::string typed;
        std::string extension;
        ExportNameCheck check;
    };
    const std::string out = dir / "out/";
    // As typed, these names would pass: "info" and "taken" do not exist and 252 bytes fit. With
    // the extension they become a reserved file, an existing file and a name of 256 bytes.
    const Case cases[] = {
        {"the folder's colour file", out + "info", "ini", ExportNameCheck::ReservedName},
        {"an existing file", out + "taken", "png", ExportNameCheck::Exists},
        {"over 255 bytes with it", out + std::string(252, 'a'), "png",
         ExportNameCheck::InvalidName},
    };
    for (const Case& c : cases) {
        const ExportNameVerdict verdict = CheckExportName(c.typed, c.extension);
        EXPECT_EQ(verdict.check, c.check) << c.name;
        // The verdict carries the extended name on a refusal too, so a caller sees the name that
        // was really checked.
        EXPECT_EQ(verdict.path, c.typed + "." + c.extension) << c.name;
    }
    // Checking must leave the disk alone: probing a name by opening it for writing would have
    // emptied these files.
    EXPECT_EQ(testing_support::ReadFile(dir / "out/info.ini"), "[colour]");
    EXPECT_EQ(testing_support::ReadFile(dir / "out/taken.png"), "old");
}

// EmptyName and EmptyFileName share one text, so the message alone does not tell them apart.
// Accepted maps to an empty text.
TEST(ExportNameMessageTest, EachRefusalHasItsMessage) {
    const std::pair<ExportNameCheck, const char*> messages[] = {
        {ExportNameCheck::EmptyName, "ファイル名を入力して下さい。"},
        {ExportNameCheck::NotFullPath, "ファイル名はフルパスで入力して下さい。"},
        {ExportNameCheck::MissingFolder, "入力されたパスが存在しません。\n入力し直して下さい。"},
        {ExportNameCheck::EmptyFileName, "ファイル名を入力して下さい。"},
        {ExportNameCheck::ReservedName, "このファイル名は使用できません。"},
        {ExportNameCheck::InvalidName, "ファイル名が不正です。"},
        {ExportNameCheck::Exists, "入力されたファイル名はすでに存在します。\n入力し直して下さい。"},
        {ExportNameCheck::Accepted, ""},
    };
    for (const auto& [check, message] : messages)
        EXPECT_EQ(ExportNameMessage(check), message);
}

// Sets up what a dialog test needs: an application object, a folder with one file already in it,
// and a prompter that records messages, so that a refusal does not wait for a user.
class ExportDialogTest : public ::testing::Test {
protected:
    // Qt widgets cannot be constructed before the application object exists, so this comes before
    // a test body creates its dialog.
    ExportDialogTest() { testing_support::EnsureApplication(); }
    void SetUp() override { WriteFile(dir / "out/taken.png", "old"); }

    // Types `name` into the file-name box and clicks the save button.
    static void SaveAs(CDlgExport2& dialog, const std::string& name) {
        // setText replaces the whole text, so a name left from an earlier attempt does not mix
        // with this one.
        dialog.FileNameEdit().setText(QString::fromStdString(name));
        QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
    }

    TempDir dir;
    testing_support::RecordingPrompterScope prompts;
};

TEST_F(ExportDialogTest, TheSameFormatModeOffersNothingToChooseButTheName) {
    CDlgExport2 dialog(nullptr, dir / "out/p1.png", "png");
    // isVisible is true for a child just when its window is shown too, so the visibility checks
    // below need this call.
    dialog.show();
    EXPECT_EQ(dialog.FileNameEdit().text().toStdString(), "p1.png");
    // The one path given to the constructor is split: its folder becomes the current directory and
    // its last part fills the name box.
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), dir / "out");
    EXPECT_EQ(dialog.FormatList().count(), 1);
    EXPECT_EQ(dialog.FormatList().itemText(0).toStdString(), "(同一形式)");
    EXPECT_FALSE(dialog.FormatList().isEnabled());
    for (const QComboBox* list : {&dialog.DepthList(), &dialog.CompressionList()}) {
        EXPECT_EQ(list->count(), 1);
        EXPECT_TRUE(list->itemText(0).isEmpty());
        EXPECT_FALSE(list->isEnabled());
    }
    // isHidden reports that the widget itself was hidden, which isVisible could not tell from a
    // window that is not shown.
    EXPECT_TRUE(dialog.MultiPageCheck().isHidden());
    EXPECT_TRUE(dialog.SkipButton().isVisible());
    // The lookup goes by object name and gives null when no child has it, so a renamed widget
    // would crash here and not merely fail.
    EXPECT_TRUE(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->isHidden());
    std::vector<std::string> labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Hidden labels are left out, so a caption that exists but is not on screen fails the
        // search below.
        if (label->isVisible()) labels.push_back(label->text().toStdString());
    }
    for (const char* text : {"ファイル形式", "色数", "圧縮率"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
}

TEST_F(ExportDialogTest, ARefusedNameKeepsTheDialogOpenUntilANameIsTaken) {
    std::vector<bool> openAfter;
    // The script stands in for the user while DoModal runs: it gets the open dialog, types and
    // clicks, and its return value serves as the dialog's result.
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgExport2&>(shown);
        // The three names fail for different reasons: a reserved name, "taken" which becomes the
        // existing "taken.png", and a folder that does not exist.
        for (const char* name : {"info.mdb", "taken", "missing/copy.png"}) {
            SaveAs(dialog, dir / "out/" + name);
            // A dialog nobody has closed already reports Rejected, the same value as after Cancel,
            // so visibility is needed as well to show that it is still open.
            openAfter.push_back(dialog.isVisible() && dialog.result() == QDialog::Rejected);
        }
        // A bare name is resolved against the dialog's folder before it is checked;
        // CheckExportName on its own would refuse "copy" as not a full path.
        SaveAs(dialog, "copy");
        return dialog.result();
    });
    // The scripted runner has to be in place before DoModal, which would otherwise wait for real
    // input.
    const platform::ScopedModalRunner scripted(runner);
    CDlgExport2 dialog(nullptr, dir / "out/p1.png", "png");
    EXPECT_EQ(dialog.DoModal(), CDlgExport2::Answer::Export);
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true}));
    // The texts are compared in order, so they must follow the names in the script, one message
    // for each refusal and none for the accepted name.
    EXPECT_EQ(
        prompts.prompter.texts(),
        (std::vector<std::string>{"このファイル名は使用できません。",
                                  "入力されたファイル名はすでに存在します。\n入力し直して下さい。",
                                  "入力されたパスが存在しません。\n入力し直して下さい。"}));
    for (const auto& shown : prompts.prompter.shown)
        EXPECT_EQ(shown.message.caption, "エクスポート");
    EXPECT_EQ(dialog.ChosenPath(), dir / "out/copy.png");
    EXPECT_EQ(dialog.FileNameEdit().text().toStdString(), "copy.png");
    EXPECT_EQ(testing_support::ReadFile(dir / "out/taken.png"), "old");
}

TEST_F(ExportDialogTest, AFolderTypedIsEnteredWithoutAMessage) {
    // SetUp of this fixture writes a single file, so the subfolder is made here.
    std::filesystem::create_directory(dir / "out/sub");
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgExport2&>(shown);
        // The path exists, so the name checks would refuse it as Exists; the dialog has to
        // recognise a folder first and move into it.
        SaveAs(dialog, "sub");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), dir / "out/sub");
        // The same bare name now resolves inside the subfolder, which gives "out/sub/p1.png" as
        // the chosen path.
        SaveAs(dialog, "p1.png");
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    CDlgExport2 dialog(nullptr, dir / "out/p1.png", "png");
    EXPECT_EQ(dialog.DoModal(), CDlgExport2::Answer::Export);
    EXPECT_EQ(dialog.ChosenPath(), dir / "out/sub/p1.png");
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(ExportDialogTest, SkipAndCancelCloseTheDialogWithTheirAnswers) {
    struct Case {
        const char* name;
        // A function and not a pointer, because the dialog whose button it picks is created later,
        // anew for each case.
        std::function<QAbstractButton*(CDlgExport2&)> button;
        CDlgExport2::Answer answer;
    };
    const Case cases[] = {
        {"スキップ", [](CDlgExport2& d) { return &d.SkipButton(); }, CDlgExport2::Answer::Skip},
        {"キャンセル",
         [](CDlgExport2& d) {
             // The Cancel button is reached through the button box by its standard role, as it has
             // no accessor used here like SkipButton.
             return d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                 ->button(QDialogButtonBox::Cancel);
         },
         CDlgExport2::Answer::Cancel},
    };
    for (const Case& c : cases) {
        std::string text;
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDlgExport2&>(shown);
            QAbstractButton* button = c.button(dialog);
            // Read before the click and kept outside the script: if the script never ran, the text
            // would stay empty and the comparison with the case name would fail.
            text = button->text().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible()) << c.name;
            return dialog.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        CDlgExport2 dialog(nullptr, dir / "out/p1.png", "png");
        EXPECT_EQ(dialog.DoModal(), c.answer) << c.name;
        EXPECT_EQ(text, c.name);
        // Neither answer may leave a path behind that a caller could take for a name to export to.
        EXPECT_TRUE(dialog.ChosenPath().empty()) << c.name;
    }
}

}  // namespace
