// The scanner driver dialog and the direct-drive scanner selection, driven
// as a user would over the fake TWAIN manager: what they show on opening,
// what a choice writes to [SCANNER SET], and what Cancel leaves.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>

#include "platform/modal_runner.h"
#include "scanfront/scan_texts.h"
#include "scanfront/scanner_driver_dlg.h"
#include "scanfront/scanner_select_dlg.h"
#include "tests/scanfront/scan_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using scanfront::CScannerDriverDlg;
using scanfront::CScannerSelectDlg;

// Finds a control by its object name, at any depth in the dialog. The type has to fit too, but a
// base class will do. A missing control is reported with EXPECT because gtest's ASSERT returns
// without a value and cannot be used in a function that returns one.
template <typename Widget>
Widget* Control(const QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Looking for QAbstractButton lets the same call press push buttons and radio buttons. The click
// lands in the middle of the control.
void Click(const QWidget& dialog, const char* name) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// Chooses the list's entry of that text as a click would.
void ChooseEntry(const QWidget& dialog, const char* text) {
    // The rows are drawn in the list's viewport and visualItemRect gives their place in its
    // coordinates, so the click must go to the viewport and not to the list itself.
    auto* list = Control<QListWidget>(dialog, "c1021");
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is required. A failed ASSERT leaves only this function, so the calling
    // test goes on without a choice having been made.
    ASSERT_EQ(found.size(), 1) << text;
    const QRect place = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

// Returns the texts in row order, so a comparison checks the sorting as well as the contents.
std::vector<std::string> Entries(const QWidget& dialog) {
    std::vector<std::string> entries;
    auto* list = Control<QListWidget>(dialog, "c1021");
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(list->item(i)->text().toStdString());
    return entries;
}

// The path is looked up on each call, so it follows the settings folder in force at that moment.
std::string KvrPath() {
    return twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value();
}

// Adds a Qt application and a driver choice over the fixture's settings. The dialogs receive the
// choice ready made, so a test stores its settings and sources first.
class ScannerDialogsTest : public scanfront_testing::ScanTest {
protected:
    // Qt needs an application object before the first widget is created, so this cannot wait until
    // a test builds its dialog.
    ScannerDialogsTest() { testing_support::EnsureApplication(); }

    scanfront::ScannerDriverChoice Choice() {
        return scanfront::ScannerDriverChoice(Settings(), KvrPath(), libraries_.path());
    }

    // Gives the source a section of "TwainPort.kvr", as listing it through
    // the SANE manager does.
    static void Register(const char* source) {
        // The section's existence is what lets the dialog enable the check for this source.
        platform::profile::WriteString(source, "TESTTWAINSTATE", "0", KvrPath());
    }

    // Stays empty unless a test adds ddsep3.so, so the selection dialog offers PC ports by
    // default.
    testing_support::TempDir libraries_;
};

// "camera" comes before "Flatbed" only when case is ignored. The check is ticked because both
// conditions hold: 1 is stored and the default source is registered.
TEST_F(ScannerDialogsTest, TheSourcesAreListedSortedWithTheDefaultSelected) {
    FakeDsmAddSource("Sheetfed", "Maker", "Family");
    FakeDsmAddSource("camera", "Maker", "Family");
    SetDefaultSource("Flatbed");
    Register("Flatbed");
    Settings().Write("SCANNER SET", "TWAINPORT CHECK", "1");
    CScannerDriverDlg dialog(Choice(), nullptr);
    // Child widgets count as visible only once their dialog is shown, so the visibility checks
    // below depend on this call.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ｽｷｬﾅﾄﾞﾗｲﾊﾞの選択"));
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"camera", "Flatbed", "Sheetfed"}));
    EXPECT_EQ(Control<QListWidget>(dialog, "c1021")->currentItem()->text(), "Flatbed");
    EXPECT_TRUE(Control<QCheckBox>(dialog, "c1001")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "c1001")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "c1")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "c1032")->isVisible());
    EXPECT_FALSE(Control<QLabel>(dialog, "c1052")->isVisible());
}

// A chosen entry clears the check; a registered source may set it again.
TEST_F(ScannerDialogsTest, OkWritesTheChosenSourceAndHowItIsUsed) {
    const struct {
        const char* entry;
        bool tick;  // set the check after choosing
        bool checkEnabled;
        const char* type;
    } cases[] = {
        {"Sheetfed", false, false, "2"},
        {"Flatbed", false, true, "2"},
        {"Flatbed", true, true, "1"},
    };
    SetDefaultSource("Flatbed");
    FakeDsmAddSource("Sheetfed", "Maker", "Family");
    Register("Flatbed");
    for (const auto& c : cases) {
        // The previous case stored its own check on OK. Storing 1 again makes sure that a clear
        // check comes from choosing an entry and not from what was stored.
        Settings().Write("SCANNER SET", "TWAINPORT CHECK", "1");
        // The previous case also changed the default source, so Flatbed is made current again
        // before the dialog reads it.
        Settings().Write("Current Source Sec", "SourceName", "Flatbed");
        CScannerDriverDlg dialog(Choice(), nullptr);
        dialog.show();
        // The dialog opens with Flatbed already current. Going to Sheetfed first makes the
        // following click on Flatbed a real change of entry.
        ChooseEntry(dialog, "Sheetfed");
        ChooseEntry(dialog, c.entry);
        auto* check = Control<QCheckBox>(dialog, "c1001");
        EXPECT_FALSE(check->isChecked()) << c.entry;
        EXPECT_EQ(check->isEnabled(), c.checkEnabled) << c.entry;
        // On its box: the check spans the dialog, its text only part of it.
        if (c.tick) QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        // This is read after the optional click, so it also shows that the click reached the box.
        EXPECT_EQ(check->isChecked(), c.tick) << c.entry;
        Click(dialog, "c1");
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.entry;
        EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER TYPE"), c.type) << c.entry;
        EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER MODEL"), "1008") << c.entry;
        EXPECT_EQ(Settings().Read("SCANNER SET", "SELECTITEM"), "7") << c.entry;
        // Unlike the keys above, the default source is asked of the TWAIN side, so OK has to
        // update both.
        EXPECT_STREQ(GetTwainDefSource(), c.entry);
    }
}

// Without sources there is no entry, so OK and the check are both disabled. This has to hold with
// a manager that cannot be loaded and with one that lists nothing.
TEST_F(ScannerDialogsTest, WithoutManagerOrSourcesTheListIsEmptyAndOkDisabled) {
    for (bool manager : {false, true}) {
        testing_support::ScopedEnvironment dsm("MORTENAB_TWAIN_DSM",
                                               manager ? FAKE_DSM_PATH : config_ / "missing.so");
        CScannerDriverDlg dialog(Choice(), nullptr);
        dialog.show();
        EXPECT_TRUE(Entries(dialog).empty()) << manager;
        EXPECT_FALSE(Control<QPushButton>(dialog, "c1")->isEnabled()) << manager;
        EXPECT_FALSE(Control<QCheckBox>(dialog, "c1001")->isEnabled()) << manager;
        // The key goes to the dialog and not to a button, so it reaches whichever button the
        // dialog treats as its default.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "Enter presses Cancel";
        // Even an attempt to confirm must leave the stored choice alone.
        EXPECT_FALSE(Settings().IsPresent("SCANNER SET", "SCANNER TYPE")) << manager;
    }
}

// The label is filled in by the constructor, so the dialogs here are not shown.
TEST_F(ScannerDialogsTest, TheVersionTextComesFromTheTwainLibrarysInformation) {
    const struct {
        const char* version;  // null: missing
        const char* text;
    } cases[] = {{"1.2.3.4", "v. 3"}, {"1.2", "v.X.X.X.X"}, {nullptr, "v.X.X.X.X"}};
    for (const auto& c : cases) {
        if (c.version) {
            platform::profile::WriteString("TwainPortKvr Infomation", "Version", c.version,
                                           KvrPath());
        } else {
            // The case before left 1.2 in the file. Deleting the key, and not storing empty text,
            // is what makes the version missing.
            platform::profile::DeleteKey("TwainPortKvr Infomation", "Version", KvrPath());
        }
        CScannerDriverDlg dialog(Choice(), nullptr);
        EXPECT_EQ(Control<QLabel>(dialog, "c1051")->text(), c.text);
    }
}

// A failed write must keep the dialog open, so that the user can choose again or cancel.
TEST_F(ScannerDialogsTest, AChoiceThatCannotBeWrittenIsToldAndTheDialogStays) {
    SetDefaultSource("Flatbed");
    // The settings path goes through this regular file, so the settings file cannot be created.
    testing_support::WriteFile(config_ / "file", "");
    CScannerDriverDlg dialog(
        scanfront::ScannerDriverChoice(scanfront::ScannerSettings(config_ / "file/x.ini"), "",
                                       libraries_.path()),
        nullptr);
    dialog.show();
    ChooseEntry(dialog, "Flatbed");
    Click(dialog, "c1");
    EXPECT_TRUE(dialog.isVisible());
    // The text is collected by the fixture's prompter. The whole list is compared, so a second
    // message for the same failure would be noticed.
    EXPECT_EQ(prompts_.prompter.texts(),
              std::vector<std::string>{scanfront::kScannerSetNotWrittenText});
}

// The selection dialog run from button 1032 by a script that acts on it.
class DirectDriveTest : public ScannerDialogsTest {
protected:
    // Runs the selection from the driver dialog; `act` chooses in it and
    // returns the button that ends it.
    void RunSelection(CScannerDriverDlg& dialog,
                      const std::function<const char*(CScannerSelectDlg&)>& act) {
        // The runner takes the place of the modal loop: it receives the dialog that would have
        // been run and returns the result the caller would have got. The reference captures are
        // sound because the click below runs the script before this function ends.
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            auto* select = dynamic_cast<CScannerSelectDlg*>(&shown);
            EXPECT_NE(select, nullptr);
            // EXPECT does not stop the script, so a dialog of another class is answered as
            // cancelled before the pointer is used.
            if (select == nullptr) return int(QDialog::Rejected);
            EXPECT_EQ(select->windowTitle(), QString::fromUtf8("スキャナ選択"));
            // The argument is evaluated first, so everything act does in the dialog is finished
            // when the button it names is pressed.
            Click(*select, act(*select));
            return select->result();
        });
        // Declared after the runner and therefore destroyed before it, so the installed runner is
        // valid for as long as it is in use.
        platform::ScopedModalRunner install(runner);
        Click(dialog, "c1032");
        // One run shows that the button opened the selection and that the script's own checks took
        // place.
        EXPECT_EQ(runner.Runs(), 1);
    }
};

// Row 2 is the third PC-98 port, so the stored model is 1121 + 2 = 1123. OK in the selection also
// accepts and closes the driver dialog.
TEST_F(DirectDriveTest, TheParallelModelOnTheThirdPc98PortWritesItsModel) {
    // Must come before Choice, which is given this folder; otherwise the list would hold the PC
    // ports.
    testing_support::WriteFile(libraries_ / "ddsep3.so", "");
    SetDefaultSource("Flatbed");
    CScannerDriverDlg dialog(Choice(), nullptr);
    dialog.show();
    RunSelection(dialog, [](CScannerSelectDlg& select) {
        auto* ports = Control<QListWidget>(select, "c1100");
        EXPECT_FALSE(ports->isEnabled()) << "no model chosen yet";
        Click(select, "c1102");
        // The list becomes usable as soon as the parallel model is clicked, without reopening the
        // dialog.
        EXPECT_TRUE(ports->isEnabled());
        EXPECT_EQ(ports->count(), 15);
        ports->setCurrentRow(2);
        EXPECT_EQ(ports->currentItem()->text(), "00DE-DF/01DE-DF");
        return "c1";
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER MODEL"), "1123");
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER TYPE"), "3");
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER DLLNAME"), "ddsep3.dll");
    EXPECT_EQ(Settings().Read("SCANNER SET", "SCANNER PARA PORT"), "00DE-DF/01DE-DF");
    EXPECT_EQ(Settings().Read("SCANNER SET", "SELECTITEM"), "6");
    EXPECT_STREQ(GetTwainDefSource(), "Flatbed") << "the TWAIN default stays";
}

// A model is clicked before Cancel, so the test shows that a choice made in the selection is
// dropped and not just that nothing was chosen.
TEST_F(DirectDriveTest, CancelInTheSelectionLeavesTheDriverDialogOpenAndTheChoiceUnchanged) {
    SetDefaultSource("Flatbed");
    Settings().Write("SCANNER SET", "SELECTITEM", "7");
    Settings().Write("SCANNER SET", "SCANNER TYPE", "1");
    // The file is kept as text and compared in full, which also catches a change to a key the test
    // does not name.
    const std::string before = testing_support::ReadFile(Settings().file());
    CScannerDriverDlg dialog(Choice(), nullptr);
    dialog.show();
    RunSelection(dialog, [](CScannerSelectDlg& select) {
        Click(select, "c1030");
        return "c2";
    });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(testing_support::ReadFile(Settings().file()), before);
    // Cancelling the driver dialog afterwards must not store what the selection had left behind
    // either.
    Click(dialog, "c2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(testing_support::ReadFile(Settings().file()), before);
}

// Tab from OK leads to the first model while none is chosen.
TEST_F(DirectDriveTest, OkWithoutAModelLeavesTheDriverDialogOpen) {
    SetDefaultSource("Flatbed");
    CScannerDriverDlg dialog(Choice(), nullptr);
    dialog.show();
    RunSelection(dialog, [](CScannerSelectDlg& select) {
        auto* ok = Control<QPushButton>(select, "c1");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Tab);
        // The dialog's own focus widget is asked because it is known even when the window is not
        // active, as can happen in a test run.
        EXPECT_EQ(select.focusWidget(), Control<QWidget>(select, "c1030"));
        return "c1";
    });
    EXPECT_TRUE(dialog.isVisible());
    // OK without a model counts as no choice: the driver dialog stays open and no type is stored.
    EXPECT_FALSE(Settings().IsPresent("SCANNER SET", "SCANNER TYPE"));
}

// The selection opens on the stored model and port; the port list is live
// only for the parallel model.
TEST_F(DirectDriveTest, TheSelectionOpensOnTheStoredModelAndPort) {
    // A stored port is shown even when the model does not use it, as 378 is for selection 2, but
    // the list is then disabled. LPT1 is no known port and falls back to the first one, 3BC.
    // Selection 7 is TWAIN, so no model is checked.
    const struct {
        const char* selectItem;
        const char* port;
        const char* radio;  // null: none checked
        bool portsEnabled;
        const char* current;
    } cases[] = {
        {"6", "278", "c1102", true, "278"},
        {"2", "378", "c1015", false, "378"},
        {"6", "LPT1", "c1102", true, "3BC"},
        {"7", "", nullptr, false, "3BC"},
    };
    SetDefaultSource("Flatbed");
    for (const auto& c : cases) {
        // Both keys are written in each case, so nothing from the case before remains and the
        // settings file need not be removed.
        Settings().Write("SCANNER SET", "SELECTITEM", c.selectItem);
        Settings().Write("SCANNER SET", "SCANNER PARA PORT", c.port);
        CScannerDriverDlg dialog(Choice(), nullptr);
        dialog.show();
        RunSelection(dialog, [&](CScannerSelectDlg& select) {
            const QList<QRadioButton*> radios = select.findChildren<QRadioButton*>();
            // One radio button for each of the selections 0 to 6.
            EXPECT_EQ(radios.size(), 7);
            for (QRadioButton* radio : radios) {
                // The null test comes first, so the name is compared only when a model is
                // expected. Each button is checked, which also shows that no second one is on.
                EXPECT_EQ(radio->isChecked(), c.radio && radio->objectName() == c.radio)
                    << c.selectItem << " " << radio->objectName().toStdString();
            }
            auto* ports = Control<QListWidget>(select, "c1100");
            EXPECT_EQ(ports->isEnabled(), c.portsEnabled) << c.selectItem;
            EXPECT_EQ(Control<QLabel>(select, "c99")->isEnabled(), c.portsEnabled);
            EXPECT_EQ(ports->currentItem()->text(), c.current) << c.port;
            // Leaving with Cancel keeps the stored values as this case set them.
            return "c2";
        });
    }
}

}  // namespace
