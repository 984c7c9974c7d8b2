// The density and saved-conditions pages of the scanner dialog, the interval
// countdown and the popup, driven as a user would on the offscreen platform
// with a host that records what the pages ask of the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/private_profile.h"
#include "scanfront/density_preset_dlg.h"
#include "scanfront/interval_scan_dlg.h"
#include "scanfront/message_popup_wnd.h"
#include "scanfront/reg_param_file.h"
#include "scanfront/scan_register_dlg.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using scanfront::CDensityPresetDlg;
using scanfront::CScanRegisterDlg;
using scanfront::PreviewRect;

// Drives the real widgets with key presses and mouse clicks and checks three places where the
// effect must show: the controls, the scan state shared with the pages, and the files in a private
// settings folder. The pages reach the dialog only through a host, here one that records each
// request. The countdown and popup tests need no host but run in real time, so their checks allow
// some slack.
constexpr const char* kSource = "Test Flatbed";

// Plays the scanner dialog for the pages. Commands, tab changes and recalls are appended in order,
// so a test can also see that nothing was asked. The tracker works both ways: a page reads it when
// saving an area and overwrites it on recall. Three scan types allow grey and colour presets.
class RecordingHost final : public scanfront::ScanPageHost {
public:
    void RunCommand(int id) override { commands.push_back(id); }
    void SelectTab(int index) override { tabs.push_back(index); }
    PreviewRect TrackerRect() const override { return tracker; }
    void SetTrackerRect(const PreviewRect& rect) override { tracker = rect; }
    int ScanTypeCount() const override { return scanTypes; }
    void ApplyToPanel(const scanfront::PanelRecall& recall) override { panel.push_back(recall); }

    std::vector<int> commands;
    std::vector<int> tabs;
    PreviewRect tracker{.left = 4, .right = 120, .top = 4, .bottom = 180};
    int scanTypes = 3;
    std::vector<scanfront::PanelRecall> panel;
};

template <typename Widget>
Widget* Control(const QWidget& page, const QString& name) {
    // A missing control is reported as a failure but still returned as null, because a function
    // with a result cannot use ASSERT; callers use the pointer without checking it.
    auto* widget = page.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

template <typename Widget>
Widget* Control(const QWidget& page, int id) {
    // Controls are named after their number, so 1005 is looked up as "c1005".
    return Control<Widget>(page, QStringLiteral("c%1").arg(id));
}

void Click(const QWidget& page, int id) {
    QTest::mouseClick(Control<QPushButton>(page, id), Qt::LeftButton);
}

class ScanPagesTest : public ::testing::Test {
protected:
    ScanPagesTest() {
        // Qt requires the application object before the first widget is created.
        testing_support::EnsureApplication();
        twainport::SetSourceName(state_, kSource);
        // Each value tells its own position: the default at index i is i and the current one 100 -
        // i. Pair n sits at 2n and 2n + 1, so pair 5 is now (90, 89) and by default (10, 11).
        for (int i = 0; i < twainport::kDensityValues; ++i) {
            state_.defaultDensities[static_cast<size_t>(i)] = i;
            state_.currentDensities[static_cast<size_t>(i)] = 100 - i;
        }
    }

    static std::string KvrPath() {
        return twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value();
    }
    static std::string RegParamPath() { return CScanRegisterDlg::DefaultPath(); }

    testing_support::TempDir config_;
    // Declared after the folder because it takes its path, and therefore destroyed before the
    // folder is.
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::RecordingPrompterScope prompts_;
    twainport::TwainTestState state_{};
    RecordingHost host_;
};

// The density page.

void Type(CDensityPresetDlg& page, int id, const char* text) {
    QLineEdit* edit = Control<QLineEdit>(page, id);
    edit->setFocus();
    // With the old text selected, the first key replaces it. The keys arrive one at a time, so the
    // page checks the text after each, as it would for a user.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

TEST_F(ScanPagesTest, DensityEditsKeepDigitsAndHoldTheRange) {
    CDensityPresetDlg page(host_, state_, nullptr);
    page.show();
    Type(page, 1005, "1a2");
    EXPECT_EQ(Control<QLineEdit>(page, 1005)->text(), "12");
    EXPECT_TRUE(prompts_.prompter.shown.empty());

    // "2" and "20" are in range, so only the third key triggers the correction and exactly one
    // message appears.
    Type(page, 1007, "200");
    EXPECT_EQ(Control<QLineEdit>(page, 1007)->text(), "128");
    ASSERT_EQ(prompts_.prompter.texts(),
              std::vector<std::string>{"-128から128までの範囲で入力してください"});
    EXPECT_EQ(prompts_.prompter.shown.front().message.caption, "ｽｷｬﾝ");
}

TEST_F(ScanPagesTest, DensityPageShowsCurrentAndDefaultValuesAndContrastOnlyWhereItExists) {
    for (const bool noContrast : {false, true}) {
        SCOPED_TRACE(noContrast);
        // The flag is set before the page is built.
        state_.flags4 = noContrast ? twainport::kNoContrast : 0;
        CDensityPresetDlg page(host_, state_, nullptr);
        page.show();
        // Pair 1 is (98, 97) now and (2, 3) by default; pair 7 (86, 85) and
        // (14, 15).
        EXPECT_EQ(Control<QLineEdit>(page, 1007)->text(), "98");
        EXPECT_EQ(Control<QLabel>(page, "default1007")->text(), "2");
        EXPECT_EQ(Control<QLineEdit>(page, 1015)->text(), "86");
        EXPECT_EQ(Control<QLabel>(page, "default1016")->text(), "15");
        // Edits 1005 to 1014 belong to pairs 0 to 4, the density on the odd number and the
        // contrast on the even one. These contrasts stay hidden whatever the flag says.
        for (const int blackAndWhite : {1006, 1008, 1010, 1012, 1014}) {
            EXPECT_FALSE(Control<QLineEdit>(page, blackAndWhite)->isVisible()) << blackAndWhite;
            EXPECT_FALSE(
                Control<QLabel>(page, QStringLiteral("default%1").arg(blackAndWhite))->isVisible());
        }
        // Pairs 5 and 6 have no edits, so 1015 to 1018 belong to pairs 7 and 8, and only their
        // contrasts follow the flag.
        for (const int greyOrColour : {1016, 1018}) {
            EXPECT_EQ(Control<QLineEdit>(page, greyOrColour)->isVisible(), !noContrast);
            EXPECT_EQ(
                Control<QLabel>(page, QStringLiteral("default%1").arg(greyOrColour))->isVisible(),
                !noContrast);
        }
    }
}

TEST_F(ScanPagesTest, ApplyStoresTheCurrentPairsAndReturnsToThePanel) {
    CDensityPresetDlg page(host_, state_, nullptr);
    page.show();
    // Undo has nothing to bring back until something is edited.
    EXPECT_FALSE(Control<QPushButton>(page, 1027)->isEnabled());
    Type(page, 1005, "-40");
    Type(page, 1018, "7");
    EXPECT_TRUE(Control<QPushButton>(page, 1027)->isEnabled());
    Click(page, 1028);

    EXPECT_EQ(scanfront::CurrentPair(state_, 0).density, -40);
    EXPECT_EQ(scanfront::CurrentPair(state_, 8).contrast, 7);
    // The pairs without edits stay.
    EXPECT_EQ(scanfront::CurrentPair(state_, 5).density, 90);
    // Apply also writes the whole set to the settings file, in the section named after the source,
    // so the stored text must match the state in memory.
    EXPECT_EQ(platform::profile::GetString(kSource, "CURNOUDO", "", KvrPath()),
              twainport::DensityText(state_.currentDensities));
    EXPECT_EQ(host_.tabs, std::vector<int>{scanfront::kPanelTab});
}

TEST_F(ScanPagesTest, RestoreThenUndoBringsBackTheValuesBeforeTheRestore) {
    CDensityPresetDlg page(host_, state_, nullptr);
    page.show();
    Type(page, 1005, "-40");
    Click(page, 1028);
    // A copy is needed, since the restore below overwrites the state in place.
    const twainport::Densities applied = state_.currentDensities;

    // Restore takes effect at once, in the state, the edits and the file, without a click on
    // Apply.
    Click(page, 1029);
    EXPECT_EQ(state_.currentDensities, state_.defaultDensities);
    EXPECT_EQ(Control<QLineEdit>(page, 1005)->text(), "0");
    EXPECT_EQ(platform::profile::GetString(kSource, "CURNOUDO", "", KvrPath()),
              twainport::DensityText(state_.defaultDensities));
    EXPECT_TRUE(Control<QPushButton>(page, 1027)->isEnabled());

    // Apply has already asked for the panel tab; clearing the record lets the last check show that
    // undo stays on this page.
    host_.tabs.clear();
    Click(page, 1027);
    EXPECT_EQ(state_.currentDensities, applied);
    EXPECT_EQ(Control<QLineEdit>(page, 1005)->text(), "-40");
    EXPECT_EQ(platform::profile::GetString(kSource, "CURNOUDO", "", KvrPath()),
              twainport::DensityText(applied));
    // There is one level of undo: once used, the button is disabled again.
    EXPECT_FALSE(Control<QPushButton>(page, 1027)->isEnabled());
    EXPECT_TRUE(host_.tabs.empty());
}

TEST_F(ScanPagesTest, EscapeOnAPageCancelsTheDialogAndEnterDoesNothing) {
    CDensityPresetDlg density(host_, state_, nullptr);
    CScanRegisterDlg saved(host_, state_, nullptr);
    for (QWidget* page : {static_cast<QWidget*>(&density), static_cast<QWidget*>(&saved)}) {
        page->show();
        // Return goes first on each page. Had it triggered a command, the list below would hold
        // more than the two cancels.
        QTest::keyClick(page, Qt::Key_Return);
        QTest::keyClick(page, Qt::Key_Escape);
    }
    EXPECT_EQ(host_.commands,
              (std::vector<int>{scanfront::kCancelCommand, scanfront::kCancelCommand}));
    EXPECT_TRUE(host_.tabs.empty());
}

// The saved-conditions page.

std::vector<std::string> Rows(const CScanRegisterDlg& page, int column = 0) {
    // Reads the rows in the order shown. Column 0 is the name, 1 the preset with its density pair
    // and 6 the area.
    std::vector<std::string> rows;
    auto* list = Control<QTreeWidget>(page, 1051);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(column).toStdString());
    return rows;
}

void SelectRow(const CScanRegisterDlg& page, const char* name) {
    auto* list = Control<QTreeWidget>(page, 1051);
    const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly, 0);
    // Exactly one match also rules out a duplicate row. A failure here leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(found.size(), 1) << name;
    list->setCurrentItem(found.front());
}

// Types each character of `text` as a key press carrying it, as a keyboard
// or an input method gives Japanese text.
void TypeText(QWidget* edit, const QString& text) {
    // One event is sent for each UTF-16 unit, which is a whole character for the names used here.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Goes through the edit and the Add button like a user. If the name is already listed, the page
// asks before overwriting, so a test that cares about the reply queues it beforehand.
void AddNamed(CScanRegisterDlg& page, const char* name) {
    QLineEdit* edit = Control<QLineEdit>(page, 1056);
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, QString::fromUtf8(name));
    Click(page, 1052);
}

scanfront::CurrentConditions Conditions(int preset) {
    return {.resolution = 300,
            .feeder = 1,
            .density = -12,
            .contrast = 6,
            .method = 1,
            .presetIndex = preset};
}

TEST_F(ScanPagesTest, ShowsTheCurrentConditionsAndEnablesAddForANonBlankName) {
    CScanRegisterDlg page(host_, state_, nullptr);
    // Preset 7 makes the page show the grey scan's name followed by the density and contrast given
    // here, not the pair held in the state.
    page.SetCurrentConditions(Conditions(7));
    page.show();
    EXPECT_EQ(Control<QLabel>(page, 1057)->text(), "300");
    EXPECT_EQ(Control<QLabel>(page, 1058)->text(), QString::fromUtf8("ｸﾞﾚｰｽｷｬﾝ(-12,6)"));
    EXPECT_EQ(Control<QLabel>(page, 1059)->text(), QString::fromUtf8("有"));
    EXPECT_EQ(Control<QLabel>(page, 1062)->text(), QString::fromUtf8("間欠"));
    for (const int id : {1052, 1053, 1054})
        EXPECT_FALSE(Control<QPushButton>(page, id)->isEnabled()) << id;
    // Blanks alone do not count as a name. The next keys are added to them, giving "   B ", which
    // is accepted despite the blanks around it.
    QTest::keyClicks(Control<QLineEdit>(page, 1056), "   ");
    EXPECT_FALSE(Control<QPushButton>(page, 1052)->isEnabled());
    QTest::keyClicks(Control<QLineEdit>(page, 1056), "B ");
    EXPECT_TRUE(Control<QPushButton>(page, 1052)->isEnabled());
}

TEST_F(ScanPagesTest, AddingANameTwiceWithOkKeepsOneRowAndOneSlot) {
    CScanRegisterDlg page(host_, state_, nullptr);
    page.SetCurrentConditions(Conditions(2));
    page.show();
    AddNamed(page, "A");
    AddNamed(page, "B");
    // The first two rows were saved without an area. Moving the tracker and ticking the box makes
    // an overwrite visible in column 6.
    host_.tracker = {.left = 10, .right = 50, .top = 20, .bottom = 60};
    // The answers are used in order: the first repeated add is refused, the second confirmed.
    prompts_.prompter.answers = {platform::PromptAnswer::Cancel, platform::PromptAnswer::Ok};
    Control<QCheckBox>(page, 1060)->setChecked(true);
    AddNamed(page, "A");  // cancelled: nothing changes
    EXPECT_EQ(Rows(page, 6),
              (std::vector<std::string>{std::string(16, ' '), std::string(16, ' ')}));
    AddNamed(page, "A");

    EXPECT_EQ(Rows(page), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Rows(page, 6), (std::vector<std::string>{"10, 20, 50, 60", std::string(16, ' ')}));
    // A record takes 92 bytes, so the confirmed add rewrote the slot of "A" instead of adding a
    // third.
    EXPECT_EQ(std::filesystem::file_size(RegParamPath()), 2u * 92u);
    ASSERT_EQ(prompts_.prompter.shown.size(), 2u);
    EXPECT_EQ(prompts_.prompter.shown[0].message.text,
              "登録名称は既に存在します、上書きしますか？");
    EXPECT_EQ(prompts_.prompter.shown[0].message.caption, "追加の確認");

    // A page opened later lists what was saved.
    CScanRegisterDlg reopened(host_, state_, nullptr);
    // The list is already filled by the constructor; this page is never shown.
    EXPECT_EQ(Rows(reopened), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Rows(reopened, 1),
              (std::vector<std::string>{"雑誌．書籍(-12,6)", "雑誌．書籍(-12,6)"}));
}

TEST_F(ScanPagesTest, ADeletedFirstSlotIsReusedByTheNextAdd) {
    CScanRegisterDlg page(host_, state_, nullptr);
    page.show();
    for (const char* name : {"C", "A", "B"})
        AddNamed(page, name);
    // "C" was added first and holds slot 0, with "A" and "B" in slots 1 and 2.
    SelectRow(page, "C");
    EXPECT_TRUE(Control<QPushButton>(page, 1053)->isEnabled());
    // No answer was queued for this question; the recording prompter's own reply lets the deletion
    // go ahead.
    Click(page, 1053);
    EXPECT_EQ(prompts_.prompter.texts().back(), "選択した保存名称を削除してもよろしいですか？");
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"A", "B"}));
    AddNamed(page, "D");

    // Reading the file itself shows what the list cannot: deleting left a hole at slot 0 instead
    // of moving the others up, and "D" filled it. The next free slot is therefore 3, at the end.
    scanfront::RegParamFile file;
    ASSERT_TRUE(file.Open(RegParamPath()));
    scanfront::RegParamRecord first;
    EXPECT_EQ(file.ReadSlot(0, first), 0);
    EXPECT_EQ(first.name, "D");
    EXPECT_EQ(file.FirstFreeSlot(), 3);
}

TEST_F(ScanPagesTest, ALongJapaneseNameIsCutToFortyFiveBytes) {
    CScanRegisterDlg page(host_, state_, nullptr);
    page.show();
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "請";
    AddNamed(page, name.c_str());
    // Each character takes three bytes in UTF-8, so the 60 bytes typed are cut to 15 whole
    // characters. The edit shows the shortened name too, so it agrees with the row.
    const std::string kept = name.substr(0, 45);
    EXPECT_EQ(Control<QLineEdit>(page, 1056)->text().toStdString(), kept);
    EXPECT_EQ(Rows(page), std::vector<std::string>{kept});
}

TEST_F(ScanPagesTest, RecallSetsThePanelTheTrackerAndThePairAndReturnsToThePanel) {
    CScanRegisterDlg page(host_, state_, nullptr);
    page.SetCurrentConditions(Conditions(3));
    host_.tracker = {.left = 10, .right = 50, .top = 20, .bottom = 60};
    // The area is saved only if this box is ticked at the moment of the add.
    Control<QCheckBox>(page, 1060)->setChecked(true);
    page.show();
    AddNamed(page, "Saved");
    // Tracker, conditions and name are cleared so that whatever is found after the recall must
    // have come from the saved record.
    host_.tracker = {};
    page.SetCurrentConditions({});
    Control<QLineEdit>(page, 1056)->clear();

    SelectRow(page, "Saved");
    Click(page, 1054);
    EXPECT_EQ(Control<QLineEdit>(page, 1056)->text(), "Saved");
    EXPECT_EQ(Control<QLabel>(page, 1058)->text(), QString::fromUtf8("薄い原稿(-12,6)"));
    EXPECT_EQ(host_.tracker, (PreviewRect{.left = 10, .right = 50, .top = 20, .bottom = 60}));
    ASSERT_EQ(host_.panel.size(), 1u);
    EXPECT_EQ(host_.panel[0].densityIndex, 3);
    EXPECT_EQ(host_.panel[0].selectionText, "薄い原稿");
    // Recall also changes the scan state: pair 3, which was (94, 93), takes the recorded values.
    EXPECT_EQ(scanfront::CurrentPair(state_, 3).density, -12);
    EXPECT_EQ(scanfront::CurrentPair(state_, 3).contrast, 6);
    EXPECT_EQ(host_.tabs, std::vector<int>{scanfront::kPanelTab});
}

TEST_F(ScanPagesTest, ADamagedPresetIndexIsShownAndRecalledAsPresetZero) {
    scanfront::RegParamRecord record;
    record.name = "Damaged";
    record.density = 9;
    record.contrast = 8;
    record.resolution = 200;
    record.presetIndex = 99;
    // The file is written before any page has been opened, so its folder may not exist yet.
    std::filesystem::create_directories(std::filesystem::path(RegParamPath()).parent_path());
    {
        // One encoded record is a complete file with slot 0 in use. Writing it by hand gets a
        // preset index into the file that the page's own controls do not produce.
        const scanfront::RegParamBytes bytes = record.Encode();
        testing_support::WriteFile(RegParamPath(), std::string(bytes.begin(), bytes.end()));
    }
    const twainport::Densities before = state_.currentDensities;
    CScanRegisterDlg page(host_, state_, nullptr);
    page.show();
    EXPECT_EQ(Rows(page, 1), std::vector<std::string>{"新聞(9,8)"});
    SelectRow(page, "Damaged");
    Click(page, 1054);
    ASSERT_EQ(host_.panel.size(), 1u);
    EXPECT_EQ(host_.panel[0].scanType, 0);
    EXPECT_EQ(host_.panel[0].selectionText, "新聞");
    // Comparing the whole set shows that index 99 changed pair 0 and nothing else.
    twainport::Densities expected = before;
    scanfront::SetPair(expected, 0, {9, 8});
    EXPECT_EQ(state_.currentDensities, expected);
}

TEST_F(ScanPagesTest, WithoutAUsableFileNothingIsListedOrSaved) {
    // A regular file stands where the path needs a folder, so the saved conditions can be neither
    // opened nor created. The page still works but ignores the add without a message.
    const std::string notAFolder = config_.path() + "/file";
    testing_support::WriteFile(notAFolder, "x");
    CScanRegisterDlg page(host_, state_, nullptr, notAFolder + "/RegParam.prm");
    page.show();
    AddNamed(page, "A");
    EXPECT_TRUE(Rows(page).empty());
    EXPECT_TRUE(prompts_.prompter.shown.empty());
}

TEST_F(ScanPagesTest, AClosedFileSavesNothingMore) {
    CScanRegisterDlg page(host_, state_, nullptr);
    page.show();
    AddNamed(page, "A");
    // Closing the page closes its file, and showing it again does not reopen it, so the size stays
    // at the one record of "A".
    page.close();
    page.show();
    AddNamed(page, "B");
    EXPECT_EQ(std::filesystem::file_size(RegParamPath()), 92u);
}

// The interval countdown.

TEST(IntervalCountdownTest, EndsWithOneAfterItsSecondsAndWithTwoOnCancel) {
    testing_support::EnsureApplication();
    // A zero in either argument ends the call at once, without a window.
    EXPECT_EQ(scanfront::CIntervalScanDlg::Run(0, 5, nullptr), scanfront::kCountdownNotShown);
    EXPECT_EQ(scanfront::CIntervalScanDlg::Run(3, 0, nullptr), scanfront::kCountdownNotShown);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(scanfront::CIntervalScanDlg::Run(4, 2, nullptr), scanfront::kCountdownEnded);
    // The limit lies a little below two seconds because timers may fire slightly early.
    EXPECT_GE(clock.elapsed(), 1900);

    std::vector<QString> shown;
    // Run blocks until the countdown ends, so the click has to be scheduled before the call. At
    // 1200 ms one second has been counted, and the labels read "4" for the first argument and "4"
    // for 5 - 1 seconds left.
    QTimer::singleShot(1200, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != "IntervalScanDlg" || !window->isVisible()) continue;
            shown = {window->findChild<QLabel*>("c1047")->text(),
                     window->findChild<QLabel*>("c1048")->text()};
            QTest::mouseClick(window->findChild<QPushButton*>("c2"), Qt::LeftButton);
        }
    });
    // Five seconds leave ample time for the click, so the countdown cannot run out first and
    // return the other result.
    EXPECT_EQ(scanfront::CIntervalScanDlg::Run(4, 5, nullptr), scanfront::kCountdownCancelled);
    EXPECT_EQ(shown, (std::vector<QString>{"4", "4"}));
}

// The popup.

TEST(MessagePopupTest, ShowsItsLinesAndASecondRequestRestartsItsTimer) {
    testing_support::EnsureApplication();
    QWidget owner;
    scanfront::CMessagePopupWnd popup(&owner);
    const QString sixty(60, QLatin1Char('x'));
    // The result tells whether the popup was already up: 0 for a fresh one, 1 for the second
    // request below. An empty rectangle leaves the size to the text.
    EXPECT_EQ(popup.ShowMessage(40, 50, {}, sixty), 0);
    EXPECT_EQ(popup.lines(),
              (std::vector<std::string>{std::string(50, 'x'), std::string(10, 'x')}));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), QPoint(40, 50));
    const QFontMetrics metrics(popup.font());
    // The width follows the longest line, here 50 characters, plus 16 pixels in all; the height is
    // one font height for each line plus 24.
    EXPECT_EQ(popup.width(), metrics.horizontalAdvance(QString(50, QLatin1Char('x'))) + 16);
    EXPECT_EQ(popup.height(), 2 * metrics.height() + 24);

    QTest::qWait(1000);
    // About two of the three seconds are left. After the second request more than 2500 ms remain,
    // which is possible only if the timer was started anew.
    EXPECT_LE(popup.remainingTime(), 2200);
    EXPECT_EQ(popup.ShowMessage(40, 50, QRect(0, 0, 400, 300), QStringLiteral("a\nb")), 1);
    EXPECT_GT(popup.remainingTime(), 2500);
    // A rectangle with a size overrides the one worked out from the text.
    EXPECT_EQ(popup.size(), QSize(400, 300));

    QTest::mouseClick(&popup, Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.isShown());
    // An inactive QTimer reports -1, so the click also stopped the timer and no late timeout can
    // hide a later message.
    EXPECT_EQ(popup.remainingTime(), -1);
}

TEST(MessagePopupTest, HidesItselfAfterThreeSeconds) {
    testing_support::EnsureApplication();
    QWidget owner;
    scanfront::CMessagePopupWnd popup(&owner);
    popup.ShowMessage(0, 0, {}, QStringLiteral("note"));
    // Together the two waits bracket the three seconds: still visible after 2.5, gone by about 4.
    // qWait keeps the event loop running, without which the timer could not fire.
    QTest::qWait(2500);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&popup] { return !popup.isVisible(); }, 1500));
    EXPECT_FALSE(popup.isShown());
}

}  // namespace
